#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font;

// Where a rendered glyph lies: its page and its ink box in the page's texture coordinates
// (xMin, yMin, xMax, yMax). No page for a glyph without ink or one that did not render.
struct GlyphImage {
    TexturePtr page;
    Vector4 uv;
};

// The glyph textures of one font: per pixel size, pages of white pixels whose alpha is the
// glyph's coverage, filled shelf by shelf as glyphs are first asked for. Glyphs sit `kPad`
// transparent pixels apart, so bilinear samples at an ink box's edge never reach a neighbour.
// When a font's pages pass `kMaxPixels` they are all dropped and rendered again as asked:
// meshes built earlier keep the pages they were built with. Main thread only.
class GlyphTextures {
public:
    static constexpr int kPageSize = 512;
    static constexpr int kPad = 2;
    // Larger glyphs are rendered at this size and drawn scaled.
    static constexpr int kMaxPixelSize = 256;
    static constexpr std::int64_t kMaxPixels = std::int64_t{16} << 20;

    explicit GlyphTextures(Font& font) : font_(font) {}
    // `style`: the GlyphStyle bits it is drawn with.
    const GlyphImage& Find(char32_t c, int pixelSize, int style = 0);
    int PageCount() const;
    std::uint64_t RenderCount() const { return renders_; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Size {
        std::vector<TexturePtr> pages;
        std::vector<Shelf> shelves;  // of the last page
        int nextY = 0;
        std::unordered_map<std::uint64_t, GlyphImage> glyphs;  // by style and character
    };
    bool Place(Size& s, int w, int h, int& x, int& y);

    Font& font_;
    std::map<int, Size> sizes_;
    std::int64_t pixels_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace engine
