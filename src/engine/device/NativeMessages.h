#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"

namespace engine {

class Engine;
class Component;

// Texts that the native part sends to a method of a named node. Any thread may send; the engine
// delivers once per frame, on the main thread, before the updates: each due text goes to the
// first live component of the node (found by name, roots first) whose registered class has a
// public method of that name taking one argument. A text for a node or method that is not there
// is dropped with a console line.
class NativeMessages {
public:
    // Delivered in the first drain at least `afterFrames` drains after the next one.
    void Send(std::string node, std::string method, std::string text, int afterFrames = 0);
    std::size_t Pending() const;
    void Clear();

    // The frame's drain: what was due when it began, in the order sent. Texts sent while it runs
    // wait for the next frame.
    void Deliver(Engine& engine);

private:
    struct Entry {
        std::string node, method, text;
        std::int64_t due = 0;
    };
    struct Target {
        std::string node, method;
        std::weak_ptr<Component> component;
        base::MethodPtr fn;
    };

    bool Resolve(Engine& engine, const Entry& e);

    mutable std::mutex mu_;
    std::deque<Entry> queue_;
    std::int64_t drains_ = 0;
    std::vector<Entry> batch_;
    Target target_;  // the last receiver, kept while it lives
};

}  // namespace engine
