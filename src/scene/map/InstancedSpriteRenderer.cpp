/*
 * Draws sprites as quads that share one texture array, and scatters copies of a template node for
 * the two other components. TrySetUp finds the texture's layer or copies it into a new one, turns
 * the sprite renderer off and builds a child quad; ApplySprite then sizes the quad and writes the
 * layer and uv part into its parameter block. The registered shader hands those values to Shade,
 * which samples the array. The layers are shared by all instances of one engine, so a texture is
 * copied once however many sprites use it.
 */
#include "scene/map/InstancedSpriteRenderer.h"

#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Shaders.h"

namespace PModule {

using engine::Vector3;
using engine::Vector4;

namespace {

// The array, its layers and the next free one: shared by every instance of an engine.
struct SpriteArray {
    explicit SpriteArray(engine::Engine&) {}
    // Keyed by address, which is why held must own each texture: a freed address could be reused
    // and lead a new texture to an old layer.
    std::map<const engine::Texture2D*, int> textureLayers;
    std::vector<engine::TexturePtr> held;  // the textures recorded, kept as the map's keys
    engine::TextureArrayPtr textureArray;
    int nextLayer = 0;
};

// Draws from the enclosing cube until a point falls inside the sphere: (0.9, 0.9, 0) has a squared
// length of 1.62 and is drawn again. About half of the draws pass, spread evenly over the volume.
Vector3 InsideUnitSphere() {
    for (;;) {
        const Vector3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                        engine::Random::Range(-1.0f, 1.0f));
        if (p.LengthSquared() <= 1) return p;
    }
}

// The rotation that turns the forward axis (+z) along a direction; none for a zero direction.
engine::Quaternion Along(Vector3 dir) {
    const float len = dir.Length();
    if (!(len > 1e-6f)) return engine::Quaternion::identity;
    const Vector3 d = dir * (1.0f / len), f(0, 0, 1);
    const float c = Vector3::Dot(f, d);
    // Straight back, the cross product and 1 + c both vanish and leave nothing to normalise, so
    // the axis is fixed.
    if (c < -0.999999f) return {0, 1, 0, 0};  // half a turn about y
    const Vector3 a = Vector3::Cross(f, d);
    // Cross product and 1 + cosine give the half angle without trigonometry: for +x, a is (0, 1,
    // 0) and c is 0, which normalises to a quarter turn about y.
    return engine::Quaternion::Normalize({a.x, a.y, a.z, 1 + c});
}

SpriteArray& Shared() {
    return engine::Engine::Current().Service<SpriteArray>();
}

}  // namespace

engine::TextureArrayPtr InstancedSpriteRenderer::TextureArrayOf() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Service<SpriteArray>().textureArray : nullptr;
}

int InstancedSpriteRenderer::LayerOf(const engine::Texture2D* texture) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return -1;
    const auto& layers = e->Service<SpriteArray>().textureLayers;
    auto it = layers.find(texture);
    return it == layers.end() ? -1 : it->second;
}

engine::Color InstancedSpriteRenderer::Shade(const engine::TextureArray& textures,
                                             const engine::ParameterBlock& block, engine::Vector2 quadUv) {
    const float layer = block.GetFloat("_TextureIndex");
    if (!(layer >= 0) || layer >= static_cast<float>(textures.Depth())) return engine::Color::clear;
    const Vector4 part = block.GetVector("_NewUV");
    // _NewUV holds the size in x, y and the origin in z, w: with (0.25, 0.5, 0.5, 0), the quad
    // corner (1, 1) samples at (0.75, 0.5).
    return textures.SampleBilinear(static_cast<int>(layer + 0.5f), part.z + quadUv.x * part.x,
                                   part.w + quadUv.y * part.y);
}

void InstancedSpriteRenderer::Start() {
    TrySetUp();
}

void InstancedSpriteRenderer::Update() {
    // Without a sprite to show at the start, it sets itself up once one arrives.
    if (!setUp_) {
        // A refusal is final, so a texture that does not fit is not tried and reported again every
        // frame.
        if (!refused_) TrySetUp();
        return;
    }
    engine::SpriteRenderer* sr = spriteRenderer.Get();
    if (!sr || sr->sprite == currentSprite) return;
    currentSprite = sr->sprite;
    ApplySprite();
}

bool InstancedSpriteRenderer::TrySetUp() {
    if (setUp_) return true;
    auto sr = GetComponent<engine::SpriteRenderer>();
    if (!sr || !sr->sprite || !sr->sprite->Texture()) return false;
    spriteRenderer = sr;
    const engine::SpritePtr sprite = sr->sprite;
    const engine::TexturePtr& tex = sprite->Texture();
    SpriteArray& shared = Shared();
    if (!shared.textureArray) {
        // The first texture sets the size of the array for all that follow.
        shared.textureArray = engine::TextureArray::Create(tex->Width(), tex->Height(), kLayers);
        shared.nextLayer = 0;
    }
    if (!propertyBlock) propertyBlock = std::make_unique<engine::ParameterBlock>();
    auto it = shared.textureLayers.find(tex.get());
    if (it != shared.textureLayers.end()) {
        layerIndex = it->second;
    } else {
        // A texture the array cannot take leaves the sprite renderer drawing as it was.
        if (!shared.textureArray || shared.nextLayer >= shared.textureArray->Depth() ||
            !engine::CopyTexture(*tex, *shared.textureArray, shared.nextLayer)) {
            engine::Console::Write("InstancedSpriteRenderer Error: the texture of " + GetNode()->GetName() +
                                   " does not fit the sprite array (15 layers of the first texture's size)");
            refused_ = true;
            return false;
        }
        layerIndex = shared.nextLayer;
        shared.textureLayers.emplace(tex.get(), layerIndex);
        shared.held.push_back(tex);
        ++shared.nextLayer;
    }
    // Switched off only once a layer is secured; until then a failure must leave the sprite
    // visible.
    sr->SetEnabled(false);
    engine::Node* self = GetNode();
    auto quad = engine::Node::Create(self->GetName() + "_mesh", self);
    quad->SetLayer(self->GetLayer());
    quad->SetLocalPosition(Vector3::zero);
    quad->SetLocalRotation(engine::Quaternion::identity);
    quad->SetLocalScale(Vector3::one);
    auto filter = quad->AddComponent<engine::MeshFilter>();
    auto renderer = quad->AddComponent<engine::MeshRenderer>();
    renderer->SetEnabled(true);
    renderer->SetSharedMaterial(mat);
    if (mat) mat->SetTextureArray("_Textures", shared.textureArray);
    filter->mesh = quadMesh;
    // ApplySprite returns early without the mesh renderer, so this comes first.
    meshRenderer = renderer;
    ApplySprite();
    engine::Console::Write(sprite->Pivot().ToString());
    currentSprite = sprite;
    setUp_ = true;
    return true;
}

