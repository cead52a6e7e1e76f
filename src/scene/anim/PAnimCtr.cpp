/*
 * Gives static access to an engine animator, with failed lookups reported as false, zero or an
 * empty result. The node overloads find an animator through ChildAnimator and pass it to the
 * animator overload of the same name. Playing at a time takes the clip length from GetAnimTime,
 * which rests on FindAnimClipByName. The frame event calls go through EventsOf to the
 * PAnimFrameEvtBdl on the node itself. No state is kept here.
 */
#include "scene/anim/PAnimCtr.h"

#include "core/EngineExt.h"
#include "core/PDebug.h"

namespace PModule {

bool PAnimCtr::SetTrigger(engine::Animator* animator, const std::string& anim, int transition,
                          float startTime) {
    if (!animator || !animator->IsLive() || !animator->IsActiveAndEnabled()) return false;
    // Another value skips both the reset and the name check, so an unknown name is then neither
    // logged nor refused here.
    if (transition == 0) {
        bool found = false;
        for (const auto& p : animator->Parameters()) {
            if (p.type != engine::ParameterKind::Trigger) continue;
            // The loop has no early exit because each trigger still set must be cleared, the
            // wanted one included; it is raised again below. The clearing has already happened
            // when an unknown name returns false.
            if (animator->BoolValue(p.name)) animator->ClearTrigger(p.name);
            if (p.name == anim) found = true;
        }
        if (!found) {
            PDebug::LogError("PAnimCtr.SetTrigger error, animName:" + anim + " no exist");
            return false;
        }
    }
    // No clip name is passed on, so `anim` must name both the state and its clip here. With
    // `transition` 0 it has to be a trigger name as well.
    if (startTime > 0)
        PlayAtTime(animator, anim, startTime);
    else
        animator->RaiseTrigger(anim);
    return true;
}

// The result is borrowed: the shared pointer it comes from ends with the return, so use it at once
// and do not store it.
engine::Animator* PAnimCtr::ChildAnimator(engine::Node* t, const std::string& nodeName) {
    if (!t || !t->IsLive()) return nullptr;
    return EngineExt::GetNodeFromChild<engine::Animator>(t, nodeName).get();
}

bool PAnimCtr::SetTrigger(engine::Node* t, const std::string& nodeName, const std::string& anim,
                          int transition, float startTime) {
    engine::Animator* a = ChildAnimator(t, nodeName);
    return a && SetTrigger(a, anim, transition, startTime);
}

bool PAnimCtr::PlayAtTime(engine::Animator* animator, const std::string& animName, float time,
                          const std::optional<std::string>& clipName) {
    if (!animator || !animator->IsLive()) return false;
    // `clipName` supplies just the length; the state played is `animName` either way. An empty
    // clip name counts as none.
    const float length = GetAnimTime(animator, clipName && !clipName->empty() ? *clipName : animName);
    // A missing clip gives length 0 and stops here, before the division. The negated test also
    // turns away NaN.
    if (!(length > 0)) return false;
    // For a clip of 2 seconds, time 0.5 gives 0.25, while -1, 3 and NaN all give 1, the end.
    const float normalized = time < 0 || time > length || !(time == time) ? 1.0f : time / length;
    animator->PlayState(animName, -1, normalized);
    return true;
}

bool PAnimCtr::PlayAtTime(engine::Node* tr, const std::string& nodeName, const std::string& name, float time,
                          const std::optional<std::string>& clipName) {
    engine::Animator* a = ChildAnimator(tr, nodeName);
    return a && PlayAtTime(a, name, time, clipName);
}

// Zero stands for a missing clip as well as for an empty one. A null animator also ends as 0,
// which the node overload relies on.
float PAnimCtr::GetAnimTime(engine::Animator* animator, const std::string& name) {
    auto clip = FindAnimClipByName(animator, name);
    return clip ? clip->length : 0.0f;
}

float PAnimCtr::GetAnimTime(engine::Node* tr, const std::string& nodeName, const std::string& name) {
    return GetAnimTime(ChildAnimator(tr, nodeName), name);
}

// Null entries in the clip list are skipped, and the first of several clips with the same name
// wins.
engine::AnimationClipPtr PAnimCtr::FindAnimClipByName(engine::Animator* animator, const std::string& name) {
    if (!animator || !animator->GetController()) return nullptr;
    for (const auto& c : animator->GetController()->clips)
        if (c && c->GetName() == name) return c;
    return nullptr;
}

bool PAnimCtr::CheckAnimDurning(engine::Animator* animator, const std::string& animName, int layerIndex) {
    return animator && animator->IsInState(layerIndex, animName);
}

std::optional<std::string> PAnimCtr::GetCurAnimName(engine::Animator* animator, int layerIndex) {
    engine::AnimationClip* clip = animator ? animator->CurrentClip(layerIndex) : nullptr;
    if (!clip) return std::nullopt;
    return clip->GetName();
}

// The optional state starts last, from its beginning, on an animator already restarted and
// evaluated with a zero step. A missing name and an empty one both skip that start.
void PAnimCtr::ResetAnim(engine::Animator* animator, const std::optional<std::string>& anim) {
    if (!animator || !animator->IsLive()) return;
    animator->Restart();
    animator->Evaluate(0);
    if (anim && !anim->empty()) animator->PlayState(*anim, -1, 0);
}

// Only the bind calls pass `add`; unbinding or clearing on a node without the component leaves the
// node as it was.
std::shared_ptr<PAnimFrameEvtBdl> PAnimCtr::EventsOf(engine::Node* t, bool add) {
    if (!t || !t->IsLive()) return nullptr;
    auto e = t->GetComponent<PAnimFrameEvtBdl>();
    if (!e && add) e = t->AddComponent<PAnimFrameEvtBdl>();
    return e;
}

// An id of 0 means that nothing was bound, because the node is gone or because no clip or event
// fitted.
std::int32_t PAnimCtr::BindFrameEvtCallback(engine::Node* t, const std::string& clipName,
                                            const std::string& evtName, Cb callback) {
    auto e = EventsOf(t, true);
    return e ? e->BindFrameEvtCallback(clipName, evtName, std::move(callback)) : 0;
}

std::int32_t PAnimCtr::BindFrameEvtStart(engine::Node* t, const std::string& clipName,
                                         const std::string& evtName, Cb callback) {
    auto e = EventsOf(t, true);
    return e ? e->BindFrameEvtStart(clipName, evtName, std::move(callback)) : 0;
}

std::int32_t PAnimCtr::BindFrameEvtEnd(engine::Node* t, const std::string& clipName,
                                       const std::string& evtName, Cb callback) {
    auto e = EventsOf(t, true);
    return e ? e->BindFrameEvtEnd(clipName, evtName, std::move(callback)) : 0;
}

bool PAnimCtr::UnBindFrameEvt(engine::Node* t, std::int32_t id) {
    auto e = EventsOf(t, false);
    return e && e->UnBindTrigger(id);
}

bool PAnimCtr::UnBindFrameEvtByEvtName(engine::Node* t, const std::string& name) {
    auto e = EventsOf(t, false);
    return e && e->UnBindTriggerByEvtName(name);
}

void PAnimCtr::ClearFrameEvtCallback(engine::Node* t) {
    if (auto e = EventsOf(t, false)) e->ClearTriggers();
}

}  // namespace PModule
