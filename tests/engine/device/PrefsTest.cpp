/*
 * Checks that preferences written to a file come back with their types and values, within one
 * process and across two. Most tests save through one object and read through a fresh one on the
 * same path, so the answer must come from the disk and not from memory. The others cover a corrupt
 * file, text that is not UTF-8, a failed write and the save at engine shutdown.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/device/PlayerPrefs.h"
#include "support/World.h"

namespace {

TEST(PlayerPrefs, SurviveARestartAndKeepTheirTypes) {
    test::TempDir dir;
    std::string path = dir / "prefs/prefs.json";
    {
        engine::PlayerPrefs p(path);
        p.SetString("s", "héllo");
        p.SetInt("i", 42);
        p.SetFloat("f", 0.5f);
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        ASSERT_TRUE(p.Save());
    }
    engine::PlayerPrefs q(path);
    EXPECT_EQ(q.GetString("s"), "héllo");
    EXPECT_EQ(q.GetInt("i"), 42);
    EXPECT_EQ(q.GetFloat("f"), 0.5f);
    EXPECT_FALSE(q.HasKey("gone"));
    // A read of another type gives the fallback.
    EXPECT_EQ(q.GetInt("s", -1), -1);
    EXPECT_EQ(q.GetString("i", "x"), "x");
    // No temporary files are left next to the file.
    int files = 0;
    // Adds 1 for each regular file, so a temporary file left behind would make the count 2.
    for (auto& e : std::filesystem::directory_iterator(dir / "prefs")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(PlayerPrefs, ACorruptFileGivesEmptyPreferencesAndIsReplacedOnSave) {
    test::TempDir dir;
    std::string path = dir / "prefs.json";
    test::WriteFile(path, "{ not json");
    engine::PlayerPrefs p(path);
    EXPECT_FALSE(p.HasKey("x"));
    p.SetInt("x", 1);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(engine::PlayerPrefs(path).GetInt("x"), 1);
}

TEST(PlayerPrefs, SaveKeepsEveryKeyWhenAValueIsNotUtf8AndWritesForTheUserOnly) {
    test::TempDir dir;
    std::string path = dir / "prefs.json";
    {
        engine::PlayerPrefs p(path);
        p.SetString("bad", std::string("a\xff\xfe") + "b");
        p.SetString("good", "kept");
        p.SetInt("n", 3);
        EXPECT_TRUE(p.Save());
    }
    engine::PlayerPrefs q(path);
    // Each invalid byte becomes U+FFFD, which is EF BF BD in UTF-8, so two bad bytes give six. The
    // literal is split because a hex escape would take the following b as another digit.
    EXPECT_EQ(q.GetString("bad"),
              "a\xef\xbf\xbd\xef\xbf\xbd"
              "b");
    EXPECT_EQ(q.GetString("good"), "kept");
    EXPECT_EQ(q.GetInt("n"), 3);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits; 0600 lets the owner read and write and gives others
    // nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PlayerPrefs, AFailedWriteIsReportedNotThrownAndKeepsTheValues) {
    test::TempDir dir;
    test::WriteFile(dir / "file", "x");
    test::ConsoleCapture console;
    engine::PlayerPrefs p(dir / "file/prefs.json");  // its folder is a file
    p.SetString("k", "v");
    EXPECT_FALSE(p.Save());
    EXPECT_NE(console.Text().find("PlayerPrefs: could not write"), std::string::npos);
    EXPECT_EQ(p.GetString("k"), "v");
    // The values still count as unsaved after the failure.
    EXPECT_TRUE(p.Dirty());
}

TEST(PlayerPrefs, AnEngineShutsDownWithAValueThatIsNotUtf8) {
    test::TempDir dir;
    {
        test::World w;
        w.Engine().Prefs().SetPath(dir / "prefs.json");
        // A lone C3 starts a two-byte UTF-8 sequence that never ends; it must not cost the other
        // key its save.
        w.Engine().Prefs().SetString("bad", "\xc3");
        w.Engine().Prefs().SetString("other", "1");
    }  // the engine saves at shutdown
    EXPECT_EQ(engine::PlayerPrefs(dir / "prefs.json").GetString("other"), "1");
}

}  // namespace

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(PlayerPrefs, WrittenByOneProcessReadByTheNext) {
    test::TempDir dir;
    std::string path = dir / "prefs.json";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::PlayerPrefs p(path);
        p.SetString("PlayerPrefs_AgreePolicy", "1");
        // Leaves without running destructors or exit handlers, so the file can only come from the
        // explicit Save, and the child never goes on into the test runner. The exit code tells the
        // parent whether it worked.
        _exit(p.Save() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(engine::PlayerPrefs(path).GetString("PlayerPrefs_AgreePolicy"), "1");
}

}  // namespace
