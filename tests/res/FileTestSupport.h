#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "res/files/PFileCtr.h"
#include "support/World.h"

namespace filetest {

// An engine on a manual clock with the player's folders inside a temporary folder, a fresh
// singleton registry and the main-thread dispatcher.
struct FileFixture : ::testing::Test {
    test::TempDir dir;
    test::World w;

    FileFixture() {
        PModule::RegisterFileTypes();
        PModule::PMTDispatcher::RegisterTypes();
        PModule::PSltCtr::RunOnStart();
        auto& app = w.Engine().Application();
        app.persistentDir = dir / "data/persistent";
        app.cacheDir = dir / "data/cache";
        app.contentDir = dir / "content";
        app.productName = "Demo";
        PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
        Drain();
    }
    ~FileFixture() override {
        Drain();
        PModule::PSltCtr::RunOnStart();
    }

    template <class P>
    bool StepUntil(P done) {
        return w.StepUntil(done);
    }
    bool Complete(const PModule::PFileTaskPtr& t) {
        return StepUntil([&] { return t->IsCompleted(); });
    }
    void Drain() {
        StepUntil([] { return PModule::PMTDispatcher::Pending() == 0; });
    }
    std::string P(const std::string& rel) const { return dir / rel; }
};

inline bool Exists(const std::string& p) {
    return std::filesystem::exists(p);
}

// Files in a folder whose names begin with "." (temporary files of the staged writers).
inline int HiddenFiles(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().front() == '.') ++n;
    return n;
}

}  // namespace filetest
