/*
 * Stores a material's named values in one map per type. The getters search without inserting and
 * return a default for a missing name, so reading never adds an entry.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::CopyOf(const Material& other) {
    // The maps are copied, so later Set calls on either material leave the other alone, but the
    // texture arrays they point to are shared.
    auto m = std::make_shared<Material>(other.shader_);
    m->colors_ = other.colors_;
    m->floats_ = other.floats_;
    m->vectors_ = other.vectors_;
    m->textures_ = other.textures_;
    m->placements_ = other.placements_;
    m->arrays_ = other.arrays_;
    m->SetName(other.GetName());
    return m;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

AnyTexturePtr Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = placements_.find(name);
    return it == placements_.end() ? Vector2(1, 1) : Vector2(it->second.x, it->second.y);
}

void Material::SetTextureScale(const std::string& name, Vector2 scale) {
    // Inserts the defaults only for a new name, so an offset set earlier survives. Scale (2, 3) on
    // a new name stores (2, 3, 0, 0).
    auto it = placements_.try_emplace(name, Vector4(1, 1, 0, 0)).first;
    it->second.x = scale.x;
    it->second.y = scale.y;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = placements_.find(name);
    return it == placements_.end() ? Vector2(0, 0) : Vector2(it->second.z, it->second.w);
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    // Offset (0.5, 0) on a new name stores (1, 1, 0.5, 0), keeping scale 1.
    auto it = placements_.try_emplace(name, Vector4(1, 1, 0, 0)).first;
    it->second.z = offset.x;
    it->second.w = offset.y;
}

}  // namespace engine
