#include "core/PMTDispatcher.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {
struct Queue {
    std::mutex mu;
    std::deque<std::function<void()>> actions;
    // Set by every post and cleared before a drain starts, so a post that races with the end of
    // a drain is seen by the next frame's check and is never stranded.
    std::atomic<bool> posted{false};
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void PMTDispatcher::Enqueue(std::function<void()> callback) {
    if (!callback) return;
    Queue& q = Q();
    {
        std::lock_guard lock(q.mu);
        q.actions.push_back(std::move(callback));
    }
    q.posted.store(true, std::memory_order_release);
}

std::size_t PMTDispatcher::Pending() {
    Queue& q = Q();
    std::lock_guard lock(q.mu);
    return q.actions.size();
}

bool PMTDispatcher::IsIdle() const {
    return Pending() == 0;
}

void PMTDispatcher::Update() {
    Queue& q = Q();
    if (!q.posted.exchange(false, std::memory_order_acq_rel)) return;
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(q.mu);
            if (q.actions.empty()) break;
            action = std::move(q.actions.front());
            q.actions.pop_front();
        }
        try {
            action();
        } catch (...) {
            // What is left runs from the next frame on.
            q.posted.store(true, std::memory_order_release);
            throw;
        }
    }
}

void PMTDispatcher::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentClass<PMTDispatcher>("PModule.PMTDispatcher", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>()
        .Static("Enqueue", [](std::function<void()> f) { Enqueue(std::move(f)); })
        .Params({"callback"});
}

}  // namespace PModule
