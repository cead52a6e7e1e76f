/*
 * Checks the static logger PDebug through its two outputs: console lines, caught by the capture
 * object, and an error file in a log folder. The fixture resets the logger's shared state around
 * each test and pins the wall clock, so that stamps and file names come out as fixed text. A test
 * that expects a file must first have SetLogFileDir accept a folder, because none is set after a
 * reset. The folder tests matter most, since accepting a folder can delete the files in it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Text.h"
#include "core/PDebug.h"
#include "support/World.h"

// A caller with external linkage, whose name the trace can show.
[[gnu::noinline]] void PDebugTestCaller(const char* msg) {
    // The trace test looks for this frame, so it must still be on the stack while the logger runs.
    PModule::PDebug::LogError(msg);
    asm volatile("");  // not a tail call
}

namespace {

using PModule::DebugLevel;
using PModule::PDebug;
namespace fs = std::filesystem;

struct PDebugTest : ::testing::Test {
    test::TempDir dir;
    test::World w;
    test::ConsoleCapture console;
    PDebugTest() {
        PDebug::Reset();
        // 2026-01-01 09:05:03.042 local time (UTC+8).
        w.Wall().Set(1767225600000LL - 8 * 3600 * 1000 + (9 * 3600 + 5 * 60 + 3) * 1000LL + 42);
        // The offset is in seconds, while Set above takes milliseconds. 9 h 5 min 3 s is 32703 s
        // past local midnight, which is why the stamps read 09:05:03:042.
        w.Wall().SetOffset(8 * 3600);
        w.Engine().Application().persistentDir = dir / "persistent";
        w.Engine().Application().cacheDir = dir / "cache";
    }
    ~PDebugTest() override { PDebug::Reset(); }
    // Counts regular files directly in d. The iterator does not descend, and it throws if d does
    // not exist.
    std::size_t FilesIn(const std::string& d) {
        std::size_t n = 0;
        for (auto& e : fs::directory_iterator(d)) n += e.is_regular_file();
        return n;
    }
};

TEST_F(PDebugTest, LinesCarryTheStampTagsAndFormattedArguments) {
    PDebug::Log("plain");
    PDebug::LogWarning("warn {0}", 5);
    // F2 prints two decimals, and the 3 after the comma pads on the left to three characters, so x
    // becomes two spaces and x.
    PDebug::LogError("err {0:F2}|{1,3}|", 1.5, "x");
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{
                                   "[09:05:03:042] plain",
                                   "<color=yellow>[09:05:03:042] </color>warn 5",
                                   "<color=red>[09:05:03:042] </color>err 1.50|  x|",
                               }));
    // Index 1 asks for a second argument, but one was passed, so formatting throws.
    EXPECT_THROW(PDebug::Log("bad {1}", 1), base::FormatError);
    // Without arguments braces are plain text.
    PDebug::Log("{not a placeholder}");
    EXPECT_EQ(console.Lines().back(), "[09:05:03:042] {not a placeholder}");
}

TEST_F(PDebugTest, TheLevelSilencesWhatIsBelowIt) {
    struct Case {
        DebugLevel level;
        std::size_t lines;
    } cases[] = {
        {DebugLevel::None, 0}, {DebugLevel::Error, 2}, {DebugLevel::Warning, 4}, {DebugLevel::Log, 6}};
    ASSERT_TRUE(PDebug::SetLogFileDir(dir / "persistent/logs"));
    for (const auto& c : cases) {
        console.Clear();
        PDebug::SetDebugLevel(c.level);
        PDebug::Log("a");
        PDebug::Log("a {0}", 1);
        PDebug::LogWarning("w");
        PDebug::LogWarning("w {0}", 1);
        PDebug::LogError("e");
        PDebug::LogError("e {0}", 1);
        // Each step up lets two more calls through: the two errors, then the two warnings, then
        // the two plain logs.
        EXPECT_EQ(console.Lines().size(), c.lines) << static_cast<int>(c.level);
    }
    // Level None wrote no file; each other level wrote one entry (only the plain error form).
    EXPECT_EQ(PDebug::ErrNum(), 3);
}

TEST_F(PDebugTest, ErrorFileHoldsAtMost51EntriesPerRun) {
    ASSERT_TRUE(PDebug::SetLogFileDir(dir / "cache/logs"));
    // Errors 0 to 50 fill the 51 entries of the file. Errors 51 to 59 reach the console alone.
    for (int i = 0; i < 60; ++i) PDebug::LogError("error " + std::to_string(i));
    EXPECT_EQ(console.Lines().size(), 60u);
    EXPECT_EQ(PDebug::LogFileName(), "2026_01_01T09_05_03.log");
    std::string text = test::ReadFile(dir / "cache/logs/2026_01_01T09_05_03.log");
    EXPECT_NE(text.find("[09:05:03:042] error 50\n"), std::string::npos);
    EXPECT_EQ(text.find("error 51"), std::string::npos);
    // File entries start with the bare stamp; the colour tags belong to the console form.
    EXPECT_EQ(text.find("<color"), std::string::npos);
    EXPECT_NE(text.find("  at "), std::string::npos);
}

TEST_F(PDebugTest, TheErrorFileTraceStartsAtTheNamedCaller) {
    ASSERT_TRUE(PDebug::SetLogFileDir(dir / "cache/logs"));
    PDebugTestCaller("traced");
    std::string text = test::ReadFile(dir / "cache/logs/2026_01_01T09_05_03.log");
    // The caller must come directly after the message, so the logger's own frames may not show up
    // above it.
    EXPECT_NE(text.find("traced\n  at PDebugTestCaller(char const*)\n"), std::string::npos) << text;
}

TEST_F(PDebugTest, NoFolderMeansConsoleOnly) {
    PDebug::LogError("e");
    EXPECT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(PDebug::ErrNum(), 0);
    EXPECT_EQ(PDebug::LogFileName(), "");
}

TEST_F(PDebugTest, AFullFolderIsEmptiedAndOneAtTheCapIsKept) {
    for (int n : {50, 51}) {
        std::string d = dir / ("persistent/logs" + std::to_string(n));
        for (int i = 0; i < n; ++i) test::WriteFile(d + "/f" + std::to_string(i), "x");
        ASSERT_TRUE(PDebug::SetLogFileDir(d));
        // 50 files are within the cap and stay; 51 exceed it, and the whole set goes, not just the
        // surplus file.
        EXPECT_EQ(FilesIn(d), n == 50 ? 50u : 0u);
        EXPECT_EQ(PDebug::GetLogFileDir(), fs::weakly_canonical(d).string());
    }
    // Subfolders neither count nor go.
    std::string d = dir / "persistent/logsWithFolder";
    for (int i = 0; i < 50; ++i) test::WriteFile(d + "/f" + std::to_string(i), "x");
    test::WriteFile(d + "/sub/kept", "x");
    ASSERT_TRUE(PDebug::SetLogFileDir(d));
    EXPECT_EQ(FilesIn(d), 50u);
    // This is the 51st file directly in the folder. The file in the subfolder did not count
    // towards the cap before.
    test::WriteFile(d + "/f50", "x");
    ASSERT_TRUE(PDebug::SetLogFileDir(d));
    EXPECT_EQ(FilesIn(d), 0u);
    EXPECT_TRUE(fs::exists(d + "/sub/kept"));
}

TEST_F(PDebugTest, FoldersOutsideTheApplicationAreRefusedAndLeftAlone) {
    std::string outside = dir / "outside";
    // 60 files exceed the cap, so wrongly accepting this folder would empty it and show in the
    // count below.
    for (int i = 0; i < 60; ++i) test::WriteFile(outside + "/f" + std::to_string(i), "x");
    ASSERT_TRUE(PDebug::SetLogFileDir(dir / "persistent/logs"));
    // The persistent folder itself is refused, not just paths outside it. The forms with dots
    // start inside but resolve to the parent or to the outside folder, so a comparison of plain
    // prefixes would let them through.
    const std::string refused[] = {
        outside, "", "/", dir / "persistent", dir / "persistent/logs/../..", dir / "persistent/../outside"};
    for (const auto& d : refused) {
        console.Clear();
        EXPECT_FALSE(PDebug::SetLogFileDir(d)) << d;
        EXPECT_NE(console.Text().find("refused"), std::string::npos) << d;
    }
    EXPECT_EQ(FilesIn(outside), 60u);
    // A refusal leaves the folder accepted earlier in force.
    EXPECT_EQ(PDebug::GetLogFileDir(), fs::weakly_canonical(dir / "persistent/logs").string());
    // A link inside the application's folder that points outside is refused too.
    fs::create_directories(dir / "persistent");
    fs::create_symlink(outside, dir / "persistent/link");
    EXPECT_FALSE(PDebug::SetLogFileDir(dir / "persistent/link"));
    EXPECT_EQ(FilesIn(outside), 60u);
}

}  // namespace