void InstancedSpriteRenderer::ApplySprite() {
    engine::SpriteRenderer* sr = spriteRenderer.Get();
    engine::MeshRenderer* mr = meshRenderer.Get();
    if (!sr || !sr->sprite || !mr || !propertyBlock) return;
    const engine::Sprite& sprite = *sr->sprite;
    const engine::Rect rect = sprite.GetRect();
    const float ppu = sprite.PixelsPerUnit();
    const engine::Vector2 pivot = sprite.Pivot();
    const auto uv = engine::SpriteUvList(sprite);
    engine::Node* quad = mr->GetNode();
    // A rect of 64 by 32 pixels at 32 pixels per unit gives a scale of 2 by 1.
    quad->SetLocalScale({rect.width / ppu, rect.height / ppu, 1});
    pivotParam.x = 1;
    pivotParam.y = 1;
    // Relies on the list's order: 0 and 1 span the top edge, 2 is the lower left corner. With
    // (0.25, 0.75), (0.5, 0.75) and (0.25, 0.25) this gives (0.25, 0.5, 0.25, 0.25).
    uvRect = Vector4(uv[1].x - uv[0].x, uv[0].y - uv[2].y, uv[2].x, uv[2].y);
    propertyBlock->SetFloat("_TextureIndex", static_cast<float>(layerIndex));
    propertyBlock->SetVector("_Pivot", pivotParam);
    propertyBlock->SetVector("_NewUV", uvRect);
    mr->SetParameters(*propertyBlock);
    // Shifts the quad so that the pivot, in pixels from the lower left, falls on the node: with
    // the rect above and a pivot of (0, 0) the shift is (1, 0.5).
    quad->SetLocalPosition({(rect.width * 0.5f - pivot.x) / ppu, (rect.height * 0.5f - pivot.y) / ppu, 0});
}

void GPUInstance::Start() {
    if (!template_ || !template_->IsLive()) return;
    engine::Engine& e = engine::Engine::Current();
    for (int i = 0; i < instanceCount; ++i) {
        auto copy = e.Clone(template_.get(), nullptr);
        if (!copy) return;
        copy->SetPosition(InsideUnitSphere() * range);
        copy->SetRotation(Along(InsideUnitSphere()));
        // A negative scale mirrors the copy through its origin; a value near 0 makes it tiny.
        const float s = engine::Random::Range(-2.0f, 2.0f);
        copy->SetLocalScale({s, s, s});
    }
}

void DynamicBatchCombine::OnEnable() {
    if (!template_ || !template_->IsLive()) return;
    engine::Engine& e = engine::Engine::Current();
    // Unlike in GPUInstance, the count is fixed and the copies stay within one unit of the origin.
    for (int i = 0; i < 1000; ++i) {
        auto copy = e.Clone(template_.get(), nullptr);
        if (!copy) return;
        copy->SetPosition(InsideUnitSphere());
        copy->SetRotation(Along(InsideUnitSphere()));
    }
}

void RegisterInstancedSpriteTypes() {
    engine::ShaderProgram quad;
    quad.fragment = [](engine::Fragment& f) {
        const engine::TextureArray* textures =
            f.material ? f.material->GetTextureArray("_Textures").get() : nullptr;
        if (!textures || !f.parameters) {
            f.color = engine::Color::clear;
            return;
        }
        f.color = InstancedSpriteRenderer::Shade(*textures, *f.parameters, f.uv) * f.vertexColor;
    };
    engine::ShaderLibrary::Register(InstancedSpriteRenderer::kShader, std::move(quad));
    engine::ComponentClass<InstancedSpriteRenderer>("PModule.InstancedSpriteRenderer")
        .Base<engine::Component>()
        .Field("quadMesh", &InstancedSpriteRenderer::quadMesh)
        .Field("mat", &InstancedSpriteRenderer::mat)
        .Method("ApplySprite", &InstancedSpriteRenderer::ApplySprite);
    // The word template is a C++ keyword, hence the underscore in the member; the field is
    // registered under the plain name.
    engine::ComponentClass<GPUInstance>("PModule.GPUInstance")
        .Base<engine::Component>()
        .Field("template", &GPUInstance::template_)
        .Field("instanceCount", &GPUInstance::instanceCount)
        .Field("range", &GPUInstance::range);
    engine::ComponentClass<DynamicBatchCombine>("PModule.DynamicBatchCombine")
        .Base<engine::Component>()
        .Field("template", &DynamicBatchCombine::template_);
}

}  // namespace PModule
