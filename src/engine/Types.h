#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "base/Bind.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace base {

// Engine references cross the registry as object values.
template <class T>
struct Conv<engine::Ref<T>> {
    static engine::Ref<T> From(const Value& v) { return engine::Ref<T>(v.As<T>()); }
    static Value To(const engine::Ref<T>& r) { return r.Shared() ? Value(r.Shared()) : Value(); }
    static TypeRef Type() { return detail::NamedRef<T>(); }
};

}  // namespace base

namespace engine {

// Registers the engine's own classes under "engine.*".
void RegisterEngineTypes();

// Registers a component class; instances made by name get the frame callbacks they override.
template <class T>
base::ClassBuilder<T> ComponentClass(std::string fullName, std::string module = "PModule",
                                     base::TypeKind kind = base::TypeKind::Component) {
    base::ClassBuilder<T> b(std::move(fullName), kind, std::move(module));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        b.Factory([] {
            auto c = std::make_shared<T>();
            c->SetCallbackMask(Component::DetectCallbacks<T>());
            return base::ObjectPtr(c);
        });
    } else {
        b.NoFactory();
    }
    return b;
}

}  // namespace engine
