/*
 * Gives the parent node's graphic a mask material and keeps it aligned with the mask area. Start
 * settles the area before ResetMaterial makes the material and finds the canvas; from then on
 * LateUpdate rewrites the material unless the mask is static.
 */
#include "scene/ui/widgets/PSoftMaskChild.h"

#include "engine/object/Node.h"

namespace PModule {

void PSoftMaskChild::ResetMaterial() {
    engine::Node* node = GetNode();
    engine::Node* parent = node ? node->GetParent() : nullptr;
    if (!parent) return;
    bool isText = false;
    engine::Graphic* g = GraphicOf(*parent, isText);
    if (!g) return;
    maskMaterial = MaskGraphic(*g, isText ? parent->GetParent() : nullptr);
    targetCanvas = engine::Ref<engine::Canvas>::FromRaw(g->GetCanvas());
    canvasTransform = engine::Ref<engine::Node>::FromRaw(targetCanvas ? targetCanvas->GetNode() : nullptr);
    // LateUpdate skips static masks, so this is their one placement.
    if (IsStatic) SetMask();
}

void PSoftMaskChild::SetMask() {
    if (!maskMaterial) return;
    WriteMaterial(*maskMaterial, GetCanvasRect());
}

engine::Rect PSoftMaskChild::GetCanvasRect() {
    if (!targetCanvas) return engine::Rect::zero;
    // Without an area the corners of the last call are reused.
    if (engine::RectTransform* area = MaskArea.Get()) worldCorners = area->WorldCorners();
    return CanvasRectOf(canvasTransform.Get());
}

void PSoftMaskChild::Start() {
    DefaultMaskArea();
    ResetMaterial();
}

void PSoftMaskChild::LateUpdate() {
    if (!IsStatic && targetCanvas) SetMask();
}

void PSoftMaskChild::OnDestroy() {
    targetCanvas = nullptr;
}

}  // namespace PModule
