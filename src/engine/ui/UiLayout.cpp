/*
 * Sizes rectangles to the content of their nodes, either in the frame's pass or at once. Changing
 * a fit mode or enabling the component queues its node with UiDrawing. Apply then asks
 * UiLayout::Of for the node's merged layout values and sets the rectangle along each fitted axis.
 * RebuildNow does the same for a whole subtree without waiting for the pass, and rebuilds the
 * graphics afterwards.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/UiDrawing.h"

namespace engine {

void SizeToContent::SetWidthFit(SizeFit m) {
    // Setting the same mode again queues nothing, so repeated assignments cost no layout pass.
    if (m == widthFit_) return;
    widthFit_ = m;
    // A disabled component just stores the mode; OnEnable queues the node later, and the stored
    // mode takes effect then.
    if (IsActiveAndEnabled()) Engine::Current().Service<UiDrawing>().QueueLayout(GetNode());
}

void SizeToContent::SetHeightFit(SizeFit m) {
    if (m == heightFit_) return;
    heightFit_ = m;
    if (IsActiveAndEnabled()) Engine::Current().Service<UiDrawing>().QueueLayout(GetNode());
}

void SizeToContent::OnEnable() {
    Engine::Current().Service<UiDrawing>().QueueLayout(GetNode());
}

// Does nothing on a component without a node or on a node without a RectTransform.
void SizeToContent::Apply() {
    Node* n = GetNode();
    if (!n) return;
    auto rt = n->GetComponent<RectTransform>();
    if (!rt) return;
    auto fit = [&](int axis, SizeFit mode) {
        if (mode == SizeFit::Unchanged) return;
        // The values are read anew for each axis, because the width set by the first call can
        // change the height that a wrapped text reports to the second.
        const LayoutValues v = UiLayout::Of(*n);
        const float size = axis == 0 ? (mode == SizeFit::Minimum ? v.minWidth : v.preferredWidth)
                                     : (mode == SizeFit::Minimum ? v.minHeight : v.preferredHeight);
        // An infinite or NaN size leaves the axis as it was, and a negative one becomes 0.
        if (std::isfinite(size)) rt->SetSizeAlong(axis, std::max(0.0f, size));
    };
    fit(0, widthFit_);
    fit(1, heightFit_);
}

LayoutValues UiLayout::Of(const Node& node) {
    LayoutValues out;
    bool any = false;
    for (const auto& c : node.Components()) {
        auto* src = dynamic_cast<LayoutSource*>(c.get());
        if (!src || !c->IsLive() || !c->GetEnabled()) continue;
        const LayoutValues v = src->GetLayoutValues();
        // Sources of lower priority are skipped and a higher one replaces everything gathered so
        // far. With preferred widths 120 at priority 0, then 80 and 90 at priority 1, the 120 is
        // dropped at the second source and the result is 90.
        if (any && v.priority < out.priority) continue;
        if (!any || v.priority > out.priority) {
            out = v;
            any = true;
            continue;
        }
        // Equal priorities merge field by field, so the result can mix sources: minimum 50 with
        // preferred 60, and minimum 70 with preferred 40, give minimum 70 and preferred 60, which
        // the step after the loop raises to 70.
        out.minWidth = std::max(out.minWidth, v.minWidth);
        out.preferredWidth = std::max(out.preferredWidth, v.preferredWidth);
        out.flexibleWidth = std::max(out.flexibleWidth, v.flexibleWidth);
        out.minHeight = std::max(out.minHeight, v.minHeight);
        out.preferredHeight = std::max(out.preferredHeight, v.preferredHeight);
        out.flexibleHeight = std::max(out.flexibleHeight, v.flexibleHeight);
    }
    // A preferred size is never below the minimum.
    out.preferredWidth = std::max(out.preferredWidth, out.minWidth);
    out.preferredHeight = std::max(out.preferredHeight, out.minHeight);
    return out;
}

void UiLayout::ApplyFitters(Node& node) {
    for (const auto& f : node.GetComponents<SizeToContent>())
        if (f->IsActiveAndEnabled()) f->Apply();
}

void UiLayout::RebuildNow(RectTransform& rect) {
    Node* root = rect.GetNode();
    if (!root) return;
    std::vector<Node*> order;
    root->Walk([&](Node* n) {
        order.push_back(n);
        return true;
    });
    // The walk lists parents before children, so going backwards sizes the children first and a
    // parent can build on their final sizes.
    for (auto it = order.rbegin(); it != order.rend(); ++it) ApplyFitters(**it);
    // Graphics rebuild in a second pass, once the fitters have run, so that meshes are made for
    // the final rectangles.
    for (Node* n : order)
        for (const auto& g : n->GetComponents<Graphic>())
            if (g->IsActiveAndEnabled()) g->Rebuild();
}

void RegisterUiLayoutTypes() {
    // The numbers repeat those of the SizeFit enumerators by hand, so a change in one place must
    // be made in the other.
    base::RegisterEnum<SizeFit>("engine.SizeFit", {{"Unchanged", 0}, {"Minimum", 1}, {"Preferred", 2}},
                                "engine");
    ComponentClass<SizeToContent>("engine.SizeToContent", "engine")
        .Base<Component>()
        .Property("widthFit", &SizeToContent::GetWidthFit, &SizeToContent::SetWidthFit)
        .Property("heightFit", &SizeToContent::GetHeightFit, &SizeToContent::SetHeightFit)
        .Method("Apply", &SizeToContent::Apply);
    base::ClassBuilder<UiLayout>("engine.UiLayout", base::TypeKind::Static, "engine")
        .Static("RebuildNow",
                [](Ref<RectTransform> rect) {
                    // A reference that is empty or no longer resolves is ignored, as RebuildNow
                    // needs a real rectangle.
                    if (rect.Get()) UiLayout::RebuildNow(*rect.Get());
                })
        .Params({"rect"});
    ComponentClass<RectClip>("engine.RectClip", "engine").Base<Component>();
    ComponentClass<StencilMask>("engine.StencilMask", "engine")
        .Base<Component>()
        .Field("showGraphic", &StencilMask::showGraphic);
}

}  // namespace engine
