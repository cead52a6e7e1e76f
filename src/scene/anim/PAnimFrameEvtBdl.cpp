/*
 * Binds callbacks to moments of animation clips by inserting events into the clips. Bind picks the
 * clip and the time, and AddTrigger inserts an event carrying a fresh id and records the callback
 * under that id. Trigger later turns the id back into the callback. The clips therefore hold data
 * belonging to this component, which ClearTriggers has to take out before the component goes.
 */
#include "scene/anim/PAnimFrameEvtBdl.h"

#include <algorithm>

#include "engine/object/Node.h"

namespace PModule {

namespace {

constexpr const char* kMarker = "OnTriggerFrameEvt";
constexpr const char* kInserted = "OnTriggerFrameEid";

}  // namespace

void PAnimFrameEvtBdl::Awake() {
    if (engine::Node* n = GetNode()) animator = n->GetComponent<engine::Animator>();
}

engine::Animator* PAnimFrameEvtBdl::Anim() const {
    if (auto* a = animator.Get()) return a;
    // Added to a node that has not been active yet: its animator is looked for now.
    engine::Node* n = GetNode();
    return n ? n->GetComponent<engine::Animator>().get() : nullptr;
}

// A given name must match exactly, whatever `clipNullType` says. With an empty name, 1 takes the
// first clip, 2 the last, and 0 finds none.
engine::AnimationClipPtr PAnimFrameEvtBdl::FindClipByName(const std::string& clipName,
                                                          int clipNullType) const {
    engine::Animator* a = Anim();
    const engine::AnimatorControllerPtr& c = a ? a->GetController() : nullptr;
    if (!c) return nullptr;
    if (!clipName.empty()) {
        for (const auto& clip : c->clips)
            if (clip && clip->GetName() == clipName) return clip;
        return nullptr;
    }
    if (c->clips.empty()) return nullptr;
    if (clipNullType == 2) return c->clips.back();
    if (clipNullType == 1) return c->clips.front();
    return nullptr;
}

std::int32_t PAnimFrameEvtBdl::AddTrigger(float time, const engine::AnimationClipPtr& clip,
                                          const std::string& evtName, Cb callback) {
    const std::string clipName = clip->GetName();
    // One entry exists per clip and event name: binding the pair again swaps the callback, keeps
    // the id and inserts no second event, so the time stays as first bound.
    for (auto& [eid, item] : triggers)
        if (item.clipName == clipName && item.evtName == evtName) {
            item.cb = std::move(callback);
            return eid;
        }
    ++lastEid;
    engine::ClipEvent e;
    e.time = time;
    e.call = kInserted;
    e.intArg = lastEid;
    // The receiver tells this component's events from those others put on the same clip;
    // ClearTriggers depends on it.
    e.receiver = GetObjectId();
    clip->InsertEvent(e);
    PAnimFrameEvtBdlItem& item = triggers[lastEid];
    item.eid = lastEid;
    item.clipName = clipName;
    item.evtName = evtName;
    item.cb = std::move(callback);
    item.evt = e;
    item.clip = clip;
    return lastEid;
}

std::int32_t PAnimFrameEvtBdl::Bind(const std::string& clipName, const std::string& evtName, Cb callback,
                                    int mode) {
    engine::AnimationClipPtr clip = FindClipByName(clipName, mode);
    if (!clip) return 0;
    for (const auto& e : clip->Events()) {
        // For "hit", an event calling the marker with text "hit" fits, and so does an event
        // calling "hit" directly with another text.
        const bool marker = e.textArg == evtName && e.call == kMarker;
        const bool named = e.textArg != evtName && e.call == evtName;
        // Only the first fitting event is bound. Returning at once matters, because AddTrigger can
        // change the event list being walked.
        if (marker || named) return AddTrigger(e.time, clip, evtName, std::move(callback));
    }
    // An authored event wins over these defaults; the start or the end of the clip is used only
    // when none fitted.
    if (mode == 1) return AddTrigger(0, clip, evtName, std::move(callback));
    if (mode == 2) return AddTrigger(clip->length, clip, evtName, std::move(callback));
    return 0;
}

std::int32_t PAnimFrameEvtBdl::BindFrameEvtCallback(const std::string& clipName, const std::string& evtName,
                                                    Cb callback) {
    return Bind(clipName, evtName, std::move(callback), 0);
}

std::int32_t PAnimFrameEvtBdl::BindFrameEvtStart(const std::string& clipName, const std::string& evtName,
                                                 Cb callback) {
    return Bind(clipName, evtName, std::move(callback), 1);
}

std::int32_t PAnimFrameEvtBdl::BindFrameEvtEnd(const std::string& clipName, const std::string& evtName,
                                               Cb callback) {
    return Bind(clipName, evtName, std::move(callback), 2);
}

void PAnimFrameEvtBdl::Trigger(std::int32_t id) {
    auto it = triggers.find(id);
    // An id no longer registered is ignored, so an event still in a clip after UnBindTrigger does
    // nothing.
    if (it == triggers.end() || !it->second.cb) return;
    // The callback may unbind itself or clear the registry.
    Cb cb = it->second.cb;
    // Copied for the same reason as the callback: the entry may be gone while it runs. The shared
    // pointer below keeps the component alive until the call returns.
    const std::string clip = it->second.clipName, evt = it->second.evtName;
    auto self = shared_from_this();
    cb(clip, evt);
}

bool PAnimFrameEvtBdl::UnBindTrigger(std::int32_t id) {
    return triggers.erase(id) > 0;
}

// Removes one entry at most, even if several clips have an event of that name; without a clip name
// the first one met goes.
bool PAnimFrameEvtBdl::UnBindTriggerByEvtName(const std::string& evtName,
                                              const std::optional<std::string>& clipName) {
    for (const auto& [eid, item] : triggers)
        if (item.evtName == evtName && (!clipName || clipName->empty() || item.clipName == *clipName))
            return UnBindTrigger(eid);
    return false;
}

void PAnimFrameEvtBdl::ClearTriggers() {
    const std::int32_t self = GetObjectId();
    for (const auto& [eid, item] : triggers) {
        if (!item.clip || !item.clip->IsLive()) continue;
        auto events = item.clip->GetEvents();
        const auto arg = item.evt.intArg;
        auto it = std::find_if(events.begin(), events.end(), [&](const engine::ClipEvent& e) {
            // All three fields must match, so authored events and those of other components stay
            // in the clip.
            return e.intArg == arg && e.call == kInserted && e.receiver == self;
        });
        if (it == events.end()) continue;
        events.erase(it);
        // The edit was made on a local list, so it has to be written back to take effect.
        item.clip->SetEvents(std::move(events));
    }
    triggers.clear();
}

void PAnimFrameEvtBdl::DestroyBdl() {
    // Done before the base teardown, while the entries still say which clips hold inserted events.
    ClearTriggers();
    PNodeBdlBase::DestroyBdl();
}

}  // namespace PModule
