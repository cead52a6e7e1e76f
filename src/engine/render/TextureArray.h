#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// Layers of RGBA8 pixels of one size, sampled by layer. Wrapping is always clamped; there is no
// chain of smaller images.
class TextureArray : public Object {
public:
    // Null when the size is not positive, the limits refuse it or the depth is below 1.
    static std::shared_ptr<TextureArray> Create(int width, int height, int depth);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return static_cast<int>(layers_.size()); }
    const std::vector<Rgba8>& Layer(int layer) const { return layers_[static_cast<std::size_t>(layer)]; }
    // Bilinear, coordinates clamped to the edge pixels; transparent black outside the layers.
    Color SampleBilinear(int layer, float u, float v) const;

private:
    friend bool CopyTexture(const Texture& source, TextureArray& dest, int destLayer);
    int width_ = 0;
    int height_ = 0;
    std::vector<std::vector<Rgba8>> layers_;
};

using TextureArrayPtr = std::shared_ptr<TextureArray>;

// Copies all of a texture's pixels into one layer, whether the texture is readable or not (a copy
// on the graphics side). False, with nothing copied, when the layer does not exist or the sizes
// differ.
bool CopyTexture(const Texture& source, TextureArray& dest, int destLayer);

// A sprite's corners in texture coordinates: top left, top right, bottom left, bottom right.
std::array<Vector2, 4> SpriteUvList(const Sprite& sprite);

void RegisterTextureArrayTypes();

}  // namespace engine
