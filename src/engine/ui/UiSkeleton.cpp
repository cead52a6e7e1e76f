/*
 * Draws an animated skeleton as a UI graphic. Update advances the animation and marks the mesh
 * dirty, and PopulateMesh later builds the vertices from the current pose.
 */
#include "engine/ui/UiSkeleton.h"

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::shared_ptr<UiSkeleton> UiSkeleton::NewNode(const std::string& name, SkeletonDataAssetPtr asset,
                                                Node* parent, MaterialPtr material) {
    auto node = Node::Create(name, parent);
    node->AddComponent<RectTransform>();
    auto s = node->AddComponent<UiSkeleton>();
    if (!s) return nullptr;
    if (material) s->SetMaterial(std::move(material));
    s->SetDataAsset(std::move(asset));
    // The data asset must be set before this, since initialising builds from it.
    if (!s->Initialize(true)) return nullptr;
    return s;
}

AnyTexturePtr UiSkeleton::MainTexture() const {
    const Skeleton* s = GetSkeleton();
    // The first slot whose attachment has a material decides the texture; without a skeleton or
    // such a slot there is none.
    if (s)
        for (const auto& slot : s->Slots())
            if (slot.attachment && slot.attachment->HasMaterial()) return slot.attachment->region->page;
    return nullptr;
}

void UiSkeleton::Update() {
    // Without an animation state the pose cannot change, so the mesh is not rebuilt each frame.
    if (!AnimationState()) return;
    Advance(Engine::Current().GetTime().frameDelta);
    MarkMeshDirty();
}

void UiSkeleton::PopulateMesh(VertexList& mesh) {
    if (const Skeleton* s = GetSkeleton())
        s->BuildMesh(mesh, GetColor(), unitScale);
    else
        mesh.Clear();
}

}  // namespace engine
