#include "core/PSingleton.h"

namespace PModule {

std::thread::id PSingleton<void>::MainThread() {
    static const std::thread::id first = std::this_thread::get_id();
    return first;
}

bool PSingleton<void>::Gated() {
    if (isAppRunning) return false;
    if (std::this_thread::get_id() != MainThread()) return false;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e && e->Application().isPlaying;
}

}  // namespace PModule
