#include "engine/TaskPool.h"

#include <algorithm>

#include "engine/Console.h"

namespace engine {

namespace {
thread_local const TaskPool* tlPool = nullptr;
}

TaskPool::TaskPool(std::size_t threads) {
    threads = std::max<std::size_t>(1, threads);
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mu_);
        stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

TaskPool& TaskPool::Shared() {
    // Tasks may block on files or on each other's results, so a few threads beyond the cores.
    static TaskPool pool(std::max(4u, std::thread::hardware_concurrency()));
    return pool;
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
