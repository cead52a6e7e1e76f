/*
 * Splits a panel animation specification, plays its state on the chosen node's animator and
 * reports completion through a bound frame event. Play parses first, finds the host node, starts
 * the state and then binds one callback, which shares a small record with Play so that completion
 * is delivered once. PlayOnly takes the same path but stops after starting the state.
 */
#include "scene/ui/PnlAnim.h"

#include <memory>

#include "core/EngineExt.h"
#include "engine/anim/Animator.h"
#include "scene/anim/PAnimCtr.h"

namespace PModule {

namespace {

engine::Node* AnimatorNode(engine::Node* node, const PnlAnim::Spec& s) {
    if (!node || !node->IsLive()) return nullptr;
    return s.child.empty() ? node : EngineExt::GetNodeFromChild(node, s.child);
}

}  // namespace

PnlAnim::Spec PnlAnim::Parse(const std::string& spec) {
    Spec s;
    std::string* fields[] = {&s.state, &s.clip, &s.child, &s.evt};
    std::size_t from = 0;
    // Missing trailing fields stay empty, and text after a fourth '@' is dropped. "in@@Body" gives
    // state "in", an empty clip and event, and child "Body".
    for (std::string* f : fields) {
        const std::size_t at = spec.find('@', from);
        *f = spec.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return s;
}

void PnlAnim::PlayOnly(engine::Node* node, const std::string& spec) {
    if (spec.empty()) return;
    const Spec s = Parse(spec);
    engine::Node* host = AnimatorNode(node, s);
    if (auto a = host ? host->GetComponent<engine::Animator>() : nullptr) a->PlayState(s.state, -1, 0);
}

bool PnlAnim::Play(engine::Node* node, const std::string& spec, Done done) {
    const Spec s = Parse(spec);
    engine::Node* host = spec.empty() ? nullptr : AnimatorNode(node, s);
    auto animator = host ? host->GetComponent<engine::Animator>() : nullptr;
    if (!animator || s.state.empty()) {
        done(std::nullopt, std::nullopt);
        return false;
    }
    animator->PlayState(s.state, -1, 0);
    const std::string clip = s.clip.empty() ? s.state : s.clip;
    // An event name counts only beside a clip name; with the clip left out, the state name stands
    // in for it and the end event is used.
    const std::string evt = s.clip.empty() || s.evt.empty() ? "evt_end" : s.evt;
    struct Once {
        bool fired = false;
        std::int32_t id = 0;
        Done done;
    };
    // The record is shared because the callback needs the binding id, which is known only after
    // the bind call returns.
    auto once = std::make_shared<Once>();
    once->done = std::move(done);
    auto ref = engine::Ref<engine::Node>::FromRaw(host);
    PAnimCtr::Cb cb = [once, ref](std::string c, std::string e) {
        if (once->fired) return;
        once->fired = true;
        PAnimCtr::UnBindFrameEvt(ref.Get(), once->id);
        Done d = std::move(once->done);
        d(std::move(c), std::move(e));
    };
    if (evt == "evt_end")
        once->id = PAnimCtr::BindFrameEvtEnd(host, clip, evt, std::move(cb));
    else if (evt == "evt_start")
        once->id = PAnimCtr::BindFrameEvtStart(host, clip, evt, std::move(cb));
    else
        once->id = PAnimCtr::BindFrameEvtCallback(host, clip, evt, std::move(cb));
    // An id of 0 means nothing was bound, unless the callback already ran inside the bind call;
    // then the completion must not be reported again.
    if (once->id == 0 && !once->fired) {
        // No such clip or event: the completion would never come.
        once->fired = true;
        Done d = std::move(once->done);
        d(std::nullopt, std::nullopt);
        return false;
    }
    return true;
}

}  // namespace PModule
