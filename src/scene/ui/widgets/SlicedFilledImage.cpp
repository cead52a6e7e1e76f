/*
 * Draws a sprite as one quad or as nine slices, cut along one axis by the fill amount, and tests
 * clicks against the same cut. Mesh and hit test share SlicePositions, so a change there moves
 * both. Setters store a value and mark what must be rebuilt. A sprite that has no texture yet
 * draws nothing; its image joins a static waiting list, and the handler for registered atlases
 * takes it off and marks it for a redraw once the texture is there or can be bound.
 */
#include "scene/ui/widgets/SlicedFilledImage.h"

#include <algorithm>
#include <cmath>

#include "base/Bind.h"
#include "core/PDebug.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Canvas.h"

namespace PModule {

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector4;

// Images whose sprite waits for its atlas. Each appears once; a disabled or destroyed image
// leaves it, so the atlas callback never meets a dead one.
std::vector<std::weak_ptr<SlicedFilledImage>>& Waiting() {
    // Weak pointers, so that waiting for an atlas does not keep an image alive.
    static std::vector<std::weak_ptr<SlicedFilledImage>> list;
    return list;
}

bool Changed(const engine::SpritePtr& from, const engine::SpritePtr& to) {
    if (!from && !to) return false;
    return from != to;
}

float Clamp01(float f) {
    // Written as a negated test so that not-a-number, which fails every comparison, also ends up
    // as 0.
    if (!(f > 0.0f)) return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

}  // namespace

void SlicedFilledImage::SetSprite(engine::SpritePtr s) {
    if (!Changed(m_Sprite, s)) return;
    m_Sprite = std::move(s);
    // The texture and the preferred size may change with the sprite, so more than the mesh is
    // marked. The watch comes after the assignment because it looks at the sprite now shown.
    MarkAllDirty();
    WatchForAtlas();
}

void SlicedFilledImage::SetOverrideSprite(engine::SpritePtr s) {
    if (!Changed(m_OverrideSprite, s)) return;
    m_OverrideSprite = std::move(s);
    MarkAllDirty();
    WatchForAtlas();
}

void SlicedFilledImage::SetFillDirection(FillDirection d) {
    if (m_FillDirection == d) return;
    m_FillDirection = d;
    MarkMeshDirty();
}

void SlicedFilledImage::SetFillAmount(float f) {
    // Clamped before the comparison: setting 1.5 on a full bar changes nothing and rebuilds
    // nothing.
    f = Clamp01(f);
    if (m_FillAmount == f) return;
    m_FillAmount = f;
    MarkMeshDirty();
}

void SlicedFilledImage::SetFillCenter(bool on) {
    if (m_FillCenter == on) return;
    m_FillCenter = on;
    MarkMeshDirty();
}

void SlicedFilledImage::SetPixelsPerUnitMultiplier(float m) {
    // std::max would hand a not-a-number first argument straight back, hence the separate test.
    // The floor keeps the multiplier from making PixelsPerUnit zero, by which the layout and slice
    // code divide.
    m_PixelsPerUnitMultiplier = std::isnan(m) ? 0.01f : std::max(m, 0.01f);
}

// Sprite pixels per layout unit. A sprite of 100 with multiplier 2 on a canvas of reference 100
// gives 2, so a 20-pixel border is 10 units wide. Without a canvas, or with a reference that is
// not positive, 100 stands in and the division stays valid.
float SlicedFilledImage::PixelsPerUnit() const {
    const engine::SpritePtr& s = ShownSprite();
    const float spritePpu = s ? s->PixelsPerUnit() : 100.0f;
    const engine::Canvas* c = GetCanvas();
    const float ref = c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : 100.0f;
    return spritePpu * m_PixelsPerUnitMultiplier / ref;
}

bool SlicedFilledImage::HasBorder() const {
    const engine::SpritePtr& s = ShownSprite();
    return s && s->Border().LengthSquared() > 0;
}

engine::AnyTexturePtr SlicedFilledImage::MainTexture() const {
    // A shown sprite decides alone: its texture is returned as it is, and the material is asked
    // only when there is no sprite.
    if (const engine::SpritePtr& s = ShownSprite()) return s->Texture();
    const engine::MaterialPtr m = GetMaterial();
    if (m)
        if (auto t = m->GetTexture(engine::Material::kMainTexture)) return t;
    return nullptr;  // drawn white
}

engine::LayoutValues SlicedFilledImage::GetLayoutValues() {
    engine::LayoutValues v;
    if (const engine::SpritePtr& s = ShownSprite()) {
        const float ppu = PixelsPerUnit();
        v.preferredWidth = s->MinimumSize().x / ppu;
        v.preferredHeight = s->MinimumSize().y / ppu;
    }
    return v;
}

// Shrinks the two borders of an axis by one factor when they do not fit side by side. Borders of
// 30 and 10 in a width of 20 get the factor 0.5 and become 15 and 5, which leaves the middle slice
// no width. Each axis is handled by itself, and `border` is a copy, so the caller's value stays.
Vector4 SlicedFilledImage::FitBorder(Vector4 border, Rect r) const {
    // The mesh is drawn over the node's own rectangle, so only the shrinking below applies.
    float* lows[2] = {&border.x, &border.y};
    float* highs[2] = {&border.z, &border.w};
    const float sizes[2] = {r.width, r.height};
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = *lows[axis];
        float& hi = *highs[axis];
        const float sum = lo + hi;
        if (sum != 0 && sizes[axis] < sum) {
            const float k = sizes[axis] / sum;
            lo *= k;
            hi *= k;
        }
    }
    return border;
}

