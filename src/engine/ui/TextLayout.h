#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichTextSprites.h"

namespace engine {

// Where the lines sit in their box: rows top, middle, bottom; columns left, centre, right.
enum class TextAlign {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};
// Whether lines wider than the box wrap or run past it.
enum class HorizontalFit { Wrap = 0, Overflow = 1 };
// Whether lines below the box are dropped or shown past it.
enum class VerticalFit { Truncate = 0, Overflow = 1 };

struct TextLayoutSettings {
    FontPtr font;  // the default font when null
    // Tried in order for characters the font lacks.
    std::vector<FontPtr> fallbackFonts;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    // Markup (<b>, <i>, <u>, <s>, <color=..>, <size=..>, <material=..>, <link=..> and their
    // closing tags) changes the look and takes no room; a picture placeholder
    // <quad size=S width=W> takes the room of one glyph W×S wide and gets a transparent quad.
    bool richText = true;
    // With it, <font=Name>..</font> sets the font of a run (a name it gives no font for stays
    // text).
    std::function<FontPtr(std::string_view name)> fontByName;
    // With it, <material=Name>..</material> draws a run with the material given for the name (a
    // name it gives none for draws the run with the text's own).
    std::function<MaterialPtr(std::string_view name)> materialByName;
    // With it, <sprite=Asset index=N> or <sprite=Asset name=Glyph> (values may be quoted; index 0
    // when neither is given) puts a glyph of the named sprite asset in the place of a character:
    // as high as the run's font size, as wide as the glyph's shape makes it, standing on the
    // font's descender like a placeholder, in its own colours under the run's alpha. An asset or
    // glyph that is not found, or a sheet that does not load, draws nothing and takes no room.
    // Each name is asked for once a layout.
    std::function<RichTextSpriteAssetPtr(std::string_view name)> spriteAssetByName;
    TextAlign alignment = TextAlign::TopLeft;
    HorizontalFit horizontalOverflow = HorizontalFit::Wrap;
    VerticalFit verticalOverflow = VerticalFit::Truncate;
    // The rectangle to fill, in layout pixels (canvas units × scale factor), placed around the
    // pivot as a rectangle transform is.
    Vector2 generationExtents{0, 0};
    Vector2 pivot{0.5f, 0.5f};
    // Layout pixels per canvas unit: glyphs are sized fontSize × scaleFactor pixels.
    float scaleFactor = 1.0f;
    Color color = Color::white;
};

// One glyph corner; four make the quad of a visible glyph, in the order top left, top right,
// bottom right, bottom left.
struct TextVertex {
    Vector2 position;
    Vector2 uv;
    Rgba8 color;
    int charIndex = 0;  // the UTF-16 index of the glyph's character in the text
};

// One UTF-16 unit of the text.
struct TextCharInfo {
    Vector2 cursorPos;    // pen position before the character: x, and the line's baseline y
    float charWidth = 0;  // advance; 0 for markup, line breaks and the second unit of a pair
    int lineNumber = 0;
    int vertexIndex = -1;    // first of its four vertices; -1 when it has no quad
    bool isVisible = false;  // has a quad on a line that is shown
    bool isMarkup = false;
};

struct TextLineInfo {
    int startCharIdx = 0;  // UTF-16 index of its first character
    float height = 0;      // line height × line spacing
    float topY = 0;
    float baseline = 0;
    float width = 0;  // without trailing spaces
};

// What a glyph quad shows: the character, the font it comes from and its size in layout pixels;
// or a glyph of a sprite asset; the material of its run when markup gave one. Placeholders have
// neither font nor sprite.
struct TextGlyph {
    FontPtr font;
    char32_t code = 0;
    float pixelSize = 0;
    int style = 0;  // GlyphStyle bits from <b> and <i>
    MaterialPtr material;
    RichTextSpriteAssetPtr sprite;
    int spriteIndex = -1;
};

struct TextLinkInfo {
    std::string id;
    int firstCharIdx = 0;
    int endCharIdx = 0;  // exclusive
};

struct TextLayoutResult {
    std::vector<TextVertex> vertices;
    std::vector<TextGlyph> glyphs;  // one per quad of `vertices`
    std::vector<TextCharInfo> characters;
    std::vector<TextLineInfo> lines;
    std::vector<TextLinkInfo> links;
    // UTF-16 units on the lines that are shown: the part of the text that fits.
    int visibleCharCount = 0;
    int visibleLineCount = 0;
    // Width of the widest line and height of all lines, whether shown or not.
    float contentWidth = 0;
    float contentHeight = 0;
};

// Lays text out deterministically from the glyph metrics of a font: the same text and settings
// give the same result. Positions are layout pixels, y up, relative to the pivot of the
// rectangle. Spaces, line breaks and markup get no quad.
class TextLayout {
public:
    static TextLayoutResult Generate(std::string_view text, const TextLayoutSettings& settings);
    // The widest line without wrapping.
    static float PreferredWidth(std::string_view text, const TextLayoutSettings& settings);
    // All lines, wrapped at the extents' width, none cut.
    static float PreferredHeight(std::string_view text, const TextLayoutSettings& settings);
    // Whether the UTF-16 unit text[i] never gets a quad of its own outside markup: spaces, line
    // breaks, other control characters and the second unit of a surrogate pair. Every other
    // unit of a shown line outside markup gets one (an empty one when its glyph has no ink).
    static bool LeavesNoQuad(std::u16string_view text, std::size_t i);

private:
    static TextLayoutResult Run(std::string_view text, const TextLayoutSettings& settings, bool emit);
};

}  // namespace engine
