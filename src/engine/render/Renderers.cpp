/*
 * Lists sprite and mesh components with the current engine's renderer while they are enabled,
 * keeps track of the materials a mesh renderer uses, and registers these types and their
 * properties by name. Enabling and disabling must stay paired, because the renderer is handed raw
 * pointers to the components.
 */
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

void MeshRenderer::OnEnable() {
    Renderer::Current().AddMesh(this);
}

void MeshRenderer::OnDisable() {
    Renderer::Current().RemoveMesh(this);
}

// Copies the shared material once and then returns that copy until SetSharedMaterial clears the
// flag, after which the next call copies again. With no shared material it starts from a new one.
// The reference is to the field itself, so it follows later changes.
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
    // A null first material is still listed when others follow, so each index keeps matching its
    // mesh part.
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
    // Goes through the setter so that ownership is cleared too. For A, B, C, A becomes the shared
    // material and B, C go to `more_`.
    SetSharedMaterial(list.front());
    more_.assign(list.begin() + 1, list.end());
}

void SpriteRenderer::SetSprite(SpritePtr s) {
    if (sprite == s) return;
    // Stored before the signal is raised, so listeners already read the new sprite.
    sprite = std::move(s);
    spriteChanged_.Invoke();
}

void RegisterRendererTypes() {
    ComponentClass<SpriteRenderer>("engine.SpriteRenderer", "engine")
        .Base<Component>()
        .Property(
            "sprite", [](SpriteRenderer& r) { return r.sprite; },
            [](SpriteRenderer& r, SpritePtr s) { r.SetSprite(std::move(s)); })
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    ComponentClass<MeshRenderer>("engine.MeshRenderer", "engine")
        .Base<Component>()
        .Property("sharedMaterial", &MeshRenderer::GetSharedMaterial, &MeshRenderer::SetSharedMaterial)
        .Property("material", &MeshRenderer::GetMaterial, &MeshRenderer::SetMaterial)
        .Property("sharedMaterials", &MeshRenderer::GetSharedMaterials, &MeshRenderer::SetSharedMaterials);
    base::ClassBuilder<Renderer>("engine.Renderer", base::TypeKind::Static, "engine")
        .StaticProperty(
            "drawingEnabled", [] { return Renderer::Current().DrawingEnabled(); },
            [](bool on) { Renderer::Current().SetDrawingEnabled(on); })
        .Static("DrawFrame", [] { Renderer::Current().DrawFrame(); })
        .Property("framesDrawn", [](Renderer& r) { return static_cast<std::int64_t>(r.FramesDrawn()); });
}

}  // namespace engine
