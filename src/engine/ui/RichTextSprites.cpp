/*
 * Holds sprite sheets for rich text: named pixel rectangles and the texture they lie on. Read
 * checks the JSON but leaves the image alone, so rectangles can be held against the real sheet
 * only when Sheet first loads it through the installed loader. FromSheet has the texture at once
 * and makes the same check immediately. GlyphUv goes through Sheet, so asking for coordinates can
 * be what triggers the load.
 */
#include "engine/ui/RichTextSprites.h"

#include "base/Bind.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

// Empty until SetSpriteSheetLoader is called; Sheet treats an empty loader like an image that is
// not found.
SpriteSheetLoader& Loader() {
    static SpriteSheetLoader loader;
    return loader;
}

// The far edges are added in 64 bits so that large values cannot overflow. On a sheet 64 wide, x
// 48 with width 16 just fits, and x 49 does not.
bool OnSheet(const PixelRect& r, const Texture& sheet) {
    return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 &&
           static_cast<std::int64_t>(r.x) + r.width <= sheet.Width() &&
           static_cast<std::int64_t>(r.y) + r.height <= sheet.Height();
}

// Also keeps counts and indices well inside the int that GlyphCount and FindGlyph return.
constexpr std::size_t kMostGlyphs = 65536;

}  // namespace

// Affects only sheets not yet asked for: an asset that has tried once, even in vain, does not call
// the new loader.
void SetSpriteSheetLoader(SpriteSheetLoader loader) {
    Loader() = std::move(loader);
}

std::shared_ptr<RichTextSpriteAsset> RichTextSpriteAsset::Read(std::string_view bytes, std::string name,
                                                               std::string& error) {
    nlohmann::json j;
    if (!ParseJsonBounded(bytes, j, error)) return nullptr;
    // The comma expression sets the reason and yields null in one statement; the refusals below
    // use the same form.
    if (!j.is_object()) return (error = "the file must hold a JSON object", nullptr);
    auto kind = j.find("kind");
    if (kind == j.end() || !kind->is_string() || kind->get<std::string>() != "sprites")
        return (error = "the file is no sprite sheet (its \"kind\" must be \"sprites\")", nullptr);
    auto a = std::make_shared<RichTextSpriteAsset>();
    a->SetName(std::move(name));
    auto sheet = j.find("sheet");
    if (sheet == j.end() || !sheet->is_string() || sheet->get<std::string>().empty())
        return (error = "a sprite sheet must name its \"sheet\" image", nullptr);
    a->sheetName_ = sheet->get<std::string>();
    auto glyphs = j.find("glyphs");
    if (glyphs == j.end() || !glyphs->is_array())
        return (error = "a sprite sheet needs a list of \"glyphs\"", nullptr);
    if (glyphs->size() > kMostGlyphs) return (error = "too many glyphs", nullptr);
    for (const auto& g : *glyphs) {
        if (!g.is_object()) return (error = "a glyph must be an object", nullptr);
        Glyph d;
        if (auto n = g.find("name"); n != g.end()) {
            if (!n->is_string()) return (error = "a glyph's \"name\" must be text", nullptr);
            d.name = n->get<std::string>();
        }
        // The list's size before the push is this glyph's index, so messages count from 0.
        const std::string which = "glyph " + std::to_string(a->glyphs_.size());
        auto rect = g.find("rect");
        bool ok = rect != g.end() && rect->is_array() && rect->size() == 4;
        // Once ok is false the && skips the conversions, which would throw on a value that is no
        // number. The upper limit of 1048576 lets each value fit an int, and the sum of two as
        // well.
        if (ok)
            for (const auto& v : *rect)
                ok =
                    ok && v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= (1 << 20);
        if (!ok) return (error = which + ": \"rect\" must be 4 whole numbers", nullptr);
        d.rect = {(*rect)[0].get<int>(), (*rect)[1].get<int>(), (*rect)[2].get<int>(), (*rect)[3].get<int>()};
        // Zero passed the test above because x and y may be zero; a width or height may not.
        if (d.rect.width <= 0 || d.rect.height <= 0) return (error = which + " is empty", nullptr);
        a->glyphs_.push_back(std::move(d));
    }
    return a;
}

