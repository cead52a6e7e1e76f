#pragma once

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Signal.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// Shows part of a larger content rectangle through a viewport and moves the content by drags,
// the wheel and code.
//
// Bounds: the content's rectangle and the view's, both in the view's space. Along an axis on
// which the content is smaller than the view, its bounds are grown to the view's size around
// its pivot, so a short content rests where its pivot puts it. The normalised position along an
// axis is (view.min - content.min) / (content.size - view.size) when the content is larger,
// else 1 when the view's lower edge lies above the content's and 0 otherwise: horizontally 0
// shows the content's left end, vertically 1 its top. Setting it moves the content so that
// content.min = view.min - position * (content.size - view.size).
//
// Movement: unrestricted lets the content go anywhere; elastic lets a drag pull it past its
// bounds against a growing resistance and springs it back (a critically damped spring of about
// `elasticity` seconds) when it is let go; clamped keeps it inside its bounds.
// Inertia: after a drag the content glides on at the speed of the drag, keeping the fraction
// `inertiaKeep` of its speed per second, and stops below one unit per second. Spring-back and
// glide run in the late update on the scaled frame time.
//
// Value changed: in the late update of a frame in which the content's position or either
// rectangle changed since the previous late update, the listeners hear the normalised position
// once. Moves made by code are therefore told at the end of their frame, after the updates.
class ScrollView : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    // The rectangle that shows the content; the view's own rectangle when none.
    Ref<RectTransform> viewport;
    bool scrollsHorizontally = true;
    bool scrollsVertically = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float inertiaKeep = 0.135f;
    float wheelStep = 1.0f;
    // The content's anchored position when the current drag began. Code that moves the content
    // during a drag moves this too, so the drag goes on from where the content now is.
    Vector2 dragStartContentPosition;
    Vector2 velocity;

    Signal<Vector2>& ValueChanged() { return valueChanged_; }
    bool IsDragging() const { return dragging_; }
    RectTransform* ViewRect() const;

    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    // Along one axis: 0 horizontal, 1 vertical.
    float GetNormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float v);
    // Ends a glide or spring-back.
    void StopMovement() { velocity = Vector2::zero; }
    // Both in the view's space; the content's grown as described above.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // The content's anchored position, set along the axes that scroll.
    void SetContentPosition(Vector2 anchored);

    // The pointer handlers; subclasses may replace them.
    virtual void HandleInitializeDrag(PointerEventData& data);
    virtual void HandleBeginDrag(PointerEventData& data);
    virtual void HandleDrag(PointerEventData& data);
    virtual void HandleEndDrag(PointerEventData& data);
    virtual void HandleScroll(PointerEventData& data);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Whether a pointer event may move this view: primary button, active and enabled.
    bool TakesDrag(const PointerEventData& data) const;

private:
    // How far the content must move so that, moved by `delta` first, it lies in its bounds.
    Vector2 OffsetToBounds(Vector2 delta) const;
    // A distance in the view's space as a distance in the content's parent's space.
    Vector2 ViewToContentParent(Vector2 d) const;
    void Remember();

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 lastPosition_;
    Rect lastContent_;
    Rect lastView_;
    bool remembered_ = false;
    Signal<Vector2> valueChanged_;
};

void RegisterScrollViewTypes();

}  // namespace engine
