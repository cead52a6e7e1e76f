#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Node.h"
#include "scene/action/PActionBdl.h"

namespace PModule {

// The scripts' way to run actions: every operation takes the target node first. All but
// RunPAction do nothing (or give null) on a node without an action host.
class PActionCtr {
public:
    // Runs the action on the node's host (added when missing) and returns its id; 0 when the
    // node is not active in the hierarchy, or there is no node or action. With `forceActive` a
    // node that is off itself is switched on (and stays on) when that makes it active.
    static std::int32_t RunPAction(engine::Node* target, const PActionPtr& action,
                                   PActionCallback callback = {}, bool forceActive = false,
                                   const std::optional<std::string>& key = std::nullopt);
    static PActionPtr StopPAction(engine::Node* target, std::int32_t actionId);
    static PActionPtr StopPActionByType(engine::Node* target, std::int32_t actionType,
                                        const std::optional<PActionKeys>& keys = std::nullopt);
    static PActionPtr PausePAction(engine::Node* target, std::int32_t actionId);
    static PActionPtr ResumePAction(engine::Node* target, std::int32_t actionId);
    static void PausePActionsAll(engine::Node* target, const std::optional<PActionKeys>& keys = std::nullopt);
    static void ResumePActionsAll(engine::Node* target,
                                  const std::optional<PActionKeys>& keys = std::nullopt);
    static void StopPActionsAll(engine::Node* target, const std::optional<PActionKeys>& keys = std::nullopt);
    static void StopPActionsByType(engine::Node* target, std::int32_t actionTp,
                                   const std::optional<PActionKeys>& keys = std::nullopt);
    static void StopPActionsByTypes(engine::Node* target, const std::vector<std::int32_t>& actionTps,
                                    const std::optional<PActionKeys>& keys = std::nullopt);
};

}  // namespace PModule
