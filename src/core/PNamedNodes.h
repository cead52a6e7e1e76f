#pragma once

#include <memory>
#include <string>

#include "base/TypeRegistry.h"
#include "engine/object/Node.h"

namespace PModule {

// What PNamedNodes::GetComponent does when the node lacks the component.
enum class NotExistMode : int { AddNew = 0, ReturnNull = 1 };

// Helper nodes found by name, created on demand in the active scene. The name table is
// process-wide and main-thread only; a node destroyed meanwhile is replaced on the next request.
class PNamedNodes {
public:
    // The live node stored under the name, else a new empty node of that name; null when no
    // engine is running.
    static std::shared_ptr<engine::Node> GetOrCreateNode(const std::string& name);

    template <class T>
    static std::shared_ptr<T> GetComponent(const std::string& nodeName, NotExistMode mode) {
        std::shared_ptr<engine::Node> node = GetOrCreateNode(nodeName);
        if (!node) return nullptr;
        if (auto c = node->GetComponent<T>()) return c;
        return mode == NotExistMode::AddNew ? node->AddComponent<T>() : nullptr;
    }
    // The same for a registered component type.
    static std::shared_ptr<engine::Component> GetComponent(const std::string& nodeName,
                                                           const base::TypeInfo* type, NotExistMode mode);

    static void RegisterTypes();
};

}  // namespace PModule
