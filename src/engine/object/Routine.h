#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
struct RoutineState;

// A resumable routine: a C++20 coroutine that returns Routine. It does nothing until it is
// started on a component (Component::StartRoutine) or awaited by another routine, which then
// runs it as part of itself and continues right after it ends.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it inside the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{h_}; }
    NestedAwaiter operator co_await() & { return NestedAwaiter{h_}; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Makes a routine from a function; handy for wrapping callbacks.
Routine MakeRoutine(std::function<Routine()> f);

// The running instance of a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    // True until the routine has ended, been stopped or failed.
    bool IsRunning() const;
    // Ends the routine without running more of it. From inside its own step, the end takes
    // effect when the step returns.
    void Stop() const;
    explicit operator bool() const { return static_cast<bool>(s_); }
    const std::shared_ptr<RoutineState>& State() const { return s_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.s_ == b.s_; }

    // Awaiting a started routine resumes the awaiting one right after it ends.
    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{s_}; }

private:
    std::shared_ptr<RoutineState> s_;
};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    IoSeconds,
    Until,
    While,
    EndOfFrame,
    FixedStep,
    Routine,
};

// Shared state of one started routine (top level and all the routines nested in it).
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, which resumes next
    Component* host = nullptr;
    std::size_t hostSlot = 0;  // position in the host's list of routines
    Engine* engine = nullptr;
    bool inStep = false;
    bool finished = false;
    bool stopRequested = false;
    std::uint64_t waitSeq = 0;  // bumped at every wait, so stale wait entries are ignored
    std::vector<std::pair<std::weak_ptr<RoutineState>, std::uint64_t>> waiters;  // with their wait number

    // Runs the routine up to its next wait. Returns false once it has finished.
    bool Resume();
    void Stop();
    // Releases the frames and wakes routines that wait for this one.
    void Finish();
};

// Awaitables. `co_await NextFrame{}` and the others; they can only be awaited inside a Routine.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
    bool await_suspend(Routine::Handle h) const;
};
struct WaitForSeconds : WaitBase {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_suspend(Routine::Handle h) const;
};
struct WaitForRealSeconds : WaitBase {
    double seconds;
    explicit WaitForRealSeconds(double s) : seconds(s) {}
    bool await_suspend(Routine::Handle h) const;
};
// Seconds of the engine's I/O clock: what a retry or a time-out on the outside world waits.
struct WaitForIoSeconds : WaitBase {
    double seconds;
    explicit WaitForIoSeconds(double s) : seconds(s) {}
    bool await_suspend(Routine::Handle h) const;
};
struct WaitForEndOfFrame : WaitBase {
    bool await_suspend(Routine::Handle h) const;
};
struct WaitForFixedUpdate : WaitBase {
    bool await_suspend(Routine::Handle h) const;
};
// Evaluated once per frame, from the next frame on.
struct WaitUntil : WaitBase {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_suspend(Routine::Handle h) const;
};
struct WaitWhile : WaitBase {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_suspend(Routine::Handle h) const;
};

}  // namespace engine
