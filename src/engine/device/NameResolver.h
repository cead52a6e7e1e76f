#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// One name look-up: done once completed, with the addresses found (none when it failed).
// Completed on any thread, read on the main thread.
class Resolution {
public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    std::vector<std::string> Addresses() const {
        std::lock_guard lock(mu_);
        return addresses_;
    }
    void Complete(std::vector<std::string> addresses) {
        {
            std::lock_guard lock(mu_);
            addresses_ = std::move(addresses);
            done_.store(true, std::memory_order_release);
        }
        cv_.notify_all();
    }
    // Blocks until done or the time is up; true when done.
    bool WaitFor(std::chrono::milliseconds limit) const {
        std::unique_lock lock(mu_);
        return cv_.wait_for(lock, limit, [this] { return IsDone(); });
    }

private:
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::vector<std::string> addresses_;
    std::atomic<bool> done_{false};
};

// Resolves host names (or numeric addresses) in the background.
class NameResolver {
public:
    virtual ~NameResolver() = default;
    virtual std::shared_ptr<Resolution> Resolve(const std::string& host) = 0;
};

// The system's resolver, run on the shared worker pool; numeric addresses complete at once.
std::shared_ptr<NameResolver> MakeSystemResolver();

}  // namespace engine
