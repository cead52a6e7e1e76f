#pragma once

// The stepping rules that timed kinds share. A kind hands RunTimed a stepper that says what it
// reads and writes; the loop (running checks, pauses, the clock, the carry and the end call)
// is the same for all of them:
//
//   bool Bind()              after the running check; false ends the run silently
//   void WriteEnd()          the carry already covers the duration
//   void Capture(bool acc)   the start, before the first step
//   bool Live()              before each unpaused step; false ends the run silently
//   void Step(const TimedClock&, bool acc)
//   void Final()             once the clock has reached the duration, while still running

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/object/Routine.h"
#include "scene/action/PAction.h"
#include "scene/action/PEase.h"

namespace PModule {

struct TimedClock {
    float t = 0;     // the clock, already advanced for this step
    float time = 0;  // the duration
    PEaseFunc ease = &PEase::Linear;

    bool Passed() const { return t >= time; }
    // The eased progress, not clamped.
    float Eased() const { return ease(t / time, 0, 1, 1); }
    // Accurate stepping: clamped to [0, 1], and 1 on the step that passes the duration.
    float Fraction() const { return Passed() ? 1.0f : std::clamp(Eased(), 0.0f, 1.0f); }
    // Additive stepping: not clamped, and 1 on the step that passes the duration, so the
    // increments total the change exactly.
    float AdditiveFraction() const { return Passed() ? 1.0f : Eased(); }
};

// The clock's start: the carry, which counts as 0 (and is set so) when it is not a number.
inline float CarryStart(const PTimeCarry& tleft) {
    if (std::isnan(*tleft)) *tleft = 0.0f;
    return *tleft;
}

template <class Kind, class Stepper>
engine::Routine RunTimed(std::shared_ptr<Kind> self, Stepper s, PActionEnd endCallback, PTimeCarry tleft) {
    if (!self->runningFlag) co_return;
    TimedClock clock{CarryStart(tleft), self->Duration(), PEase::GetEaseFunc(self->pEaseType)};
    if (!s.Bind()) co_return;
    if (clock.t >= clock.time) {
        s.WriteEnd();
        *tleft = clock.t - clock.time;
        if (endCallback) endCallback(tleft);
        co_return;
    }
    const bool accurate = self->accurate;
    s.Capture(accurate);
    while (clock.t < clock.time) {
        if (!self->runningFlag) co_return;
        if (!self->isPause) {
            if (!s.Live()) co_return;
            clock.t += ActionFrameTime() * self->Speed();
            s.Step(clock, accurate);
        }
        co_await engine::NextFrame{};
    }
    // A stopped action makes no further change and never calls back, paused or not.
    if (!self->runningFlag) co_return;
    s.Final();
    while (self->isPause) {
        co_await engine::NextFrame{};
        if (!self->runningFlag) co_return;
    }
    *tleft = clock.t - clock.time;
    if (endCallback) endCallback(tleft);
}

// A value that moves from its start toward an end (To) or by a change (By): positions, scales,
// alphas, colours. `Access` reads and writes the value: Bind(), Live(), Get(), Set(v).
template <class V, class Access>
struct ValueStepper {
    Access access;
    V value;  // the end (To) or the change (By)
    bool by = false;
    V start{};
    V toward{};  // from the capture: the end when accurate, the change when additive
    float last = 0;

    bool Bind() { return access.Bind(); }
    bool Live() { return access.Live(); }
    void WriteEnd() { access.Set(by ? access.Get() + value : value); }
    void Capture(bool accurate) {
        if (accurate) {
            start = access.Get();
            toward = by ? start + value : value;
        } else {
            toward = by ? value : value - access.Get();
        }
    }
    void Step(const TimedClock& clock, bool accurate) {
        if (accurate) {
            access.Set(start + (toward - start) * clock.Fraction());
        } else {
            const float f = clock.AdditiveFraction();
            access.Set(access.Get() + toward * (f - last));
            last = f;
        }
    }
    void Final() {}
};

}  // namespace PModule
