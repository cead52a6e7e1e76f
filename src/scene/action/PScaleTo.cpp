/*
 * Changes a node's local scale, over time or at once. Both timed kinds build the same Scaler from
 * a node access, a value and a flag telling whether that value is an end or a change, then hand it
 * to a shared runner: RunTimed for routine play, PlayWithStepper for stepped play. RunTimed owns
 * the clock, the pauses, the carry and the end callback, so the code here decides only what is
 * read and written. The instant kind needs no runner and writes its scale in one call.
 */
#include "scene/action/PScaleTo.h"

#include "scene/action/ActionStepper.h"
#include "scene/action/TimedRun.h"

namespace PModule {

using engine::Vector3;

namespace {

// The Access part of ValueStepper. Bind tests for null; Live, Get and Set dereference node without
// a test, so they may run only after Bind has returned true.
struct LocalScale {
    std::shared_ptr<engine::Node> node;

    bool Bind() const { return node && node->IsLive(); }
    bool Live() const { return node->IsLive(); }
    Vector3 Get() const { return node->GetLocalScale(); }
    void Set(const Vector3& s) const { node->SetLocalScale(s); }
};

using Scaler = ValueStepper<Vector3, LocalScale>;

// A run spans frames, so it holds a shared pointer rather than the caller's raw one. A null target
// gives an empty node, on which Bind returns false.
LocalScale ScaleOf(engine::Node* target) {
    return {target ? target->SharedAs<engine::Node>() : nullptr};
}

}  // namespace

PScaleTo::PScaleTo(float t, Vector3 e, PEaseType p, bool a)
    : PActInterval(PActionType::ScaleTo), endVector(e) {
    time = t;
    pEaseType = p;
    accurate = a;
}

PScaleTo::PScaleTo(float t, float e, PEaseType p, bool a) : PScaleTo(t, Vector3(e, e, e), p, a) {}

std::shared_ptr<PScaleTo> PScaleTo::Create(float time, Vector3 endVector, PEaseType pEaseType,
                                           bool accurate) {
    return std::make_shared<PScaleTo>(time, endVector, pEaseType, accurate);
}

std::shared_ptr<PScaleTo> PScaleTo::Create(float time, float endScale, PEaseType pEaseType, bool accurate) {
    return std::make_shared<PScaleTo>(time, endScale, pEaseType, accurate);
}

engine::Routine PScaleTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    // With false, endVector is the end itself: from 1 to 3, linear and accurate, half the time
    // gives 1 + (3 - 1) * 0.5 = 2.
    return RunTimed(SelfAs<PScaleTo>(), Scaler{ScaleOf(target), endVector, false}, std::move(endCallback),
                    CarryOr(std::move(tleft)));
}

bool PScaleTo::PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) {
    return PlayWithStepper(SelfAs<PScaleTo>(), Scaler{ScaleOf(target), endVector, false},
                           std::move(endCallback), std::move(tleft));
}

PScaleBy::PScaleBy(float t, Vector3 d, PEaseType p, bool a)
    : PActInterval(PActionType::ScaleBy), deltaVector(d) {
    time = t;
    pEaseType = p;
    accurate = a;
}

PScaleBy::PScaleBy(float t, float d, PEaseType p, bool a) : PScaleBy(t, Vector3(d, d, d), p, a) {}

std::shared_ptr<PScaleBy> PScaleBy::Create(float time, Vector3 deltaVector, PEaseType pEaseType,
                                           bool accurate) {
    return std::make_shared<PScaleBy>(time, deltaVector, pEaseType, accurate);
}

std::shared_ptr<PScaleBy> PScaleBy::Create(float time, float deltaFloat, PEaseType pEaseType, bool accurate) {
    return std::make_shared<PScaleBy>(time, deltaFloat, pEaseType, accurate);
}

engine::Routine PScaleBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    // With true, deltaVector is a change. When not accurate, each step adds only its new share: a
    // delta of 0.5 at progress 0.2 and then 0.6 adds 0.1, then 0.2.
    return RunTimed(SelfAs<PScaleBy>(), Scaler{ScaleOf(target), deltaVector, true}, std::move(endCallback),
                    CarryOr(std::move(tleft)));
}

bool PScaleBy::PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) {
    return PlayWithStepper(SelfAs<PScaleBy>(), Scaler{ScaleOf(target), deltaVector, true},
                           std::move(endCallback), std::move(tleft));
}

PActionPtr PScaleBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PScaleBy&>(*r);
    // A delta of 0.5 takes 1 to 1.5, and the negated one takes 1.5 back to 1.
    m.deltaVector = -m.deltaVector;
    return r;
}

PScale::PScale(Vector3 s) : PActInstant(PActionType::Scale), scale(s) {}

PScale::PScale(float s) : PScale(Vector3(s, s, s)) {}

std::shared_ptr<PScale> PScale::Create(Vector3 s) {
    return std::make_shared<PScale>(s);
}

void PScale::Act(engine::Node* target) {
    if (target && target->IsLive()) target->SetLocalScale(scale);
}

}  // namespace PModule
