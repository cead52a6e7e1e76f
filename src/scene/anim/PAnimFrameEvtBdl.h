#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/PNodeBdlBase.h"
#include "engine/anim/Animator.h"

namespace PModule {

// One binding of a callback to a moment of a clip.
struct PAnimFrameEvtBdlItem : base::Object {
    using Cb = std::function<void(std::string, std::string)>;  // (clip name, event name)
    std::int32_t eid = 0;
    std::string clipName;
    std::string evtName;
    Cb cb;
    engine::ClipEvent evt;  // the event added to the clip
    engine::AnimationClipPtr clip;
};

// Binds callbacks to moments of the clips of its node's animator: at an event the clip's author
// placed (function "OnTriggerFrameEvt" with the event name as its text), or at the clip's start
// or end. Each binding adds an event to the clip that calls "OnTriggerFrameEid" with the
// binding's number; clips are shared by every animator that plays them, so the added events are
// addressed to this component alone.
class PAnimFrameEvtBdl : public PNodeBdlBase {
public:
    using Cb = PAnimFrameEvtBdlItem::Cb;

    std::int32_t lastEid = 0;
    std::map<std::int32_t, PAnimFrameEvtBdlItem> triggers;
    engine::Ref<engine::Animator> animator;

    // Binding at an authored marker (0 when the clip has none), at the marker else the clip's
    // start, at the marker else the clip's end. The registration number, or 0.
    std::int32_t BindFrameEvtCallback(const std::string& clipName, const std::string& evtName, Cb callback);
    std::int32_t BindFrameEvtStart(const std::string& clipName, const std::string& evtName, Cb callback);
    std::int32_t BindFrameEvtEnd(const std::string& clipName, const std::string& evtName, Cb callback);
    bool UnBindTrigger(std::int32_t id);
    bool UnBindTriggerByEvtName(const std::string& evtName,
                                const std::optional<std::string>& clipName = std::nullopt);
    // Takes this component's events out of the clips and empties the registry; numbering goes on.
    void ClearTriggers();
    void Trigger(std::int32_t id);
    // A clip of the animator's controller by name; without a name the last (2), first (1) or no
    // (0) clip.
    engine::AnimationClipPtr FindClipByName(const std::string& clipName, int clipNullType = 0) const;
    // Authored markers only mark times.
    void OnTriggerFrameEvt(const std::string&) {}
    void OnTriggerFrameEid(std::int32_t id) { Trigger(id); }
    void DestroyBdl() override;

    void Awake() override;

private:
    std::int32_t Bind(const std::string& clipName, const std::string& evtName, Cb callback, int mode);
    std::int32_t AddTrigger(float time, const engine::AnimationClipPtr& clip, const std::string& evtName,
                            Cb callback);
    engine::Animator* Anim() const;
};

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::PAnimFrameEvtBdlItem> : CopiedRecordConv<PModule::PAnimFrameEvtBdlItem> {};
}  // namespace base
