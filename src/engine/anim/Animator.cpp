/*
 * Runs a controller's state machine on a node, one layer after another. Each evaluation first lets
 * a layer change state, then moves its time on, works out which stretch of the clip was passed and
 * delivers the events in it to the node's components. Delivered events run arbitrary component
 * code that may edit the clip, switch states, replace the controller or destroy the node, so time
 * is stored before events go out, due events are copied, and a false result stops everything up to
 * Evaluate. The layers point into the controller's own states, and parameter values match its
 * parameters by index, so Restart rebuilds both whenever the controller changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Bind.h"
#include "engine/object/Engine.h"
#include "engine/object/Node.h"

namespace engine {

namespace {

// Whole cycles of a looping clip walked in one frame at most; a longer frame skips the rest.
constexpr int kMaxCyclesPerFrame = 64;

// Chooses the event's argument by the full name of the parameter's type. The prefix tests cover
// the whole numbers of every width, signed or not. Any other type, or none, gets an empty value.
base::Value ArgFor(const base::TypeRef& t, const ClipEvent& e) {
    const std::string name = t.type ? t.type->fullName : std::string();
    if (name == "base.String") return base::Value(e.textArg);
    if (name == "base.Float" || name == "base.Double") return base::Value(static_cast<double>(e.floatArg));
    if (name.rfind("base.Int", 0) == 0 || name.rfind("base.UInt", 0) == 0) return base::Value(e.intArg);
    return base::Value();
}

}  // namespace

// Setting the controller that is already in use still restarts it, and null leaves no layers or
// values.
void Animator::SetController(AnimatorControllerPtr c) {
    controller_ = std::move(c);
    Restart();
}

// Drops the old layers first, since their state pointers belong to the previous controller.
void Animator::Restart() {
    layers_.clear();
    values_.clear();
    if (!controller_) return;
    // One value per parameter in the same order; Param relies on the matching index.
    for (const auto& p : controller_->parameters)
        values_.push_back({p.type == ParameterKind::Int ? static_cast<float>(p.defaultInt) : p.defaultFloat,
                           p.defaultInt, p.defaultBool});
    layers_.resize(controller_->layers.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const ControllerLayer& l = controller_->layers[i];
        // A layer without states ends up with a null state. It then plays nothing, though an
        // any-state transition is still tried.
        const ControllerState* s = l.defaultState.empty() ? (l.states.empty() ? nullptr : &l.states.front())
                                                          : l.Find(l.defaultState);
        Enter(layers_[i], s, 0);
    }
}

Animator::ParamValue* Animator::Param(std::string_view name, ParameterKind* type) {
    return const_cast<ParamValue*>(std::as_const(*this).Param(name, type));
}

// The first parameter of that name wins. `type` is written only on success, so callers must test
// the pointer before they look at the kind. The bound on values_ covers parameters added to the
// controller since the last Restart, which have no value yet.
const Animator::ParamValue* Animator::Param(std::string_view name, ParameterKind* type) const {
    if (!controller_) return nullptr;
    const auto& ps = controller_->parameters;
    for (std::size_t i = 0; i < ps.size() && i < values_.size(); ++i)
        if (ps[i].name == name) {
            if (type) *type = ps[i].type;
            return &values_[i];
        }
    return nullptr;
}

// A raised trigger stays set until a transition uses it or ClearTrigger is called. As with the
// other setters, a parameter of another kind is left alone.
void Animator::RaiseTrigger(std::string_view name) {
    ParameterKind t;
    if (auto* v = Param(name, &t); v && t == ParameterKind::Trigger) v->b = true;
}

void Animator::ClearTrigger(std::string_view name) {
    ParameterKind t;
    if (auto* v = Param(name, &t); v && t == ParameterKind::Trigger) v->b = false;
}

void Animator::SetBoolValue(std::string_view name, bool b) {
    ParameterKind t;
    if (auto* v = Param(name, &t); v && t == ParameterKind::Bool) v->b = b;
}

bool Animator::BoolValue(std::string_view name) const {
    const auto* v = Param(name);
    return v && v->b;
}

void Animator::SetFloatValue(std::string_view name, float f) {
    ParameterKind t;
    if (auto* v = Param(name, &t); v && t == ParameterKind::Float) v->f = f;
}

// There is no conversion between kinds: asking for an int parameter as a float gives 0, not its
// value.
float Animator::FloatValue(std::string_view name) const {
    ParameterKind t;
    const auto* v = Param(name, &t);
    return v && t == ParameterKind::Float ? v->f : 0.0f;
}

void Animator::SetIntValue(std::string_view name, int i) {
    ParameterKind t;
    if (auto* v = Param(name, &t); v && t == ParameterKind::Int) v->i = i;
}

int Animator::IntValue(std::string_view name) const {
    ParameterKind t;
    const auto* v = Param(name, &t);
    return v && t == ParameterKind::Int ? v->i : 0;
}

std::vector<ControllerParameter> Animator::Parameters() const {
    return controller_ ? controller_->parameters : std::vector<ControllerParameter>{};
}

// Marking the layer fresh makes the next Advance include events exactly at `time`, which otherwise
// count as already passed.
void Animator::Enter(LayerState& l, const ControllerState* s, double time) {
    l.state = s;
    l.time = time;
    l.fresh = true;
}

// No event is delivered here; those at the start time wait for the next Advance. Playing the state
// that is already current starts it again.
bool Animator::PlayState(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) return false;
    if (layer >= static_cast<int>(layers_.size()) || layer < -1) return false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        const ControllerState* s = controller_->layers[i].Find(state);
        if (!s) continue;
        const float length = s->clip ? s->clip->length : 0.0f;
        const float nt = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
        // Turns clip fractions into seconds: 0.5 of a clip of length 2 starts at 1.0. Negative
        // starts become 0, and a state without a clip starts at 0.
        Enter(layers_[i], s, std::max(0.0, static_cast<double>(nt) * length));
        return true;
    }
    return false;
}

std::string Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].state) return {};
    return layers_[layer].state->name;
}

float Animator::CurrentNormalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].state) return 0;
    const auto& l = layers_[layer];
    const float length = l.state->clip ? l.state->clip->length : 0.0f;
    // The time is not wrapped, so a looping clip of length 2 reads 2.5 after five seconds.
    return length > 0 ? static_cast<float>(l.time / length) : 0.0f;
}

AnimationClip* Animator::CurrentClip(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].state) return nullptr;
    return layers_[layer].state->clip.get();
}

// The exit time and all conditions must hold together. This only tests; triggers are cleared in
// TryTransitions once the move is certain.
bool Animator::Holds(const StateTransition& t, const LayerState& l) const {
    if (t.conditions.empty() && t.exitTime < 0) return false;  // a transition needs a reason
    if (t.exitTime >= 0) {
        const float length = l.state && l.state->clip ? l.state->clip->length : 0.0f;
        // Uses unwrapped time: with length 2, an exit time of 0.9 holds from 1.8 seconds on, in
        // later loops as well. A state without a clip or length counts as fully played, so an exit
        // time up to 1 holds at once.
        const double nt = length > 0 ? l.time / length : 1.0;
        if (nt < t.exitTime) return false;
    }
    for (const auto& c : t.conditions) {
        ParameterKind type;
        const ParamValue* v = Param(c.parameter, &type);
        if (!v) return false;
        // Bools and triggers become 1 or 0, so all the modes work on every kind of parameter.
        const double value = type == ParameterKind::Int     ? v->i
                             : type == ParameterKind::Float ? v->f
                                                            : (v->b ? 1.0 : 0.0);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::True:
                ok = value != 0;
                break;
            case ConditionMode::False:
                ok = value == 0;
                break;
            case ConditionMode::Above:
                ok = value > c.threshold;
                break;
            case ConditionMode::Below:
                ok = value < c.threshold;
                break;
            case ConditionMode::Equal:
                ok = value == c.threshold;
                break;
            case ConditionMode::Unequal:
                ok = value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per call. Layers are handled in turn, so a trigger used by layer 0
// is already cleared when layer 1 is tested in the same frame.
void Animator::TryTransitions(int layer) {
    LayerState& l = layers_[layer];
    const ControllerLayer& def = controller_->layers[layer];
    auto take = [&](const StateTransition& t) {
        const ControllerState* to = def.Find(t.to);
        if (!to || !Holds(t, l)) return false;
        for (const auto& c : t.conditions) {
            ParameterKind type;
            if (ParamValue* v = Param(c.parameter, &type); v && type == ParameterKind::Trigger) v->b = false;
        }
        Enter(l, to, 0);
        return true;
    };
    // Transitions to the current state are skipped here; otherwise an any-state condition that
    // stays true would restart the state every frame.
    for (const auto& t : def.anyState)
        if ((!l.state || t.to != l.state->name) && take(t)) return;
    if (!l.state) return;
    for (const auto& t : l.state->transitions)
        if (take(t)) return;
}

// Handles both kinds of ClipEvent. A component that throws is reported and the rest still get the
// event. False means the animator or its node is gone and playback must stop.
bool Animator::Deliver(const ClipEvent& e) {
    Node* n = GetNode();
    if (!n) return false;
    const auto components = n->Components();
    if (!e.field.empty()) {
        const base::TypeInfo* want =
            e.component.empty() ? nullptr : base::TypeRegistry::Instance().FindByFullName(e.component);
        // A named type that is not registered skips the key but lets playback go on. Without this
        // check the null `want` would mean "every component that has the field".
        if (!e.component.empty() && !want) return true;
        for (const auto& c : components) {
            const base::TypeInfo* type = c->IsLive() ? c->Type() : nullptr;
            if (!type || (want && !type->IsA(want))) continue;
            const base::FieldInfo* f = type->FindField(e.field, base::Bind::Instance | base::Bind::Public);
            if (!f || !f->set) continue;
            try {
                f->Set(base::Value(std::static_pointer_cast<base::Object>(c)), e.value);
            } catch (const std::exception& ex) {
                Engine::Current().ReportError("Animation key " + e.field, ex.what());
            }
        }
        return IsLive() && n->IsLive();
    }
    for (const auto& c : components) {
        if (!c->IsLive() || (e.receiver != 0 && c->GetObjectId() != e.receiver)) continue;
        const base::TypeInfo* type = c->Type();
        if (!type) continue;
        for (const base::MethodPtr& m :
             type->FindMethods(e.call, base::Bind::Instance | base::Bind::Public)) {
            // Overloads that need two or more arguments are passed over. The first that fits is
            // called and ends the search, even if it throws, so a component gets an event at most
            // once.
            if (m->RequiredCount() > 1) continue;
            std::vector<base::Value> args;
            if (!m->params.empty()) args.push_back(ArgFor(m->params[0].type, e));
            try {
                m->Invoke(base::Value(std::static_pointer_cast<base::Object>(c)), args);
            } catch (const std::exception& ex) {
                Engine::Current().ReportError("Animation event " + e.call, ex.what());
            }
            break;
        }
        if (!IsLive() || !n->IsLive()) return false;
    }
    return true;
}

// Covers from < time <= to, with `from` itself included on request. Due events are copied first
// because a called function may edit the clip's list while this runs.
bool Animator::Fire(const AnimationClip& clip, double from, double to, bool inclusive) {
    std::vector<ClipEvent> due;
    for (const auto& e : clip.Events())
        if ((inclusive ? e.time >= from : e.time > from) && e.time <= to) due.push_back(e);
    for (const auto& e : due)
        if (!Deliver(e)) return false;
    return true;
}

bool Animator::Advance(int layer, double dt) {
    LayerState& l = layers_[layer];
    if (!l.state) return true;
    const double d = dt * speed * l.state->speed;
    const bool fresh = l.fresh;
    // Cleared before any event goes out, so that a state entered by one of them keeps its own
    // mark.
    l.fresh = false;
    const AnimationClip* clip = l.state->clip.get();
    // Playing backwards (or by a number that is not one) calls no events.
    if (!(d >= 0)) {
        if (std::isfinite(d)) l.time = std::max(0.0, l.time + d);
        return true;
    }
    if (!clip) {
        l.time += d;
        return true;
    }
    // Events may change the clip or replace the state: work on what was current.
    const AnimationClipPtr hold = l.state->clip;
    const double length = clip->length;
    const double t0 = l.time, t1 = t0 + d;
    // Stored before firing: called functions see the new time, and a PlayState made by an event is
    // not overwritten afterwards.
    l.time = t1;
    if (length <= 0) return fresh ? Fire(*clip, 0, 0, true) : true;
    if (!clip->loop) {
        // Clamps only the stretch searched for events, while l.time keeps growing. With length 1,
        // a step from 0.9 to 1.2 fires events after 0.9 up to 1; the next frame has both ends at 1
        // and fires nothing.
        const double a = std::min(t0, length), b = std::min(t1, length);
        return (b > a || fresh) ? Fire(*clip, a, b, fresh) : true;
    }
    // Splits the step at the loop points. With length 2, going from 1.5 to 6.5 gives k0 = 0 and k1
    // = 3: the rest of the first cycle (1.5 to 2), two whole cycles, then 0 to 0.5. Each new cycle
    // includes its start, so events at 0 fire on every loop.
    const double k0 = std::floor(t0 / length), k1 = std::floor(t1 / length);
    if (k0 == k1) return Fire(*clip, t0 - k0 * length, t1 - k0 * length, fresh);
    if (!Fire(*clip, t0 - k0 * length, length, fresh)) return false;
    const double whole = std::min<double>(k1 - k0 - 1, kMaxCyclesPerFrame);
    for (int k = 0; k < whole; ++k)
        if (!Fire(*clip, 0, length, true)) return false;
    return Fire(*clip, 0, t1 - k1 * length, true);
}

void Animator::Evaluate(float dt) {
    if (!controller_) return;
    auto self = shared_from_this();  // an event may destroy the animator's node
    // Holding the old controller keeps its states alive while events run, and keeps its address
    // from being reused, so the comparison below cannot mistake a new controller for it.
    const AnimatorControllerPtr playing = controller_;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        // An event that replaced the controller or rebound ends this frame's evaluation.
        if (controller_ != playing) return;
        TryTransitions(i);
        if (!Advance(i, dt)) return;
    }
}

void Animator::Update() {
    Evaluate(Engine::Current().GetTime().frameDelta);
}

}  // namespace engine
