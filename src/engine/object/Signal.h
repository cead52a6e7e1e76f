#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks with ids. Invoking walks a snapshot, so callbacks may add or remove
// others; a removed one is not called any more in the same walk.
template <class... A>
class Signal {
public:
    using Fn = std::function<void(A...)>;

    std::uint32_t Add(Fn f) {
        std::uint32_t id = ++nextId_;
        items_.push_back({id, std::move(f)});
        return id;
    }
    bool Remove(std::uint32_t id) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->first == id) {
                items_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { items_.clear(); }
    std::size_t Size() const { return items_.size(); }

    void Invoke(A... a) {
        auto snapshot = items_;
        for (auto& [id, f] : snapshot) {
            if (!Contains(id)) continue;
            f(a...);
        }
    }

private:
    bool Contains(std::uint32_t id) const {
        for (const auto& i : items_)
            if (i.first == id) return true;
        return false;
    }
    std::vector<std::pair<std::uint32_t, Fn>> items_;
    std::uint32_t nextId_ = 0;
};

}  // namespace engine
