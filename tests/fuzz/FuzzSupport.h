#pragma once

// What every fuzz target shares: an engine whose settings hold codec keys, a silent console and
// logger, a byte view of the input and a folder of the run's own for files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FuzzWorkDir.h"
#include "base/Value.h"
#include "core/PDebug.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"

namespace fuzz {

inline engine::Engine& Engine() {
    static std::unique_ptr<engine::Engine> e = [] {
        engine::Console::SetSink([](std::string_view) {});
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::None);
        auto eng = std::make_unique<engine::Engine>(engine::EngineOptions{
            std::make_shared<engine::ManualClock>(), std::make_shared<engine::FixedWallClock>()});
        std::string key;
        for (int i = 0; i < 1024; ++i) key.push_back(static_cast<char>(33 + (i * 37) % 94));
        eng->SetSettings(base::MakeDict({{"scrambleKey", key},
                                         {"aesKey", "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY="},
                                         {"aesIV", "MDEyMzQ1Njc4OWFiY2RlZg=="}}));
        return eng;
    }();
    return *e;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

}  // namespace fuzz
