/*
 * Lets plain callbacks follow a node's lifecycle. AddPNodeEvent merges into a component already
 * there, or adds one whose arguments come through the shared static slot on an active node and
 * directly on an inactive one. Awake settles which of the two applies, and the later steps call
 * what is stored.
 */
#include "scene/node/PNodeEvent.h"

#include <utility>

namespace PModule {

PNodeEvent::PNodeEventArgs PNodeEvent::pendingEventArgs;

namespace {

// The old callables first, then the new one.
PNodeEvent::NodeCb Append(PNodeEvent::NodeCb old, PNodeEvent::NodeCb add) {
    // Each append wraps the former chain, so adding A, B and C in turn runs them in that order.
    if (!old) return add;
    return [old = std::move(old), add = std::move(add)](engine::Ref<engine::Node> n) {
        old(n);
        add(n);
    };
}

}  // namespace

void PNodeEvent::ClearCallbacks(PNodeEventArgs& a) {
    a.funcAwake = a.funcStart = a.funcOnEnable = a.funcOnDisable = a.funcOnDestroy = nullptr;
}

std::shared_ptr<PNodeEvent> PNodeEvent::AddPNodeEvent(engine::Node* t, const PNodeEventArgs& args) {
    if (!t || !t->IsLive()) return nullptr;
    if (auto e = t->GetComponent<PNodeEvent>()) {
        e->BindEventArgs(args);
        return e;
    }
    if (t->ActiveInTree()) {
        pendingEventArgs = args;
        return t->AddComponent<PNodeEvent>();
    }
    // Without an immediate Awake the slot could be overwritten before it is read, so the component
    // carries its own arguments from the start.
    auto e = std::make_shared<PNodeEvent>();
    e->eventArgs = args;
    e->ownArgs_ = true;
    e->BindFrameCallbacks<PNodeEvent>();
    return t->AddComponent(e) ? e : nullptr;
}

std::shared_ptr<PNodeEvent> PNodeEvent::GetPNodeEvent(engine::Node* t) {
    return t && t->IsLive() ? t->GetComponent<PNodeEvent>() : nullptr;
}

void PNodeEvent::BindEventArgs(const PNodeEventArgs& args) {
    auto merge = [&](NodeCb& stored, const NodeCb& given) {
        // An empty callback leaves the stored one in place, even with isUnique set.
        if (!given) return;
        stored = args.isUnique ? given : Append(stored, given);
    };
    merge(eventArgs.funcOnEnable, args.funcOnEnable);
    merge(eventArgs.funcOnDisable, args.funcOnDisable);
    merge(eventArgs.funcOnDestroy, args.funcOnDestroy);
}

void PNodeEvent::Call(const NodeCb& cb) {
    if (cb) cb(engine::Ref<engine::Node>(NodePtr()));
}

void PNodeEvent::Awake() {
    if (!ownArgs_) {
        eventArgs = pendingEventArgs;
        ClearCallbacks(pendingEventArgs);
    }
    ownArgs_ = false;
    // Keeps this component alive if the callback drops the last other reference to it.
    auto self = shared_from_this();
    // Emptied before the call, so the awake callback runs once at most and its captures are
    // released afterwards.
    Call(std::exchange(eventArgs.funcAwake, nullptr));
}

void PNodeEvent::OnEnable() {
    auto self = shared_from_this();
    Call(eventArgs.funcOnEnable);
}

void PNodeEvent::Start() {
    auto self = shared_from_this();
    Call(eventArgs.funcStart);
}

void PNodeEvent::OnDisable() {
    auto self = shared_from_this();
    Call(eventArgs.funcOnDisable);
}

void PNodeEvent::DestroyBdl() {
    auto self = shared_from_this();
    PNodeBdlBase::DestroyBdl();
    // The call runs on a copy, which stays valid if the callback changes eventArgs; the clearing
    // below then releases the captures.
    NodeCb onDestroy = eventArgs.funcOnDestroy;
    Call(onDestroy);
    ClearCallbacks(eventArgs);
}

}  // namespace PModule
