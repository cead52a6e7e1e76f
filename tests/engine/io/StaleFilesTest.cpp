#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/BundleCache.h"
#include "engine/io/StaleFiles.h"
#include "support/World.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A kill leaves the temporaries of whole-file writes and of bundle downloads; the next process
// removes those whose writer is gone, and nothing else.
TEST(StaleFiles, TheTemporariesOfDeadWritersGoAndEverythingElseStays) {
    test::TempDir tmp;
    const std::string dead = std::to_string(DeadPid()), self = std::to_string(getpid());
    const std::string stage = tmp / "bundles/.staging/";
    const std::vector<std::string> gone = {
        tmp / (".a.json." + dead + "_0.tmp"), tmp / ("deep/er/.b.txt." + dead + "_12.tmp"),
        stage + "remote_basic." + std::string(32, 'a') + "." + dead + "_3.part"};
    const std::vector<std::string> kept = {
        tmp / (".a.json." + self + "_1.tmp"),         // this process writes it
        tmp / ".a.json.1_1.tmp",                      // a writer that runs
        tmp / ("a.json." + dead + "_1.tmp"),          // not hidden: no stage's
        tmp / (".a.json." + dead + "_x.tmp"),         // no stage's name
        stage + "remote_basic.h." + self + "_4.part"  // a download running here
    };
    for (const auto& f : gone) test::WriteFile(f, "torn");
    for (const auto& f : kept) test::WriteFile(f, "kept");
    fs::create_directories(tmp / "links");
    fs::create_symlink(tmp / "deep", tmp / ("links/.c." + dead + "_0.tmp"));

    EXPECT_EQ(engine::SweepStaleStages(tmp.Path()), 2u);
    engine::BundleCache cache;
    cache.SetFolder(tmp / "bundles");
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::is_symlink(tmp / ("links/.c." + dead + "_0.tmp")));
    EXPECT_TRUE(fs::exists(tmp / "deep/er"));
}

}  // namespace
