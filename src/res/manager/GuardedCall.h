#pragma once

#include <exception>

#include "engine/object/Engine.h"

namespace PModule {

// Calls a caller's callback from inside the manager's own work: one that throws is reported to
// the engine and the work goes on.
template <class F>
void GuardedCall(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        if (auto* eng = engine::Engine::CurrentOrNull()) eng->ReportError(where, e.what());
    }
}

}  // namespace PModule
