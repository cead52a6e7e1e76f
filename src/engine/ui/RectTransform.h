#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace engine {

// Implemented by components that want to hear when the rectangle of their node changes size,
// or (OnRectMoved) moves around its pivot without changing size.
class RectSizeObserver {
public:
    virtual ~RectSizeObserver() = default;
    virtual void OnRectSizeChanged() = 0;
    virtual void OnRectMoved() {}
};

// The rectangle placement of a UI node inside its parent's rectangle.
//
// The node's local position stays the one source of truth: the anchored position is read from
// it and written into it, so moving the node and moving its rectangle never disagree. With P the
// parent's rectangle (the parent's RectTransform rect, or an empty rectangle at the parent's
// origin when the parent has none):
//   anchor reference = P.min + P.size * Lerp(anchorMin, anchorMax, pivot)
//   local position xy = anchor reference + anchoredPosition
//   rect size         = sizeDelta + P.size * (anchorMax - anchorMin)
//   rect position     = -pivot * rect size   (the rect is relative to the pivot)
// Changing anchors or pivot keeps the local position, so the anchored position follows.
// When a rectangle changes, the rectangles below it keep their anchored positions (they follow
// their anchors), and every rectangle whose size really changed tells the RectSizeObserver
// components of its node, parents before children.
class RectTransform : public Component {
public:
    const Vector2& GetAnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    const Vector2& GetAnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    const Vector2& GetPivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    const Vector2& GetSizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis (0 x, 1 y) through the size delta, keeping the anchors.
    void SetSizeAlong(int axis, float size);

    // Zero, and ignored when written, while the component is on no node.
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // (anchored x, anchored y, local z).
    Vector3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);

    // In the node's local space, relative to the pivot.
    Rect GetRect() const;
    // The rectangle's corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;

    void Awake() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Applies a change of this rectangle, keeps the anchored positions below it and tells of
    // real size changes.
    template <class F>
    void ChangeGeometry(F apply);
    void NoteSize();
    void SetGeometry(Vector2 RectTransform::*field, Vector2 v);

    std::optional<Rect> knownRect_;
    // The parent's rectangle as last found, looked up again when the parent or its components
    // change.
    mutable std::weak_ptr<RectTransform> parentRect_;
    mutable std::uint32_t parentVersion_ = 0;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

// Registers "engine.RectTransform". Vectors cross the registry as {x, y} dictionaries; writes
// also take a list [x, y].
void RegisterRectTransformType();

}  // namespace engine
