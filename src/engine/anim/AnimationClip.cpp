/*
 * Reads clips and controllers from JSON text and keeps a clip's events sorted by time. The two
 * static Read functions parse the bytes, build an object that keeps them, and pass the tree to
 * nested helpers that fill it field by field. The helpers share one error string: the first
 * failure writes a message saying where in the document it happened, and false travels back up
 * until Read drops the half-filled object and returns null. Within a controller, clips are read
 * before layers, because states look their clips up by name and share them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Json.h"

namespace engine {

namespace {

using nlohmann::json;

// Returning false lets a caller set the message and leave in one statement, as in return
// Fail(error, ...).
bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// An absent key is a success and leaves `out` alone, so the default is whatever the caller put
// there first. A key that is present with the wrong type, null included, is an error. find() on
// something that is not an object also reports "absent", which is why callers check is_object()
// before using these readers.
bool ReadNumber(const json& j, const char* key, float& out, std::string& error, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        return Fail(error, where + ": \"" + key + "\" must be a number");
    out = it->get<float>();
    return true;
}

bool ReadText(const json& j, const char* key, std::string& out, std::string& error,
              const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return Fail(error, where + ": \"" + key + "\" must be text");
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const json& j, const char* key, bool& out, std::string& error, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return Fail(error, where + ": \"" + key + "\" must be true or false");
    out = it->get<bool>();
    return true;
}

// A null result has two meanings, told apart by `ok`: true when the key is absent, false when it
// is not a list. Each call resets `ok`, so it has to be tested before the next call. The returned
// pointer looks into `j` and lasts only as long as that tree does.
const json* ArrayOf(const json& j, const char* key, std::string& error, const std::string& where, bool& ok) {
    ok = true;
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_array()) {
        ok = Fail(error, where + ": \"" + key + "\" must be a list");
        return nullptr;
    }
    return &*it;
}

// Writes length and loop straight into the clip as it goes, so after a failure the clip is partly
// changed and must be discarded, as both callers do. Events and keys are gathered in a local list
// that reaches the clip only once all of them have passed.
bool ReadClipBody(const json& j, AnimationClip& clip, std::string& error, const std::string& where) {
    if (!j.is_object()) return Fail(error, where + " must be an object");
    if (!ReadNumber(j, "length", clip.length, error, where) || !ReadBool(j, "loop", clip.loop, error, where))
        return false;
    if (clip.length < 0) return Fail(error, where + ": \"length\" must not be negative");
    bool ok = true;
    const json* events = ArrayOf(j, "events", error, where, ok);
    if (!ok) return false;
    std::vector<ClipEvent> list;
    for (std::size_t i = 0; events && i < events->size(); ++i) {
        const json& e = (*events)[i];
        const std::string at = where + " event " + std::to_string(i);
        if (!e.is_object()) return Fail(error, at + " must be an object");
        ClipEvent ev;
        // Read as a decimal number and then cut towards zero: 2.7 gives 2 and -2.7 gives -2.
        float intValue = 0;
        if (!ReadNumber(e, "time", ev.time, error, at) || !ReadText(e, "function", ev.call, error, at) ||
            !ReadText(e, "text", ev.textArg, error, at) || !ReadNumber(e, "int", intValue, error, at) ||
            !ReadNumber(e, "float", ev.floatArg, error, at))
            return false;
        if (ev.call.empty()) return Fail(error, at + " has no \"function\"");
        ev.intArg = static_cast<int>(intValue);
        list.push_back(std::move(ev));
    }
    const json* keys = ArrayOf(j, "keys", error, where, ok);
    if (!ok) return false;
    // Keys become ClipEvents too, with `field` set and `call` left empty. A non-empty `field` is
    // what Animator::Deliver uses to tell a key from a call, hence the check that it is there.
    for (std::size_t i = 0; keys && i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string at = where + " key " + std::to_string(i);
        if (!k.is_object()) return Fail(error, at + " must be an object");
        ClipEvent ev;
        if (!ReadNumber(k, "time", ev.time, error, at) || !ReadText(k, "field", ev.field, error, at) ||
            !ReadText(k, "component", ev.component, error, at))
            return false;
        if (ev.field.empty()) return Fail(error, at + " has no \"field\"");
        auto v = k.find("value");
        if (v == k.end()) return Fail(error, at + " has no \"value\"");
        // The stored type follows how the number is written: 1 is kept as a 32-bit integer, while
        // 1.0, and a whole number beyond 32 bits such as 3000000000, are kept as double. Lists,
        // objects and null are refused.
        if (v->is_boolean())
            ev.value = v->get<bool>();
        else if (v->is_number_integer() && v->get<std::int64_t>() >= INT32_MIN &&
                 v->get<std::int64_t>() <= INT32_MAX)
            ev.value = static_cast<std::int32_t>(v->get<std::int64_t>());
        else if (v->is_number())
            ev.value = v->get<double>();
        else if (v->is_string())
            ev.value = v->get<std::string>();
        else
            return Fail(error, at + ": \"value\" must be a number, a boolean or a text");
        list.push_back(std::move(ev));
    }
    // With neither list present the clip's events stay as they were; an empty list, by contrast,
    // goes on to SetEvents and clears them.
    if (!events && !keys) return true;
    // Calls were added before keys and the sort is stable, so a call and a key both at 0.5 run in
    // that order: first the call, then the key.
    clip.SetEvents(std::move(list));
    return true;
}

// The target name is only required to be non-empty, not to exist; Animator::TryTransitions passes
// over a transition whose state it cannot find. One with neither conditions nor an exit time is
// accepted here, but Holds never lets it be taken.
bool ReadTransition(const json& j, StateTransition& t, std::string& error, const std::string& where) {
    if (!j.is_object()) return Fail(error, where + " must be an object");
    if (!ReadText(j, "to", t.to, error, where) || !ReadNumber(j, "exitTime", t.exitTime, error, where))
        return false;
    if (t.to.empty()) return Fail(error, where + " has no \"to\"");
    bool ok = true;
    const json* conds = ArrayOf(j, "conditions", error, where, ok);
    if (!ok) return false;
    if (!conds) return true;
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"true", ConditionMode::True},   {"false", ConditionMode::False},
        {"above", ConditionMode::Above}, {"below", ConditionMode::Below},
        {"equal", ConditionMode::Equal}, {"unequal", ConditionMode::Unequal}};
    for (std::size_t i = 0; i < conds->size(); ++i) {
        const json& c = (*conds)[i];
        const std::string at = where + " condition " + std::to_string(i);
        if (!c.is_object()) return Fail(error, at + " must be an object");
        TransitionCondition cond;
        // A condition without "mode" tests for true, so naming a trigger or a bool is enough.
        // Modes are matched exactly, case included.
        std::string mode = "true";
        if (!ReadText(c, "parameter", cond.parameter, error, at) || !ReadText(c, "mode", mode, error, at) ||
            !ReadNumber(c, "threshold", cond.threshold, error, at))
            return false;
        auto m = std::find_if(std::begin(kModes), std::end(kModes),
                              [&](const auto& p) { return mode == p.first; });
        if (m == std::end(kModes)) return Fail(error, at + ": unknown mode \"" + mode + "\"");
        cond.mode = m->second;
        t.conditions.push_back(std::move(cond));
    }
    return true;
}

// Serves both a layer's "anyState" list and a state's "transitions". File order is kept and
// matters, since the animator takes the first transition that holds.
bool ReadTransitions(const json& j, const char* key, std::vector<StateTransition>& out, std::string& error,
                     const std::string& where) {
    bool ok = true;
    const json* list = ArrayOf(j, key, error, where, ok);
    if (!ok) return false;
    if (!list) return true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        StateTransition t;
        if (!ReadTransition((*list)[i], t, error, where + " transition " + std::to_string(i))) return false;
        out.push_back(std::move(t));
    }
    return true;
}

// Fills `c` in the order clips, parameters, layers, whatever order the file has them in. All three
// lists are optional.
bool ReadController(const json& j, AnimatorController& c, std::string& error) {
    if (!j.is_object()) return Fail(error, "a controller must be an object");
    bool ok = true;
    if (const json* clips = ArrayOf(j, "clips", error, "controller", ok)) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const std::string at = "clip " + std::to_string(i);
            std::string name;
            if (!(*clips)[i].is_object()) return Fail(error, at + " must be an object");
            if (!ReadText((*clips)[i], "name", name, error, at)) return false;
            if (name.empty()) return Fail(error, at + " has no \"name\"");
            // The length of 0 is a placeholder that ReadClipBody replaces if the file gives one; a
            // clip without "length" stays at 0.
            auto clip = AnimationClip::Make(name, 0);
            if (!ReadClipBody((*clips)[i], *clip, error, at)) return false;
            c.clips.push_back(std::move(clip));
        }
    }
    // Has to come before the next ArrayOf call, which would set `ok` back to true and hide that
    // "clips" was not a list.
    if (!ok) return false;
    if (const json* params = ArrayOf(j, "parameters", error, "controller", ok)) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            const std::string at = "parameter " + std::to_string(i);
            if (!p.is_object()) return Fail(error, at + " must be an object");
            ControllerParameter param;
            std::string type = "float";
            if (!ReadText(p, "name", param.name, error, at) || !ReadText(p, "type", type, error, at))
                return false;
            if (param.name.empty()) return Fail(error, at + " has no \"name\"");
            // A "default" on a trigger is not read: triggers start unset.
            if (type == "trigger") {
                param.type = ParameterKind::Trigger;
            } else if (type == "bool") {
                param.type = ParameterKind::Bool;
                if (!ReadBool(p, "default", param.defaultBool, error, at)) return false;
            } else if (type == "int" || type == "float") {
                // Both numeric kinds are read as a decimal and then also stored as a whole number,
                // so an int parameter with default 2.7 starts at 2.
                param.type = type == "int" ? ParameterKind::Int : ParameterKind::Float;
                if (!ReadNumber(p, "default", param.defaultFloat, error, at)) return false;
                param.defaultInt = static_cast<int>(param.defaultFloat);
            } else {
                return Fail(error, at + ": unknown type \"" + type + "\"");
            }
            c.parameters.push_back(std::move(param));
        }
    }
    if (!ok) return false;
    if (const json* layers = ArrayOf(j, "layers", error, "controller", ok)) {
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const json& l = (*layers)[i];
            const std::string at = "layer " + std::to_string(i);
            if (!l.is_object()) return Fail(error, at + " must be an object");
            ControllerLayer layer;
            if (!ReadText(l, "name", layer.name, error, at) ||
                !ReadText(l, "default", layer.defaultState, error, at) ||
                !ReadTransitions(l, "anyState", layer.anyState, error, at))
                return false;
            const json* states = ArrayOf(l, "states", error, at, ok);
            if (!ok) return false;
            for (std::size_t s = 0; states && s < states->size(); ++s) {
                const json& st = (*states)[s];
                const std::string sat = at + " state " + std::to_string(s);
                if (!st.is_object()) return Fail(error, sat + " must be an object");
                ControllerState state;
                std::string clip;
                if (!ReadText(st, "name", state.name, error, sat) ||
                    !ReadText(st, "clip", clip, error, sat) ||
                    !ReadNumber(st, "speed", state.speed, error, sat) ||
                    !ReadTransitions(st, "transitions", state.transitions, error, sat))
                    return false;
                if (state.name.empty()) return Fail(error, sat + " has no \"name\"");
                // A state may go without a clip, but a name that matches none is an error. With
                // duplicate names the first clip wins. The state shares the clip instead of
                // copying it, so an event inserted later shows up in every state that plays it.
                if (!clip.empty()) {
                    auto found = std::find_if(c.clips.begin(), c.clips.end(), [&](const AnimationClipPtr& p) {
                        return p->GetName() == clip;
                    });
                    if (found == c.clips.end()) return Fail(error, sat + ": no clip \"" + clip + "\"");
                    state.clip = *found;
                }
                layer.states.push_back(std::move(state));
            }
            // Checked after all the states are in, so "default" may name any of them. An empty
            // name passes and makes Animator::Restart use the first state.
            if (!layer.defaultState.empty() && !layer.Find(layer.defaultState))
                return Fail(error, at + ": no default state \"" + layer.defaultState + "\"");
            c.layers.push_back(std::move(layer));
        }
    }
    // Here `ok` tells whether "layers" was a list; it is also true when the key is absent.
    return ok;
}

bool Parse(std::string_view bytes, json& j, std::string& error) {
    return ParseJsonBounded(bytes, j, error);
}

}  // namespace

// The sort is stable to keep events of equal time in the order given. InsertEvent's binary search
// depends on this ordering.
void AnimationClip::SetEvents(std::vector<ClipEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
}

// upper_bound finds the place after every event of the same time: adding one at 0.5 to 0.2, 0.5,
// 0.5, 0.9 puts it just before 0.9. It needs a sorted list, which holds because events_ is changed
// only here and in SetEvents.
void AnimationClip::InsertEvent(ClipEvent e) {
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const ClipEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

// A clip made this way has no file behind it, so Content() is empty.
std::shared_ptr<AnimationClip> AnimationClip::Make(std::string name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->SetName(std::move(name));
    c->length = length;
    c->loop = loop;
    return c;
}

// The name comes from the caller; a "name" inside the file is not looked at. Content() keeps the
// original bytes and does not follow later edits to the events.
std::shared_ptr<AnimationClip> AnimationClip::Read(std::string_view bytes, std::string name,
                                                   std::string& error) {
    json j;
    if (!Parse(bytes, j, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>(std::string(bytes));
    clip->SetName(std::move(name));
    if (!ReadClipBody(j, *clip, error, "clip")) return nullptr;
    return clip;
}

// The result points into `states` and is invalidated when that vector grows or is replaced.
// Animator keeps such pointers for as long as a state plays, so the states of a controller in use
// must stay put. The first match wins.
const ControllerState* ControllerLayer::Find(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

// The controller keeps ownership; the raw pointer is good only while the clip is still held
// somewhere. Empty slots in `clips` are skipped.
AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c && c->GetName() == name) return c.get();
    return nullptr;
}

const ControllerParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Read(std::string_view bytes, std::string name,
                                                             std::string& error) {
    json j;
    if (!Parse(bytes, j, error)) return nullptr;
    auto c = std::make_shared<AnimatorController>(std::string(bytes));
    c->SetName(std::move(name));
    if (!ReadController(j, *c, error)) return nullptr;
    return c;
}

}  // namespace engine
