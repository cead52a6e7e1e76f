/*
 * Keeps a component's enabled state and its routines in step with the engine. SetEnabled passes a
 * change on once the component has awoken on an active node; before that, activation reads the
 * flag. Each routine state records its slot in routines_, which lets ForgetRoutine drop one
 * without a search.
 */
#include "engine/object/Component.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"

namespace engine {

namespace {
const std::string kNoName;
}

Component::Component() : frameCalls_(&detail::kVirtualFrameCalls) {}

Component::~Component() {
    // Routine states are shared and can outlive the component, so each loses its raw pointer here.
    for (auto& r : routines_) r->host = nullptr;
}

const std::string& Component::GetName() const {
    return node_ ? node_->GetName() : kNoName;
}

void Component::SetName(std::string name) {
    if (node_) node_->SetName(std::move(name));
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && IsLive() && node_ && node_->ActiveInTree();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Node::NoteTreeChange();
    if (!IsLive() || !node_ || !node_->ActiveInTree() || !awoken_) return;
    Engine& e = Engine::Current();
    if (enabled)
        e.Activate(this);
    else
        e.Deactivate(this);
}

void Component::SetFrameCallbacks(unsigned mask) {
    if (frameCallbacks_ == mask) return;
    frameCallbacks_ = mask;
    if (Engine* e = Engine::CurrentOrNull()) e->Relist(this);
}

bool Component::CanStartRoutines() const {
    return IsLive() && node_ && node_->ActiveInTree() && !node_->IsDestroyed();
}

RoutineHandle Component::StartRoutine(Routine r) {
    if (!r.Valid() || !CanStartRoutines()) return {};
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    auto s = std::make_shared<RoutineState>();
    s->root = r.Release();
    s->root.promise().state = s.get();
    s->leaf = s->root;
    s->host = this;
    s->engine = e;
    s->hostSlot = routines_.size();
    routines_.push_back(s);
    // The state is listed before its first run, so ForgetRoutine can find it from then on.
    s->Resume();
    return RoutineHandle(s);
}

void Component::StopRoutine(const RoutineHandle& h) {
    if (h && h.State()->host == this) h.Stop();
}

void Component::StopAllRoutines() {
    // ForgetRoutine shrinks routines_, so the loop walks a copy.
    auto all = routines_;
    for (auto& r : all) r->Stop();
    RoutinesStopped();
}

void Component::ForgetRoutine(RoutineState* s) {
    std::size_t i = s->hostSlot;
    if (i >= routines_.size() || routines_[i].get() != s) return;
    // With A, B, C listed and A leaving, C moves to slot 0 and B keeps slot 1.
    if (i + 1 != routines_.size()) {
        routines_[i] = std::move(routines_.back());
        routines_[i]->hostSlot = i;
    }
    routines_.pop_back();
}

}  // namespace engine
