#pragma once

// What every fuzz target shares: an engine whose settings hold codec keys, a silent console and
// logger, a fresh folder of its own for files, and a byte view of the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "core/PDebug.h"
#include "engine/Console.h"
#include "engine/Engine.h"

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

// A folder of this process's own, made fresh at first use and removed when the process ends: the
// only place a target writes.
inline const std::string& TempDir() {
    static const std::string dir = [] {
        char name[] = "/tmp/pmodule-fuzz-XXXXXX";
        const char* made = ::mkdtemp(name);
        if (!made) std::abort();
        std::string path = made;
        static const std::string removed = path;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return path;
    }();
    return dir;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

}  // namespace fuzz
