/*
 * Keeps the table of a node's running actions and takes them out again, whether they end by
 * themselves or are stopped. Both ways meet in StopActionInner, which unregisters the action,
 * stops it and then tells its callback 1 or 0. Since callbacks may run or stop other actions,
 * walks that can call out work on copies or leave right after the first stop. Pauses are
 * remembered for the whole host and per key, so that actions registered later start paused too.
 */
#include "scene/action/PActionBdl.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

#include "engine/object/Engine.h"
#include "scene/action/ActionStepper.h"

namespace PModule {

namespace {

void Notify(const PActionCallback& cb, std::int32_t isNormal) {
    // A failing callback is reported; the host's bookkeeping is already done.
    try {
        cb(isNormal);
    } catch (const std::exception& e) {
        if (auto* engine = engine::Engine::CurrentOrNull())
            engine->ReportError("PActionBdl callback", e.what());
    }
}

}  // namespace

// An empty list matches nothing, whereas callers treat absent keys as matching everything.
bool PActionBdl::KeyMatches(const std::optional<std::string>& key, const PActionKeys& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// After 2147483646 is handed out, the stored next id equals INT32_MAX and the following call
// starts at 1, so the increment cannot overflow. An id still in the table is passed over.
std::int32_t PActionBdl::ActionId() {
    for (;;) {
        std::int32_t id = nextActionId;
        if (id <= 0 || id == INT32_MAX) id = 1;
        nextActionId = id + 1;
        if (!actionDic.contains(id)) return id;
    }
}

std::int32_t PActionBdl::RunAction(const PActionPtr& action, const std::optional<std::string>& key,
                                   PActionCallback callback) {
    if (!action || destroying_ || !IsLive()) return 0;
    const bool keyPaused = key && !key->empty() && [&] {
        auto it = pauseKeyDic.find(*key);
        return it != pauseKeyDic.end() && it->second;
    }();
    // Pausing comes before the caller starts the action, so even its first step sees the flag. An
    // action with no key or the empty key depends on isPauseAll alone.
    if (isPauseAll || keyPaused) action->Pause();
    const std::int32_t id = ActionId();
    action->key = key;
    action->actionId = id;
    actionDic[id] = action;
    if (callback) callbackDic[id] = std::move(callback);
    return id;
}

PActionPtr PActionBdl::GetAction(std::int32_t actionId) const {
    auto it = actionDic.find(actionId);
    return it != actionDic.end() ? it->second : nullptr;
}

// `action` must refer to a pointer held outside the table, because the erase destroys the table's
// own.
void PActionBdl::StopActionInner(std::int32_t actionId, const PActionPtr& action, bool isNormal) {
    // Everything goes by the id the action is registered under, not by its own actionId, which
    // a second run of the same object would have overwritten.
    actionDic.erase(actionId);
    // The entry is already gone here, so an end hook set off by Stop finds nothing and cannot
    // report a second end.
    action->Stop(GetNode());
    auto it = callbackDic.find(actionId);
    if (it == callbackDic.end()) return;
    // Moved out and erased before the call, so the callback may run a new action, even under this
    // id, without its entry being disturbed.
    PActionCallback cb = std::move(it->second);
    callbackDic.erase(it);
    if (cb) Notify(cb, isNormal ? 1 : 0);
}

PActionPtr PActionBdl::StopAction(std::int32_t actionId, bool isNormal) {
    PActionPtr action = GetAction(actionId);
    if (action) StopActionInner(actionId, action, isNormal);
    return action;
}

// Holds weak pointers, so a pending routine keeps neither host nor action alive through its hook.
// A normal end also goes through Stop, which clears runningFlag and empties a group's list.
PActionEnd PActionBdl::EndHook(std::int32_t actionId, const PActionPtr& action) {
    std::weak_ptr<PActionBdl> host = SharedAs<PActionBdl>();
    std::weak_ptr<PAction> weak = action;
    return [host, weak, actionId](const PTimeCarry&) {
        auto h = host.lock();
        auto a = weak.lock();
        // A group stopped in its last member may still call back; by then it has left the table.
        if (h && a && h->GetAction(actionId) == a) h->StopActionInner(actionId, a, true);
    };
}

template <class F>
void PActionBdl::StopWhere(F match) {
    // The copied pointers keep the actions alive during the walk. If the callback of action 1
    // stops action 2, the lookup below skips 2.
    const std::vector<std::pair<std::int32_t, PActionPtr>> snapshot(actionDic.begin(), actionDic.end());
    for (const auto& [id, action] : snapshot) {
        // Callbacks may have stopped it, or run something new under a reused id, meanwhile.
        auto it = actionDic.find(id);
        if (it == actionDic.end() || it->second != action) continue;
        if (match(*action)) StopActionInner(id, action, false);
    }
}

PActionPtr PActionBdl::StopActionByType(std::int32_t actionTp, const std::optional<PActionKeys>& keys) {
    for (const auto& [id, action] : actionDic) {
        if (static_cast<std::int32_t>(action->actionType) != actionTp) continue;
        if (keys && !KeyMatches(action->key, *keys)) continue;
        // Copies are needed because the erase destroys the entry that `id` and `action` refer to;
        // returning at once avoids the invalid iterator.
        PActionPtr found = action;
        const std::int32_t foundId = id;
        StopActionInner(foundId, found, false);
        return found;
    }
    return nullptr;
}

void PActionBdl::StopActionsByType(std::int32_t actionTp, const std::optional<PActionKeys>& keys) {
    StopWhere([&](const PAction& a) {
        return static_cast<std::int32_t>(a.actionType) == actionTp && (!keys || KeyMatches(a.key, *keys));
    });
}

void PActionBdl::StopActionsByTypes(const std::vector<std::int32_t>& actionTps,
                                    const std::optional<PActionKeys>& keys) {
    StopWhere([&](const PAction& a) {
        const auto tp = static_cast<std::int32_t>(a.actionType);
        return std::find(actionTps.begin(), actionTps.end(), tp) != actionTps.end() &&
               (!keys || KeyMatches(a.key, *keys));
    });
}

void PActionBdl::StopActionsAll(const std::optional<PActionKeys>& keys) {
    StopWhere([&](const PAction& a) { return !keys || KeyMatches(a.key, *keys); });
}

void PActionBdl::PauseAll(const std::optional<PActionKeys>& keys) {
    if (!keys) {
        // A repeated pause of all does nothing, so an action resumed singly in between keeps
        // running.
        if (isPauseAll) return;
        isPauseAll = true;
        for (auto& [id, action] : std::map<std::int32_t, PActionPtr>(actionDic)) action->Pause();
        return;
    }
    for (const auto& k : *keys) {
        // Actions run without a key cannot be paused through an entry with no key.
        if (!k) continue;
        pauseKeyDic[*k] = true;
        for (auto& [id, action] : std::map<std::int32_t, PActionPtr>(actionDic))
            if (action->key == k) action->Pause();
    }
}

void PActionBdl::ResumeAll(const std::optional<PActionKeys>& keys) {
    if (!keys) {
        if (!isPauseAll) return;
        // The key table stays as it is: a key paused earlier still makes later runs under it start
        // paused.
        isPauseAll = false;
        for (auto& [id, action] : std::map<std::int32_t, PActionPtr>(actionDic)) action->Resume();
        return;
    }
    for (const auto& k : *keys) {
        if (!k) continue;
        pauseKeyDic[*k] = false;
        for (auto& [id, action] : std::map<std::int32_t, PActionPtr>(actionDic))
            if (action->key == k) action->Resume();
    }
}

// Only the stepping ends here; the actions stay registered and their callbacks are not told.
void PActionBdl::RoutinesStopped() {
    ActionStepper* stepper = ActionStepper::Current();
    if (!stepper) return;
    for (auto& [id, action] : actionDic) stepper->Cancel(*action);
}

void PActionBdl::OnDestroy() {
    // Set first, so that a callback told of its stop gets 0 from RunAction instead of registering
    // a new action.
    destroying_ = true;
    StopActionsAll();
}

}  // namespace PModule
