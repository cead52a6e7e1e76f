#pragma once

// Timed actions run straight on a host step as compact records in one list per engine, in the
// order they started, instead of as one routine each: with many thousands running, a routine's
// frame and wait entry per action cost far more than the step itself. A record keeps exactly
// the rules of RunTimed (TimedRun.h): the first step inside the call that starts it, one step
// per frame after, pauses, stops, the carry and the end call in the step that passes the
// duration. The list steps once per frame, just before the routines wait for the next frame
// resume. A record ends silently when its action's run ticket changes: the host bumps it when
// its routines are stopped (its node made inactive or destroyed), as a routine would have ended.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "scene/action/TimedRun.h"

namespace engine {
class Engine;
}

namespace PModule {

class ActionStepper {
public:
    // The largest stepper a record holds in place.
    static constexpr std::size_t kInline = 96;

    explicit ActionStepper(engine::Engine& engine);
    ~ActionStepper();
    ActionStepper(const ActionStepper&) = delete;
    ActionStepper& operator=(const ActionStepper&) = delete;

    // The stepper of the current engine; null without one.
    static ActionStepper* Current();

    // Starts `self` with stepper `s` as RunTimed would: the first step runs now; a record is kept
    // while the run goes on.
    template <class Kind, class Stepper>
    void Start(const std::shared_ptr<Kind>& self, Stepper s, PActionEnd endCallback, PTimeCarry tleft);

    // Ends the runs of `action` without a further step or call (its host's routines stopped).
    void Cancel(PAction& action);

    std::size_t RunningCount() const;

private:
    struct Ops {
        // Advances the clock by `dt` and writes the step; false when the target is gone.
        bool (*advance)(void*, TimedClock&, bool accurate, float dt);
        void (*final)(void*);
        void (*destroy)(void*);
        void (*move)(void* to, void* from);
    };
    // What the run holds but a step does not read, kept apart so the stepped list stays small.
    struct Held {
        std::shared_ptr<PAction> keep;
        PActionEnd end;
        PTimeCarry tleft;
    };
    struct Record {
        const Ops* ops = nullptr;
        PAction* action = nullptr;
        std::unique_ptr<Held> held;
        TimedClock clock;
        std::int64_t stamp = 0;  // the frame it started in: it steps again from the next one
        std::uint32_t ticket = 0;
        bool accurate = true;
        bool ending = false;  // past the duration, waiting for a resume before the end call
        alignas(8) unsigned char stepper[kInline];

        Record() = default;
        Record(Record&& o) noexcept;
        Record& operator=(Record&& o) noexcept;
        ~Record();
        void* Stepper() { return stepper; }
        void Drop();
        bool Alive() const { return ops != nullptr; }
    };

    template <class Stepper>
    static const Ops* OpsFor();

    std::int64_t CurrentFrame() const;
    // One step of the run; false once it has ended (the record is then dropped).
    bool Step(Record& r);
    // Keeps a record whose first step did not end it.
    void Keep(Record&& r);
    void Frame();

    engine::Engine& engine_;
    std::uint32_t hook_ = 0;
    std::vector<Record> records_;
    std::vector<Record> incoming_;  // started while the list steps
    bool stepping_ = false;
};

template <class Stepper>
const ActionStepper::Ops* ActionStepper::OpsFor() {
    static_assert(sizeof(Stepper) <= kInline && alignof(Stepper) <= 8,
                  "a stepper too large to hold in place");
    static const Ops ops{
        [](void* p, TimedClock& c, bool acc, float dt) {
            auto& s = *static_cast<Stepper*>(p);
            if (!s.Live()) return false;
            c.t += dt;
            s.Step(c, acc);
            return true;
        },
        [](void* p) { static_cast<Stepper*>(p)->Final(); },
        [](void* p) { static_cast<Stepper*>(p)->~Stepper(); },
        [](void* to, void* from) { new (to) Stepper(std::move(*static_cast<Stepper*>(from))); },
    };
    return &ops;
}

template <class Kind, class Stepper>
void ActionStepper::Start(const std::shared_ptr<Kind>& self, Stepper s, PActionEnd endCallback,
                          PTimeCarry tleft) {
    if (!self->runningFlag) return;
    TimedClock clock{CarryStart(tleft), self->Duration(), PEase::GetEaseFunc(self->pEaseType)};
    if (!s.Bind()) return;
    if (clock.t >= clock.time) {
        s.WriteEnd();
        *tleft = clock.t - clock.time;
        if (endCallback) endCallback(tleft);
        return;
    }
    Record r;
    r.accurate = self->accurate;
    s.Capture(r.accurate);
    new (r.Stepper()) Stepper(std::move(s));
    r.ops = OpsFor<Stepper>();
    r.action = self.get();
    r.held.reset(new Held{self, std::move(endCallback), std::move(tleft)});
    r.clock = clock;
    r.ticket = self->runTicket;
    r.stamp = CurrentFrame();
    if (Step(r)) Keep(std::move(r));
}

// What a kind's PlayStepped does: hands its stepper to the engine's ActionStepper.
template <class Kind, class Stepper>
bool PlayWithStepper(const std::shared_ptr<Kind>& self, Stepper s, PActionEnd&& endCallback,
                     PTimeCarry&& tleft) {
    ActionStepper* stepper = ActionStepper::Current();
    if (!stepper) return false;
    stepper->Start(self, std::move(s), std::move(endCallback), PAction::CarryOr(std::move(tleft)));
    return true;
}

}  // namespace PModule
