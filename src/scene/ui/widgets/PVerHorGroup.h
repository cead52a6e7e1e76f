#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Bind.h"
#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

class PVerHorItem;

enum class PVerHorGroupDirection : std::int32_t {
    HorizontalLeft = 1,
    VerticalTop = 2,
    HorizontalRight = 3,
    VerticalBottom = 4,
};

// Room between the members' bounds and the target's edges; a negative side keeps the target's
// authored edge there.
struct PVerHorGroupMargin : base::Object {
    float left = -1;
    float right = -1;
    float top = -1;
    float bottom = -1;
};

// Lines up the members among the direct children of its node, in sibling order, each a gap after
// the one before (the first stays where it was authored), then fits a target rectangle around
// them with a margin, within the smallest and largest sizes. It never resizes the members.
class PVerHorGroup : public engine::Component {
public:
    engine::Ref<engine::RectTransform> target;
    bool m_TargetIsParent = false;
    PVerHorGroupDirection m_Direction = PVerHorGroupDirection::HorizontalLeft;
    engine::Vector2 m_Padding{0, 0};
    PVerHorGroupMargin m_Margin;
    float m_TargetMinWidth = -1;
    float m_TargetMaxWidth = -1;
    float m_TargetMinHeight = -1;
    float m_TargetMaxHeight = -1;
    engine::Ref<engine::RectTransform> rect;
    engine::Vector4 targetBoundsOrigin{0, 0, 0, 0};
    engine::Vector3 targetPosOrigin{0, 0, 0};
    // Empty until the first scan.
    std::vector<engine::Ref<PVerHorItem>> items;

    void Rebuid();
    std::vector<engine::Ref<PVerHorItem>> InitChildren(bool reset);
    void InitBoundOri();
    void AddChild(engine::Node* t);
    int RemoveChild(engine::Node* t);
    int FindChildIndex(engine::Node* t) const;
    void SetPadding(engine::Vector2 v);
    void SetPaddingX(float v);
    void SetPaddingY(float v);

    // (x min, y min, x max, y max) of a rectangle node in its parent's space: the corner offsets
    // unscaled, the extents scaled.
    static engine::Vector4 BoundsOf(const engine::RectTransform& r);

    void Awake() override;

private:
    void LayOut();
    void FitTarget(engine::Vector4 b);

    bool scanned_ = false;
    // A lay-out asked for while one runs (a member that resizes with the target) runs after it,
    // a few rounds at most, so members and target cannot keep each other going.
    bool running_ = false;
    bool again_ = false;
};

// Marks a child as a member of the nearest group on its node or above: it joins when it wakes or
// is enabled, leaves when disabled, keeps its own size within limits and has the group lay out
// again whenever its size changes.
class PVerHorItem : public engine::Component, public engine::RectSizeObserver {
public:
    float m_MaxWidth = 0;
    float m_MaxHeight = 0;
    float m_MinWidth = 0;
    float m_MinHeight = 0;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<PVerHorGroup> group;

    engine::RectTransform* GetRectTrasnform();
    void RebuildParent();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectSizeChanged() override;

private:
    bool taken_ = false;
};

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::PVerHorGroupMargin> : CopiedRecordConv<PModule::PVerHorGroupMargin> {};
}  // namespace base
