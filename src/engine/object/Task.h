#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Routine.h"

namespace engine {

// The result of work that finishes later on the main thread: completed with a value, or failed
// with an error. The first completion counts. Routines await it (`co_await task`), resuming in
// the routine pass once it has completed. Main thread only.
template <class T>
class Task {
public:
    Task() : s_(std::make_shared<State>()) {}

    bool IsCompleted() const { return s_->done; }
    bool HasFailed() const { return s_->failed; }
    const std::string& Error() const { return s_->error; }
    // The value once completed without error (a default value otherwise).
    const T& Result() const { return s_->result; }

    void SetResult(T value) {
        if (s_->done) return;
        s_->result = std::move(value);
        Finish();
    }
    void SetError(std::string error) {
        if (s_->done) return;
        s_->failed = true;
        s_->error = std::move(error);
        Finish();
    }
    // Runs `next` once the task has completed; at once when it already has.
    void WhenDone(std::function<void()> next) const {
        if (s_->done) {
            next();
            return;
        }
        s_->next.push_back(std::move(next));
    }

    struct Awaiter {
        std::shared_ptr<const void> keep;
        const bool* done;
        bool await_ready() const noexcept { return *done; }
        bool await_suspend(Routine::Handle h) const {
            return WaitUntil([keep = keep, done = done] { return *done; }).await_suspend(h);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{s_, &s_->done}; }

private:
    struct State {
        bool done = false;
        bool failed = false;
        std::string error;
        T result{};
        std::vector<std::function<void()>> next;
    };
    void Finish() {
        s_->done = true;
        auto next = std::move(s_->next);
        s_->next.clear();
        for (auto& f : next) f();
    }
    std::shared_ptr<State> s_;
};

}  // namespace engine
