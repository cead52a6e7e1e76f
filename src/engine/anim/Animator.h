#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/object/Component.h"

namespace engine {

// Plays the state machine of an animator controller on its node. Each frame, when active and
// enabled, it takes the first transition whose conditions hold in each layer (triggers it uses
// are consumed), then advances the layer's state by the scaled frame time × speed × the state's
// speed and calls the events of the clip whose times it passed, in clip order: those after the
// previous time up to and including the new one, and those at the very start of a state that
// has just begun. A looping clip wraps; any other stops at its end. Events go to the node's
// components by function name (see ClipEvent::receiver), through the type registry: a
// method of that name taking a text, a whole number or a decimal number gets that parameter; one
// taking nothing is called without.
class Animator : public Component {
public:
    float speed = 1;

    const AnimatorControllerPtr& GetController() const { return controller_; }
    // Replaces the controller and rebinds.
    void SetController(AnimatorControllerPtr c);

    // Parameters. Names the controller does not have change nothing and read as 0 / false.
    void RaiseTrigger(std::string_view name);
    void ClearTrigger(std::string_view name);
    void SetBoolValue(std::string_view name, bool v);
    bool BoolValue(std::string_view name) const;  // a trigger reads as whether it is set
    void SetFloatValue(std::string_view name, float v);
    float FloatValue(std::string_view name) const;
    void SetIntValue(std::string_view name, int v);
    int IntValue(std::string_view name) const;
    // The controller's parameters in order (none without a controller).
    std::vector<ControllerParameter> Parameters() const;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // Plays `state` from `normalizedTime` (of its clip) on `layer`; layer -1 takes the first
    // layer that has the state. False (nothing changes) for an unknown state or layer.
    bool PlayState(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Back to the default states from their start, parameters at their defaults.
    void Restart();
    // Applies transitions and advances by `dt` seconds (already scaled) as a frame would.
    void Evaluate(float dt);

    // The current state of a layer: empty name when there is none.
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(int layer, std::string_view state) const { return CurrentStateName(layer) == state; }
    // Played time over the clip's length (0 for a clip without length).
    float CurrentNormalizedTime(int layer = 0) const;
    // The clip the layer is playing, or null.
    AnimationClip* CurrentClip(int layer = 0) const;

    void Update() override;

private:
    struct LayerState {
        const ControllerState* state = nullptr;
        double time = 0;     // seconds into the clip, not wrapped
        bool fresh = false;  // just entered: events at the start time are still due
    };
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    ParamValue* Param(std::string_view name, ParameterKind* type = nullptr);
    const ParamValue* Param(std::string_view name, ParameterKind* type = nullptr) const;
    void Enter(LayerState& l, const ControllerState* s, double time);
    bool Holds(const StateTransition& t, const LayerState& l) const;
    void TryTransitions(int layer);
    // False when the animator or its node went away during an event.
    bool Advance(int layer, double dt);
    bool Fire(const AnimationClip& clip, double from, double to, bool inclusive);
    bool Deliver(const ClipEvent& e);

    AnimatorControllerPtr controller_;
    std::vector<LayerState> layers_;
    std::vector<ParamValue> values_;
};

}  // namespace engine
