#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/CoreTypes.h"
#include "engine/object/Engine.h"
#include "res/ResTypes.h"

namespace bench {

// What the catalog benchmarks share: one engine on a manual clock with the resource layer's
// types, and a temporary folder for the catalogs they pack, removed at the end of the run.
struct CatalogBenchBase {
    std::string dir;
    std::unique_ptr<engine::Engine> engine;

    explicit CatalogBenchBase(const std::string& folderName) {
        PModule::RegisterCoreTypes();
        PModule::RegisterResTypes();
        engine::EngineOptions o;
        o.clock = std::make_shared<engine::ManualClock>();
        engine = std::make_unique<engine::Engine>(o);
        namespace fs = std::filesystem;
        dir = (fs::temp_directory_path() / (folderName + "-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
    }
    ~CatalogBenchBase() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace bench
