#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/TaskPool.h"

namespace engine {

enum class WorkerTaskStatus : int { Scheduled = 0, Running = 1, Finished = 2 };

// A piece of work handed to a worker pool, with its status: scheduled until a worker takes it,
// running, then finished (also when the work threw, which the pool reports). Any thread may read
// the status; a thread may block until one of a set has finished.
class WorkerTask {
public:
    WorkerTaskStatus Status() const {
        return static_cast<WorkerTaskStatus>(status_.load(std::memory_order_acquire));
    }
    bool IsFinished() const { return Status() == WorkerTaskStatus::Finished; }

    // Blocks until one of the tasks has finished; the index of the first finished one in list
    // order, at once when one has finished already. -1 for a set without tasks.
    static int WaitAny(const std::vector<std::shared_ptr<WorkerTask>>& tasks);
    // How many waits have had to block so far (for diagnostics and tests).
    static std::uint64_t BlockingWaits();

private:
    friend class TaskStarter;
    void Run(const std::function<void()>& work);

    std::atomic<int> status_{static_cast<int>(WorkerTaskStatus::Scheduled)};
};

using WorkerTaskPtr = std::shared_ptr<WorkerTask>;

// Starts tasks on a pool: the shared pool (as it is at each start) unless given one.
class TaskStarter {
public:
    TaskStarter() = default;
    explicit TaskStarter(TaskPool& pool) : pool_(&pool) {}
    WorkerTaskPtr StartNew(std::function<void()> work) const;

private:
    TaskPool* pool_ = nullptr;
};

}  // namespace engine