std::shared_ptr<RichTextSpriteAsset> RichTextSpriteAsset::FromSheet(std::string name, TexturePtr sheet,
                                                                    std::vector<Glyph> glyphs,
                                                                    std::string* error) {
    if (!sheet) {
        if (error) *error = "no sheet";
        return nullptr;
    }
    if (glyphs.size() > kMostGlyphs) {
        if (error) *error = "too many glyphs";
        return nullptr;
    }
    // One glyph off the sheet refuses the whole asset, and nothing has been moved from the
    // arguments yet.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (!OnSheet(glyphs[i].rect, *sheet)) {
            if (error) *error = "glyph " + std::to_string(i) + " lies off the sheet";
            return nullptr;
        }
    auto a = std::make_shared<RichTextSpriteAsset>();
    a->SetName(std::move(name));
    // Must come before the sheet is moved away below.
    a->sheetName_ = sheet->GetName();
    a->glyphs_ = std::move(glyphs);
    a->sheet_ = std::move(sheet);
    // Keeps Sheet from calling the loader for a texture that is already here.
    a->loaded_ = true;
    return a;
}

// A linear search in list order, so of two glyphs with the same name the earlier wins.
int RichTextSpriteAsset::FindGlyph(std::string_view name) const {
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        if (glyphs_[i].name == name) return static_cast<int>(i);
    return -1;
}

const TexturePtr& RichTextSpriteAsset::Sheet() {
    if (loaded_) return sheet_;
    // Set before the attempt, so a failure is final for this asset: later calls return the null
    // sheet without loading again.
    loaded_ = true;
    const auto& load = Loader();
    SpriteSheetRef ref = load ? load(sheetName_) : SpriteSheetRef{};
    if (!ref.texture) {
        error_ = "sprite sheet \"" + GetName() + "\": \"" + sheetName_ + "\" is not found";
        return sheet_;
    }
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        if (!OnSheet(glyphs_[i].rect, *ref.texture)) {
            error_ = "sprite sheet \"" + GetName() + "\": glyph " + std::to_string(i) + " lies off its " +
                     std::to_string(ref.texture->Width()) + "x" + std::to_string(ref.texture->Height()) +
                     " sheet";
            // The loaded texture and its hold are dropped with ref, and sheet_ stays null.
            return sheet_;
        }
    sheet_ = std::move(ref.texture);
    // Keeps the image loaded for as long as this asset lives.
    hold_ = std::move(ref.hold);
    return sheet_;
}

bool RichTextSpriteAsset::GlyphUv(int index, Vector4& uv) {
    // Checked before Sheet is called, so a bad index does not start a load.
    if (index < 0 || index >= GlyphCount()) return false;
    const TexturePtr& sheet = Sheet();
    if (!sheet || sheet->Width() <= 0 || sheet->Height() <= 0) return false;
    const PixelRect& r = glyphs_[static_cast<std::size_t>(index)].rect;
    const float w = static_cast<float>(sheet->Width()), h = static_cast<float>(sheet->Height());
    // On a 64 by 32 sheet the rectangle x 16, y 8, 16 wide and 8 high gives (0.25, 0.25, 0.5,
    // 0.5).
    uv = {static_cast<float>(r.x) / w, static_cast<float>(r.y) / h, static_cast<float>(r.x + r.width) / w,
          static_cast<float>(r.y + r.height) / h};
    return true;
}

void RegisterRichTextSpriteTypes() {
    using A = RichTextSpriteAsset;
    // Reading "sheet" here triggers the same single load as in C++, and "lastError" has no load
    // failure to tell before that.
    base::ClassBuilder<A>("engine.RichTextSpriteAsset", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("sheetName", &A::SheetName)
        .Property("glyphCount", &A::GlyphCount)
        .Property("sheet", [](A& a) { return a.Sheet(); })
        .Property("lastError", &A::LastError)
        .Method("FindGlyph", [](const A& a, std::string name) { return a.FindGlyph(name); })
        .Params({"name"});
}

}  // namespace engine
