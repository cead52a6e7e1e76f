/*
 * Runs posted callables on a fixed set of threads. Post queues a task under the pool's mutex and
 * wakes one worker; each worker loops in Run, taking the oldest task, until the pool is stopping
 * and the queue is empty. The shared pool sits in a static slot with a mutex of its own.
 */
#include "engine/object/TaskPool.h"

#include <algorithm>
#include <memory>

#include "engine/device/Console.h"

namespace engine {

namespace {
// Set by Run on each worker, so OnWorker needs no lock.
thread_local const TaskPool* tlPool = nullptr;

struct SharedSlot {
    std::mutex mu;
    std::unique_ptr<TaskPool> pool;
};
SharedSlot& Slot() {
    static SharedSlot slot;
    return slot;
}
}  // namespace

TaskPool::TaskPool(std::size_t threads) {
    threads = std::max<std::size_t>(1, threads);
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

TaskPool::~TaskPool() {
    StopAndJoin();
}

void TaskPool::StopAndJoin() {
    {
        std::lock_guard lock(mu_);
        // Set under the mutex so that a worker between its check and its sleep can't miss the
        // wake-up.
        stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

TaskPool& TaskPool::Shared() {
    SharedSlot& slot = Slot();
    std::lock_guard lock(slot.mu);
    // Tasks may block on files or on each other's results, so a few threads beyond the cores.
    if (!slot.pool) slot.pool = std::make_unique<TaskPool>(std::max(4u, std::thread::hardware_concurrency()));
    return *slot.pool;
}

void TaskPool::ShutdownShared() {
    SharedSlot& slot = Slot();
    TaskPool* pool = nullptr;
    {
        std::lock_guard lock(slot.mu);
        // The slot is unlocked again before the join, since a draining task that calls Shared()
        // takes the same mutex. A worker returns early below because it can't join itself.
        pool = slot.pool.get();
    }
    if (!pool || pool->OnWorker()) return;
    // Tasks still queued may post more to the same pool while it drains.
    pool->StopAndJoin();
    std::lock_guard lock(slot.mu);
    slot.pool.reset();
}

void TaskPool::Post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(mu_);
        tasks_.push_back(std::move(task));
    }
    cv_.notify_one();
}

bool TaskPool::OnWorker() const {
    return tlPool == this;
}

void TaskPool::Run() {
    tlPool = this;
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mu_);
            cv_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping and drained
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // The task runs unlocked, so it may post more. An exception leaving the thread would end
        // the process.
        try {
            task();
        } catch (const std::exception& e) {
            Console::Write(std::string("Exception in background task: ") + e.what());
        } catch (...) {
            Console::Write("Exception in background task: unknown error");
        }
    }
}

}  // namespace engine
