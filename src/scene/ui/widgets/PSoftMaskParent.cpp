/*
 * Makes a mask material for each target with a live graphic and places them from one shared set of
 * mask corners. OnEnable settles the area and then builds the materials anew; LateUpdate rewrites
 * them unless the mask is static.
 */
#include "scene/ui/widgets/PSoftMaskParent.h"

#include "engine/object/Node.h"

namespace PModule {

void PSoftMaskParent::ResetMaterial() {
    matList.clear();
    canvasTrList.clear();
    for (const auto& target : targets) {
        engine::Node* node = target.Get();
        if (!node) continue;
        bool isText = false;
        engine::Graphic* g = GraphicOf(*node, isText);
        if (!g) continue;
        // Skipped targets add no entry, so with targets A, null, B the material of B has index 1,
        // not 2.
        matList.push_back(MaskGraphic(*g, isText ? node->GetParent() : nullptr));
        engine::Canvas* canvas = g->GetCanvas();
        // A null node is stored too, which keeps both lists in step; it gives a zero rectangle.
        canvasTrList.push_back(engine::Ref<engine::Node>::FromRaw(canvas ? canvas->GetNode() : nullptr));
    }
    if (IsStatic) SetMasks();
}

void PSoftMaskParent::SetMasks() {
    if (engine::RectTransform* area = MaskArea.Get()) worldCorners = area->WorldCorners();
    for (std::size_t i = 0; i < targets.size() && i < matList.size(); ++i)
        SetMask(canvasTrList[i], matList[i]);
}

void PSoftMaskParent::SetMask(const engine::Ref<engine::Node>& canvasNode,
                              const engine::MaterialPtr& material) {
    const engine::Rect r = GetCanvasRect(canvasNode);
    if (material) WriteMaterial(*material, r);
}

engine::Rect PSoftMaskParent::GetCanvasRect(const engine::Ref<engine::Node>& canvasNode) {
    return CanvasRectOf(canvasNode.Get());
}

void PSoftMaskParent::OnEnable() {
    DefaultMaskArea();
    ResetMaterial();
}

void PSoftMaskParent::LateUpdate() {
    if (!IsStatic) SetMasks();
}

void PSoftMaskParent::OnDestroy() {
    // The targets keep their materials.
    IsStatic = true;
    matList.clear();
}

}  // namespace PModule
