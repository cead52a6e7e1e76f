/*
 * Packs rendered glyphs into texture pages, grouped by pixel size, and gives back where each one
 * lies. Find answers from its stored images; on a miss the font renders a bitmap, Place reserves
 * room and the coverage is copied into the page's alpha. The pixel total spans the sizes, so
 * growth in one can drop the pages of the others.
 */
#include "engine/ui/GlyphTextures.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

int GlyphTextures::PageCount() const {
    int n = 0;
    for (const auto& [px, s] : sizes_) n += static_cast<int>(s.pages.size());
    return n;
}

// The first shelf with room wins, then a new shelf, then a new page. Shelves describe the newest
// page, so gaps left on older pages stay empty.
bool GlyphTextures::Place(Size& s, int w, int h, int& x, int& y) {
    if (!s.pages.empty()) {
        const int side = s.pages.back()->Width();
        for (Shelf& shelf : s.shelves)
            if (h <= shelf.height && shelf.x + w <= side) {
                x = shelf.x;
                y = shelf.y;
                shelf.x += w;
                return true;
            }
        if (w <= side && s.nextY + h <= s.pages.back()->Height()) {
            s.shelves.push_back({s.nextY, h, w});
            x = 0;
            y = s.nextY;
            s.nextY += h;
            return true;
        }
    }
    // The side doubles until the bitmap fits: 600 pixels need a 1024 page.
    int side = kPageSize;
    while (side < w || side < h) side *= 2;
    auto page = std::make_shared<Texture2D>(side, side);
    if (page->Width() != side) return false;
    // Coverage is alpha over white, so a glyph takes the vertex colour.
    std::fill(page->MutablePixels().begin(), page->MutablePixels().end(), Rgba8{255, 255, 255, 0});
    page->SetName(font_.GetName() + " glyphs");
    pixels_ += static_cast<std::int64_t>(side) * side;
    s.pages.push_back(std::move(page));
    s.shelves.assign(1, {0, h, w});
    s.nextY = h;
    x = y = 0;
    return true;
}

const GlyphImage& GlyphTextures::Find(char32_t c, int pixelSize, int style) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    style &= kGlyphBold | kGlyphItalic;
    const std::uint64_t key = (static_cast<std::uint64_t>(style) << 32) | c;
    auto found = sizes_.find(pixelSize);
    if (found != sizes_.end())
        if (auto it = found->second.glyphs.find(key); it != found->second.glyphs.end()) return it->second;
    // Must come before the references below are taken: clearing destroys the stored images,
    // including those returned by earlier calls. Pages of 512 reach the limit at 64.
    if (pixels_ >= kMaxPixels) {
        sizes_.clear();
        pixels_ = 0;
    }
    Size& s = sizes_[pixelSize];
    // Stored before rendering, so a glyph that yields no bitmap stays as an empty image and is not
    // tried again.
    GlyphImage& image = s.glyphs[key];
    GlyphBitmap bitmap;
    ++renders_;
    if (!font_.RenderGlyph(c, pixelSize, kPad, bitmap, style)) return image;
    // Neighbours keep their own padding, so glyphs sit 2 * kPad apart.
    int x = 0, y = 0;
    if (!Place(s, bitmap.width, bitmap.height, x, y)) return image;
    const TexturePtr& page = s.pages.back();
    auto& px = page->MutablePixels();
    for (int row = 0; row < bitmap.height; ++row)
        for (int col = 0; col < bitmap.width; ++col)
            px[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(page->Width()) +
               static_cast<std::size_t>(x + col)]
                .a = bitmap.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width) +
                                     static_cast<std::size_t>(col)];
    const GlyphMetrics& g = font_.Glyph(c, style);
    const float side = static_cast<float>(page->Width()), high = static_cast<float>(page->Height());
    const float x0 = static_cast<float>(x + kPad), y0 = static_cast<float>(y + kPad);
    image.page = page;
    // Leaves the padding out: ink 16 pixels wide placed at x 0 spans 2/512 to 18/512.
    image.uv = {x0 / side, y0 / high, (x0 + (g.xMax - g.xMin) * static_cast<float>(pixelSize)) / side,
                (y0 + (g.yMax - g.yMin) * static_cast<float>(pixelSize)) / high};
    return image;
}

}  // namespace engine
