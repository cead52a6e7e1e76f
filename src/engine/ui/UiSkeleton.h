#pragma once

#include "engine/anim/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A skeleton drawn as a UI element, with its animation state: the attachments in draw order
// with the graphic's material, each with its page, tinted by the graphic's colour too. The
// skeleton's colour is its own, over the graphic's.
class UiSkeleton : public Graphic, public AnimatedSkeleton {
public:
    // A new node named `name` under `parent` with a UI skeleton on the data asset and the
    // material, initialised (null when the asset's rig cannot be loaded; the node stays).
    static std::shared_ptr<UiSkeleton> NewNode(const std::string& name, SkeletonDataAssetPtr asset,
                                               Node* parent, MaterialPtr material);

    // Canvas units per skeleton unit.
    float unitScale = 100;
    bool allowMultipleCanvasRenderers = false;

    AnyTexturePtr MainTexture() const override;
    void Update() override;

protected:
    void PopulateMesh(VertexList& mesh) override;
    void OnSkeletonMade() override { MarkMeshDirty(); }
};

}  // namespace engine