int SlicedFilledImage::AddQuad(engine::MeshVertex* out, engine::Rgba8 c, float xMin, float yMin, float xMax,
                               float yMax, float uMin, float vMin, float uMax, float vMax,
                               float ratio) const {
    if (m_FillAmount < 0.001f) return 0;
    // The edge the fill starts from stays and the opposite one moves. For x from 0 to 40 and ratio
    // 0.25, Right gives 0 to 10 and Left 30 to 40. A ratio of 1 or more, infinity included, leaves
    // the quad whole.
    if (ratio < 1.0f) {
        switch (m_FillDirection) {
            case FillDirection::Right:
                xMax = xMin + (xMax - xMin) * ratio;
                uMax = uMin + (uMax - uMin) * ratio;
                break;
            case FillDirection::Left:
                xMin = xMax - (xMax - xMin) * ratio;
                uMin = uMax - (uMax - uMin) * ratio;
                break;
            case FillDirection::Up:
                yMax = yMin + (yMax - yMin) * ratio;
                vMax = vMin + (vMax - vMin) * ratio;
                break;
            case FillDirection::Down:
                yMin = yMax - (yMax - yMin) * ratio;
                vMin = vMax - (vMax - vMin) * ratio;
                break;
        }
    }
    // Corners run from bottom left over top left and top right to bottom right; positions and
    // texture coordinates must keep the same order.
    out[0] = {{xMin, yMin, 0}, c, {uMin, vMin}};
    out[1] = {{xMin, yMax, 0}, c, {uMin, vMax}};
    out[2] = {{xMax, yMax, 0}, c, {uMax, vMax}};
    out[3] = {{xMax, yMin, 0}, c, {uMax, vMin}};
    return 4;
}

