/*
 * Drives started coroutines one step at a time. RoutineState::Resume resumes the leaf, which runs
 * until an awaitable queues a wait with the engine or the routine ends. Nested routines share one
 * state, so the leaf has to follow each suspension and each hand-over between them. Completion,
 * failure and stop all go through Finish, which frees the frames and wakes waiting routines.
 */
#include "engine/object/Routine.h"

#include "engine/object/Component.h"
#include "engine/object/Engine.h"

namespace engine {

// A nested routine that ends passes control straight to the one awaiting it. The root has no
// continuation, so control returns to RoutineState::Resume while the suspended frame still holds
// its error.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) cp.state->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // An error climbs through the awaiting routines this way and is reported only if it leaves the
    // root.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

// f is taken by value so that its captures live in this coroutine's frame while the routine it
// makes is running.
Routine MakeRoutine(std::function<Routine()> f) {
    co_await f();
}

bool RoutineHandle::IsRunning() const {
    return s_ && !s_->finished;
}

void RoutineHandle::Stop() const {
    if (s_) s_->Stop();
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    return !target || target->finished;
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
    RoutineState* self = h.promise().state;
    if (!self || !target || target->finished) return false;
    ++self->waitSeq;
    self->leaf = h;
    // The weak reference and the number let Finish skip a routine that is gone or has moved on: an
    // entry made at wait 3 is stale once waitSeq is 4.
    target->waiters.emplace_back(self->weak_from_this(), self->waitSeq);
    return true;
}

bool RoutineState::Resume() {
    if (finished) return false;
    if (stopRequested) {
        Finish();
        return false;
    }
    auto keep = shared_from_this();  // the step may drop every other reference
    inStep = true;
    leaf.resume();
    inStep = false;
    if (root.done()) {
        if (auto err = root.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                if (engine) engine->ReportError("routine", e.what());
            } catch (...) {
                if (engine) engine->ReportError("routine", "unknown error");
            }
        }
        Finish();
        return false;
    }
    if (stopRequested) {
        Finish();
        return false;
    }
    return true;
}

void RoutineState::Stop() {
    if (finished) return;
    if (inStep) {
        // A frame must not be destroyed while it executes, so the end is left to Resume once the
        // step returns.
        stopRequested = true;
        return;
    }
    Finish();
}

void RoutineState::Finish() {
    if (finished) return;
    // Set before the frames go, so that a Stop called by a destructor inside them returns at once.
    finished = true;
    auto keep = shared_from_this();
    ++waitSeq;
    if (root) {
        root.destroy();
        root = {};
        leaf = {};
    }
    if (host) {
        host->ForgetRoutine(this);
        host = nullptr;
    }
    auto ws = std::move(waiters);
    waiters.clear();
    // Waiters wake after a stop or a failure too, and are not told which it was.
    for (auto& [w, seq] : ws)
        if (auto s = w.lock(); s && s->waitSeq == seq) s->Resume();
}

namespace {
RoutineState* StateOf(Routine::Handle h) {
    return h.promise().state;
}

bool Suspend(Routine::Handle h, WaitKind kind, double target = 0, std::function<bool()> pred = {}) {
    RoutineState* s = StateOf(h);
    if (!s || !s->engine) return false;  // not started by the engine: no frames to wait for
    s->leaf = h;
    // Suspends without queuing a wait, since Resume finishes the routine as soon as it has control
    // back.
    if (s->stopRequested) return true;
    s->engine->AddWait(s->shared_from_this(), kind, target, std::move(pred));
    return true;
}
}  // namespace

bool NextFrame::await_suspend(Routine::Handle h) const {
    return Suspend(h, WaitKind::NextFrame);
}

bool WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    if (!s || !s->engine) return false;
    // The target is a point on the clock, not a duration: waiting 2.5 seconds at 10 gives 12.5.
    return Suspend(h, WaitKind::ScaledSeconds, s->engine->GetTime().scaledSinceStart + seconds);
}

bool WaitForRealSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    if (!s || !s->engine) return false;
    return Suspend(h, WaitKind::RealSeconds, s->engine->GetTime().realSinceStart + seconds);
}

bool WaitForIoSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    if (!s || !s->engine) return false;
    return Suspend(h, WaitKind::IoSeconds, s->engine->IoSinceStart() + seconds);
}

bool WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    return Suspend(h, WaitKind::EndOfFrame);
}
bool WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    return Suspend(h, WaitKind::FixedStep);
}
bool WaitUntil::await_suspend(Routine::Handle h) const {
    return Suspend(h, WaitKind::Until, 0, pred);
}
bool WaitWhile::await_suspend(Routine::Handle h) const {
    return Suspend(h, WaitKind::While, 0, pred);
}

}  // namespace engine
