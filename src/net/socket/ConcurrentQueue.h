#pragma once

#include <deque>
#include <mutex>
#include <utility>

namespace PModule {

// A first-in-first-out queue that any thread may use; nothing in it blocks.
template <class T>
class ConcurrentQueue {
public:
    void Push(T item) {
        std::lock_guard lock(mu_);
        items_.push_back(std::move(item));
    }
    template <class Range>
    void PushAll(Range& range) {
        std::lock_guard lock(mu_);
        for (auto& item : range) items_.push_back(std::move(item));
    }
    bool TryPop(T& out) {
        std::lock_guard lock(mu_);
        if (items_.empty()) return false;
        out = std::move(items_.front());
        items_.pop_front();
        return true;
    }
    // Moves everything into `out` (which it empties first).
    void TakeAll(std::deque<T>& out) {
        out.clear();
        std::lock_guard lock(mu_);
        out.swap(items_);
    }
    void Clear() {
        std::deque<T> dropped;
        std::lock_guard lock(mu_);
        dropped.swap(items_);
    }
    std::size_t Size() const {
        std::lock_guard lock(mu_);
        return items_.size();
    }

private:
    mutable std::mutex mu_;
    std::deque<T> items_;
};

}  // namespace PModule
