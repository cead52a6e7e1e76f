#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Signal.h"
#include "engine/render/Material.h"
#include "engine/render/ParameterBlock.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite drawn in the world with a colour. Sprites draw by sorting order, then the farther
// first.
class SpriteRenderer : public Component {
public:
    // Written directly it changes the sprite silently; SetSprite tells SpriteChanged.
    SpritePtr sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    void SetSprite(SpritePtr s);
    Signal<>& SpriteChanged() { return spriteChanged_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Signal<> spriteChanged_;
};

// A mesh drawn with a material. The shared material may serve many renderers; the first use
// of the renderer's own material makes it a copy that belongs to this renderer alone.
class MeshRenderer : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    const MaterialPtr& GetSharedMaterial() const { return shared_; }
    void SetSharedMaterial(MaterialPtr m) {
        shared_ = std::move(m);
        ownsShared_ = false;
    }
    // This renderer's instance, made on first use.
    const MaterialPtr& GetMaterial();
    void SetMaterial(MaterialPtr m) {
        shared_ = std::move(m);
        ownsShared_ = true;
    }
    // One material per part of the mesh; the first is the shared material.
    std::vector<MaterialPtr> GetSharedMaterials() const;
    void SetSharedMaterials(std::vector<MaterialPtr> list);
    // The renderer's own shader values over its material (a copy of the block is kept).
    void SetParameters(const ParameterBlock& block) { parameters_ = block; }
    const ParameterBlock& GetParameters() const { return parameters_; }

private:
    ParameterBlock parameters_;
    MaterialPtr shared_;
    bool ownsShared_ = false;
    std::vector<MaterialPtr> more_;  // the materials after the first
};

void RegisterRendererTypes();

}  // namespace engine