// Needs a shown sprite, which it dereferences. Without a border only entries 0 and 3 are written,
// so a caller that gets false, or ignores the result, must not read 1 and 2.
bool SlicedFilledImage::SlicePositions(Rect r, float xs[4], float ys[4]) const {
    const engine::Sprite& s = *ShownSprite();
    const Vector4 pad = s.Padding();
    if (!HasBorder()) {
        // One quad, trimmed in proportion to the sprite's whole-pixel size.
        const float w = std::nearbyint(s.GetRect().width);
        const float h = std::nearbyint(s.GetRect().height);
        xs[0] = r.x + (w > 0 ? pad.x / w : 0) * r.width;
        ys[0] = r.y + (h > 0 ? pad.y / h : 0) * r.height;
        xs[3] = r.x + (w > 0 ? (w - pad.z) / w : 1) * r.width;
        ys[3] = r.y + (h > 0 ? (h - pad.w) / h : 1) * r.height;
        return false;
    }
    const float p = PixelsPerUnit();
    const Vector4 a = FitBorder(s.Border() / p, r);
    // The outer positions step in by the padding, the inner ones by the fitted border, both
    // measured from the rectangle's edge and not from each other. With width 100 and fitted
    // borders 10 and 20, the inner positions are 10 and 80.
    xs[0] = r.x + pad.x / p;
    xs[1] = r.x + a.x;
    xs[2] = r.x + r.width - a.z;
    xs[3] = r.x + r.width - pad.z / p;
    ys[0] = r.y + pad.y / p;
    ys[1] = r.y + a.y;
    ys[2] = r.y + r.height - a.w;
    ys[3] = r.y + r.height - pad.w / p;
    return true;
}

void SlicedFilledImage::PopulateMesh(engine::VertexList& mesh) {
    const engine::SpritePtr& sprite = ShownSprite();
    if (!sprite) {
        Graphic::PopulateMesh(mesh);
        return;
    }
    mesh.Clear();
    if (!sprite->HasTexture()) {
        // The mesh stays empty for now; joining the waiting list is what gets it rebuilt later.
        WatchForAtlas();
        return;
    }
    if (m_FillAmount < 0.001f) return;
    const Rect r = MeshRect();
    float xs[4], ys[4];
    const Vector4 outer = sprite->OuterUv();
    // Corners gather here and join the mesh at once: one growth check instead of one per vertex.
    engine::MeshVertex corners[36];
    int written = 0;
    if (!SlicePositions(r, xs, ys)) {
        // With a single quad the fill amount is itself the cut ratio.
        written = AddQuad(corners, VertexColor(), xs[0], ys[0], xs[3], ys[3], outer.x, outer.y, outer.z,
                          outer.w, m_FillAmount);
        mesh.AppendQuads({corners, static_cast<std::size_t>(written)});
        return;
    }
    const Vector4 inner = sprite->InnerUv();
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    const bool horizontal = m_FillDirection == FillDirection::Right || m_FillDirection == FillDirection::Left;
    const float g = horizontal ? xs[0] : ys[0];
    const float h = horizontal ? xs[3] : ys[3];
    // Maps the span between the outer slice positions to 0..1, so trimmed padding does not count
    // towards the fill. A span of no extent takes the factor 1 instead of dividing by zero.
    const float k = h - g > 0 ? 1.0f / (h - g) : 1.0f;
    auto norm = [&](float c) { return k * (c - g); };
    const engine::Rgba8 c = VertexColor();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!m_FillCenter && i == 1 && j == 1) continue;
            float lo = 0, hi = 0;
            switch (m_FillDirection) {
                case FillDirection::Right:
                    lo = norm(xs[i]);
                    hi = norm(xs[i + 1]);
                    break;
                case FillDirection::Left:
                    lo = 1 - norm(xs[i + 1]);
                    hi = 1 - norm(xs[i]);
                    break;
                case FillDirection::Up:
                    lo = norm(ys[j]);
                    hi = norm(ys[j + 1]);
                    break;
                case FillDirection::Down:
                    lo = 1 - norm(ys[j + 1]);
                    hi = 1 - norm(ys[j]);
                    break;
            }
            // Slices that begin at or beyond the fill are skipped. With Right, positions 0, 10,
            // 90, 100 and fill 0.5, the first column is whole, the middle one (0.1 to 0.9) is cut
            // at ratio 0.5, and the last (from 0.9) is left out.
            if (!(lo < m_FillAmount)) continue;
            // A slice of no extent that the fill passes is drawn whole (its ratio is infinite);
            // one the fill covers needs no ratio.
            const float ratio = hi >= lo && m_FillAmount >= hi ? 1.0f : (m_FillAmount - lo) / (hi - lo);
            written += AddQuad(corners + written, c, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j],
                               us[i + 1], vs[j + 1], ratio);
        }
    }
    mesh.AppendQuads({corners, static_cast<std::size_t>(written)});
}

