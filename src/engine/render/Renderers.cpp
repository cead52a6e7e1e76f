#include "engine/render/Renderers.h"

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Renderer.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    Renderer::Current().AddSprite(this);
}

void SpriteRenderer::OnDisable() {
    Renderer::Current().RemoveSprite(this);
}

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
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    ComponentClass<MeshRenderer>("engine.MeshRenderer", "engine")
        .Base<Component>()
        .Property("sharedMaterial", &MeshRenderer::GetSharedMaterial, &MeshRenderer::SetSharedMaterial)
        .Property("material", &MeshRenderer::GetMaterial, &MeshRenderer::SetMaterial);
    base::ClassBuilder<Renderer>("engine.Renderer", base::TypeKind::Static, "engine")
        .StaticProperty(
            "drawingEnabled", [] { return Renderer::Current().DrawingEnabled(); },
            [](bool on) { Renderer::Current().SetDrawingEnabled(on); })
        .Static("DrawFrame", [] { Renderer::Current().DrawFrame(); })
        .Property("framesDrawn", [](Renderer& r) { return static_cast<std::int64_t>(r.FramesDrawn()); });
}

}  // namespace engine
