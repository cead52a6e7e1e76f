/*
 * Keeps equally sized pixel layers, fills them from textures and samples them, and works out a
 * sprite's corner coordinates. Create fixes the size and allocates the layers; CopyTexture then
 * replaces one layer at a time, and SampleBilinear reads one by index. Layers use the row order of
 * Texture, so a copy needs no conversion.
 */
#include "engine/render/TextureArray.h"

#include <algorithm>
#include <cmath>

#include "engine/object/TypeBinding.h"

namespace engine {

std::shared_ptr<TextureArray> TextureArray::Create(int width, int height, int depth) {
    // The layers count as one image stacked in height: 256 × 256 with 8 layers is checked as 256 ×
    // 2048. The product is formed in 64 bits so that it cannot overflow an int.
    if (width <= 0 || height <= 0 || depth < 1 || !Texture::SizeAllowed(width, std::int64_t{height} * depth))
        return nullptr;
    auto a = std::make_shared<TextureArray>();
    a->width_ = width;
    a->height_ = height;
    a->layers_.assign(static_cast<std::size_t>(depth),
                      std::vector<Rgba8>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)));
    return a;
}

Color TextureArray::SampleBilinear(int layer, float u, float v) const {
    // Comparing a value with itself finds NaN, which must not reach the int conversion below.
    // Infinite coordinates pass and are clamped to an edge. The layer test also covers an array
    // without layers.
    if (layer < 0 || layer >= Depth() || !(u == u) || !(v == v)) return Color::clear;
    const auto& px = layers_[static_cast<std::size_t>(layer)];
    const float x = std::clamp(u * static_cast<float>(width_) - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    const float y = std::clamp(v * static_cast<float>(height_) - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int xx, int yy) { return Color(px[static_cast<std::size_t>(yy) * width_ + xx]); };
    const Color bottom = Color::LerpUnbounded(at(x0, y0), at(x1, y0), fx);
    const Color top = Color::LerpUnbounded(at(x0, y1), at(x1, y1), fx);
    return Color::LerpUnbounded(bottom, top, fy);
}

bool CopyTexture(const Texture& source, TextureArray& dest, int destLayer) {
    // The layer test comes first and proves that layers_[0] exists. Comparing pixel counts as well
    // refuses a destroyed texture, which keeps its size but has no pixels.
    if (destLayer < 0 || destLayer >= dest.Depth() || source.Width() != dest.width_ ||
        source.Height() != dest.height_ || source.Pixels().size() != dest.layers_[0].size())
        return false;
    dest.layers_[static_cast<std::size_t>(destLayer)] = source.Pixels();
    return true;
}

std::array<Vector2, 4> SpriteUvList(const Sprite& sprite) {
    const auto& t = sprite.Texture();
    // Without a usable size the divisor is 1, so the corners come out in pixels. On a 256 × 128
    // texture, a rect from (64, 0) to (128, 32) gives 0.25 to 0.5 across and 0 to 0.25 up.
    const float w = t && t->Width() > 0 ? static_cast<float>(t->Width()) : 1.0f;
    const float h = t && t->Height() > 0 ? static_cast<float>(t->Height()) : 1.0f;
    const Rect r = sprite.TextureRect();
    const float l = r.xMin() / w, right = r.xMax() / w, b = r.yMin() / h, top = r.yMax() / h;
    return {Vector2(l, top), Vector2(right, top), Vector2(l, b), Vector2(right, b)};
}

void RegisterTextureArrayTypes() {
    base::ClassBuilder<TextureArray>("engine.TextureArray", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("width", &TextureArray::Width)
        .Property("height", &TextureArray::Height)
        .Property("depth", &TextureArray::Depth);
}

}  // namespace engine
