#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureArray;

// A shader name with a bag of named values. The renderer runs the CPU program registered under
// the shader name (ShaderLibrary) and hands it the material; copying one makes an instance of
// its own.
class Material : public Object {
public:
    static inline const std::string kMainColor = "_Color";
    static inline const std::string kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    // A copy of another material's values, as an object of its own.
    static std::shared_ptr<Material> CopyOf(const Material& other);

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string s) { shader_ = std::move(s); }

    bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
    // White when the material holds no such colour.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color c) { colors_[name] = c; }
    Color GetMainColor() const { return GetColor(kMainColor); }
    void SetMainColor(Color c) { SetColor(kMainColor, c); }

    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int v) { floats_[name] = static_cast<float>(v); }
    // The zero vector when the material holds no such vector.
    Vector4 GetVector(const std::string& name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? Vector4::zero : it->second;
    }
    void SetVector(const std::string& name, Vector4 v) { vectors_[name] = v; }
    AnyTexturePtr GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, AnyTexturePtr t) { textures_[name] = std::move(t); }
    // How a texture lies over what samples it: coordinates are position × scale + offset
    // (scale 1 and offset 0 until set).
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 scale);
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset);
    std::shared_ptr<TextureArray> GetTextureArray(const std::string& name) const {
        auto it = arrays_.find(name);
        return it == arrays_.end() ? nullptr : it->second;
    }
    void SetTextureArray(const std::string& name, std::shared_ptr<TextureArray> a) {
        arrays_[name] = std::move(a);
    }

private:
    std::string shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, AnyTexturePtr> textures_;
    std::map<std::string, Vector4> placements_;  // scale in x and y, offset in z and w
    std::map<std::string, std::shared_ptr<TextureArray>> arrays_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
