#include "net/http/WebTask.h"

namespace PModule {

void WebTask::WhenDone(std::function<void(WebTask&)> next) {
    if (!next) return;
    if (IsCompleted())
        next(*this);
    else
        next_.push_back(std::move(next));
}

void WebTask::SetResult(std::string text) {
    Complete(Status::Succeeded, std::move(text), "");
}

void WebTask::SetError(std::string error) {
    Complete(Status::Failed, "", error.empty() ? std::string("Unknown error") : std::move(error));
}

void WebTask::SetCanceled() {
    Complete(Status::Canceled, "", kCanceled);
}

void WebTask::Complete(Status s, std::string result, std::string error) {
    if (IsCompleted()) return;
    status_ = s;
    result_ = std::move(result);
    error_ = std::move(error);
    auto next = std::move(next_);
    next_.clear();
    for (auto& f : next) f(*this);
}

bool WebTask::Wait::await_ready() const noexcept {
    auto t = task.lock();
    return !t || t->IsCompleted();
}

bool WebTask::Wait::await_suspend(engine::Routine::Handle h) const {
    std::weak_ptr<WebTask> w = task;
    return engine::WaitUntil([w] {
               auto t = w.lock();
               return !t || t->IsCompleted();
           })
        .await_suspend(h);
}

WebTask::Wait WebTask::operator co_await() {
    return Wait{std::static_pointer_cast<WebTask>(weak_from_this().lock())};
}

}  // namespace PModule
