#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bind.h"
#include "engine/object/Object.h"

namespace engine {

// A moment of a clip at which the animator calls a function of the animated node's components
// by name, with one of the parameters (the one the function's parameter type asks for).
struct ClipEvent : base::Object {
    float time = 0;
    std::string call;
    std::string textArg;
    int intArg = 0;
    float floatArg = 0;
    // The object id of the one component the event is for; 0 sends it to every component of
    // the animated node. Clips are shared, so an event added for one component must not reach
    // the components of other nodes that play the same clip.
    std::int32_t receiver = 0;
    // A key instead of a call: at `time` the field `field` of the animated node's components
    // (of the registered type `component`, or every one that has the field) takes `value`.
    std::string field;
    std::string component;
    base::Value value;
};

// A clip: its length, whether it loops, and its events in time order (".anim" files:
// {"length": 1.5, "loop": false, "events": [{"time": 0.5, "function": "Hit", "text": "a", "int": 1,
// "float": 0.5}], "keys": [{"time": 0.5, "component": "PModule.PNodeAnimPack", "field": "animIdx",
// "value": 1}]}). Keys are held values, set when the clip passes their time.
class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string bytes = {}) : bytes_(std::move(bytes)) {}
    // The file's bytes.
    const std::string& Content() const { return bytes_; }

    float length = 0;
    bool loop = false;

    // The events, in time order (events of one time keep the order they were added in).
    const std::vector<ClipEvent>& Events() const { return events_; }
    // A copy, as scripts edit them.
    std::vector<ClipEvent> GetEvents() const { return events_; }
    void SetEvents(std::vector<ClipEvent> events);
    void InsertEvent(ClipEvent e);

    static std::shared_ptr<AnimationClip> Make(std::string name, float length, bool loop = false);
    // Reads a clip file; null with the reason in `error`.
    static std::shared_ptr<AnimationClip> Read(std::string_view bytes, std::string name, std::string& error);

private:
    std::string bytes_;
    std::vector<ClipEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

enum class ParameterKind { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct ControllerParameter : base::Object {
    std::string name;
    ParameterKind type = ParameterKind::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { True = 1, False = 2, Above = 3, Below = 4, Equal = 6, Unequal = 7 };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

// A move to another state when every condition holds and, with an exit time, once the state has
// played that far (normalised).
struct StateTransition {
    std::string to;
    std::vector<TransitionCondition> conditions;
    float exitTime = -1;  // below 0: none
};

struct ControllerState {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1;
    std::vector<StateTransition> transitions;
};

struct ControllerLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<ControllerState> states;
    std::vector<StateTransition> anyState;  // tried before the current state's own

    const ControllerState* Find(std::string_view state) const;
};

// The state machine an animator plays (".controller" files):
// {"clips": [{"name": "open", "length": 1, "loop": false, "events": [...]}],
//  "parameters": [{"name": "go", "type": "trigger" | "float" | "int" | "bool", "default": 0}],
//  "layers": [{"name": "Base", "default": "idle", "anyState": [transitions],
//              "states": [{"name": "idle", "clip": "open", "speed": 1,
//                          "transitions": [{"to": "run", "exitTime": 0.9,
//                                           "conditions": [{"parameter": "go", "mode": "true"}]}]}]}]}
// Condition modes: "true", "false", "above", "below", "equal", "unequal".
class AnimatorController : public Object {
public:
    explicit AnimatorController(std::string bytes = {}) : bytes_(std::move(bytes)) {}
    const std::string& Content() const { return bytes_; }

    std::vector<AnimationClipPtr> clips;
    std::vector<ControllerParameter> parameters;
    std::vector<ControllerLayer> layers;

    // The first clip of that name (exact), or null.
    AnimationClip* FindClip(std::string_view name) const;
    const ControllerParameter* FindParameter(std::string_view name) const;

    static std::shared_ptr<AnimatorController> Read(std::string_view bytes, std::string name,
                                                    std::string& error);

private:
    std::string bytes_;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace engine

namespace base {
template <>
struct Conv<engine::ClipEvent> : CopiedRecordConv<engine::ClipEvent> {};
template <>
struct Conv<engine::ControllerParameter> : CopiedRecordConv<engine::ControllerParameter> {};
}  // namespace base