bool SlicedFilledImage::IsRaycastLocationValid(Vector2 screenPoint, const engine::Camera* camera) const {
    const float threshold = alphaHitTestMinimumThreshold;
    // A threshold of zero or less switches the alpha test off, and the fill is then not looked at
    // either. Above 1 no point is accepted.
    if (!(threshold > 0)) return true;
    if (threshold > 1) return false;
    const engine::SpritePtr& sprite = ShownSprite();
    if (!sprite) return true;
    const engine::RectTransform* rt = GetRectTransform();
    Vector2 local;
    if (!rt || !engine::RectScreen::ScreenToLocalOnRect(*rt, screenPoint, camera, local)) return false;
    const Rect r = MeshRect();

    // The fill is tested where the mesh cuts it: along the fill axis, between the first and last
    // slice positions.
    float xs[4], ys[4];
    if (!sprite->HasTexture()) return true;
    // The result can be ignored because only entries 0 and 3 are read below, and both cases set
    // them.
    SlicePositions(r, xs, ys);
    const bool horizontal = m_FillDirection == FillDirection::Right || m_FillDirection == FillDirection::Left;
    const float g = horizontal ? xs[0] : ys[0];
    const float h = horizontal ? xs[3] : ys[3];
    const float n = (h - g > 0 ? 1.0f / (h - g) : 1.0f) * ((horizontal ? local.x : local.y) - g);
    const bool reversed = m_FillDirection == FillDirection::Left || m_FillDirection == FillDirection::Down;
    // Left and Down measure from the far end. With Left, fill 0.3 and a span of 0 to 100, a point
    // at 80 lies 0.2 in and passes, while one at 60 lies 0.4 in and fails.
    if ((reversed ? 1 - n : n) > m_FillAmount) return false;

    // Into sprite pixels: the border parts keep their size, the middle stretches.
    const Vector4 border = sprite->Border();
    const Vector4 fitted = FitBorder(border / PixelsPerUnit(), r);
    const Rect spriteRect = sprite->GetRect();
    float point[2] = {local.x - r.x, local.y - r.y};
    const float sizes[2] = {r.width, r.height};
    const float spriteSizes[2] = {spriteRect.width, spriteRect.height};
    const float bLow[2] = {border.x, border.y}, bHigh[2] = {border.z, border.w};
    const float aLow[2] = {fitted.x, fitted.y}, aHigh[2] = {fitted.z, fitted.w};
    // At one pixel per unit, take a width of 200, a sprite width of 50 and borders of 10. A point
    // at 5 stays 5, one at 195 moves back by 150 to 45, and one at 100 is halfway through the
    // middle and becomes 10 + 0.5 * 30 = 25. Without borders the whole axis is scaled.
    for (int i = 0; i < 2; ++i) {
        float& c = point[i];
        if (c <= aLow[i]) continue;
        if (sizes[i] - c <= aHigh[i]) {
            c -= sizes[i] - spriteSizes[i];
            continue;
        }
        const float span = sizes[i] - aHigh[i] - aLow[i];
        // Fitted borders can use up the whole size, which leaves a span of zero to divide by.
        const float t = span != 0 ? Clamp01((c - aLow[i]) / span) : 0.0f;
        c = bLow[i] + t * (spriteSizes[i] - bHigh[i] - bLow[i]);
    }
    const engine::TexturePtr& texture = sprite->Texture();
    const Rect tr = sprite->TextureRect();
    if (!texture->IsReadable()) {
        PDebug::LogError(
            "Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite texture cannot be read. "
            "Texture '" +
            texture->GetName() +
            "' is not readable. Also make sure to disable sprite packing for this sprite.");
        return true;
    }
    // The clamp keeps the lookup position inside the sprite's own part of a shared texture;
    // dividing by the full texture size then gives the 0..1 coordinate.
    const float u = tr.width > 0 ? (tr.x + Clamp01(point[0] / tr.width) * tr.width) / texture->Width() : 0;
    const float v =
        tr.height > 0 ? (tr.y + Clamp01(point[1] / tr.height) * tr.height) / texture->Height() : 0;
    return texture->GetPixelBilinear(u, v).a >= threshold;
}

