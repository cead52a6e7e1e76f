#pragma once

// An engine on a manual clock with every layer registered and a fresh singleton registry, for
// benchmarks of the framework's own layers.

#include <memory>

#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"

namespace bench {

struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    Stage() {
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Error);
    }
    ~Stage() {
        PModule::PSltCtr::DestroySltAll();
        PModule::PSltCtr::RunOnStart();
        engine->Shutdown();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
};

}  // namespace bench
