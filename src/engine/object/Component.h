#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Routine.h"

namespace engine {

class Node;
class Engine;

// Which per-frame callbacks a component class overrides, so the frame loop calls only those.
namespace Callbacks {
inline constexpr unsigned Update = 1;
inline constexpr unsigned LateUpdate = 2;
inline constexpr unsigned FixedUpdate = 4;
inline constexpr unsigned All = Update | LateUpdate | FixedUpdate;
}  // namespace Callbacks

class Component;

// A class's per-frame callbacks as plain functions. The frame loop keeps them beside each
// component in its lists, so a walk calls a component without reading its virtual table first.
struct FrameCalls {
    using Fn = void (*)(Component*);
    Fn update;
    Fn lateUpdate;
    Fn fixedUpdate;
};

// A behaviour attached to a node. Lifecycle: Awake (inside AddComponent on an active node,
// else at the node's first activation), OnEnable, Start (before the first update), Update /
// LateUpdate / FixedUpdate, OnDisable, OnDestroy; application pause, focus and quit.
class Component : public Object {
public:
    Component();
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void RoutinesStopped() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // The node that carries the component; it stays reachable after destruction.
    Node* GetNode() const { return node_.get(); }
    const std::shared_ptr<Node>& NodePtr() const { return node_; }
    const std::string& GetName() const;
    void SetName(std::string name) override;

    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }

    // Runs the routine at once up to its first wait. Refused (an empty handle, nothing run)
    // when the node is not active in the hierarchy or the component is destroyed.
    RoutineHandle StartRoutine(Routine r);
    // Whether StartRoutine would run a routine now: the component is live on a node that is
    // active in the hierarchy and not destroyed.
    bool CanStartRoutines() const;
    void StopRoutine(const RoutineHandle& h);
    // Ends every routine of this component without running more of them, then tells the
    // component (RoutinesStopped), so work it steps outside routines can end with them.
    void StopAllRoutines();
    std::size_t RoutineCount() const { return routines_.size(); }

    template <class T>
    std::shared_ptr<T> GetComponent() const;

    // A class that answers true may sit on a node once: adding a second one is refused.
    virtual bool OnePerNode() const { return false; }

    unsigned CallbackMask() const { return callbackMask_; }
    void SetCallbackMask(unsigned mask) { callbackMask_ = mask; }
    // Takes the per-frame callbacks class T overrides; on an instance of exactly T (checked) the
    // frame loop then calls T's own functions directly. Done before the component is added.
    template <class T>
    void BindFrameCallbacks();
    // Of the callbacks the class overrides, those the frame loop calls now (all at first). A
    // callback left out keeps the component's place in its list, so turning it back on keeps the
    // order of the calls.
    unsigned FrameCallbacks() const { return frameCallbacks_; }
    void SetFrameCallbacks(unsigned mask);

    // Detects at compile time which per-frame callbacks T overrides.
    template <class T>
    static constexpr unsigned DetectCallbacks() {
        unsigned m = 0;
        if (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= Callbacks::Update;
        if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
            m |= Callbacks::LateUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
            m |= Callbacks::FixedUpdate;
        return m;
    }

private:
    friend class Node;
    friend class Engine;
    friend struct RoutineState;

    void ForgetRoutine(RoutineState* s);

    std::shared_ptr<Node> node_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    unsigned callbackMask_ = Callbacks::All;
    unsigned frameCallbacks_ = Callbacks::All;
    const FrameCalls* frameCalls_;
    // Slots in the engine's per-frame lists, -1 when not listed.
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    int fixedSlot_ = -1;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

namespace detail {
// Through the virtual table, for components whose exact class is not known.
inline constexpr FrameCalls kVirtualFrameCalls{
    [](Component* c) { c->Update(); },
    [](Component* c) { c->LateUpdate(); },
    [](Component* c) { c->FixedUpdate(); },
};
// T's own functions, called without the virtual table: only for instances of exactly T.
template <class T>
inline constexpr FrameCalls kFrameCallsOf{
    [](Component* c) { static_cast<T*>(c)->T::Update(); },
    [](Component* c) { static_cast<T*>(c)->T::LateUpdate(); },
    [](Component* c) { static_cast<T*>(c)->T::FixedUpdate(); },
};
}  // namespace detail

template <class T>
void Component::BindFrameCallbacks() {
    static_assert(std::is_base_of_v<Component, T>);
    callbackMask_ = DetectCallbacks<T>();
    frameCalls_ = typeid(*this) == typeid(T) ? &detail::kFrameCallsOf<T> : &detail::kVirtualFrameCalls;
}

}  // namespace engine
