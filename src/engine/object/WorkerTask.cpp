/*
 * Runs work on a pool and lets threads wait for it. StartNew posts a closure, a worker calls Run,
 * and Run moves the status to Running and then Finished, also after an exception. WaitAny sleeps
 * on one condition variable shared by all tasks and rescans its own list at each wake-up.
 */
#include "engine/object/WorkerTask.h"

#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/device/Console.h"

namespace engine {

namespace {

// One signal for every finish: a waiter looks at its own set each time it is woken.
struct Finishes {
    std::mutex mu;
    std::condition_variable cv;
    std::atomic<std::uint64_t> blockingWaits{0};
};
// Never destroyed: workers of a pool still running at exit may finish a task after statics go.
Finishes& Signal() {
    static Finishes* f = new Finishes;
    return *f;
}

}  // namespace

void WorkerTask::Run(const std::function<void()>& work) {
    status_.store(static_cast<int>(WorkerTaskStatus::Running), std::memory_order_release);
    try {
        // An empty function counts as work that is done at once.
        if (work) work();
    } catch (const std::exception& e) {
        Console::Write(std::string("Exception in background task: ") + e.what());
    } catch (...) {
        Console::Write("Exception in background task: unknown error");
    }
    Finishes& f = Signal();
    {
        // The status changes under the mutex; otherwise a waiter could scan, find nothing
        // finished, and miss the notify just before it sleeps.
        std::lock_guard lock(f.mu);
        status_.store(static_cast<int>(WorkerTaskStatus::Finished), std::memory_order_release);
    }
    f.cv.notify_all();
}

int WorkerTask::WaitAny(const std::vector<WorkerTaskPtr>& tasks) {
    auto firstFinished = [&]() -> int {
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (tasks[i] && tasks[i]->IsFinished()) return static_cast<int>(i);
        return -1;
    };
    // Null entries are skipped, so a list of nulls counts as empty; waiting on it would never end.
    bool any = false;
    for (const auto& t : tasks) any = any || t;
    if (!any) return -1;
    Finishes& f = Signal();
    std::unique_lock lock(f.mu);
    int found = firstFinished();
    if (found >= 0) return found;
    f.blockingWaits.fetch_add(1, std::memory_order_relaxed);
    f.cv.wait(lock, [&] { return (found = firstFinished()) >= 0; });
    return found;
}

std::uint64_t WorkerTask::BlockingWaits() {
    return Signal().blockingWaits.load(std::memory_order_relaxed);
}

WorkerTaskPtr TaskStarter::StartNew(std::function<void()> work) const {
    auto task = std::make_shared<WorkerTask>();
    TaskPool& pool = pool_ ? *pool_ : TaskPool::Shared();
    // The closure shares ownership, so the task outlives a caller that drops the returned pointer.
    pool.Post([task, work = std::move(work)] { task->Run(work); });
    return task;
}

}  // namespace engine
