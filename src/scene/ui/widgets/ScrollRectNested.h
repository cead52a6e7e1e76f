#pragma once

#include "engine/ui/ScrollView.h"

namespace PModule {

enum class NestedAxis { Horizontal = 0, Vertical = 1 };

// A scroll view inside another nested one (a page strip of lists, say) that hands every drag
// running along the other axis to the nearest nested scroll view above it. The drag's axis is
// decided when it begins, by the larger of its horizontal and vertical movement (equal counts
// as horizontal); the wheel follows the last drag's axis. Without a nested view above it, it is
// an ordinary scroll view.
class ScrollRectNested : public engine::ScrollView {
public:
    void Awake() override;
    void HandleBeginDrag(engine::PointerEventData& data) override;
    void HandleDrag(engine::PointerEventData& data) override;
    void HandleEndDrag(engine::PointerEventData& data) override;
    void HandleScroll(engine::PointerEventData& data) override;

    ScrollRectNested* Outer() const { return outer.Get(); }
    NestedAxis OwnAxis() const { return ownAxis; }
    NestedAxis DragAxis() const { return dragAxis; }

private:
    // Whether the event goes to the outer view.
    bool PassesOn() const;
    void Pass(engine::PointerEventKind kind, engine::PointerEventData& data);

    engine::Ref<ScrollRectNested> outer;
    NestedAxis ownAxis = NestedAxis::Vertical;
    NestedAxis dragAxis = NestedAxis::Horizontal;
};

}  // namespace PModule
