#pragma once

#include <map>
#include <string>

#include "engine/math/Math.h"

namespace engine {

// Shader values of one renderer, set over its shared material without copying the material.
class ParameterBlock {
public:
    void SetFloat(const std::string& name, float v) { values_[name] = Vector4(v, 0, 0, 0); }
    void SetVector(const std::string& name, Vector4 v) { values_[name] = v; }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    // 0 (or the zero vector) for a value the block does not hold.
    float GetFloat(const std::string& name) const { return GetVector(name).x; }
    Vector4 GetVector(const std::string& name) const {
        auto it = values_.find(name);
        return it == values_.end() ? Vector4::zero : it->second;
    }
    bool Empty() const { return values_.empty(); }
    void Clear() { values_.clear(); }

private:
    std::map<std::string, Vector4> values_;
};

}  // namespace engine
