#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The platform's worker pool for background tasks. Tasks run first in, first out on a fixed
// set of threads; the pool finishes what is queued and joins its threads when it goes away.
class TaskPool {
public:
    explicit TaskPool(std::size_t threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // The process-wide pool, started on first use (again after ShutdownShared).
    static TaskPool& Shared();
    // Runs what is queued on the shared pool and joins its threads. The engine calls it when it
    // shuts down, so that no task runs while the process's statics are being destroyed.
    static void ShutdownShared();

    void Post(std::function<void()> task);
    // True on one of this pool's threads.
    bool OnWorker() const;
    std::size_t ThreadCount() const { return threads_.size(); }

private:
    void Run();
    void StopAndJoin();

    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
