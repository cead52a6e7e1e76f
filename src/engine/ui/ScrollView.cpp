/*
 * Scrolls a content rectangle behind a view by changing the content's anchored position. Drag and
 * wheel events move it directly, and LateUpdate adds what needs time: the spring back to the
 * bounds, the glide after a drag and the measuring of drag speed. Bounds are compared in the
 * view's local space, and ViewToContentParent turns movements from there into the space the
 * anchored position uses. LateUpdate is also the one place that calls the listeners, at most once
 * a frame, by comparing with the state it stored the frame before.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <limits>

#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Below this a leftover distance to the bounds is rounding, not a place to spring back from.
constexpr float kSettled = 0.001f;

}  // namespace

// The view is the viewport if one is set, else the rectangle on this component's own node; null
// when there is neither.
RectTransform* ScrollView::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    auto own = GetComponent<RectTransform>();
    return own.get();
}

Rect ScrollView::ViewBounds() const {
    RectTransform* v = ViewRect();
    return v ? v->GetRect() : Rect::zero;
}

// The content's box in the view's local space, enlarged to at least the view's size. It encloses
// all four transformed corners, so rotated content gets the upright box around it. An empty
// rectangle stands for a missing content or view.
Rect ScrollView::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v || !v->GetNode()) return Rect::zero;
    Node* vn = v->GetNode();
    const float inf = std::numeric_limits<float>::infinity();
    // Starting from the infinities lets the first corner set both ends.
    Vector2 lo(inf, inf), hi(-inf, -inf);
    for (const Vector3& w : c->WorldCorners()) {
        const Vector3 p = vn->InverseTransformPoint(w);
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    Rect b(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    const Rect view = v->GetRect();
    const Vector2 pivot = c->GetPivot();
    Vector2 min = b.min(), size = b.size();
    for (int a = 0; a < 2; ++a)
        if (size[a] < view.size()[a]) {
            // The added room is split by the pivot. With a view of 300, content of 100 and pivot
            // 0.25, the box starts 50 lower and becomes 300 long; with pivot 1 all the room goes
            // below, so short content rests at the top.
            min[a] -= pivot[a] * (view.size()[a] - size[a]);
            size[a] = view.size()[a];
        }
    return Rect(min, size);
}

// Tells how much of the hidden length lies before the view's lower edge: a view from 0 to 300 over
// content from -50 to 450 hides 200, which gives 50 / 200 = 0.25. The result leaves the range 0 to
// 1 while the content is pulled past its bounds.
float ScrollView::GetNormalizedPosition(int axis) const {
    if (axis != 0 && axis != 1) return 0;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    const float hidden = c.size()[axis] - v.size()[axis];
    if (hidden > kSettled) return (v.min()[axis] - c.min()[axis]) / hidden;
    // Nothing to scroll, so dividing is avoided and only the side is told.
    return v.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
}

Vector2 ScrollView::GetNormalizedPosition() const {
    return Vector2(GetNormalizedPosition(0), GetNormalizedPosition(1));
}

void ScrollView::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c || (axis != 0 && axis != 1) || !std::isfinite(value)) return;
    const Rect cb = ContentBounds();
    const Rect vb = ViewBounds();
    const float hidden = cb.size()[axis] - vb.size()[axis];
    const float move = vb.min()[axis] - value * hidden - cb.min()[axis];
    // Stops the glide on this axis, which would otherwise carry the content on from the new place.
    velocity[axis] = 0;
    if (move == 0) return;
    Vector2 d;
    d[axis] = move;
    c->SetAnchoredPosition(c->GetAnchoredPosition() + ViewToContentParent(d));
}

// One axis after the other, so the second call measures the bounds the first one left.
void ScrollView::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(0, v.x);
    SetNormalizedPosition(1, v.y);
}

// The gate for moves from dragging, the wheel and LateUpdate.
void ScrollView::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 now = c->GetAnchoredPosition();
    // Locked axes are replaced before the test for finite numbers, so a bad value on a locked axis
    // does not block the other one.
    if (!scrollsHorizontally) p.x = now.x;
    if (!scrollsVertically) p.y = now.y;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.EqualsExact(now)) return;
    c->SetAnchoredPosition(p);
}

// Converts a movement, not a point: the difference of two transformed points cancels the
// translation and leaves rotation and scale. If the content's parent is scaled to twice the view,
// 10 units become 5.
Vector2 ScrollView::ViewToContentParent(Vector2 d) const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    Node* parent = c && c->GetNode() ? c->GetNode()->GetParent() : nullptr;
    Node* vn = v ? v->GetNode() : nullptr;
    // When the content sits directly under the view the two spaces are the same.
    if (!parent || !vn || parent == vn) return d;
    const Vector3 a = parent->InverseTransformPoint(vn->TransformPoint(Vector3::zero));
    const Vector3 b = parent->InverseTransformPoint(vn->TransformPoint(Vector3(d.x, d.y, 0)));
    return Vector2(b.x - a.x, b.y - a.y);
}

// Returns the correction that closes a gap between content and view after a move by delta. With
// the view at 0 to 300 and content at -50 to 450, a delta of 80 puts the start at 30, so the
// answer is -30.
Vector2 ScrollView::OffsetToBounds(Vector2 delta) const {
    Vector2 offset;
    if (movement == ScrollMovement::Unrestricted) return offset;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    const bool axes[2] = {scrollsHorizontally, scrollsVertically};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float lo = c.min()[a] + delta[a];
        const float hi = c.max()[a] + delta[a];
        // One side is enough to test, since ContentBounds makes the content at least as long as
        // the view and both gaps cannot be open at once.
        if (lo > v.min()[a])
            offset[a] = v.min()[a] - lo;
        else if (hi < v.max()[a])
            offset[a] = v.max()[a] - hi;
    }
    return offset;
}

// Also the guard that lets the drag handlers use content and ViewRect without checking them for
// null.
bool ScrollView::TakesDrag(const PointerEventData& data) const {
    return data.button == 0 && IsActiveAndEnabled() && content.Get() && ViewRect();
}

void ScrollView::HandleInitializeDrag(PointerEventData& data) {
    if (data.button != 0) return;
    // Pressing down stops a gliding content even if no drag follows.
    velocity = Vector2::zero;
}

void ScrollView::HandleBeginDrag(PointerEventData& data) {
    if (!TakesDrag(data)) return;
    Vector2 local;
    // If the pointer cannot be placed on the view's rectangle, no drag starts and later Drag
    // events are ignored.
    if (!RectScreen::ScreenToLocalOnRect(*ViewRect(), data.position, data.pressEventCamera.Get(), local))
        return;
    pointerStart_ = local;
    dragStartContentPosition = content->GetAnchoredPosition();
    dragging_ = true;
}

void ScrollView::HandleDrag(PointerEventData& data) {
    if (!dragging_ || !TakesDrag(data)) return;
    Vector2 local;
    if (!RectScreen::ScreenToLocalOnRect(*ViewRect(), data.position, data.pressEventCamera.Get(), local))
        return;
    // Measured from the start of the drag and not from the last event, so the damping below does
    // not pile up from one event to the next.
    Vector2 pos = dragStartContentPosition + ViewToContentParent(local - pointerStart_);
    const Vector2 offset = OffsetToBounds(pos - content->GetAnchoredPosition());
    if (movement == ScrollMovement::Elastic) {
        // Past the bounds the content follows less and less, never further than a view's size.
        const Vector2 size = ViewBounds().size();
        // With a view of 300, pulling 150 too far gives an offset of -150; the position changes by
        // -150 + 150 / 1.5 = -50, so the content shows 100 past its bounds.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0 && size[a] > 0)
                pos[a] += offset[a] - offset[a] / (1 + std::abs(offset[a]) / size[a]);
    } else {
        pos += offset;
    }
    SetContentPosition(pos);
}

void ScrollView::HandleEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    // The velocity is left as it is, so LateUpdate can let the content glide on.
    dragging_ = false;
}

void ScrollView::HandleScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content.Get()) return;
    Vector2 d = data.scrollDelta;
    // A wheel on a view that scrolls one way only moves it that way, whichever way it turns.
    if (scrollsVertically && !scrollsHorizontally) {
        // The stronger direction counts: on a vertical view a delta of (-3, 1) scrolls by -3.
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0;
    } else if (scrollsHorizontally && !scrollsVertically) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        d.y = 0;
    }
    // Turning the wheel up shows what lies above: the content moves down.
    Vector2 pos = content->GetAnchoredPosition() - d * wheelStep;
    // Only the clamped mode is held here. In the elastic mode a wheel step may pass the bounds,
    // and LateUpdate brings the content back.
    if (movement == ScrollMovement::Clamped) pos += OffsetToBounds(pos - content->GetAnchoredPosition());
    SetContentPosition(pos);
}

// Must list the same kinds that OnPointerEvent handles.
bool ScrollView::HandlesPointer(PointerEventKind kind) const {
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
        case PointerEventKind::BeginDrag:
        case PointerEventKind::Drag:
        case PointerEventKind::EndDrag:
        case PointerEventKind::Scroll:
            return true;
        default:
            return false;
    }
}

void ScrollView::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
            HandleInitializeDrag(data);
            break;
        case PointerEventKind::BeginDrag:
            HandleBeginDrag(data);
            break;
        case PointerEventKind::Drag:
            HandleDrag(data);
            break;
        case PointerEventKind::EndDrag:
            HandleEndDrag(data);
            break;
        case PointerEventKind::Scroll:
            HandleScroll(data);
            break;
        default:
            break;
    }
}

// Records the state LateUpdate compares with. Doing so on enabling means that becoming active does
// not by itself count as a change.
void ScrollView::Remember() {
    RectTransform* c = content.Get();
    lastPosition_ = c ? c->GetAnchoredPosition() : Vector2::zero;
    lastContent_ = ContentBounds();
    lastView_ = ViewBounds();
    remembered_ = true;
}

void ScrollView::OnEnable() {
    Remember();
}

void ScrollView::OnDisable() {
    // Without this a view disabled in mid-drag would still count as dragged when enabled again,
    // and the spring and glide would stay off.
    dragging_ = false;
    velocity = Vector2::zero;
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!remembered_) Remember();
    const float dt = GetTime().frameDelta;
    const bool axes[2] = {scrollsHorizontally, scrollsVertically};
    // Leftovers below kSettled are dropped so that rounding does not keep the spring running.
    Vector2 offset = OffsetToBounds(Vector2::zero);
    for (int a = 0; a < 2; ++a)
        if (std::abs(offset[a]) < kSettled) offset[a] = 0;
    if (!dragging_ && dt > 0 &&
        (!offset.EqualsExact(Vector2::zero) || !velocity.EqualsExact(Vector2::zero))) {
        Vector2 pos = c->GetAnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (!axes[a]) {
                velocity[a] = 0;
                continue;
            }
            // Only an elastic axis outside its bounds springs; inside them it glides like the
            // other modes.
            if (movement == ScrollMovement::Elastic && offset[a] != 0) {
                // A critically damped spring towards the bounds, solved exactly for the step.
                const float target = pos[a] + offset[a];
                // The present distance from the target, with its sign.
                const float x = -offset[a];
                if (elasticity <= 0) {
                    pos[a] = target;
                    velocity[a] = 0;
                    continue;
                }
                // A larger elasticity gives a softer, slower return. With elasticity 0.1, a step
                // of 0.05, distance 30 and no velocity: w is 20, e about 0.368, k is 30, the new
                // distance about 22.1 and the velocity about -221. Being the exact solution, it
                // stays stable on long frames.
                const float w = 2.0f / elasticity;
                const float e = std::exp(-w * dt);
                const float k = (velocity[a] + w * x) * dt;
                const float nx = (x + k) * e;
                velocity[a] = (velocity[a] - w * k) * e;
                // The curve only approaches zero, so the last bit is snapped to end the motion.
                if (std::abs(nx) < 0.01f) {
                    pos[a] = target;
                    velocity[a] = 0;
                } else {
                    pos[a] = target + nx;
                }
            } else if (inertia) {
                // inertiaKeep is the share of velocity left after one second, whatever the frame
                // rate: with 0.25, a half-second step leaves 0.5, and two such steps leave 0.25.
                velocity[a] *= std::pow(Scalar::Clamp01(inertiaKeep), dt);
                // Decay alone would hardly ever reach zero; below one unit a second the glide
                // ends.
                if (std::abs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movement == ScrollMovement::Clamped) pos += OffsetToBounds(pos - c->GetAnchoredPosition());
        SetContentPosition(pos);
    }
    // Measures the content's speed while it is dragged, for the glide after release. Blending
    // evens out jerky frames: a frame of 0.02 seconds moves the velocity 20% of the way, one of
    // 0.1 or more replaces it. This has to run before lastPosition_ is overwritten below.
    if (dragging_ && inertia && dt > 0) {
        const Vector2 now = (c->GetAnchoredPosition() - lastPosition_) / dt;
        velocity = Vector2::LerpUnbounded(velocity, now, Scalar::Clamp01(dt * 10));
    }
    const Vector2 pos = c->GetAnchoredPosition();
    const Rect cb = ContentBounds();
    const Rect vb = ViewBounds();
    // Bounds count as well as position, so resizing the content or the view also reaches the
    // listeners.
    const bool changed = !pos.EqualsExact(lastPosition_) || !(cb == lastContent_) || !(vb == lastView_);
    // Stored before the listeners run, so a move made by one of them is noticed in the next frame.
    lastPosition_ = pos;
    lastContent_ = cb;
    lastView_ = vb;
    if (changed) {
        auto self = shared_from_this();  // a listener may destroy the view
        valueChanged_.Invoke(GetNormalizedPosition());
    }
}

void RegisterScrollViewTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<ScrollMovement>("engine.ScrollMovement",
                                       {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}}, "engine");
    // Plain fields are written without checks and take effect at the next event or LateUpdate. The
    // normalized properties go through the setters, so writing one also stops the motion on its
    // axis. Adding a listener returns what Add gives, the id that removal asks for.
    ComponentClass<ScrollView>("engine.ScrollView", "engine")
        .Base<Component>()
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("scrollsHorizontally", &ScrollView::scrollsHorizontally)
        .Field("scrollsVertically", &ScrollView::scrollsVertically)
        .Field("movement", &ScrollView::movement)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("inertiaKeep", &ScrollView::inertiaKeep)
        .Field("wheelStep", &ScrollView::wheelStep)
        .Field("dragStartContentPosition", &ScrollView::dragStartContentPosition)
        .Field("velocity", &ScrollView::velocity)
        .Property(
            "normalizedPosition", [](ScrollView& s) { return s.GetNormalizedPosition(); },
            [](ScrollView& s, Vector2 v) { s.SetNormalizedPosition(v); })
        .Property(
            "normalizedX", [](ScrollView& s) { return s.GetNormalizedPosition(0); },
            [](ScrollView& s, float v) { s.SetNormalizedPosition(0, v); })
        .Property(
            "normalizedY", [](ScrollView& s) { return s.GetNormalizedPosition(1); },
            [](ScrollView& s, float v) { s.SetNormalizedPosition(1, v); })
        .Property("dragging", &ScrollView::IsDragging)
        .Method("StopMovement", &ScrollView::StopMovement)
        .Method(
            "AddValueChangedListener",
            [](ScrollView& s, std::function<void(Vector2)> f) { return s.ValueChanged().Add(std::move(f)); })
        .Params({"call"})
        .Method("RemoveValueChangedListener",
                [](ScrollView& s, std::uint32_t id) { return s.ValueChanged().Remove(id); })
        .Params({"id"});
}

}  // namespace engine
