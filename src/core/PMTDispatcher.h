#pragma once

#include <cstdint>
#include <functional>

#include "core/PSlt.h"

namespace PModule {

// Runs work that finishes on other threads on the main thread, in the next frame. The queue is
// process-wide: it outlives a restart of the controller, and any thread may post to it. It holds
// at most the limits table's `dispatcherActions`: a post beyond that is refused (false), so a
// stalled main thread cannot be buried under posts; the first refusal of each such stretch is
// logged.
class PMTDispatcher : public PSltMono {
public:
    // Callable from any thread, on the class or on an instance. False when the queue is full.
    static bool Enqueue(std::function<void()> callback);
    // Actions waiting in the shared queue.
    static std::size_t Pending();
    // Posts refused since the process started.
    static std::uint64_t Refused();

    // Drains the queue once per frame. An action that throws ends this frame's drain (the
    // engine logs the error); the rest run from the next frame on.
    void Update() override;

    // True when nothing waits to run.
    bool IsIdle() const;

    static void RegisterTypes();
};

}  // namespace PModule
