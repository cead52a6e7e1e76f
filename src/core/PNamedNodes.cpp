#include "core/PNamedNodes.h"

#include <unordered_map>

#include "base/Bind.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {

std::unordered_map<std::string, engine::Ref<engine::Node>>& NamedNodes() {
    static std::unordered_map<std::string, engine::Ref<engine::Node>> namedNodes;
    return namedNodes;
}

}  // namespace

std::shared_ptr<engine::Node> PNamedNodes::GetOrCreateNode(const std::string& name) {
    engine::Ref<engine::Node>& slot = NamedNodes()[name];
    if (slot.IsLive()) return slot.Shared();
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    slot = engine::Node::Create(name);
    return slot.Shared();
}

std::shared_ptr<engine::Component> PNamedNodes::GetComponent(const std::string& nodeName,
                                                             const base::TypeInfo* type, NotExistMode mode) {
    if (!type) return nullptr;
    std::shared_ptr<engine::Node> node = GetOrCreateNode(nodeName);
    if (!node) return nullptr;
    if (auto c = node->GetComponent(type)) return c;
    return mode == NotExistMode::AddNew ? node->AddComponentByName(type->fullName) : nullptr;
}

void PNamedNodes::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<NotExistMode>("PModule.NotExistMode", {{"AddNew", 0}, {"ReturnNull", 1}});
    base::ClassBuilder<PNamedNodes>("PModule.PNamedNodes", base::TypeKind::Static)
        .NoFactory()
        .Static("GetOrCreateNode", [](std::string name) { return GetOrCreateNode(name); })
        .Params({"name"})
        .Static("GetComponent",
                [](std::string nodeName, std::string typeName, NotExistMode mode) {
                    return GetComponent(nodeName, base::TypeRegistry::Instance().Find(typeName), mode);
                })
        .Params({"nodeName", "typeName", "mode"});
}

}  // namespace PModule
