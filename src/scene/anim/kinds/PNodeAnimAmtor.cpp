/*
 * Runs the steps of the configuration that animIdx selects, in order, against one animator. A step
 * can replace that animator, and the steps after it then work on the replacement. Steps that
 * change the node or the controller take their text from a queue whose position is stored in the
 * step itself, so successive plays move on through the lines until Reset rewinds them. The public
 * helpers RebindAmtor and SetExclusiveTrigger depend on no instance state.
 */
#include "scene/anim/kinds/PNodeAnimAmtor.h"

#include <cmath>
#include <exception>

#include "base/Text.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/PAnimCtr.h"

namespace PModule {

namespace {

// These numbers are compared with the plain integers animType and assetChange held by the
// configured steps, so changing one changes what existing steps do.
enum : int { kExclusiveTrigger = 0, kTrigger = 1, kState = 2, kFloat = 3, kInt = 4, kBool = 5 };
enum : int { kParameter = 0, kChangeNode = 1, kRemoveNode = 2, kChangeController = 3 };

using AnimatorRef = engine::Ref<engine::Animator>;

}  // namespace

void PNodeAnimAmtor::RebindAmtor(engine::Animator* animator, const std::optional<std::string>& state) {
    PAnimCtr::ResetAnim(animator, state);
}

bool PNodeAnimAmtor::SetExclusiveTrigger(engine::Animator* animator, const std::string& name) {
    if (!animator || !animator->IsLive()) return false;
    bool found = false;
    // The loop does not stop at the match: the other triggers must be cleared before the wanted
    // one is raised. With an unknown name they are still cleared, and nothing is raised.
    for (const auto& p : animator->Parameters()) {
        if (p.type != engine::ParameterKind::Trigger) continue;
        animator->ClearTrigger(p.name);
        if (p.name == name) found = true;
    }
    if (!found) {
        engine::Console::Write("PNodeAnim.PlayAnim error, animName:" + name + " no exist");
        return false;
    }
    animator->RaiseTrigger(name);
    return true;
}

const std::string* PNodeAnimAmtor::TakeLine(PNodeAnimAmtorItem2& s) {
    const auto n = static_cast<std::int32_t>(s.argsQueue.size());
    const std::int32_t i = s.argsQueueIdx;
    if (i < 0 || i >= n) return nullptr;
    s.argsQueueIdx = (i + 1) % n;
    return &s.argsQueue[static_cast<std::size_t>(i)];
}

void PNodeAnimAmtor::PlayAnim() {
    if (animIdx < 0 || static_cast<std::size_t>(animIdx) >= configs.size() ||
        !configs[static_cast<std::size_t>(animIdx)])
        return;
    // A copy: the animator's events may edit the configuration while the steps run.
    const auto steps = configs[static_cast<std::size_t>(animIdx)]->items;
    // An exception drops the remaining steps of this play, but it is logged here and does not
    // reach the caller.
    try {
        RunSteps(steps);
    } catch (const std::exception& ex) {
        engine::Console::Write(std::string("PNodeAnimAmtor error:") + ex.what());
    }
}

// The list is a copy, yet its pointers lead to the shared steps, so queue positions advanced here
// last until the next play.
void PNodeAnimAmtor::RunSteps(const std::vector<std::shared_ptr<PNodeAnimAmtorItem2>>& steps) {
    const auto self = shared_from_this();  // an animator event may destroy the kind's node
    AnimatorRef animator = AnimatorRef::FromRaw(GetCpnt());
    for (const auto& s : steps) {
        if (!IsLive()) return;
        if (!s) continue;
        switch (s->assetChange) {
            case kParameter:
                if (s->dynamicCpnt) animator = AnimatorRef::FromRaw(ResetCpnt());
                // The rebind has to come before SetParameter, since it puts parameters back to
                // their defaults and would wipe the new value. A state step without resetAnim
                // plays nothing.
                if (s->resetAnim)
                    RebindAmtor(animator.Get(), s->animType == kState
                                                    ? std::optional<std::string>(s->animName)
                                                    : std::nullopt);
                SetParameter(animator.Get(), *s);
                break;
            case kChangeNode:
                animator = AnimatorRef::FromRaw(ChangeAmtorNode(*s));
                break;
            case kRemoveNode:
                animator = AnimatorRef::FromRaw(RemoveAmtorNode());
                break;
            case kChangeController:
                ChangeAmtorController(*s, animator.Get());
                break;
            default:
                break;
        }
        // A speed that is not a number (or infinite) is no speed either.
        if (engine::Animator* a = animator.Get(); a && std::isfinite(s->speed) && s->speed >= 0)
            a->speed = s->speed;
    }
}

// Text that does not parse as the needed type leaves the parameter as it was.
void PNodeAnimAmtor::SetParameter(engine::Animator* animator, const PNodeAnimAmtorItem2& s) {
    if (!animator || !animator->IsLive()) return;
    switch (s.animType) {
        case kExclusiveTrigger:
            SetExclusiveTrigger(animator, s.animName);
            break;
        case kTrigger:
            animator->RaiseTrigger(s.animName);
            break;
        case kFloat:
            if (float f = 0; ParseFloat(s.animTypeArg, f)) animator->SetFloatValue(s.animName, f);
            break;
        case kInt:
            if (std::int32_t i = 0; ParseInt(s.animTypeArg, i)) animator->SetIntValue(s.animName, i);
            break;
        case kBool:
            if (bool b = false; base::TryParseBool(s.animTypeArg, b)) animator->SetBoolValue(s.animName, b);
            break;
        default:  // a state plays only through the rebind
            break;
    }
}

engine::Animator* PNodeAnimAmtor::ChangeAmtorNode(PNodeAnimAmtorItem2& s) {
    const std::string* taken = TakeLine(s);
    // Without a line the old child stays, and the null result leaves later steps without an
    // animator until one of them looks it up again.
    if (!taken) return nullptr;
    // Copied because the pointer refers into the queue, which code run by the destruction below
    // could edit.
    const std::string line = *taken;
    RemoveAmtorNode();
    engine::Node* node = GetNode();
    if (!node || !node->IsLive()) return nullptr;
    Strings f;
    GetConfigStart(line, f);
    // Fields are template, scale, position: "hero&2&10@20" loads hero, scales it to (2, 2, 1) and
    // puts it at (10, 20, 0). The fixed name is what lets RemoveAmtorNode find the child later.
    if (auto res = PSltCtr::Slt<PResCtr>(true)) {
        if (auto made = res->LoadPrefab(f[0], 3, node)) {
            made->SetName(kChildName);
            InitConfigScale(f, made.get(), 1);
            InitConfigPos(f, made.get(), 2);
        }
    }
    engine::Animator* animator = ResetCpnt();
    if (IsValid(animator) && !s.animName.empty()) animator->PlayState(s.animName, -1, 0);
    return animator;
}

engine::Animator* PNodeAnimAmtor::RemoveAmtorNode() {
    // The child must be gone at once, so that the lookup on the next line cannot return its
    // animator.
    DestroyChildNow(kChildName);
    return ResetCpnt();
}

void PNodeAnimAmtor::ChangeAmtorController(PNodeAnimAmtorItem2& s, engine::Animator* animator) {
    // Checked before TakeLine, so a missing animator does not use up a line.
    if (!IsValid(animator)) return;
    const std::string* taken = TakeLine(s);
    if (!taken) return;
    Strings f;
    GetConfigStart(*taken, f);
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (auto controller = res ? res->LoadRes<engine::AnimatorController>(f[0], 3) : nullptr) {
        animator->SetController(controller);
        engine::Node* node = animator->GetNode();
        // Position comes before scale here, the reverse of the order in ChangeAmtorNode.
        InitConfigPos(f, node, 1);
        InitConfigScale(f, node, 2);
    }
    // Runs also when no controller was loaded; the state then plays on the controller already in
    // place.
    RebindAmtor(animator, s.animName);
}

// Rewinds the queues of every index, not just the current one. The base call then sets animIdx to
// -1, so nothing plays until an index is assigned again.
void PNodeAnimAmtor::Reset() {
    RebindAmtor(cpnt.Get());
    for (const auto& index : configs)
        if (index)
            for (const auto& s : index->items)
                if (s) s->argsQueueIdx = 0;
    PNodeAnimBase<>::Reset();
}

std::int32_t PNodeAnimAmtor::SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t idx2,
                                          std::int32_t queueIdx) {
    return SetStepArgsQueue(configs, d, idx1, idx2, queueIdx);
}

}  // namespace PModule
