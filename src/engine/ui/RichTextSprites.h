#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

namespace engine {

// How sprite sheets reach the image they name: set by the asset system when it registers its
// kinds. Answers the texture and something that keeps it loaded while held (either may be null).
struct SpriteSheetRef {
    TexturePtr texture;
    std::shared_ptr<void> hold;
};
using SpriteSheetLoader = std::function<SpriteSheetRef(const std::string& key)>;
void SetSpriteSheetLoader(SpriteSheetLoader loader);

// Small pictures that rich texts draw in place of glyphs (<sprite=...> markup): one sheet texture
// and named rectangles on it, in pixels from the sheet's bottom-left corner (".asset" JSON of
// kind "sprites", see docs/architecture.md). Main thread only.
class RichTextSpriteAsset : public Object {
public:
    struct Glyph {
        std::string name;
        PixelRect rect;
    };

    // Reads the file; null with the reason in `error`. The sheet loads on first use.
    static std::shared_ptr<RichTextSpriteAsset> Read(std::string_view bytes, std::string name,
                                                     std::string& error);
    // A sprite asset over a sheet already in memory (every glyph must lie on it).
    static std::shared_ptr<RichTextSpriteAsset> FromSheet(std::string name, TexturePtr sheet,
                                                          std::vector<Glyph> glyphs,
                                                          std::string* error = nullptr);

    const std::string& SheetName() const { return sheetName_; }
    const std::vector<Glyph>& Glyphs() const { return glyphs_; }
    int GlyphCount() const { return static_cast<int>(glyphs_.size()); }
    // The first glyph of that name, -1 when none.
    int FindGlyph(std::string_view name) const;

    // The sheet, loaded the first time it is asked for; null when it does not load or a glyph
    // leaves it (LastError tells why), and then nothing of the asset draws.
    const TexturePtr& Sheet();
    const std::string& LastError() const { return error_; }
    // The glyph's rectangle in normalised sheet coordinates (xMin, yMin, xMax, yMax); false when
    // there is no such glyph or no sheet.
    bool GlyphUv(int index, Vector4& uv);

private:
    std::string sheetName_;
    std::vector<Glyph> glyphs_;
    bool loaded_ = false;
    TexturePtr sheet_;
    std::shared_ptr<void> hold_;
    std::string error_;
};
using RichTextSpriteAssetPtr = std::shared_ptr<RichTextSpriteAsset>;

void RegisterRichTextSpriteTypes();

}  // namespace engine
