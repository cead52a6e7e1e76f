#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/PSlt.h"
#include "engine/anim/Animator.h"
#include "engine/object/Node.h"
#include "scene/anim/PAnimFrameEvtBdl.h"

namespace PModule {

// Helpers for the engine's animator: triggers with or without a check, states played at a
// time, clip lengths and the current clip, and callbacks bound to moments of clips (through the
// node's PAnimFrameEvtBdl). Static only.
class PAnimCtr : public PSlt {
public:
    using Cb = PAnimFrameEvtBdl::Cb;

    // With `transition` 0 every set trigger is reset first and `anim` must be a trigger; a
    // `startTime` above 0 plays the state `anim` at that time instead of setting the trigger.
    static bool SetTrigger(engine::Animator* animator, const std::string& anim, int transition = 0,
                           float startTime = 0);
    static bool SetTrigger(engine::Node* t, const std::string& nodeName, const std::string& anim,
                           int transition = 0, float startTime = 0);
    // Plays the state at `time` seconds of the clip `clipName` (else of the clip named like the
    // state); a time below 0 or past the end shows the end.
    static bool PlayAtTime(engine::Animator* animator, const std::string& animName, float time = -1,
                           const std::optional<std::string>& clipName = std::nullopt);
    static bool PlayAtTime(engine::Node* tr, const std::string& nodeName, const std::string& name,
                           float time = -1, const std::optional<std::string>& clipName = std::nullopt);
    static float GetAnimTime(engine::Animator* animator, const std::string& name);
    static float GetAnimTime(engine::Node* tr, const std::string& nodeName, const std::string& name);
    static engine::AnimationClipPtr FindAnimClipByName(engine::Animator* animator, const std::string& name);
    static bool CheckAnimDurning(engine::Animator* animator, const std::string& animName, int layerIndex = 0);
    static std::optional<std::string> GetCurAnimName(engine::Animator* animator, int layerIndex = 0);
    static void ResetAnim(engine::Animator* animator, const std::optional<std::string>& anim = std::nullopt);

    static std::int32_t BindFrameEvtCallback(engine::Node* t, const std::string& clipName,
                                             const std::string& evtName, Cb callback);
    static std::int32_t BindFrameEvtStart(engine::Node* t, const std::string& clipName,
                                          const std::string& evtName, Cb callback);
    static std::int32_t BindFrameEvtEnd(engine::Node* t, const std::string& clipName,
                                        const std::string& evtName, Cb callback);
    static bool UnBindFrameEvt(engine::Node* t, std::int32_t id);
    static bool UnBindFrameEvtByEvtName(engine::Node* t, const std::string& name);
    static void ClearFrameEvtCallback(engine::Node* t);

private:
    static std::shared_ptr<PAnimFrameEvtBdl> EventsOf(engine::Node* t, bool add);
    static engine::Animator* ChildAnimator(engine::Node* t, const std::string& nodeName);
};

}  // namespace PModule
