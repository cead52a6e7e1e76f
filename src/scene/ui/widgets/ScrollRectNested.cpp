/*
 * Splits pointer input between a scroll view and the nested one above it: the start of a drag
 * fixes its axis, and from then on drag, end and wheel events go either to the engine's own scroll
 * handling or up the hierarchy, by the same test.
 */
#include "scene/ui/widgets/ScrollRectNested.h"

#include <cmath>

#include "engine/object/Node.h"

namespace PModule {

void ScrollRectNested::Awake() {
    ScrollView::Awake();
    // The climb starts at the parent, so a view never finds itself, and stops at the first match.
    for (engine::Node* up = GetNode() ? GetNode()->GetParent() : nullptr; up && !outer.Get();
         up = up->GetParent())
        if (auto found = up->GetComponent<ScrollRectNested>()) outer = engine::Ref<ScrollRectNested>(found);
    ownAxis = scrollsHorizontally ? NestedAxis::Horizontal : NestedAxis::Vertical;
}

bool ScrollRectNested::PassesOn() const {
    return outer.Get() && dragAxis != ownAxis;
}

void ScrollRectNested::Pass(engine::PointerEventKind kind, engine::PointerEventData& data) {
    if (ScrollRectNested* o = outer.Get()) engine::EventSystem::ExecuteHierarchy(o->GetNode(), kind, data);
}

void ScrollRectNested::HandleBeginDrag(engine::PointerEventData& data) {
    // The axis must be set before PassesOn reads it; the later handlers leave it alone, so a drag
    // keeps its receiver while the outer view lives.
    if (outer.Get())
        dragAxis =
            std::abs(data.delta.x) >= std::abs(data.delta.y) ? NestedAxis::Horizontal : NestedAxis::Vertical;
    if (PassesOn()) {
        Pass(engine::PointerEventKind::BeginDrag, data);
        return;
    }
    ScrollView::HandleBeginDrag(data);
}

void ScrollRectNested::HandleDrag(engine::PointerEventData& data) {
    if (PassesOn())
        Pass(engine::PointerEventKind::Drag, data);
    else
        ScrollView::HandleDrag(data);
}

void ScrollRectNested::HandleEndDrag(engine::PointerEventData& data) {
    if (PassesOn())
        Pass(engine::PointerEventKind::EndDrag, data);
    else
        ScrollView::HandleEndDrag(data);
}

void ScrollRectNested::HandleScroll(engine::PointerEventData& data) {
    if (PassesOn())
        Pass(engine::PointerEventKind::Scroll, data);
    else
        ScrollView::HandleScroll(data);
}

}  // namespace PModule
