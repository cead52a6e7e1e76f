#include "scene/action/ActionStepper.h"

#include <exception>

#include "engine/object/Engine.h"

namespace PModule {

ActionStepper::Record::Record(Record&& o) noexcept
    : ops(o.ops),
      action(o.action),
      held(std::move(o.held)),
      clock(o.clock),
      stamp(o.stamp),
      ticket(o.ticket),
      accurate(o.accurate),
      ending(o.ending) {
    if (ops) {
        ops->move(stepper, o.stepper);
        o.Drop();
    }
}

ActionStepper::Record& ActionStepper::Record::operator=(Record&& o) noexcept {
    if (this == &o) return *this;
    Drop();
    ops = o.ops;
    action = o.action;
    held = std::move(o.held);
    clock = o.clock;
    stamp = o.stamp;
    ticket = o.ticket;
    accurate = o.accurate;
    ending = o.ending;
    if (ops) {
        ops->move(stepper, o.stepper);
        o.Drop();
    }
    return *this;
}

ActionStepper::Record::~Record() {
    Drop();
}

void ActionStepper::Record::Drop() {
    if (!ops) return;
    const Ops* o = std::exchange(ops, nullptr);
    o->destroy(stepper);
    action = nullptr;
    // What the run held goes last: releasing the action may release the host's last hold on
    // anything the callback refers to.
    held.reset();
}

ActionStepper::ActionStepper(engine::Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(engine::FramePhase::AfterUpdate, [this] { Frame(); });
}

ActionStepper::~ActionStepper() {
    engine_.RemoveFrameHook(hook_);
}

ActionStepper* ActionStepper::Current() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? &e->Service<ActionStepper>() : nullptr;
}

std::int64_t ActionStepper::CurrentFrame() const {
    return engine_.GetTime().frames;
}

bool ActionStepper::Step(Record& r) {
    PAction& a = *r.action;
    const engine::Time& time = engine_.GetTime();
    if (!a.runningFlag || a.runTicket != r.ticket) return false;
    try {
        if (!r.ending) {
            // Every step, the one that passes the duration too, is followed by a frame's wait.
            if (r.clock.t < r.clock.time) {
                // Stepped kinds keep the base speed rule: only groups store another.
                if (!a.isPause &&
                    !r.ops->advance(r.Stepper(), r.clock, r.accurate, time.frameDelta * a.PAction::Speed()))
                    return false;
                return true;
            }
            r.ops->final(r.Stepper());
            r.ending = true;
        }
        if (a.isPause) return true;
        *r.held->tleft = r.clock.t - r.clock.time;
        if (r.held->end) {
            // The call may start, stop or drop anything, this record's action included.
            PActionEnd end = std::move(r.held->end);
            PTimeCarry tleft = r.held->tleft;
            end(tleft);
        }
    } catch (const std::exception& e) {
        engine_.ReportError("routine", e.what());
    }
    return false;
}

void ActionStepper::Keep(Record&& r) {
    if (stepping_) {
        incoming_.push_back(std::move(r));
        return;
    }
    r.action->stepSlot = static_cast<std::int32_t>(records_.size());
    records_.push_back(std::move(r));
}

void ActionStepper::Cancel(PAction& action) {
    ++action.runTicket;
    // The record goes now, with the node and callback it holds; one started in this pass (or a
    // second run of the same action) goes at the next pass, by its ticket.
    const auto slot = static_cast<std::size_t>(action.stepSlot);
    if (action.stepSlot >= 0 && slot < records_.size() && records_[slot].action == &action)
        records_[slot].Drop();
    action.stepSlot = -1;
}

std::size_t ActionStepper::RunningCount() const {
    std::size_t n = 0;
    for (const auto& r : records_) n += r.Alive();
    for (const auto& r : incoming_) n += r.Alive();
    return n;
}

void ActionStepper::Frame() {
    if (records_.empty()) return;
    const std::int64_t now = engine_.GetTime().frames;
    const float dt = engine_.GetTime().frameDelta;
    stepping_ = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.stamp < now && r.Alive()) {
            // The common step inline; starts of the end, pauses and stops go the long way.
            const PAction& a = *r.action;
            const bool plain = a.runningFlag && !a.isPause && a.runTicket == r.ticket && !r.ending &&
                               r.clock.t < r.clock.time;
            const bool more =
                plain ? r.ops->advance(r.Stepper(), r.clock, r.accurate, dt * a.PAction::Speed()) : Step(r);
            if (!more) {
                r.Drop();
                continue;
            }
        }
        if (!r.Alive()) continue;
        if (kept != i) {
            records_[kept] = std::move(r);
            records_[kept].action->stepSlot = static_cast<std::int32_t>(kept);
        }
        ++kept;
    }
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(kept), records_.end());
    stepping_ = false;
    for (auto& r : incoming_) {
        if (!r.Alive()) continue;
        r.action->stepSlot = static_cast<std::int32_t>(records_.size());
        records_.push_back(std::move(r));
    }
    incoming_.clear();
}

}  // namespace PModule
