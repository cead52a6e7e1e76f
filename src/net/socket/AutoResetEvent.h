#pragma once

#include <condition_variable>
#include <mutex>

namespace PModule {

// An event that lets one waiter through per signal and then closes again; a signal given while
// nobody waits is kept for the next wait.
class AutoResetEvent {
public:
    void Set() {
        {
            std::lock_guard lock(mu_);
            signalled_ = true;
        }
        cv_.notify_one();
    }
    void Wait() {
        std::unique_lock lock(mu_);
        cv_.wait(lock, [this] { return signalled_; });
        signalled_ = false;
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace PModule
