#include "core/PMTDispatcher.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "base/Limits.h"
#include "core/PDebug.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {
struct Queue {
    std::mutex mu;
    std::deque<std::function<void()>> actions;
    // Set by every post and cleared before a drain starts, so a post that races with the end of
    // a drain is seen by the next frame's check and is never stranded.
    std::atomic<bool> posted{false};
    // Refusals: all of them, and whether the current stretch of a full queue was logged.
    std::atomic<std::uint64_t> refused{0};
    bool fullLogged = false;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

bool PMTDispatcher::Enqueue(std::function<void()> callback) {
    if (!callback) return false;
    Queue& q = Q();
    const auto cap = static_cast<std::size_t>(std::max<std::int64_t>(1, base::GetLimits().dispatcherActions));
    std::size_t waiting = 0;
    bool log = false;
    {
        std::lock_guard lock(q.mu);
        if (q.actions.size() < cap) {
            q.actions.push_back(std::move(callback));
            q.fullLogged = false;
        } else {
            waiting = q.actions.size();
            log = !q.fullLogged;
            q.fullLogged = true;
        }
    }
    if (waiting == 0) {
        q.posted.store(true, std::memory_order_release);
        return true;
    }
    q.refused.fetch_add(1, std::memory_order_relaxed);
    // The action is dropped outside the lock: its captures may post in their destructors.
    callback = nullptr;
    if (log)
        PDebug::LogError("PMTDispatcher.Enqueue refused: {0} actions wait for the main thread",
                         static_cast<std::int64_t>(waiting));
    return false;
}

std::uint64_t PMTDispatcher::Refused() {
    return Q().refused.load(std::memory_order_relaxed);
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
