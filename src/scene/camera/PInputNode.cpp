/*
 * Follows up to two touches from frame to frame as a small state machine and reports them as
 * press, pan, sweep and zoom events. LateUpdate hands the touches to OneTouch or TwoTouches, which
 * move m_TouchState between None, Press, Move and Zoom and raise the events. m_TouchPos0 and
 * m_TouchPos1 hold the positions the next increment is measured from, so paths that skip a
 * movement refresh them too, or the next increment would jump.
 */
#include "scene/camera/PInputNode.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace PModule {

using engine::TouchPhase;
using engine::Vector2;

namespace {

base::Value Vec(std::optional<Vector2> v) {
    return v ? base::Conv<Vector2>::To(*v) : base::Value();
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Distances in double, so that huge but finite positions do not overflow.
double Distance(Vector2 a, Vector2 b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// The counterpart of Vec: a missing position travels as an empty value, and anything that is not a
// dictionary reads back as none.
std::optional<Vector2> OptVec(const base::Value& v) {
    if (!v.IsDict()) return std::nullopt;
    return base::Conv<Vector2>::From(v);
}

}  // namespace

// Calls with too few arguments are dropped without an error; the result is an empty value either
// way.
base::Value PInputHandler::Invoke(std::span<const base::Value> a) {
    switch (kind_) {
        case Kind::Zoom:
            if (!a.empty()) OnZoom(a[0].AsFloat());
            break;
        case Kind::Pan:
            if (!a.empty()) OnPan(base::Conv<Vector2>::From(a[0]));
            break;
        case Kind::Press:
            if (a.size() >= 3) OnPress(a[0].AsInt(), OptVec(a[1]), a[2].AsFloat());
            break;
        case Kind::Sweep:
            if (a.size() >= 4) OnSweep(a[0].AsInt(), OptVec(a[1]), OptVec(a[2]), a[3].AsFloat());
            break;
    }
    return {};
}

// Both lists grow and shrink together, so index i names the same listener in each. The cast is
// done once, here.
void PInputEvent::Add(const base::FunctionPtr& fn) {
    if (!fn) return;
    listeners_.push_back(fn);
    handlers_.push_back(dynamic_cast<PInputHandler*>(fn.get()));
}

bool PInputEvent::Remove(const base::FunctionPtr& fn) {
    auto it = std::find(listeners_.rbegin(), listeners_.rend(), fn);
    if (it == listeners_.rend()) return false;
    // A reverse iterator's base() lies one element after the one it names, hence the step first.
    // In [A, B, A], removing A finds index 2 and leaves [A, B].
    const auto at = std::next(it).base() - listeners_.begin();
    listeners_.erase(listeners_.begin() + at);
    handlers_.erase(handlers_.begin() + at);
    return true;
}

void PInputEvent::Clear() {
    listeners_.clear();
    handlers_.clear();
}

template <class Direct, class Make>
void PInputEvent::Raise(Direct direct, Make make) const {
    if (listeners_.empty()) return;
    // A single listener needs no copy of the lists: holding its pointer is enough, even if the
    // call removes it and empties them.
    if (listeners_.size() == 1) {
        const base::FunctionPtr fn = listeners_[0];  // kept alive through the call
        if (PInputHandler* h = handlers_[0]) {
            if (h->IsCallable()) direct(*h);
        } else if (fn->IsCallable()) {
            const auto args = make();
            fn->Invoke(args);
        }
        return;
    }
    // A listener may add or remove listeners: this call reaches those of the moment.
    const auto listeners = listeners_;
    const auto handlers = handlers_;
    std::optional<decltype(make())> args;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        if (!listeners[i]->IsCallable()) continue;
        if (handlers[i]) {
            direct(*handlers[i]);
            continue;
        }
        if (!args) args.emplace(make());
        listeners[i]->Invoke(*args);
    }
}

void PInputEvent::RaiseZoom(float increment) const {
    Raise([&](PInputHandler& h) { h.OnZoom(increment); },
          [&] { return std::array<base::Value, 1>{base::Value(increment)}; });
}

void PInputEvent::RaisePan(Vector2 increment) const {
    Raise([&](PInputHandler& h) { h.OnPan(increment); },
          [&] { return std::array<base::Value, 1>{base::Conv<Vector2>::To(increment)}; });
}

void PInputEvent::RaisePress(int type, std::optional<Vector2> pos, float time) const {
    Raise([&](PInputHandler& h) { h.OnPress(type, pos, time); },
          [&] {
              return std::array<base::Value, 3>{base::Value(type), Vec(pos), base::Value(time)};
          });
}

void PInputEvent::RaiseSweep(int type, std::optional<Vector2> pos, std::optional<Vector2> increment,
                             float time) const {
    Raise(
        [&](PInputHandler& h) { h.OnSweep(type, pos, increment, time); },
        [&] {
            return std::array<base::Value, 4>{base::Value(type), Vec(pos), Vec(increment), base::Value(time)};
        });
}

void PInputNode::Start() {
    m_EventSystem = engine::Engine::CurrentOrNull() ? &engine::EventSystem::Current() : nullptr;
}

float PInputNode::Now() const {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? static_cast<float>(e->GetTime().realSinceStart) : 0.0f;
}

bool PInputNode::OverUi(const engine::Touch& t) const {
    // Without an event system nothing counts as over the UI.
    return m_EventSystem && m_EventSystem->IsPointerOverUi(t.fingerId);
}

// The arguments are built only for an event that has listeners.
void PInputNode::Press(int type, std::optional<Vector2> pos, float time) const {
    // Type 1 is touch-down, 2 a further touch-down while the press still stands, 3 the release and
    // 0 a press given up.
    FuncPress.RaisePress(type, pos, time);
}

void PInputNode::Sweep(int type, std::optional<Vector2> pos, std::optional<Vector2> inc, float time) const {
    // Type 1 begins a stroke, 2 is a step, 3 its end and 0 a stroke given up, which carries no
    // position.
    FuncSweep.RaiseSweep(type, pos, inc, time);
}

void PInputNode::SweepBegin(Vector2 p) {
    m_SweepStartPos = p;
    if (FuncSweep.Empty()) return;
    m_SweepStartTime = Now();
    Sweep(1, p, std::nullopt, m_SweepStartTime);
}

void PInputNode::PanStep(const engine::Touch& t) {
    const Vector2 prev = m_TouchPos0;
    m_TouchPos0 = t.position;
    // A finger going from x = 100 to 130 gives -30, while the end of a sweep reports current minus
    // start, with the opposite sign.
    const Vector2 d = prev - t.position;
    FuncPan.RaisePan(d);
    Sweep(2, t.position, d, Now() - m_SweepStartTime);
}

void PInputNode::PressBegin(Vector2 p) {
    m_TouchState = ETouchState::Press;
    m_PressStartTime = Now();
    Press(1, p, m_PressStartTime);
    SweepBegin(p);
}

void PInputNode::LateUpdate() {
    const auto& touches = engine::Input::Current().Touches();
    // With no touches the state stays as it was, so a gesture whose end was not seen is still open
    // when the next touch begins.
    if (touches.empty()) return;
    // A touch without a usable position is not followed this frame.
    const std::size_t used = std::min<std::size_t>(touches.size(), 2);
    for (std::size_t i = 0; i < used; ++i)
        if (!Finite(touches[i].position)) return;
    if (touches.size() == 1)
        OneTouch(touches[0]);
    else
        TwoTouches(touches[0], touches[1]);
}

void PInputNode::OneTouch(const engine::Touch& t) {
    if (OverUi(t)) {
        // Keeping the position current stops the first step off the UI from jumping. The state is
        // left alone, even if the touch ends here, so a later Began can find a state other than
        // None.
        m_TouchPos0 = t.position;
        return;
    }
    switch (t.phase) {
        case TouchPhase::Began:
            m_TouchPos0 = t.position;
            switch (m_TouchState) {
                case ETouchState::None:
                    PressBegin(m_TouchPos0);
                    break;
                case ETouchState::Press:
                    Press(2, t.position, Now() - m_PressStartTime);
                    break;
                case ETouchState::Move:
                    SweepBegin(t.position);
                    break;
                case ETouchState::Zoom:
                    m_TouchState = ETouchState::Move;
                    SweepBegin(t.position);
                    break;
            }
            break;
        case TouchPhase::Moved:
            switch (m_TouchState) {
                case ETouchState::Zoom:
                    m_TouchState = ETouchState::Move;
                    // After a pinch the remaining finger may be the second one, so the stored
                    // position is reset and this step raises no pan; panning starts with the next
                    // move.
                    m_TouchPos0 = t.position;
                    break;
                case ETouchState::Press:
                    m_TouchState = ETouchState::Move;
                    Press(0, std::nullopt, 0);
                    PanStep(t);
                    break;
                case ETouchState::None:
                    m_TouchPos0 = t.position;
                    // A touch first seen moving, for instance one that slid off the UI, still gets
                    // its beginning events. The step that follows is zero, and the state stays
                    // Press until the next move.
                    PressBegin(m_TouchPos0);
                    PanStep(t);
                    break;
                case ETouchState::Move:
                    PanStep(t);
                    break;
            }
            break;
        case TouchPhase::Ended:
            if (m_TouchState == ETouchState::Move) {
                Sweep(3, t.position, t.position - m_SweepStartPos, Now() - m_SweepStartTime);
            } else if (m_TouchState == ETouchState::Press) {
                Press(3, t.position, Now() - m_PressStartTime);
                // The press also opened a sweep that never moved, so it is closed as given up.
                Sweep(0, std::nullopt, std::nullopt, 0);
            }
            m_TouchState = ETouchState::None;
            break;
        default:
            break;
    }
}

void PInputNode::TwoTouches(const engine::Touch& t0, const engine::Touch& t1) {
    if (m_TouchState == ETouchState::Move)
        Sweep(0, std::nullopt, std::nullopt, 0);
    else if (m_TouchState == ETouchState::Press)
        Press(0, std::nullopt, 0);
    m_TouchState = ETouchState::Zoom;
    if (OverUi(t0) || OverUi(t1)) {
        m_TouchPos0 = t0.position;
        m_TouchPos1 = t1.position;
        return;
    }
    // A finger that has just landed has no earlier position; without this, its distance would be
    // measured from an old one.
    if (t0.phase == TouchPhase::Began) m_TouchPos0 = t0.position;
    if (t1.phase == TouchPhase::Began) m_TouchPos1 = t1.position;
    if (t0.phase != TouchPhase::Moved && t1.phase != TouchPhase::Moved) return;
    // Fingers 100 apart that move to 130 apart give +30; closing in gives a negative value.
    const double delta = Distance(t0.position, t1.position) - Distance(m_TouchPos0, m_TouchPos1);
    // A nonzero delta always exceeds a millionth of itself, so only the fixed floor rejects
    // anything: a change of zero or next to it. A change too large for float fails the isfinite
    // test.
    const double tiny = std::max(0.000001 * std::fabs(delta), 8.0 * FLT_TRUE_MIN);
    const float inc = static_cast<float>(delta);
    if (std::isfinite(inc) && std::fabs(delta) >= tiny) FuncZoom.RaiseZoom(inc);
    m_TouchPos0 = t0.position;
    m_TouchPos1 = t1.position;
}

void PInputNode::DestroyBdl() {
    PNodeBdlBase::DestroyBdl();
    if (m_IsDestroy) return;
    m_IsDestroy = true;
    FuncZoom.Clear();
    FuncPan.Clear();
    FuncPress.Clear();
    FuncSweep.Clear();
}

}  // namespace PModule
