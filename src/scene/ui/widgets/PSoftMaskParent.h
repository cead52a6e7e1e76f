#pragma once

#include <vector>

#include "scene/ui/widgets/PSoftMaskBase.h"

namespace PModule {

// Masks a list of target nodes with one mask area: each target's graphic gets its own
// soft-mask material, placed in that graphic's canvas.
class PSoftMaskParent : public PSoftMaskBase {
public:
    std::vector<engine::Ref<engine::Node>> targets;
    // One canvas node and one material per masked target, in step.
    std::vector<engine::Ref<engine::Node>> canvasTrList;
    std::vector<engine::MaterialPtr> matList;

    void ResetMaterial();
    void SetMasks();
    void SetMask(const engine::Ref<engine::Node>& canvasNode, const engine::MaterialPtr& material);
    engine::Rect GetCanvasRect(const engine::Ref<engine::Node>& canvasNode);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace PModule
