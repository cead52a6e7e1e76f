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
        .Property("material", &MeshRenderer::GetMaterial, &MeshRenderer::SetMaterial);
}

}  // namespace engine
