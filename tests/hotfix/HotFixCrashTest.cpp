#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "HotFixFixture.h"
#include "HotFixTree.h"

namespace {

namespace fs = std::filesystem;
using hftest::File;
using hftest::Form;
using hftest::Section;
using hftest::Tree;

// The exit status of the crash tests' player at its crash point.
constexpr int kCrashStatus = 86;

std::map<std::string, std::string> Contents(const std::string& root) {
    std::map<std::string, std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out[fs::relative(e.path(), root).string()] = test::ReadFile(e.path().string());
    return out;
}

// The player extracts its package and applies a forced update from the test's server; a run that
// the crash player ends at any file operation is followed by a clean run on the same folders.
class HotFixCrash : public hftest::HotFixTest {
public:
    const Tree packaged{"1.0.0.1",
                        {"/a", "/b"},
                        {Section{"/a", {File{"a/x.txt", "one x"}, File{"a/old.txt", "old"}}},
                         Section{"/b", {File{"b/y.txt", "one y", Form::Bzip}}}}};
    const Tree published{"1.0.0.2",
                         {"/a", "/c"},
                         {Section{"/a", {File{"a/x.txt", "two x", Form::Scrambled}, File{"a/n.txt", "new"}}},
                          Section{"/c", {File{"c/z.txt", std::string(3000, 'z'), Form::Bzip}}}}};

    HotFixCrash() {
        hftest::WriteTree(packaged, Content(), true);
        hftest::WriteTree(published, Served("HotFix_Normal"), true);
        Config("0.0.0.1", "0.0.0.1", "1.0.0.2", "1.0.0.2", "1.0.0.2");
        test::WriteFile(tmp / "update.lua", R"(
            local hf = PSltCtr.Slt("PHotFixCtr", true)
            local result
            hf:OnExtractResource(function(ok) result = ok end, false)
            -- Frames take no time of their own, so the wait is bounded by the player's frame cap.
            while result == nil do coroutine.yield() end
            return result
        )");
    }
    std::string Content() const { return tmp / "content"; }
    std::string Dest() const { return tmp / "run/persistent/Crash Test"; }

    // The exit status of the crash tests' player, told to stop at the k-th file operation (none
    // for 0), or of the shipped player.
    int Player(long crashAt, const char* player = PM_CRASH_PLAYER_PATH, bool crashSetting = false) {
        auto s = base::MakeDict({{"productName", "Crash Test"},
                                 {"scrambleKey", hftest::ScrambleKey()},
                                 {"hotFixBaseUrl", server.Url("/hf")}});
        // The switch the shipped player once read from the content's settings.
        if (crashSetting) s->Set("hotFixCrashAt", static_cast<std::int64_t>(crashAt));
        test::WriteFile(Content() + "/settings.json", PModule::PDataParse::JSONStringify(base::Value(s)));
        const std::string cmd = "PM_CRASH_AT=" + std::to_string(crashAt) + " '" + player + "' --content '" +
                                Content() + "' --data '" + (tmp / "run") +
                                "' --fixed-dt 0.05 --frames 50000000 --lua '" + (tmp / "update.lua") +
                                "' > '" + (tmp / "player.log") + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Each stop runs the player twice, so the stops are dealt to shards that run side by side: shard s
// stops at operations s + 1, s + 1 + kShards, ... until a run goes past the last operation.
constexpr long kShards = 8;

class HotFixCrashAt : public HotFixCrash, public ::testing::WithParamInterface<long> {};

TEST_P(HotFixCrashAt, AfterAStopAtAnyFileOperationTheNextStartEndsOnTheNewTree) {
    const auto expected = [&] {
        test::TempDir d;
        hftest::WriteTree(published, d.Path(), false);
        return Contents(d.Path());
    }();
    ASSERT_EQ(Player(0), 0) << test::ReadFile(tmp / "player.log");
    ASSERT_EQ(Contents(Dest()), expected);
    int crashes = 0;
    for (long k = GetParam() + 1; k < 400; k += kShards) {
        SCOPED_TRACE("stopped at operation " + std::to_string(k));
        fs::remove_all(tmp / "run");
        const int first = Player(k);
        if (first == 0) break;  // past the last operation
        ASSERT_EQ(first, kCrashStatus) << test::ReadFile(tmp / "player.log");
        ++crashes;
        // Files already staged with their digest are not fetched again.
        std::map<std::string, int> before;
        for (const auto& f : {"a/x.txt", "a/n.txt", "c/z.txt"})
            before[f] = Fetches(std::string("HotFix_Normal/") + f);
        const auto staged = Contents(tmp / "run/cache/Crash Test/TCDir/TCFiles");
        ASSERT_EQ(Player(0), 0) << test::ReadFile(tmp / "player.log");
        EXPECT_EQ(Contents(Dest()), expected);
        EXPECT_FALSE(fs::exists(tmp / "run/cache/Crash Test/TCDir"));
        for (const auto& [f, n] : before) {
            if (staged.count(f)) {
                EXPECT_EQ(Fetches(std::string("HotFix_Normal/") + f), n) << f;
            }
        }
    }
    EXPECT_GT(crashes, 20 / kShards);
}

INSTANTIATE_TEST_SUITE_P(Shards, HotFixCrashAt, ::testing::Range(0L, kShards));

TEST_F(HotFixCrash, TheShippedPlayerHasNoCrashSwitch) {
    ASSERT_EQ(Player(1, PM_PLAYER_PATH, true), 0) << test::ReadFile(tmp / "player.log");
    test::TempDir d;
    hftest::WriteTree(published, d.Path(), false);
    EXPECT_EQ(Contents(Dest()), Contents(d.Path()));
}

}  // namespace
