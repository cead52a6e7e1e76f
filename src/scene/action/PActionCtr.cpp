/*
 * Checks the target node, finds its action host and passes the request on. Only running an action
 * can add a host or switch a node on; the other operations leave a node without a host untouched.
 * A run registers the action first, then starts it through the stepper or, failing that, as a
 * routine.
 */
#include "scene/action/PActionCtr.h"

namespace PModule {

namespace {

std::shared_ptr<PActionBdl> HostOf(engine::Node* target) {
    return target && target->IsLive() ? target->GetComponent<PActionBdl>() : nullptr;
}

// Whether the node may run routines, switching it on when asked to and when that is enough.
bool MakeActive(engine::Node* target, bool forceActive) {
    // A node whose own flag is on but which is inactive is held off by an ancestor, so switching
    // it on cannot help. When switching on is not enough, the flag is put back.
    if (!forceActive) return target->ActiveInTree();
    if (target->ActiveFlag()) return target->ActiveInTree();
    target->SetActive(true);
    if (target->ActiveInTree()) return true;
    target->SetActive(false);
    return false;
}

}  // namespace

std::int32_t PActionCtr::RunPAction(engine::Node* target, const PActionPtr& action, PActionCallback callback,
                                    bool forceActive, const std::optional<std::string>& key) {
    if (!target || !action || !target->IsLive() || target->IsBeingDestroyed()) return 0;
    // Checked before the host is added, so a refused run leaves no new component behind.
    if (!MakeActive(target, forceActive)) return 0;
    auto host = target->GetComponent<PActionBdl>();
    if (!host) host = target->AddComponent<PActionBdl>();
    if (!host) return 0;
    // Registration must come before the start: the first step may already reach the end, and the
    // hook acts only on a registered id. The id returned may therefore belong to an action that
    // has finished.
    const std::int32_t id = host->RunAction(action, key, std::move(callback));
    if (id == 0) return 0;
    PActionEnd end = host->EndHook(id, action);
    // PlayStepped takes `end` and `carry` only when it answers true, so after false both are still
    // whole for Play.
    PTimeCarry carry = std::make_shared<float>(0.0f);
    // Where a routine would be refused, the routine path refuses it the same way.
    if (!host->CanStartRoutines() || !action->PlayStepped(target, std::move(end), std::move(carry)))
        host->StartRoutine(action->Play(target, std::move(end), std::move(carry)));
    return id;
}

PActionPtr PActionCtr::StopPAction(engine::Node* target, std::int32_t actionId) {
    auto host = HostOf(target);
    return host ? host->StopAction(actionId, false) : nullptr;
}

PActionPtr PActionCtr::StopPActionByType(engine::Node* target, std::int32_t actionType,
                                         const std::optional<PActionKeys>& keys) {
    auto host = HostOf(target);
    return host ? host->StopActionByType(actionType, keys) : nullptr;
}

// The host does not record this pause, so a resume of all without keys will not lift it unless all
// were paused as well.
PActionPtr PActionCtr::PausePAction(engine::Node* target, std::int32_t actionId) {
    auto host = HostOf(target);
    PActionPtr action = host ? host->GetAction(actionId) : nullptr;
    if (action) action->Pause();
    return action;
}

PActionPtr PActionCtr::ResumePAction(engine::Node* target, std::int32_t actionId) {
    auto host = HostOf(target);
    PActionPtr action = host ? host->GetAction(actionId) : nullptr;
    if (action) action->Resume();
    return action;
}

// Without a host nothing is remembered, and an action run afterwards starts unpaused.
void PActionCtr::PausePActionsAll(engine::Node* target, const std::optional<PActionKeys>& keys) {
    if (auto host = HostOf(target)) host->PauseAll(keys);
}

void PActionCtr::ResumePActionsAll(engine::Node* target, const std::optional<PActionKeys>& keys) {
    if (auto host = HostOf(target)) host->ResumeAll(keys);
}

// Absent keys stop every action, while an empty key list stops none.
void PActionCtr::StopPActionsAll(engine::Node* target, const std::optional<PActionKeys>& keys) {
    if (auto host = HostOf(target)) host->StopActionsAll(keys);
}

void PActionCtr::StopPActionsByType(engine::Node* target, std::int32_t actionTp,
                                    const std::optional<PActionKeys>& keys) {
    if (auto host = HostOf(target)) host->StopActionsByType(actionTp, keys);
}

void PActionCtr::StopPActionsByTypes(engine::Node* target, const std::vector<std::int32_t>& actionTps,
                                     const std::optional<PActionKeys>& keys) {
    if (auto host = HostOf(target)) host->StopActionsByTypes(actionTps, keys);
}

}  // namespace PModule
