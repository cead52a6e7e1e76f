/*
 * Plays records of steps on a skeleton found on the kind's node or below it. PlayAnim picks the
 * record at animIdx and RunSteps takes its steps in order: each plays or queues an animation,
 * swaps or removes a prefab child, or puts new skeleton data on the current component. GetCpnt and
 * ResetCpnt find the skeleton and store it in cpnt, and CacheSkeleton adds a reference by concrete
 * type for the resets and data changes. Steps that load assets draw their lines through TakeLine,
 * whose position lasts from one play to the next until ResetArgsQueueIdx rewinds it.
 */
#include "scene/anim/kinds/PNodeAnimSpine.h"

#include <exception>

#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/PSpineCtr.h"

namespace PModule {

namespace {

engine::Component* SkeletonOf(engine::Node* n) {
    return PSpineCtr::AnimStateCpnt(n);
}

}  // namespace

// ---- the component ----

engine::Component* PNodeAnimSpine::GetCpnt(bool& isNew1) {
    // The stored skeleton is reused while it lives, so a better match added later is not noticed
    // here; ResetCpnt forces a new search. isNew1 is true whenever a search ran, even if it found
    // nothing.
    if (cpnt.IsLive()) {
        isNew1 = false;
        return cpnt.Get();
    }
    isNew1 = true;
    attachType = 0;
    cpnt = nullptr;
    engine::Node* node = GetNode();
    if (!node) return nullptr;
    if (auto* own = SkeletonOf(node)) {
        cpnt = engine::Ref<engine::Component>::FromRaw(own);
        attachType = 1;
    } else {
        // Looks at direct children only and takes the first match, active or not. ResetCpnt
        // differs on both points.
        for (const auto& child : node->Children())
            if (auto* c = SkeletonOf(child.get())) {
                cpnt = engine::Ref<engine::Component>::FromRaw(c);
                attachType = 2;
                break;
            }
    }
    CacheSkeleton(cpnt.Get());
    return cpnt.Get();
}

engine::Component* PNodeAnimSpine::ResetCpnt() {
    attachType = 0;
    cpnt = nullptr;
    engine::Node* node = GetNode();
    if (node && node->IsLive()) {
        if (auto* own = SkeletonOf(node)) {
            cpnt = engine::Ref<engine::Component>::FromRaw(own);
            attachType = 1;
        } else {
            // Goes beyond direct children but passes over inactive nodes. Once a skeleton is held,
            // further visits are turned away, so the first one met is kept. The root was tested
            // above and is skipped.
            node->Walk([&](engine::Node* n) {
                if (cpnt.IsLive() || !n->ActiveInTree()) return false;
                if (n != node)
                    if (auto* c = SkeletonOf(n)) cpnt = engine::Ref<engine::Component>::FromRaw(c);
                return !cpnt.IsLive();
            });
            attachType = 2;
        }
    }
    CacheSkeleton(cpnt.Get());
    return cpnt.Get();
}

void PNodeAnimSpine::CacheSkeleton(engine::Component* c) {
    if (!c) return;
    // Both references are cleared first because a skeleton is either a world or a UI one; at most
    // one is set afterwards.
    skelAnim = nullptr;
    skelGraphic = nullptr;
    if (auto* w = dynamic_cast<engine::WorldSkeleton*>(c))
        skelAnim = engine::Ref<engine::WorldSkeleton>::FromRaw(w);
    else if (auto* g = dynamic_cast<engine::UiSkeleton*>(c))
        skelGraphic = engine::Ref<engine::UiSkeleton>::FromRaw(g);
}

// ---- resets ----

void PNodeAnimSpine::ResetAnimState() {
    engine::Component* c = nullptr;
    if (skelAnim.IsLive() && skelAnim->AnimationState())
        c = skelAnim.Get();
    else if (skelGraphic.IsLive() && skelGraphic->AnimationState())
        c = skelGraphic.Get();
    if (!c) return;
    // The tracks stop before the setup pose is applied, so that none is left to move the skeleton
    // away from it.
    PSpineCtr::StateOf(c)->StopAll();
    PSpineCtr::SetupPose(c);
}

void PNodeAnimSpine::ResetArgsQueueIdx() {
    // Rewinds the steps of every record, not just the current one, so whichever is played next
    // starts from its first line.
    for (const auto& index : configs)
        if (index)
            for (const auto& s : index->items)
                if (s) s->argsQueueIdx = 0;
}

void PNodeAnimSpine::Reset() {
    ResetAnimState();
    ResetArgsQueueIdx();
    PNodeAnimBase<engine::Component>::Reset();
}

std::int32_t PNodeAnimSpine::SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t idx2,
                                          std::int32_t queueIdx) {
    return SetStepArgsQueue(configs, d, idx1, idx2, queueIdx);
}

// ---- playing ----

const std::string* PNodeAnimSpine::TakeLine(PNodeAnimSpineItem2& s) {
    // The position wraps: three lines are taken as 0, 1, 2, 0. An empty queue returns before the
    // modulo, which would otherwise divide by zero. The pointer refers into the step's own queue
    // and holds only while that queue is unchanged.
    const auto n = static_cast<std::int32_t>(s.argsQueue.size());
    const std::int32_t i = s.argsQueueIdx;
    if (i < 0 || i >= n) return nullptr;  // a negative position counts as used up
    s.argsQueueIdx = (i + 1) % n;
    return &s.argsQueue[static_cast<std::size_t>(i)];
}

