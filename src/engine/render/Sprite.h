#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture with a pivot. The sprite keeps its texture alive.
class Sprite : public Object {
public:
    // `rect` in texture pixels (origin bottom-left); `pivot` normalised within the rect
    // ((0.5, 0.5) is the centre). Null when the texture is missing or the rect leaves it.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    const TexturePtr& Texture() const { return texture_; }
    Rect GetRect() const { return rect_; }
    // Where the sprite's pixels lie in its texture (the whole rect: sprites are not trimmed).
    Rect TextureRect() const { return rect_; }
    // The pivot in pixels from the rect's bottom-left corner.
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
    TexturePtr texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
