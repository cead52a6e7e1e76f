#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Node.h"

namespace PModule {

// Replaces the args queue of an animation kind addressed by kind name and node path:
// "kind#panel@node…#idx1[@idx2]#queue". Static only.
class PNodeAnimCtr {
public:
    static std::int32_t SetArgsQueue(const std::string& cfg, std::int32_t queueIdx, std::int32_t instanceId,
                                     bool isB64 = false);
    static std::int32_t SetArgsQueue(const std::vector<std::string>& arr, std::int32_t queueIdx,
                                     std::int32_t instanceId);
    template <class T>
    static std::int32_t SetArgsQueue(engine::Node* node, const std::string& cfg, std::int32_t idx1,
                                     std::int32_t idx2, std::int32_t queueIdx, std::int32_t instanceId) {
        if (!node || !node->IsLive()) return 0;
        auto kind = node->GetComponent<T>();
        if (!kind) return 0;
        kind->instanceId = instanceId;
        return kind->SetArgsQueue(cfg, idx1, idx2, queueIdx);
    }
};

}  // namespace PModule
