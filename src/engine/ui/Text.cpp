/*
 * Turns a UI element's text into a mesh and answers questions about it, such as its preferred size
 * or the link under a point. SettingsFor gathers the element's properties into layout settings,
 * Layout runs TextLayout with them and keeps the result, and PopulateMesh passes that result to
 * BuildGlyphMesh. Layout works in layout pixels while rectangles and the mesh are in units, so
 * values are multiplied by PixelsPerUnit on the way in and divided by it on the way out. The plain
 * and the rich element differ mainly in whether the canvas scale enters through that factor or
 * through RasterScale. The rich element's fallback fonts are one list shared by the whole process.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/GlyphTextures.h"
#include "engine/ui/RichTextRegistry.h"

namespace engine {

// Appends to `mesh`, keeping what it already holds. Glyph q owns vertices 4q to 4q+3, which is the
// order TextLayout writes them in.
void BuildGlyphMesh(VertexList& mesh, const TextLayoutResult& layout, float ppu, float rasterScale) {
    // The negated comparison also catches NaN, so the divisions below never see zero, a negative
    // or a NaN.
    if (!(ppu > 0) || !std::isfinite(ppu)) ppu = 1;
    if (!(rasterScale > 0) || !std::isfinite(rasterScale)) rasterScale = 1;
    // Taking the smaller count keeps both arrays in range when their lengths disagree.
    const std::size_t quads = std::min(layout.glyphs.size(), layout.vertices.size() / 4);
    mesh.Reserve(mesh.Vertices().size() + quads * 4, mesh.Indices().size() + quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const TextGlyph& g = layout.glyphs[q];
        const TextVertex* v = &layout.vertices[q * 4];
        AnyTexturePtr page;
        Vector4 uv = Vector4::zero;
        if (g.font) {
            // Glyph images are looked up by whole pixel size, at least 1. A glyph laid out at 14
            // pixels with a raster scale of 1.5 asks for size 21.
            const GlyphImage& image = g.font->Textures().Find(
                g.code, std::max(1, Scalar::RoundToInt(g.pixelSize * rasterScale)), g.style);
            if (image.page) {
                page = image.page;
                uv = image.uv;
            }
        } else if (g.sprite && g.sprite->GlyphUv(g.spriteIndex, uv)) {
            // A sprite is drawn from its sheet, as a part of its own.
            page = g.sprite->Sheet();
        }
        // `uv` holds the low corner in x and y and the high corner in z and w, so the top corners
        // take w. Without a page only the alpha is cleared, and the quad still takes its place.
        auto corner = [&](int k, float u, float w) {
            Rgba8 c = v[k].color;
            if (!page) c.a = 0;
            return MeshVertex{{v[k].position.x / ppu, v[k].position.y / ppu, 0}, c, {u, w}};
        };
        // Read before AddQuad, because the part must start at this quad's own first index.
        const int first = mesh.IndexCount();
        // Layout corners: top left, top right, bottom right, bottom left.
        mesh.AddQuad(corner(0, uv.x, uv.w), corner(1, uv.z, uv.w), corner(2, uv.z, uv.y),
                     corner(3, uv.x, uv.y));
        // The page can be moved away only here, since the corners above still test it.
        mesh.AddPart(std::move(page), first, 6, g.material);
    }
}

void TextElement::SetText(std::string text) {
    Change(text_, std::move(text));
}

void TextElement::SetColor(Color c) {
    // The colour is baked into the layout's vertices, so a new one needs a new layout. The
    // comparison has to come before the base call, while GetColor still gives the old colour.
    if (!GetColor().EqualsExact(c)) dirty_ = true;
    Graphic::SetColor(c);
}

Vector2 TextElement::Extents() const {
    RectTransform* rt = GetRectTransform();
    return rt ? rt->GetRect().size() : Vector2::zero;
}

// The font size stays in units and the layout applies scaleFactor to it, while the extents are
// scaled here. At 1.5 pixels per unit, a width of 200 units becomes 300 layout pixels.
TextLayoutSettings TextElement::SettingsFor(Vector2 extents) const {
    TextLayoutSettings s;
    s.font = GetFont();
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.richText = InterpretsMarkup();
    s.alignment = alignment_;
    s.horizontalOverflow = hOverflow_;
    s.verticalOverflow = vOverflow_;
    const float ppu = PixelsPerUnit();
    s.scaleFactor = ppu;
    s.generationExtents = extents * ppu;
    if (RectTransform* rt = GetRectTransform()) s.pivot = rt->GetPivot();
    s.color = GetColor();
    if (auto fallbacks = FallbackFonts()) s.fallbackFonts = *fallbacks;
    if (ReadsNamedFonts()) {
        s.fontByName = [](std::string_view name) { return RichTextRegistry::ResolveFont(name); };
        s.materialByName = [](std::string_view name) { return RichTextRegistry::ResolveMaterial(name); };
        s.spriteAssetByName = [](std::string_view name) {
            return RichTextRegistry::ResolveSpriteAsset(name);
        };
    }
    return s;
}

// Extents and scale are compared on each call, so a change to either is noticed even when nobody
// set dirty_. The returned reference is to the element's own result, which a later call may
// overwrite.
const TextLayoutResult& TextElement::Layout() {
    const Vector2 ext = Extents();
    const float ppu = PixelsPerUnit();
    if (dirty_ || !ext.EqualsExact(builtExtents_) || ppu != builtPpu_) {
        layout_ = TextLayout::Generate(text_, SettingsFor(ext));
        builtExtents_ = ext;
        builtPpu_ = ppu;
        dirty_ = false;
        ++layouts_;
    }
    return layout_;
}

void TextElement::PopulateMesh(VertexList& mesh) {
    BuildGlyphMesh(mesh, Layout(), PixelsPerUnit(), RasterScale());
}

// Reads the mesh as last built and does not lay out, so the answer is null while the mesh has no
// parts.
AnyTexturePtr TextElement::MainTexture() const {
    const auto& parts = GetMesh().Parts();
    return parts.empty() ? nullptr : parts.front().texture;
}

LayoutValues TextElement::GetLayoutValues() {
    LayoutValues v;
    v.preferredWidth = PreferredWidth();
    v.preferredHeight = PreferredHeight();
    return v;
}

// Runs a measuring pass on each call and leaves the kept layout alone. Zero extents do no harm,
// because the width is measured without wrapping.
float TextElement::PreferredWidth() const {
    return TextLayout::PreferredWidth(text_, SettingsFor(Vector2::zero)) / PixelsPerUnit();
}

// Wraps at the element's present width, so the result is right only once that width is settled.
float TextElement::PreferredHeight() {
    return TextLayout::PreferredHeight(text_, SettingsFor({Extents().x, 0})) / PixelsPerUnit();
}

// Falls back to 1 without a canvas or with an unusable scale, so callers can divide by it.
float Text::PixelsPerUnit() const {
    Canvas* c = GetCanvas();
    const float s = c ? c->RootCanvas()->scaleFactor : 1.0f;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

namespace {

// Built on first use, so it does not depend on the order in which globals are initialised.
FontListPtr& Fallbacks() {
    static FontListPtr list = std::make_shared<FontList>();
    return list;
}

}  // namespace

// The reference is to the shared pointer itself and shows later replacements. Copy the pointer to
// save a list and put it back.
const FontListPtr& RichText::GlobalFallbacks() {
    return Fallbacks();
}

// No element is marked dirty here. A kept layout holds the fonts it was made with until it is laid
// out again, for example by LayOutNow.
void RichText::SetGlobalFallbacks(FontListPtr list) {
    Fallbacks() = list ? std::move(list) : std::make_shared<FontList>();
}

// Layout ignores the canvas scale for rich text, so it enters here. At scale 2 a size of 20 is
// laid out at 20 and rendered at 40, the same pixel size Text reaches by laying out at 40.
float RichText::RasterScale() const {
    Canvas* c = GetCanvas();
    const float s = c ? c->RootCanvas()->scaleFactor : 1.0f;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

void RichText::SetText(std::string text, bool syncTextInput) {
    TextElement::SetText(std::move(text));
    if (!syncTextInput) return;
    // The base setter does nothing for equal text, so the layout is marked dirty here to force a
    // new one.
    MarkDirty();
    Layout();
    RebuildMesh();
}

void RichText::LayOutNow() {
    MarkDirty();
    Layout();
    RebuildMesh();
}

// The point can be compared with layout positions directly because rich text has one layout pixel
// per unit. Where links overlap, the first in the list wins.
int RichText::FindLinkAt(Vector2 p, std::string* id) {
    const TextLayoutResult& r = Layout();
    for (std::size_t li = 0; li < r.links.size(); ++li) {
        const TextLinkInfo& link = r.links[li];
        for (int i = link.firstCharIdx; i < link.endCharIdx && i < static_cast<int>(r.characters.size());
             ++i) {
            const TextCharInfo& c = r.characters[static_cast<std::size_t>(i)];
            // Skips what cannot be hit: tag characters, units without width and characters on
            // lines that were cut off.
            if (c.isMarkup || c.charWidth <= 0 || c.lineNumber >= r.visibleLineCount) continue;
            const TextLineInfo& line = r.lines[static_cast<std::size_t>(c.lineNumber)];
            // Left and top edges count and right and bottom ones do not, so a point between two
            // neighbours hits just one. The whole line height is tested, not the glyph's ink.
            if (p.x >= c.cursorPos.x && p.x < c.cursorPos.x + c.charWidth && p.y <= line.topY &&
                p.y > line.topY - line.height) {
                if (id) *id = link.id;
                return static_cast<int>(li);
            }
        }
    }
    return -1;
}

int RichText::FindLinkAtScreenPoint(Vector2 screenPoint, const Camera* camera, std::string* id) {
    RectTransform* rt = GetRectTransform();
    Vector2 local;
    if (!rt || !RectScreen::ScreenToLocalOnRect(*rt, screenPoint, camera, local)) return -1;
    return FindLinkAt(local, id);
}

void RegisterTextTypes() {
    // The numbers carry meaning: PlaceGlyphs takes the column from value % 3 and the row from
    // value / 3, so Right, 5, is column 2 of row 1. Reordering them would move text.
    base::RegisterEnum<TextAlign>("engine.TextAlign",
                                  {{"TopLeft", 0},
                                   {"Top", 1},
                                   {"TopRight", 2},
                                   {"Left", 3},
                                   {"Center", 4},
                                   {"Right", 5},
                                   {"BottomLeft", 6},
                                   {"Bottom", 7},
                                   {"BottomRight", 8}},
                                  "engine");
    base::RegisterEnum<HorizontalFit>("engine.HorizontalFit", {{"Wrap", 0}, {"Overflow", 1}}, "engine");
    base::RegisterEnum<VerticalFit>("engine.VerticalFit", {{"Truncate", 0}, {"Overflow", 1}}, "engine");
    ComponentClass<TextElement>("engine.TextElement", "engine")
        .Base<Graphic>()
        .Property(
            "text", [](TextElement& t) { return t.GetText(); },
            [](TextElement& t, std::string s) { t.SetText(std::move(s)); })
        .Property("font", &TextElement::GetFont, &TextElement::SetFont)
        .Property("fontSize", &TextElement::GetFontSize, &TextElement::SetFontSize)
        .Property("lineSpacing", &TextElement::GetLineSpacing, &TextElement::SetLineSpacing)
        .Property("alignment", &TextElement::GetAlignment, &TextElement::SetAlignment)
        .Property("horizontalOverflow", &TextElement::GetHorizontalOverflow,
                  &TextElement::SetHorizontalOverflow)
        .Property("verticalOverflow", &TextElement::GetVerticalOverflow, &TextElement::SetVerticalOverflow)
        .Property("pixelsPerUnit", &TextElement::PixelsPerUnit)
        .Property("preferredWidth", &TextElement::PreferredWidth)
        .Property("preferredHeight", &TextElement::PreferredHeight)
        .Property("visibleCharCount", [](TextElement& t) { return t.Layout().visibleCharCount; })
        .Property("lineCount", [](TextElement& t) { return static_cast<int>(t.Layout().lines.size()); });
    // The three classes are registered base first, and each names the one before it as its base.
    ComponentClass<Text>("engine.Text", "engine")
        .Base<TextElement>()
        .Property("supportRichText", &Text::GetSupportRichText, &Text::SetSupportRichText);
    ComponentClass<RichText>("engine.RichText", "engine")
        .Base<TextElement>()
        .Method("LayOutNow", &RichText::LayOutNow)
        .Method("SetText", [](RichText& t, std::string text, bool sync) { t.SetText(std::move(text), sync); },
                {false})
        .Params({"sourceText", "syncTextInput"})
        .Property("layoutCount", [](RichText& t) { return static_cast<std::int64_t>(t.LayoutCount()); })
        .StaticProperty(
            "fallbackFontAssets", [] { return *RichText::GlobalFallbacks(); },
            [](std::vector<FontPtr> fonts) {
                // The getter hands out a copy of the list, so editing that copy changes nothing
                // until it is assigned back through this setter.
                RichText::SetGlobalFallbacks(std::make_shared<FontList>(std::move(fonts)));
            })
        .Method("FindLinkAtScreenPoint",
                [](RichText& t, Vector2 p, Ref<Camera> cam, std::string& id) {
                    return t.FindLinkAtScreenPoint(p, cam.Get(), &id);
                })
        .Params({"screenPoint", "camera", "linkId"});
}

}  // namespace engine
