/*
 * Gives actions their shared behaviour: run and pause flags, timed waits, one-step effects and
 * groups that pass control calls on to their members. Routines read the flags once a frame, so
 * Pause and Stop take effect at a routine's next step, not inside the call. A time carry passes
 * from wait to wait and to end callbacks, so overshoot is not lost between chained actions.
 */
#include "scene/action/PAction.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"

namespace PModule {

float ActionFrameTime() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->GetTime().frameDelta : 0.0f;
}

PTimeCarry PAction::CarryOr(PTimeCarry tleft) {
    return tleft ? std::move(tleft) : std::make_shared<float>(0.0f);
}

namespace {
// `keep` lives in the coroutine frame and so keeps the action alive until the routine ends.
engine::Routine OneFrame(PActionPtr keep) {
    co_await engine::NextFrame{};
}
}  // namespace

engine::Routine PAction::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return OneFrame(SelfAs<PAction>());
}

void PAction::Stop(engine::Node* target) {
    runningFlag = false;
    OnStop(target);
}

void PAction::Resume() {
    isPause = false;
}

void PAction::Pause() {
    isPause = true;
}

PActionPtr PAction::Reverse(bool needClone) {
    return needClone ? Clone() : SelfAs<PAction>();
}

// ---- timed ----

float PActInterval::Duration() const {
    return std::isnan(time) ? 0.0f : time;
}

// With t = 1 and a carry of 0.2 the clock needs 0.8 more; ending at 1.05 leaves 0.05 in the carry.
// A stop leaves no overshoot there. The frame holds only a bare `this`, so the caller must keep
// the action alive.
engine::Routine PActInterval::WaitForSecond(float t, PTimeCarry tleft) {
    tleft = CarryOr(std::move(tleft));
    if (std::isnan(*tleft)) *tleft = 0.0f;
    float clock = *tleft;
    while (clock < t) {
        if (!runningFlag) co_return;
        if (!isPause) clock += ActionFrameTime() * Speed();
        co_await engine::NextFrame{};
    }
    *tleft = clock - t;
}

engine::Routine PActInterval::WaitForSecond(float t) {
    while (t > 0 && runningFlag) {
        if (!isPause) t -= ActionFrameTime() * Speed();
        co_await engine::NextFrame{};
    }
}

// ---- instant ----

engine::Routine PActInstant::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    std::shared_ptr<engine::Node> node = target ? target->SharedAs<engine::Node>() : nullptr;
    return Run(SelfAs<PActInstant>(), std::move(node), std::move(endCallback), CarryOr(std::move(tleft)));
}

// Static with owning parameters, so action and node outlive the caller's pointers while the
// routine is suspended.
engine::Routine PActInstant::Run(std::shared_ptr<PActInstant> self, std::shared_ptr<engine::Node> target,
                                 PActionEnd endCallback, PTimeCarry tleft) {
    // Instants act again when run after they finished; only a stop during this run's pause wait
    // ends it, so a stopped instant does not wait for a resume for ever.
    const bool wasRunning = self->runningFlag;
    while (self->isPause) {
        if (wasRunning && !self->runningFlag) co_return;
        co_await engine::NextFrame{};
    }
    *tleft += ActionFrameTime();
    self->Act(target.get());
    if (endCallback) endCallback(tleft);
    co_await engine::NextFrame{};
}

// ---- groups ----

PActGroup::PActGroup(PActionType type, PActionList a, std::int32_t n)
    : PAction(type), actions(a ? std::move(a) : std::make_shared<std::vector<PActionPtr>>()), playNum(n) {}

void PActGroup::Speed(float value) {
    speed = std::max(value, 0.0f);
    for (auto& m : *actions)
        if (m) m->Speed(value);
}

// Walks a copy, because stopping a member may change the list. The clear reaches whoever shares
// the list, and a later run finds no members.
void PActGroup::Stop(engine::Node* target) {
    PAction::Stop(target);
    const auto members = *actions;
    for (auto& m : members)
        if (m) m->Stop(target);
    actions->clear();
}

void PActGroup::Resume() {
    PAction::Resume();
    for (auto& m : std::vector<PActionPtr>(*actions))
        if (m) m->Resume();
}

void PActGroup::Pause() {
    PAction::Pause();
    for (auto& m : std::vector<PActionPtr>(*actions))
        if (m) m->Pause();
}

// A shallow copy still shares the source's list, so stopping one group would empty the other. Null
// entries are kept, so positions stay the same.
void PActGroup::CloneMembers() {
    auto copies = std::make_shared<std::vector<PActionPtr>>();
    copies->reserve(actions->size());
    for (auto& m : *actions) copies->push_back(m ? m->Clone() : nullptr);
    actions = std::move(copies);
}

void PActGroup::BeginRun() {
    if (completedRun_) curPlayNum = 1;
    completedRun_ = false;
}

}  // namespace PModule
