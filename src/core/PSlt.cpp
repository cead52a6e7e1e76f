#include "core/PSlt.h"

#include "engine/object/Engine.h"

namespace PModule {

void PSltMono::DestroySlt() {
    if (engine::Node* n = GetNode()) engine::DestroyImmediate(n);
}

std::string PSltMono::TypeNameOf(const std::type_info& t) {
    if (const base::TypeInfo* info = base::TypeRegistry::Instance().Find(t)) return info->fullName;
    return t.name();
}

std::shared_ptr<PSlt> PSlt::CreateNew(const base::TypeInfo* type) {
    return type ? std::dynamic_pointer_cast<PSlt>(type->Create()) : nullptr;
}

std::shared_ptr<PSltMono> PSltMono::CreateNew(const base::TypeInfo* type) {
    if (!type) return nullptr;
    auto made = std::dynamic_pointer_cast<PSltMono>(type->Create());
    if (!made) return nullptr;
    auto node = engine::Node::Create(NodeName(type->fullName));
    if (!node->AddComponent(made)) {
        engine::DestroyImmediate(node.get());
        return nullptr;
    }
    node->KeepAcrossScenes();
    return made;
}

}  // namespace PModule