void SlicedFilledImage::WatchForAtlas() {
    const engine::SpritePtr& s = ShownSprite();
    // Called from setters, OnEnable and mesh building alike, so the flag is what keeps an image
    // from being listed twice.
    if (!s || s->HasTexture() || m_WaitingForAtlas || !IsLive()) return;
    // The static's initialiser runs once, so a single handler serves all images; being a static
    // member function, it is tied to none of them.
    static const bool installed = [] {
        engine::LateAtlas::Registered().Add(&SlicedFilledImage::OnAtlasRegistered);
        return true;
    }();
    (void)installed;
    Waiting().push_back(std::static_pointer_cast<SlicedFilledImage>(shared_from_this()));
    m_WaitingForAtlas = true;
}

// Does nothing for an image that is not waiting, so disabling and then destroying may both call
// it. Entries whose image is gone are dropped in the same pass.
void SlicedFilledImage::LeaveAtlasWait() {
    if (!m_WaitingForAtlas) return;
    m_WaitingForAtlas = false;
    auto& list = Waiting();
    std::erase_if(list, [this](const std::weak_ptr<SlicedFilledImage>& w) {
        auto img = w.lock();
        return !img || img.get() == this;
    });
}

void SlicedFilledImage::OnAtlasRegistered(const engine::LateAtlas& atlas) {
    auto& list = Waiting();
    // Walks backwards so that erasing an entry only shifts ones already visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        auto img = list[i].lock();
        if (!img) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::SpritePtr& s = img->ShownSprite();
        // An image stays listed when its sprite is replaced, so the shown sprite may have a
        // texture already; it then leaves the list whichever atlas was registered. Others wait on
        // until an atlas can bind to their sprite.
        if (!s || !(s->HasTexture() || atlas.CanBindTo(*s))) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // Cleared so that a later late sprite waits again.
        img->m_WaitingForAtlas = false;
        img->MarkAllDirty();
    }
}

std::size_t SlicedFilledImage::WaitingCount() {
    return Waiting().size();
}

void SlicedFilledImage::OnEnable() {
    Graphic::OnEnable();
    // A sprite assigned while the image was not live was not queued, so it is checked again here.
    WatchForAtlas();
}

void SlicedFilledImage::OnDisable() {
    Graphic::OnDisable();
    LeaveAtlasWait();
}

void SlicedFilledImage::OnDestroy() {
    LeaveAtlasWait();
    Graphic::OnDestroy();
}

void RegisterSlicedFilledImageType() {
    using S = SlicedFilledImage;
    // The numbers must match the values of FillDirection. Properties below with a getter alone are
    // read-only; the others go through the setters, with their clamping and dirty marks.
    base::RegisterEnum<S::FillDirection>("PModule.FillDirection",
                                         {{"Right", 0}, {"Left", 1}, {"Up", 2}, {"Down", 3}});
    engine::ComponentClass<S>("PModule.SlicedFilledImage")
        .Base<engine::Graphic>()
        .Property("sprite", &S::GetSprite, &S::SetSprite)
        .Property("overrideSprite", &S::GetOverrideSprite, &S::SetOverrideSprite)
        .Property("fillDirection", &S::GetFillDirection, &S::SetFillDirection)
        .Property("fillAmount", &S::GetFillAmount, &S::SetFillAmount)
        .Property("fillCenter", &S::GetFillCenter, &S::SetFillCenter)
        .Property("pixelsPerUnitMultiplier", &S::GetPixelsPerUnitMultiplier, &S::SetPixelsPerUnitMultiplier)
        .Property("pixelsPerUnit", &S::PixelsPerUnit)
        .Property("hasBorder", &S::HasBorder)
        .Property("mainTexture", &S::MainTexture)
        .Property("alphaHitTestMinimumThreshold", &S::GetAlphaHitTestMinimumThreshold,
                  &S::SetAlphaHitTestMinimumThreshold);
}

}  // namespace PModule
