/*
 * Moves a node along a straight line with parabolic hops laid over it. Both timed actions hand
 * RunTimed a JumpStepper, which differs between them only in whether its value is a landing point
 * or an offset. Bind records the start and the full change, Step places the node from that start
 * at the eased progress, and Final puts it on the end point.
 */
#include "scene/action/PJumpTo.h"

#include <cmath>

#include "engine/device/Console.h"
#include "scene/action/ActionSpace.h"
#include "scene/action/TimedRun.h"

namespace PModule {

using engine::Vector3;

namespace {

struct JumpStepper {
    ActionSpace space;
    Vector3 height;
    std::int32_t times;
    // To: the landing point; By: the offset.
    Vector3 value;
    bool by;
    Vector3 start{}, change{};

    bool Bind() {
        if (!space.Bind()) return false;
        start = space.Get();
        // From x = 2, a landing point of 5 and an offset of 3 both give a change of 3, so the
        // stepping code needs no further cases.
        change = by ? value : value - start;
        return true;
    }
    bool Live() const { return space.Live(); }
    // Hops share the progress evenly; the remainder keeps the sign of the progress, so an ease
    // that dips below 0 makes the first hop bulge the other way.
    Vector3 Offset(float e) const {
        // With 2 hops, progress 0.25 gives q = 0.5 and arc = 1, the top of the first hop; progress
        // 0.5 gives q = 0 and arc = 0, the touchdown between hops. Progress −0.05 gives q = −0.1
        // and arc = −0.44.
        const float q = std::fmod(static_cast<float>(times) * e, 1.0f);
        const float arc = 4.0f * q * (1.0f - q);
        return change * e + height * arc;
    }
    void WriteEnd() { space.Set(start + change); }
    // Nothing to capture, as Bind has already read the start.
    void Capture(bool) {}
    void Step(const TimedClock& clock, bool) { space.Set(start + Offset(clock.Eased())); }
    void Final() {
        // The landing point is written as given, since start + (value − start) can differ from it
        // by float rounding.
        if (Live()) space.Set(by ? start + value : value);
    }
};

}  // namespace

PJumpTo::PJumpTo(float t, Vector3 p, Vector3 h, std::int32_t ts, PEaseType e, std::int32_t i)
    : PActInterval(PActionType::JumpTo), pos(p), height(h), times(ts), isWorld(i) {
    time = t;
    pEaseType = e;
}

std::shared_ptr<PJumpTo> PJumpTo::Create(float time, Vector3 pos, Vector3 height, std::int32_t times,
                                         PEaseType pEaseType, std::int32_t isWorld) {
    return std::make_shared<PJumpTo>(time, pos, height, times, pEaseType, isWorld);
}

engine::Routine PJumpTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PJumpTo>(), JumpStepper{ActionSpace(target, isWorld), height, times, pos, false},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PJumpBy::PJumpBy(float t, Vector3 dt, Vector3 h, std::int32_t ts, PEaseType p, std::int32_t i)
    : PActInterval(PActionType::JumpBy), delta(dt), height(h), times(ts), isWorld(i) {
    time = t;
    pEaseType = p;
}

std::shared_ptr<PJumpBy> PJumpBy::Create(float time, Vector3 delta, Vector3 height, std::int32_t times,
                                         PEaseType pEaseType, std::int32_t isWorld) {
    return std::make_shared<PJumpBy>(time, delta, height, times, pEaseType, isWorld);
}

engine::Routine PJumpBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PJumpBy>(), JumpStepper{ActionSpace(target, isWorld), height, times, delta, true},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

// Only the offset is turned round. The height keeps its sign, so a jump by (3, 0, 0) with height
// (0, 2, 0) comes back by (−3, 0, 0) and still bulges upward.
PActionPtr PJumpBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PJumpBy&>(*r);
    // Subtracting from zero keeps zero components positive in the log line.
    m.delta = Vector3::zero - m.delta;
    engine::Console::Write("action.delta:" + m.delta.ToString());
    return r;
}

}  // namespace PModule
