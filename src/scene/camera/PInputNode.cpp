#include "scene/camera/PInputNode.h"

#include <algorithm>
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

}  // namespace

void PInputEvent::Add(const base::FunctionPtr& fn) {
    if (fn) listeners_.push_back(fn);
}

bool PInputEvent::Remove(const base::FunctionPtr& fn) {
    auto it = std::find(listeners_.rbegin(), listeners_.rend(), fn);
    if (it == listeners_.rend()) return false;
    listeners_.erase(std::next(it).base());
    return true;
}

void PInputEvent::Raise(std::initializer_list<base::Value> args) const {
    if (listeners_.empty()) return;
    const std::span<const base::Value> list(args.begin(), args.size());
    if (listeners_.size() == 1) {
        const base::FunctionPtr fn = listeners_[0];
        if (fn && fn->IsCallable()) fn->Invoke(list);
        return;
    }
    // A listener may add or remove listeners: this call reaches those of the moment.
    const auto listeners = listeners_;
    for (const auto& fn : listeners)
        if (fn && fn->IsCallable()) fn->Invoke(list);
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
    if (FuncPress.Empty()) return;
    FuncPress.Raise({base::Value(type), Vec(pos), base::Value(time)});
}

void PInputNode::Sweep(int type, std::optional<Vector2> pos, std::optional<Vector2> inc, float time) const {
    if (FuncSweep.Empty()) return;
    FuncSweep.Raise({base::Value(type), Vec(pos), Vec(inc), base::Value(time)});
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
    const Vector2 d = prev - t.position;
    if (!FuncPan.Empty()) FuncPan.Raise({base::Conv<Vector2>::To(d)});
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
                    m_TouchPos0 = t.position;
                    break;
                case ETouchState::Press:
                    m_TouchState = ETouchState::Move;
                    Press(0, std::nullopt, 0);
                    PanStep(t);
                    break;
                case ETouchState::None:
                    m_TouchPos0 = t.position;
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
    if (t0.phase == TouchPhase::Began) m_TouchPos0 = t0.position;
    if (t1.phase == TouchPhase::Began) m_TouchPos1 = t1.position;
    if (t0.phase != TouchPhase::Moved && t1.phase != TouchPhase::Moved) return;
    const double delta = Distance(t0.position, t1.position) - Distance(m_TouchPos0, m_TouchPos1);
    const double tiny = std::max(0.000001 * std::fabs(delta), 8.0 * FLT_TRUE_MIN);
    const float inc = static_cast<float>(delta);
    if (std::isfinite(inc) && std::fabs(delta) >= tiny) FuncZoom.Raise({base::Value(inc)});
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
