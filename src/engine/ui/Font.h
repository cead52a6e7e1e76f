#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/Object.h"
#include "engine/render/Material.h"

namespace engine {

// The outline metrics of one glyph, in em (font units divided by units per em), so that a size
// in pixels scales them by a multiplication.
struct GlyphMetrics {
    float advance = 0;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // ink box from the pen position, y up
    bool present = false;                          // the font has a glyph for the character
    bool HasInk() const { return xMax > xMin && yMax > yMin; }
};

// A glyph's coverage, 0..255 per pixel, rows from the bottom.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class GlyphTextures;

// Drawn styles a font has no face of its own for, made from the regular outline.
enum GlyphStyle : int { kGlyphRegular = 0, kGlyphBold = 1, kGlyphItalic = 2 };

// A font file read through FreeType. Glyph metrics are read once per character and kept, so
// laying a text out again does not go back to the font file. Main thread only.
class Font : public Object {
public:
    ~Font() override;

    static std::shared_ptr<Font> FromFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string* error = nullptr);
    // DejaVu Sans from the system's fonts, loaded once; null (with a console line) when missing.
    static const std::shared_ptr<Font>& Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The engine's own fonts by resource name: "LegacyRuntime.ttf" is the default font; null for
    // any other name.
    static std::shared_ptr<Font> BuiltIn(std::string_view name);

    // Line metrics in em: the ascender above the baseline, the descender below it (negative),
    // and the distance between baselines.
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineHeight() const { return lineHeight_; }
    const std::string& FamilyName() const { return family_; }
    // The material every rich text drawn with this font shares; null: the text's own.
    MaterialPtr textMaterial;

    const GlyphMetrics& Glyph(char32_t c);
    // The metrics of `c` drawn bold (outline thickened, advance wider) and/or italic (slanted).
    const GlyphMetrics& Glyph(char32_t c, int style);
    bool HasCharacter(char32_t c) { return Glyph(c).present; }
    // How many glyphs were read from the font file.
    std::uint64_t GlyphReads() const { return reads_; }

    // Renders the outline of `c` at `pixelSize` pixels per em, unhinted, so that its ink box
    // (Glyph(c), scaled) runs from `pad` pixels in on each side: the bitmap is the ink box
    // rounded up plus `pad` on every side. False for a character without ink or a size that
    // does not render.
    bool RenderGlyph(char32_t c, int pixelSize, int pad, GlyphBitmap& out, int style = kGlyphRegular);
    // This font's glyph textures, one set of pages per pixel size (made on first use).
    GlyphTextures& Textures();

private:
    struct Face;
    Font() = default;
    bool Open(std::string* error);
    GlyphMetrics Read(char32_t c);
    // Loads the outline of `c` in font units with `style` applied; false without one.
    bool LoadStyled(char32_t c, int style);

    std::unique_ptr<Face> face_;
    std::vector<std::uint8_t> bytes_;
    std::string family_;
    float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
    static constexpr std::size_t kDirect = 0x800;  // Latin, Greek, Cyrillic and more: a flat table
    std::array<GlyphMetrics, kDirect> direct_{};
    std::array<bool, kDirect> directKnown_{};
    std::unordered_map<char32_t, GlyphMetrics> others_;
    std::unordered_map<std::uint64_t, GlyphMetrics> styled_;
    std::uint64_t reads_ = 0;
    std::unique_ptr<GlyphTextures> textures_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
