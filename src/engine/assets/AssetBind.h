#pragma once

// How catalog handles and locations cross the type registry (to scripts and reflection).

#include "base/Bind.h"
#include "engine/assets/AssetSystem.h"

namespace engine {

// A handle as an object value: scripts keep it, test it and release it.
class AssetHandleBox : public base::Object {
public:
    explicit AssetHandleBox(AssetHandle h = {}) : handle(std::move(h)) {}
    AssetHandle handle;
};

}  // namespace engine

namespace base {

template <>
struct Conv<engine::AssetHandle> {
    static engine::AssetHandle From(const Value& v) {
        auto b = v.As<engine::AssetHandleBox>();
        return b ? b->handle : engine::AssetHandle();
    }
    static Value To(const engine::AssetHandle& h) {
        return h.IsValid() ? Value(std::make_shared<engine::AssetHandleBox>(h)) : Value();
    }
    static TypeRef Type() { return detail::NamedRef<engine::AssetHandleBox>(); }
};

template <>
struct Conv<engine::LocationPtr> {
    static engine::LocationPtr From(const Value& v) { return v.As<engine::ResourceLocation>(); }
    static Value To(const engine::LocationPtr& l) {
        return l ? Value(std::const_pointer_cast<engine::ResourceLocation>(l)) : Value();
    }
    static TypeRef Type() { return detail::NamedRef<engine::ResourceLocation>(); }
};

}  // namespace base
