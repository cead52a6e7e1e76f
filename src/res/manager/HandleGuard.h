#pragma once

#include <utility>

#include "engine/assets/AssetSystem.h"

namespace PModule {

// Keeps a handle that a routine has not handed on yet: a routine stopped while it waits drops
// its reference instead of leaving the assets loaded for nobody.
struct HandleGuard {
    engine::AssetHandle h;
    bool armed = true;
    explicit HandleGuard(engine::AssetHandle handle) : h(std::move(handle)) {}
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;
    ~HandleGuard() { Drop(); }
    void Drop() {
        if (armed) h.Release();
        armed = false;
    }
    void HandOn() { armed = false; }
};

}  // namespace PModule
