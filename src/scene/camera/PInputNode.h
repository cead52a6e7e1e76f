#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/Value.h"
#include "core/PNodeBdlBase.h"
#include "engine/math/Math.h"

namespace engine {
class EventSystem;
struct Touch;
}  // namespace engine

namespace PModule {

// A listener written in C++ that takes a gesture's values as they are, so that raising it builds
// no script values. Called as a plain function (from a script), it reads the arguments of the
// event it was made for.
class PInputHandler : public base::Callable {
public:
    enum class Kind { Zoom, Pan, Press, Sweep };
    explicit PInputHandler(Kind kind) : kind_(kind) {}
    Kind GetKind() const { return kind_; }

    virtual void OnZoom(float /*increment*/) {}
    virtual void OnPan(engine::Vector2 /*increment*/) {}
    virtual void OnPress(int /*type*/, std::optional<engine::Vector2> /*pos*/, float /*time*/) {}
    virtual void OnSweep(int /*type*/, std::optional<engine::Vector2> /*pos*/,
                         std::optional<engine::Vector2> /*increment*/, float /*time*/) {}

    base::Value Invoke(std::span<const base::Value> args) override;

private:
    Kind kind_;
};

// A list of gesture listeners: called in the order they were added, the same listener added
// twice runs twice, and a removal takes out its last occurrence.
class PInputEvent {
public:
    void Add(const base::FunctionPtr& fn);
    bool Remove(const base::FunctionPtr& fn);
    void Clear();
    bool Empty() const { return listeners_.empty(); }
    const std::vector<base::FunctionPtr>& Listeners() const { return listeners_; }

    // Calls every listener of the moment: C++ handlers with the values, the others with script
    // values made once for the call.
    void RaiseZoom(float increment) const;
    void RaisePan(engine::Vector2 increment) const;
    void RaisePress(int type, std::optional<engine::Vector2> pos, float time) const;
    void RaiseSweep(int type, std::optional<engine::Vector2> pos, std::optional<engine::Vector2> increment,
                    float time) const;

private:
    template <class Direct, class Make>
    void Raise(Direct direct, Make make) const;

    std::vector<base::FunctionPtr> listeners_;
    // The C++ handler behind each listener, or null for any other callable.
    std::vector<PInputHandler*> handlers_;
};

// Turns the screen's touches into gestures for code on the same node, once a frame after the
// updates: a one-finger press (tap and hold), a one-finger pan with its sweep (the stroke from
// touch-down to lift) and a two-finger pinch. Touches over the UI are left to the UI.
// Listeners get: FuncZoom(increment), FuncPan(increment as a 2D vector), FuncPress(type,
// position or none, time) and FuncSweep(type, position or none, increment or none, time).
// Increments are the previous position minus the current one; type 1 carries the absolute
// time, the other types durations.
class PInputNode : public PNodeBdlBase {
public:
    enum class ETouchState { None = 0, Press = 1, Move = 2, Zoom = 3 };

    PInputEvent FuncZoom;
    PInputEvent FuncPan;
    PInputEvent FuncPress;
    PInputEvent FuncSweep;

    void Start() override;
    void LateUpdate() override;
    void DestroyBdl() override;

    ETouchState TouchState() const { return m_TouchState; }

private:
    float Now() const;
    bool OverUi(const engine::Touch& t) const;
    void OneTouch(const engine::Touch& t);
    void TwoTouches(const engine::Touch& t0, const engine::Touch& t1);
    void SweepBegin(engine::Vector2 p);
    void PanStep(const engine::Touch& t);
    void PressBegin(engine::Vector2 p);
    void Press(int type, std::optional<engine::Vector2> pos, float time) const;
    void Sweep(int type, std::optional<engine::Vector2> pos, std::optional<engine::Vector2> inc,
               float time) const;

    engine::Vector2 m_TouchPos0;
    engine::Vector2 m_TouchPos1;
    engine::Vector2 m_SweepStartPos;
    engine::EventSystem* m_EventSystem = nullptr;
    ETouchState m_TouchState = ETouchState::None;
    float m_PressStartTime = 0;
    float m_SweepStartTime = 0;
};

}  // namespace PModule
