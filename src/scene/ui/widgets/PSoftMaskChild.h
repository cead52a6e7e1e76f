#pragma once

#include "scene/ui/widgets/PSoftMaskBase.h"

namespace PModule {

// Masks its parent's graphic from a child node, so moving or animating the child moves the
// mask.
class PSoftMaskChild : public PSoftMaskBase {
public:
    engine::MaterialPtr maskMaterial;
    engine::Ref<engine::Canvas> targetCanvas;
    engine::Ref<engine::Node> canvasTransform;

    void ResetMaterial();
    void SetMask();
    engine::Rect GetCanvasRect();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace PModule
