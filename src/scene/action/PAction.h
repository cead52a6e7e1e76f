#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/object/Node.h"
#include "engine/object/Routine.h"
#include "scene/action/PActionType.h"
#include "scene/action/PEase.h"

namespace PModule {

// The time carry: one float shared by the actions it passes through. When an action starts it
// holds the time already elapsed on that action's clock (the overshoot of the one before);
// when the action ends, the time by which it overran its duration.
using PTimeCarry = std::shared_ptr<float>;
// What an action calls when it reaches its end, with its carry.
using PActionEnd = std::function<void(const PTimeCarry&)>;

class PAction;
using PActionPtr = std::shared_ptr<PAction>;
// A group's members. The list has identity: the group empties the very list it was given.
using PActionList = std::shared_ptr<std::vector<PActionPtr>>;

// The engine's frame time in seconds (scaled), 0 without an engine.
float ActionFrameTime();

// An object that changes one property of a node over time, or at once, and reports its end.
// Actions run as routines on the action host of their target node; a finished action stays
// finished (a copy made before its first run can run again).
class PAction : public base::Object {
public:
    PActionType actionType;
    std::int32_t actionId = 0;
    // Cleared by Stop; a timed routine ends at its next step once it is false.
    bool runningFlag = true;
    bool isPause = false;
    // Set while an action whose stop must restore state is under way.
    bool durnintFlag = false;
    float time = 0;
    // A run stepped outside routines (ActionStepper) ends once this changes, and sits at
    // stepSlot in the stepper's list.
    std::uint32_t runTicket = 0;
    std::int32_t stepSlot = -1;

protected:
    // Beside the flags above, which each step reads too.
    float speed = 1;

public:
    // The key the action was run under; no key and the empty key differ when matching.
    std::optional<std::string> key;

    ~PAction() override = default;

    // A shallow copy of all fields (a group copies its members too).
    virtual PActionPtr Clone() const = 0;
    virtual float Speed() const { return speed; }
    // A single action keeps stepping at its own speed: only groups store what they are given.
    virtual void Speed(float value) {}
    // The routine that plays the action on `target`. Its first step runs inside the call that
    // starts it on the host. Without a carry a fresh one holding 0 is used.
    virtual engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {});
    // Plays the action as Play does, stepped by the engine's ActionStepper instead of a routine
    // of its own; false (nothing done) for kinds that only run as routines.
    // `endCallback` and `tleft` are taken only when it answers true.
    virtual bool PlayStepped(engine::Node*, PActionEnd&&, PTimeCarry&&) { return false; }
    virtual void OnStop(engine::Node* target) {}
    virtual void Stop(engine::Node* target);
    virtual void Resume();
    virtual void Pause();
    // A copy (or the action itself) playing the other way; kinds that move by an amount negate it.
    virtual PActionPtr Reverse(bool needClone = true);
    bool IsDurning() const { return durnintFlag; }
    // `tleft`, or a fresh carry holding 0 when there is none.
    static PTimeCarry CarryOr(PTimeCarry tleft);

protected:
    explicit PAction(PActionType type) : actionType(type) {}
    PAction(const PAction&) = default;
    PAction& operator=(const PAction&) = default;

    template <class T>
    std::shared_ptr<T> SelfAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

// Actions with a duration and an ease.
class PActInterval : public PAction {
public:
    PEaseType pEaseType = PEaseType::Linear;
    // Accurate stepping writes start + (end − start)·f; additive stepping adds increments to
    // the current value, so overlapping additive actions add up.
    bool accurate = true;

    // Waits until `t` seconds have passed on a clock that starts at the carry, then leaves the
    // overshoot in the carry. Ends silently once the action is stopped.
    engine::Routine WaitForSecond(float t, PTimeCarry tleft);
    // Counts `t` down by the frame time while not paused.
    engine::Routine WaitForSecond(float t);
    // The duration a run uses: one that is not a number counts as 0.
    float Duration() const;

protected:
    using PAction::PAction;
};

// Actions that act in one step.
class PActInstant : public PAction {
public:
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;

protected:
    using PAction::PAction;
    // The effect, on an unpaused step.
    virtual void Act(engine::Node* target) = 0;

private:
    static engine::Routine Run(std::shared_ptr<PActInstant> self, std::shared_ptr<engine::Node> target,
                               PActionEnd endCallback, PTimeCarry tleft);
};

// Actions made of member actions.
class PActGroup : public PAction {
public:
    PActionList actions = std::make_shared<std::vector<PActionPtr>>();
    // Number of passes; 0 or less plays for ever.
    std::int32_t playNum = 1;
    // The pass under way (1-based).
    std::int32_t curPlayNum = 1;

    float Speed() const override { return speed; }
    void Speed(float value) override;
    void Stop(engine::Node* target) override;
    void Resume() override;
    void Pause() override;

protected:
    PActGroup(PActionType type, PActionList a, std::int32_t n);
    // After a copy: the members become copies of their own.
    void CloneMembers();
    // A run that starts again after a completed one starts at pass 1, so a repeated group
    // nested in a repeating one plays all its passes each time.
    void BeginRun();

    bool completedRun_ = false;
};

}  // namespace PModule
