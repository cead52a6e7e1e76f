#include "engine/render/Renderers.h"

#include "engine/object/TypeBinding.h"

namespace engine {

const MaterialPtr& MeshRenderer::GetMaterial() {
    if (!ownsShared_) {
        shared_ = shared_ ? Material::CopyOf(*shared_) : std::make_shared<Material>();
        shared_->SetName(shared_->GetName() + " (Instance)");
        ownsShared_ = true;
    }
    return shared_;
}

std::vector<MaterialPtr> MeshRenderer::GetSharedMaterials() const {
    std::vector<MaterialPtr> all;
    if (!shared_ && more_.empty()) return all;
    all.push_back(shared_);
    all.insert(all.end(), more_.begin(), more_.end());
    return all;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> list) {
    more_.clear();
    if (list.empty()) {
        SetSharedMaterial(nullptr);
        return;
    }
    SetSharedMaterial(list.front());
    more_.assign(list.begin() + 1, list.end());
}

void RegisterRendererTypes() {
    ComponentClass<SpriteRenderer>("engine.SpriteRenderer", "engine")
        .Base<Component>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    ComponentClass<MeshRenderer>("engine.MeshRenderer", "engine")
        .Base<Component>()
        .Property("sharedMaterial", &MeshRenderer::GetSharedMaterial, &MeshRenderer::SetSharedMaterial)
        .Property("material", &MeshRenderer::GetMaterial, &MeshRenderer::SetMaterial)
        .Property("sharedMaterials", &MeshRenderer::GetSharedMaterials, &MeshRenderer::SetSharedMaterials);
}

}  // namespace engine
