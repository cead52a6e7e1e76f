/*
 * Builds sprites over textures and binds late ones when their atlas arrives. Create and
 * CreateTrimmed check the rectangles and return a sprite that has its texture; CreateLate returns
 * one without a texture and puts a weak reference on a waiting list shared by the whole file.
 * LateAtlas::Register walks that list, fills in the sprites that match, takes them off and then
 * invokes the Registered signal. CreateLate does not look at atlases registered earlier, so a late
 * sprite is bound by a registration that follows its creation.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Edges may touch the limits: x 60 with width 4 fits a width of 64. A NaN fails its comparison, so
// such a rectangle is refused.
bool Inside(Rect inner, float w, float h) {
    return inner.x >= 0 && inner.y >= 0 && inner.width >= 0 && inner.height >= 0 &&
           inner.x + inner.width <= w && inner.y + inner.height <= h;
}

// Late sprites that wait for their atlas.
std::vector<std::weak_ptr<Sprite>>& Waiting() {
    static std::vector<std::weak_ptr<Sprite>> list;
    return list;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture || !texture->IsLive()) return nullptr;
    return CreateTrimmed(texture, rect, rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::CreateTrimmed(TexturePtr texture, Rect rect, Rect textureRect, Vector2 pivot,
                                              float pixelsPerUnit) {
    if (!texture || !texture->IsLive() || !(pixelsPerUnit > 0)) return nullptr;
    if (!Inside(textureRect, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())))
        return nullptr;
    // Padding subtracts these two rectangles, so its margins stay non-negative only while one lies
    // within the other. The condition is negated as a whole so that a NaN also ends in null.
    if (!(rect.width >= 0 && rect.height >= 0 && textureRect.x >= rect.x && textureRect.y >= rect.y &&
          textureRect.xMax() <= rect.xMax() && textureRect.yMax() <= rect.yMax()))
        return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->textureRect_ = textureRect;
    s->pivotNormalised_ = pivot;
    s->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::CreateLate(std::string name, std::string atlasTag, Rect rect, Vector2 pivot,
                                           float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !(rect.width >= 0 && rect.height >= 0)) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->SetName(std::move(name));
    s->atlasTag_ = std::move(atlasTag);
    s->rect_ = s->textureRect_ = rect;
    s->pivotNormalised_ = pivot;
    s->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
    s->pixelsPerUnit_ = pixelsPerUnit;
    auto& waiting = Waiting();
    // Sprites that died before their atlas came are dropped here, so the list does not keep
    // growing with dead entries.
    std::erase_if(waiting, [](const std::weak_ptr<Sprite>& w) { return w.expired(); });
    waiting.push_back(s);
    return s;
}

void Sprite::SetBorder(Vector4 b) {
    auto side = [](float v, float room) {
        return std::isfinite(v) ? std::clamp(v, 0.0f, std::max(0.0f, room)) : 0.0f;
    };
    // Left and bottom are clamped first and the opposite side gets the room that remains: on a
    // width of 10, a left of 8 and a right of 5 become 8 and 2. A value that is not finite becomes
    // 0.
    border_.x = side(b.x, rect_.width);
    border_.z = side(b.z, rect_.width - border_.x);
    border_.y = side(b.y, rect_.height);
    border_.w = side(b.w, rect_.height - border_.y);
}

Vector4 Sprite::Uv(float left, float bottom, float right, float top) const {
    if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0) return Vector4::zero;
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    return {left / w, bottom / h, right / w, top / h};
}

Vector4 Sprite::OuterUv() const {
    return Uv(textureRect_.xMin(), textureRect_.yMin(), textureRect_.xMax(), textureRect_.yMax());
}

Vector4 Sprite::InnerUv() const {
    // The border is measured on the whole rect; the trimmed margins already took part of it.
    const Vector4 pad = Padding();
    // With a left border of 15 and 10 pixels trimmed, the inner edge lies 5 pixels into the
    // texture rect; a border of 6 falls wholly in the margin and gives 0.
    const float l = std::max(0.0f, border_.x - pad.x), b = std::max(0.0f, border_.y - pad.y);
    const float r = std::max(0.0f, border_.z - pad.z), t = std::max(0.0f, border_.w - pad.w);
    return Uv(textureRect_.xMin() + l, textureRect_.yMin() + b, textureRect_.xMax() - r,
              textureRect_.yMax() - t);
}

Vector4 Sprite::Padding() const {
    return {textureRect_.x - rect_.x, textureRect_.y - rect_.y, rect_.xMax() - textureRect_.xMax(),
            rect_.yMax() - textureRect_.yMax()};
}

const Rect* LateAtlas::Find(const std::string& name) const {
    for (const auto& [n, r] : sprites_)
        if (n == name) return &r;
    return nullptr;
}

bool LateAtlas::CanBindTo(const Sprite& sprite) const {
    return !sprite.AtlasTag().empty() && sprite.AtlasTag() == tag_ && Find(sprite.GetName()) != nullptr;
}

void LateAtlas::Register(const std::shared_ptr<LateAtlas>& atlas) {
    if (!atlas || !atlas->texture_ || !atlas->texture_->IsLive()) return;
    auto& waiting = Waiting();
    std::erase_if(waiting, [&](const std::weak_ptr<Sprite>& w) {
        auto s = w.lock();
        if (!s) return true;
        if (s->HasTexture() || !atlas->CanBindTo(*s)) return false;
        const Rect r = *atlas->Find(s->GetName());
        // A rectangle that leaves the atlas texture binds nothing, and the sprite goes on waiting.
        if (!Inside(r, static_cast<float>(atlas->texture_->Width()),
                    static_cast<float>(atlas->texture_->Height())))
            return false;
        s->texture_ = atlas->texture_;
        s->rect_ = s->textureRect_ = r;
        // The pivot in pixels follows the new size: a normalised 0.5 that gave 32 on a width of 64
        // gives 20 on a width of 40.
        s->pivot_ = {s->pivotNormalised_.x * r.width, s->pivotNormalised_.y * r.height};
        // The atlas rectangle may be smaller than the one the border was set for, so the border is
        // clamped again.
        s->SetBorder(s->border_);
        return true;
    });
    // Listeners run after the walk has ended, so one that creates a late sprite does not change
    // the list during erase_if.
    Registered().Invoke(*atlas);
}

Signal<const LateAtlas&>& LateAtlas::Registered() {
    static Signal<const LateAtlas&> signal;
    return signal;
}

}  // namespace engine
