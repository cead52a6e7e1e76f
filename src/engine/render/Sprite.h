#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Signal.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture with a pivot. The sprite keeps its texture alive.
//
// Metrics for meshes: the rect is the sprite's whole extent in texture pixels; a trimmed sprite
// keeps only part of it (its texture rect), the rest being transparent margins (the padding).
// The nine-slice border (left, bottom, right, top, in pixels of the rect) splits it into a
// frame and a middle. A late sprite belongs to an atlas loaded later: until an atlas of its tag
// that holds its name registers (LateAtlas), it has no texture.
class Sprite : public Object {
public:
    // `rect` in texture pixels (origin bottom-left); `pivot` normalised within the rect
    // ((0.5, 0.5) is the centre). Null when the texture is missing or the rect leaves it.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);
    // A sprite whose pixels inside `textureRect` are kept and whose margins up to `rect` were cut
    // away as transparent. Null unless `textureRect` lies in the texture and in `rect`.
    static std::shared_ptr<Sprite> CreateTrimmed(TexturePtr texture, Rect rect, Rect textureRect,
                                                 Vector2 pivot, float pixelsPerUnit = 100.0f);
    // A sprite named `name` of the atlas `atlasTag`, which is not loaded yet.
    static std::shared_ptr<Sprite> CreateLate(std::string name, std::string atlasTag, Rect rect,
                                              Vector2 pivot, float pixelsPerUnit = 100.0f);

    const TexturePtr& Texture() const { return texture_; }
    bool HasTexture() const { return texture_ != nullptr; }
    const std::string& AtlasTag() const { return atlasTag_; }
    Rect GetRect() const { return rect_; }
    // Where the sprite's kept pixels lie in its texture.
    Rect TextureRect() const { return textureRect_; }
    // Where the texture rect starts inside the rect.
    Vector2 TrimOffset() const { return textureRect_.position() - rect_.position(); }
    // The pivot in pixels from the rect's bottom-left corner.
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

    // Left, bottom, right, top, in pixels; each side is kept within the rect.
    Vector4 Border() const { return border_; }
    void SetBorder(Vector4 border);
    // The texture rect in normalised texture coordinates: (xMin, yMin, xMax, yMax); zero
    // without a texture.
    Vector4 OuterUv() const;
    // The same inside the border.
    Vector4 InnerUv() const;
    // The transparent margins trimmed away: left, bottom, right, top, in pixels.
    Vector4 Padding() const;
    // The smallest size that shows the border whole: (left + right, bottom + top), in pixels.
    Vector2 MinimumSize() const { return {border_.x + border_.z, border_.y + border_.w}; }

private:
    friend class LateAtlas;
    Vector4 Uv(float left, float bottom, float right, float top) const;

    TexturePtr texture_;
    std::string atlasTag_;
    Rect rect_;
    Rect textureRect_;
    Vector2 pivot_;
    Vector2 pivotNormalised_;
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
};

using SpritePtr = std::shared_ptr<Sprite>;

// An atlas that late sprites bind to: its texture and the rectangles of its sprites by name.
// Main thread only.
class LateAtlas {
public:
    LateAtlas(std::string tag, TexturePtr texture, std::vector<std::pair<std::string, Rect>> sprites)
        : tag_(std::move(tag)), texture_(std::move(texture)), sprites_(std::move(sprites)) {}
    const std::string& Tag() const { return tag_; }
    const TexturePtr& Texture() const { return texture_; }
    // A late sprite of this atlas's tag whose name it holds.
    bool CanBindTo(const Sprite& sprite) const;

    // Gives every late sprite waiting for this atlas its texture and its rectangle in it, then
    // tells the listeners of Registered().
    static void Register(const std::shared_ptr<LateAtlas>& atlas);
    // Told after an atlas registered, for the process's life.
    static Signal<const LateAtlas&>& Registered();

private:
    const Rect* Find(const std::string& name) const;

    std::string tag_;
    TexturePtr texture_;
    std::vector<std::pair<std::string, Rect>> sprites_;
};

}  // namespace engine
