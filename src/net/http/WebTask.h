#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/object/Routine.h"

namespace PModule {

// The outcome of an asynchronous text download: it succeeds with the text, fails with
// an error, or is cancelled (a failure of its own kind). Main thread only.
class WebTask : public base::Object {
public:
    enum class Status : int { Running = 0, Succeeded = 1, Failed = 2, Canceled = 3 };

    Status GetStatus() const { return status_; }
    bool IsCompleted() const { return status_ != Status::Running; }
    bool HasFailed() const { return status_ == Status::Failed; }
    bool IsCanceled() const { return status_ == Status::Canceled; }
    // The text, once it succeeded.
    const std::string& Result() const { return result_; }
    // Why it failed or that it was cancelled; empty otherwise.
    const std::string& Error() const { return error_; }

    // Runs `next` once the task has completed, at once when it already has.
    void WhenDone(std::function<void(WebTask&)> next);

    // The first completion counts.
    void SetResult(std::string text);
    void SetError(std::string error);
    void SetCanceled();

    struct Wait {
        std::weak_ptr<WebTask> task;
        bool await_ready() const noexcept;
        bool await_suspend(engine::Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    // Waits in a routine until the task has completed.
    Wait operator co_await();

    static constexpr const char* kCanceled = "Request canceled";

private:
    void Complete(Status s, std::string result, std::string error);
    Status status_ = Status::Running;
    std::string result_, error_;
    std::vector<std::function<void(WebTask&)>> next_;
};

using WebTaskPtr = std::shared_ptr<WebTask>;

}  // namespace PModule
