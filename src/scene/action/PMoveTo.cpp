/*
 * Moves a node to a point or by an offset over time, or places it at once. ActionSpace reads and
 * writes the position in the space that `isWorld` selects, so the rest of the code is the same for
 * all spaces. The timed actions combine it with a ValueStepper and can be played in two ways: Play
 * returns a coroutine from RunTimed, while PlayStepped gives an equal stepper to PlayWithStepper.
 * PPlace uses ActionSpace directly.
 */
#include "scene/action/PMoveTo.h"

#include "scene/action/ActionSpace.h"
#include "scene/action/ActionStepper.h"
#include "scene/action/TimedRun.h"

namespace PModule {

namespace {
using Mover = ValueStepper<engine::Vector3, ActionSpace>;

// Play and PlayStepped both build their stepper here, so the two ways of playing cannot drift
// apart in space, end point or mode. The false marks the vector as a destination.
Mover MoverTo(const PMoveTo& a, engine::Node* target) {
    return Mover{ActionSpace(target, a.isWorld), a.endVector, false};
}
// The true marks the vector as an offset: from x = 2, a vector of 3 ends at 5 here but at 3 in
// MoverTo.
Mover MoverBy(const PMoveBy& a, engine::Node* target) {
    return Mover{ActionSpace(target, a.isWorld), a.deltaVector, true};
}
}  // namespace

PMoveTo::PMoveTo(float t, engine::Vector3 e, PEaseType tp, std::int32_t i, bool a)
    : PActInterval(PActionType::MoveTo), endVector(e), isWorld(i) {
    // Inherited members, so they are assigned here and not in the initializer list.
    time = t;
    pEaseType = tp;
    accurate = a;
}

std::shared_ptr<PMoveTo> PMoveTo::Create(float time, engine::Vector3 endVector, PEaseType pEaseType,
                                         std::int32_t isWorld, bool accurate) {
    return std::make_shared<PMoveTo>(time, endVector, pEaseType, isWorld, accurate);
}

engine::Routine PMoveTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PMoveTo>(), MoverTo(*this, target), std::move(endCallback),
                    CarryOr(std::move(tleft)));
}

// Reports with a bool where Play returns a routine, and passes the time carry on as it came,
// without CarryOr.
bool PMoveTo::PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) {
    return PlayWithStepper(SelfAs<PMoveTo>(), MoverTo(*this, target), std::move(endCallback),
                           std::move(tleft));
}

PMoveBy::PMoveBy(float t, engine::Vector3 d, PEaseType p, std::int32_t i, bool a)
    : PActInterval(PActionType::MoveBy), deltaVector(d), isWorld(i) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PMoveBy> PMoveBy::Create(float time, engine::Vector3 deltaVector, PEaseType pEaseType,
                                         std::int32_t isWorld, bool accurate) {
    return std::make_shared<PMoveBy>(time, deltaVector, pEaseType, isWorld, accurate);
}

engine::Routine PMoveBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PMoveBy>(), MoverBy(*this, target), std::move(endCallback),
                    CarryOr(std::move(tleft)));
}

bool PMoveBy::PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) {
    return PlayWithStepper(SelfAs<PMoveBy>(), MoverBy(*this, target), std::move(endCallback),
                           std::move(tleft));
}

PActionPtr PMoveBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PMoveBy&>(*r);
    // An offset of (2, −1, 0) becomes (−2, 1, 0). The space is not touched, so the way back is
    // measured on the same axes.
    m.deltaVector = -m.deltaVector;
    return r;
}

PPlace::PPlace(engine::Vector3 _endPos, std::int32_t _isWorld)
    : PActInstant(PActionType::Place), endPos(_endPos), isWorld(_isWorld) {}

std::shared_ptr<PPlace> PPlace::Create(engine::Vector3 _endPos, std::int32_t _isWorld) {
    return std::make_shared<PPlace>(_endPos, _isWorld);
}

void PPlace::Act(engine::Node* target) {
    ActionSpace space(target, isWorld);
    // Bind comes first because it tells whether the chosen space is available; when it fails, the
    // node stays where it is.
    if (space.Bind()) space.Set(endPos);
}

}  // namespace PModule