void PNodeAnimSpine::PlayAnim() {
    if (animIdx < 0 || static_cast<std::size_t>(animIdx) >= configs.size() ||
        !configs[static_cast<std::size_t>(animIdx)])
        return;
    auto self = shared_from_this();  // a step may destroy the kind's node
    // A copy of the list, so that a step which leads to changes in configs can't invalidate the
    // loop over it.
    const auto items = configs[static_cast<std::size_t>(animIdx)]->items;
    // An exception abandons the remaining steps of this play; those already run keep their effect.
    try {
        RunSteps(items);
    } catch (const std::exception& e) {
        PDebug::LogWarning(std::string("PNodeAnimSpine error:") + e.what());
    }
}

void PNodeAnimSpine::RunSteps(const std::vector<std::shared_ptr<PNodeAnimSpineItem2>>& items) {
    engine::Component* component = GetCpnt();
    for (const auto& sp : items) {
        if (!sp) continue;
        PNodeAnimSpineItem2& s = *sp;
        switch (s.assetChange) {
            case 0: {
                // The new search comes before the reset, so the reset acts on the skeleton about
                // to play rather than the earlier one.
                if (s.dynamicCpnt) component = ResetCpnt();
                if (s.resetAnim) ResetAnimState();
                engine::SkeletonState* state = PSpineCtr::StateOf(component);
                // Goes to the next step and so also bypasses the speed setting at the end of the
                // loop.
                if (!state) continue;
                if (s.animType == 0)
                    state->PlayAnimation(s.trackIdx, s.animName, s.loop);
                else if (s.animType == 1)
                    state->QueueAnimation(s.trackIdx, s.animName, s.loop, s.delay);
                break;
            }
            case 1:
                component = ChangeAssetNode(s);
                break;
            case 2:
                component = RemoveAssetNode();
                break;
            case 3:
                ChangeAssetData(s);
                break;
            default:
                break;
        }
        // The state is fetched again because the step may have replaced the skeleton or its data.
        // A negative speed keeps the present time scale, while 0 freezes it.
        if (engine::SkeletonState* state = PSpineCtr::StateOf(component); state && s.speed >= 0)
            state->timeScale = s.speed;
    }
}

engine::Component* PNodeAnimSpine::RemoveAssetNode() {
    // The child has to be gone before the search that follows, or ResetCpnt could pick up the
    // skeleton being removed.
    DestroyChildNow(kChildName);
    return ResetCpnt();
}

engine::Component* PNodeAnimSpine::ChangeAssetNode(PNodeAnimSpineItem2& step) {
    // The line is taken first, so an empty queue ends the step with the old child still in place.
    const std::string* line = TakeLine(step);
    if (!line) return nullptr;
    // Copied because the pointer leads into the step's queue, and removing the child comes before
    // the line is parsed.
    const std::string cfg = *line;
    RemoveAssetNode();
    Strings f;
    GetConfigStart(cfg, f);
    engine::Node* node = GetNode();
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (node && node->IsLive() && res)
        if (auto made = res->LoadPrefab(f[0], 3, node)) {
            made->SetName(kChildName);
            InitConfigPos(f, made.get(), 1);
            InitConfigScale(f, made.get(), 2);
            if (f.size() > 3 && f[3] == "1") {
                made->SetActive(false);
                // The timer holds only a weak pointer, so it neither keeps the node alive nor
                // touches one that was replaced before it fires.
                std::weak_ptr<engine::Node> weak = made;
                if (auto crt = PSltCtr::Slt<PCoroutineCtr>(true))
                    crt->ScheduleOnce(0.01f, [weak](std::uint32_t) {
                        if (auto n = weak.lock(); n && n->IsLive()) n->SetActive(true);
                    });
            }
        }
    engine::Component* component = ResetCpnt();
    if (engine::SkeletonState* state = PSpineCtr::StateOf(component); state && !step.animName.empty())
        state->PlayAnimation(step.trackIdx, step.animName, step.loop);
    return component;
}

// Keeps the node and its component and changes only the data shown, unlike ChangeAssetNode.
// Position and scale are applied to the skeleton's own node, which may be a child of the kind's
// node. A world line reads name, position, scale; a UI line reads name, scale, position.
void PNodeAnimSpine::ChangeAssetData(PNodeAnimSpineItem2& step) {
    const std::string* line = TakeLine(step);
    if (!line) return;
    Strings f;
    GetConfigStart(*line, f);
    AnimNode a;
    a.name = f[0];
    a.anim = step.animName;
    a.reset = 1;
    a.loop = step.loop ? 1 : 0;
    if (skelAnim.IsLive()) {
        PSpineCtr::SetByNode(skelAnim.Get(), a);
        InitConfigPos(f, skelAnim->GetNode(), 1);
        InitConfigScale(f, skelAnim->GetNode(), 2);
    } else if (skelGraphic.IsLive()) {
        // The UI skeleton's line has the scale first.
        PSpineCtr::SetByNode(skelGraphic.Get(), a);
        InitConfigScale(f, skelGraphic->GetNode(), 1);
        InitConfigPos(f, skelGraphic->GetNode(), 2);
    }
}

}  // namespace PModule
