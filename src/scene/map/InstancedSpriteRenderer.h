#pragma once

#include <map>
#include <memory>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParameterBlock.h"
#include "engine/render/Renderers.h"
#include "engine/render/TextureArray.h"

namespace PModule {

// Draws the sprite of its node's sprite renderer through one shared material: the sprite's
// texture is copied once into a layer of a texture array shared by every instance, and a child
// quad "<name>_mesh" gets the layer, the sprite's part of the texture and a pivot vector through
// its renderer's own parameters. The array takes the size of the first texture and holds 15
// layers for the life of the engine.
class InstancedSpriteRenderer : public engine::Component {
public:
    static constexpr int kLayers = 15;
    // The quad's shader program.
    static constexpr const char* kShader = "PModule/InstancedSprite";

    engine::MeshPtr quadMesh;
    engine::MaterialPtr mat;

    void Start() override;
    void Update() override;
    // Scale, part of the texture, pivot and position of the quad from the current sprite.
    void ApplySprite();

    int LayerIndex() const { return layerIndex; }
    engine::Node* Quad() const { return meshRenderer.Get() ? meshRenderer.Get()->GetNode() : nullptr; }
    engine::Vector4 PivotParam() const { return pivotParam; }
    engine::Vector4 UvRect() const { return uvRect; }

    // The quad's shader on the CPU: the colour at a point of the quad (0 to 1 from its bottom-left
    // corner), read from the layer "_TextureIndex" of the array at the part "_NewUV" of the
    // texture.
    static engine::Color Shade(const engine::TextureArray& textures, const engine::ParameterBlock& block,
                               engine::Vector2 quadUv);

    // The array of the current engine (none before the first instance starts), and the layer a
    // texture went to (-1 when it has none).
    static engine::TextureArrayPtr TextureArrayOf();
    static int LayerOf(const engine::Texture2D* texture);

private:
    bool TrySetUp();

    engine::Vector4 pivotParam;
    engine::Vector4 uvRect;
    std::unique_ptr<engine::ParameterBlock> propertyBlock;
    int layerIndex = 0;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::SpritePtr currentSprite;
    bool setUp_ = false;
    bool refused_ = false;
};

// Fills the scene with copies of a template at random places, turns and sizes (a stress test).
class GPUInstance : public engine::Component {
public:
    std::shared_ptr<engine::Node> template_;
    int instanceCount = 1000;
    float range = 1000;
    void Start() override;
};

// A thousand copies of a template around the origin each time it becomes active (a stress test).
class DynamicBatchCombine : public engine::Component {
public:
    std::shared_ptr<engine::Node> template_;
    void OnEnable() override;
};

void RegisterInstancedSpriteTypes();

}  // namespace PModule
