#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// The glyph quads of a layout as a mesh: positions divided by `pixelsPerUnit` (layout pixels to
// rectangle units), each glyph drawn from its font's glyph texture rendered at its layout size
// times `rasterScale` (screen pixels per layout pixel), one part per glyph page. A glyph that
// does not render keeps its quad, transparent, so quads stay in the layout's order.
void BuildGlyphMesh(VertexList& mesh, const TextLayoutResult& layout, float pixelsPerUnit, float rasterScale);

// What the plain and the rich text share: the text, its font and layout settings, and the
// layout for the element's rectangle, made again only when something it depends on changed.
// Its mesh is the layout's glyph quads.
class TextElement : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    virtual void SetText(std::string text);
    // The font in use: the one set, else the default font.
    FontPtr GetFont() const { return font_ ? font_ : Font::Default(); }
    void SetFont(FontPtr f) { Change(font_, std::move(f)); }
    int GetFontSize() const { return fontSize_; }
    void SetFontSize(int s) { Change(fontSize_, s); }
    float GetLineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { Change(lineSpacing_, v); }
    TextAlign GetAlignment() const { return alignment_; }
    void SetAlignment(TextAlign a) { Change(alignment_, a); }
    HorizontalFit GetHorizontalOverflow() const { return hOverflow_; }
    void SetHorizontalOverflow(HorizontalFit m) { Change(hOverflow_, m); }
    VerticalFit GetVerticalOverflow() const { return vOverflow_; }
    void SetVerticalOverflow(VerticalFit m) { Change(vOverflow_, m); }
    void SetColor(Color c) override;

    // Layout pixels per unit of the element's rectangle.
    virtual float PixelsPerUnit() const = 0;
    // Fonts tried, in order, for characters the element's font lacks (null: none).
    virtual std::shared_ptr<const std::vector<FontPtr>> FallbackFonts() const { return nullptr; }
    virtual bool InterpretsMarkup() const = 0;
    // Whether <font=Name> markup finds fonts through the rich-text registry.
    virtual bool ReadsNamedFonts() const { return false; }
    // The settings for a rectangle of `extents` units.
    TextLayoutSettings SettingsFor(Vector2 extents) const;
    // The layout for the current rectangle (in layout pixels).
    const TextLayoutResult& Layout();
    // In rectangle units.
    float PreferredWidth() const;
    float PreferredHeight();
    // How many times the layout was made.
    std::uint64_t LayoutCount() const { return layouts_; }

    void OnRectSizeChanged() override {
        dirty_ = true;
        MarkMeshDirty();
    }
    // The page of the first glyph (lines drawn with a glyph's texel come out of it).
    AnyTexturePtr MainTexture() const override;
    LayoutValues GetLayoutValues() override;

protected:
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        MarkDirty();
    }
    void MarkDirty() {
        dirty_ = true;
        MarkLayoutDirty();
        MarkMeshDirty();
    }
    void PopulateMesh(VertexList& mesh) override;
    // Screen pixels per layout pixel, which glyphs are rendered at.
    virtual float RasterScale() const { return 1.0f; }

private:
    Vector2 Extents() const;

    std::string text_;
    FontPtr font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    TextAlign alignment_ = TextAlign::TopLeft;
    HorizontalFit hOverflow_ = HorizontalFit::Wrap;
    VerticalFit vOverflow_ = VerticalFit::Truncate;

    bool dirty_ = true;
    Vector2 builtExtents_;
    float builtPpu_ = 0;
    TextLayoutResult layout_;
    std::uint64_t layouts_ = 0;
};

// A plain UI text. Its layout is made at the canvas's scale factor, so glyphs get the screen's
// pixel size; markup is read only when rich text is on.
class Text : public TextElement {
public:
    bool GetSupportRichText() const { return richText_; }
    void SetSupportRichText(bool on) { Change(richText_, on); }
    float PixelsPerUnit() const override;
    bool InterpretsMarkup() const override { return richText_; }

private:
    bool richText_ = true;
};

// The rich-text renderer's fonts for characters a text's own font lacks: one list for the
// whole process, replaced as a whole (the list object is what callers save and put back).
// Empty entries (fonts that failed to load) are skipped.
using FontList = std::vector<FontPtr>;
using FontListPtr = std::shared_ptr<FontList>;

// A UI text that always reads markup, with links. Its layout is in rectangle units.
class RichText : public TextElement {
public:
    float PixelsPerUnit() const override { return 1.0f; }
    float RasterScale() const override;
    bool InterpretsMarkup() const override { return true; }
    bool ReadsNamedFonts() const override { return true; }
    std::shared_ptr<const std::vector<FontPtr>> FallbackFonts() const override { return GlobalFallbacks(); }
    using TextElement::SetText;
    // With `syncTextInput` the text is laid out again now, with the current fonts, even when it
    // did not change.
    void SetText(std::string text, bool syncTextInput);
    // Never null; starts as an empty list.
    static const FontListPtr& GlobalFallbacks();
    // Null installs a new empty list.
    static void SetGlobalFallbacks(FontListPtr list);
    // Lays the text out now.
    void LayOutNow();
    // The link under a point of the rectangle (local units), -1 when none; `id` gets its id.
    int FindLinkAt(Vector2 localPoint, std::string* id = nullptr);
    int FindLinkAtScreenPoint(Vector2 screenPoint, const Camera* camera, std::string* id = nullptr);
};

void RegisterTextTypes();

}  // namespace engine
