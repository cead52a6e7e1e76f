#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "scene/action/PAction.h"

namespace PModule {

// Keys to match actions by; an empty entry matches the actions run without a key.
using PActionKeys = std::vector<std::optional<std::string>>;
// Told 1 when the action reached its end, 0 when it was stopped.
using PActionCallback = std::function<void(std::int32_t)>;

// The action host of a node: gives each action run on the node an id, keeps it with its
// callback until it ends or is stopped, and pauses, resumes and stops actions by id, key and
// type. The node bundle pauses and resumes a node's actions through PauseAll() and
// ResumeAll() without keys.
class PActionBdl : public engine::Component {
public:
    // True after a pause of all actions, until the resume of all.
    bool isPauseAll = false;

    // Registers the action (the facade starts its routine) and returns its id, or 0 when the
    // host is being destroyed.
    std::int32_t RunAction(const PActionPtr& action, const std::optional<std::string>& key = std::nullopt,
                           PActionCallback callback = {});
    PActionPtr GetAction(std::int32_t actionId) const;
    PActionPtr StopAction(std::int32_t actionId, bool isNormal = false);
    // Stops the first registered action of the type (and of one of the keys, when given).
    PActionPtr StopActionByType(std::int32_t actionTp, const std::optional<PActionKeys>& keys = std::nullopt);
    void StopActionsByType(std::int32_t actionTp, const std::optional<PActionKeys>& keys = std::nullopt);
    void StopActionsByTypes(const std::vector<std::int32_t>& actionTps,
                            const std::optional<PActionKeys>& keys = std::nullopt);
    void StopActionsAll(const std::optional<PActionKeys>& keys = std::nullopt);
    // Without keys: pauses every action and makes later ones start paused, until ResumeAll().
    // With keys: the same for the actions of those keys.
    void PauseAll(const std::optional<PActionKeys>& keys = std::nullopt);
    // Without keys: resumes every action, whatever paused it, but only after a pause of all.
    // With keys: resumes the actions of those keys.
    void ResumeAll(const std::optional<PActionKeys>& keys = std::nullopt);
    // Hands out the next id as registration does.
    std::int32_t ActionId();

    // What the routine of the action registered under `actionId` calls at its normal end.
    PActionEnd EndHook(std::int32_t actionId, const PActionPtr& action);
    std::size_t ActionCount() const { return actionDic.size(); }

    void OnDestroy() override;
    // Runs stepped outside routines end with the host's routines, as routines do.
    void RoutinesStopped() override;

protected:
    // Ids run 1 to 2147483646, then start again at 1, skipping ids still in use.
    std::int32_t nextActionId = 1;

private:
    static bool KeyMatches(const std::optional<std::string>& key, const PActionKeys& keys);
    void StopActionInner(std::int32_t actionId, const PActionPtr& action, bool isNormal = false);
    // Stops, over a snapshot of the table, every action that `match` picks and that is still
    // registered under the same id when its turn comes.
    template <class F>
    void StopWhere(F match);

    // In id order, so walks are in run order until the ids wrap.
    std::map<std::int32_t, PActionPtr> actionDic;
    std::unordered_map<std::int32_t, PActionCallback> callbackDic;
    std::unordered_map<std::string, bool> pauseKeyDic;
    bool destroying_ = false;
};

}  // namespace PModule
