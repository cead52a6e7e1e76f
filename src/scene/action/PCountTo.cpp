/*
 * Reports a changing number to a callback, either through RunTimed with a CountStepper or, when
 * `dt` is positive, through the coroutine RunStepped, which drives the same stepper itself at
 * fixed intervals. Both ways share the action object, so additive steps change its `from`.
 */
#include "scene/action/PCountTo.h"

#include "scene/action/TimedRun.h"

namespace PModule {

// Counting every frame follows the usual timed rules.
struct CountStepper {
    std::shared_ptr<PCountTo> self;
    float change = 0;
    float last = 0;

    bool Bind() const { return true; }
    bool Live() const { return true; }
    void WriteEnd() const { self->Report(self->to); }
    void Capture(bool accurate) {
        // Fixed before the first step, because additive steps move `from` and the difference would
        // shrink under them.
        change = self->to - self->from;
        last = 0;
    }
    void Step(const TimedClock& clock, bool accurate) {
        if (accurate) {
            self->Report(self->from + (self->to - self->from) * clock.Fraction());
        } else {
            const float f = clock.AdditiveFraction();
            // Counting from 10 to 20, a fraction of 0.25 moves `from` to 12.5, and a later
            // fraction of 1 adds 7.5 to reach 20.
            self->from += change * (f - last);
            last = f;
            self->Report(self->from);
        }
    }
    void Final() {}
};

PCountTo::PCountTo(float t, float f, float t1, float dt1, std::function<void(float)> c, PEaseType tp, bool a)
    : PActInterval(PActionType::CountTo),
      from(f),
      to(t1),
      cb(std::move(c)),
      dt(dt1 > 0 && dt1 <= t ? dt1 : -1) {
    time = t;
    pEaseType = tp;
    accurate = a;
}

std::shared_ptr<PCountTo> PCountTo::Create(float time, float from, float to, float dt,
                                           std::function<void(float)> cb, PEaseType pEaseType,
                                           bool accurate) {
    return std::make_shared<PCountTo>(time, from, to, dt, std::move(cb), pEaseType, accurate);
}

engine::Routine PCountTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    auto self = SelfAs<PCountTo>();
    if (dt > 0) return RunStepped(std::move(self), std::move(endCallback), CarryOr(std::move(tleft)));
    // `self` is copied and not moved, since two arguments need it and their order of evaluation is
    // unspecified.
    return RunTimed(self, CountStepper{self}, std::move(endCallback), CarryOr(std::move(tleft)));
}

// The action is held by value in the coroutine frame, which keeps it alive across the waits.
// `tleft` must not be null.
engine::Routine PCountTo::RunStepped(std::shared_ptr<PCountTo> self, PActionEnd endCallback,
                                     PTimeCarry tleft) {
    if (!self->runningFlag) co_return;
    TimedClock clock{CarryStart(tleft), self->Duration(), PEase::GetEaseFunc(self->pEaseType)};
    if (clock.t >= clock.time) {
        self->Report(self->to);
        *tleft = clock.t - clock.time;
        if (endCallback) endCallback(tleft);
        co_return;
    }
    const bool accurate = self->accurate;
    CountStepper s{self};
    s.Capture(accurate);
    const float step = self->dt;
    while (clock.t < clock.time) {
        if (!self->runningFlag) co_return;
        // The wait runs on the carry's clock and leaves its overshoot there.
        const float before = *tleft;
        co_await self->WaitForSecond(step, tleft);
        // Adds the time this wait really covered: with a step of 0.5, 0.1 carried in and 0.03 left
        // over, the clock advances by 0.43.
        clock.t += (step - before) + *tleft;
        // A stop during the wait ends the run with no further report and no end callback.
        if (!self->runningFlag) co_return;
        s.Step(clock, accurate);
    }
    // A pause at the end holds back the end callback until it is lifted.
    while (self->isPause) {
        co_await engine::NextFrame{};
        if (!self->runningFlag) co_return;
    }
    *tleft = clock.t - clock.time;
    if (endCallback) endCallback(tleft);
}

}  // namespace PModule
