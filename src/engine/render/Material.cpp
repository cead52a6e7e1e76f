#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::CopyOf(const Material& other) {
    auto m = std::make_shared<Material>(other.shader_);
    m->colors_ = other.colors_;
    m->floats_ = other.floats_;
    m->vectors_ = other.vectors_;
    m->textures_ = other.textures_;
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

}  // namespace engine
