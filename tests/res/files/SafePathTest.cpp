/*
 * Checks that SafePath joins a relative part to a base folder without letting the result leave
 * that folder. Join returns the joined text or, after logging a refusal, an empty one; Contains
 * gives the bare yes or no. Real folders and links are needed, since the answer depends on where
 * links lead and not on the text alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "res/files/SafePath.h"
#include "support/World.h"

namespace {

using PModule::SafePath;
namespace fs = std::filesystem;

// The folder outside is a sibling of base, so a link to it leads out of base while still having an
// existing target.
struct SafePathTest : ::testing::Test {
    test::TempDir dir;
    std::string base = dir / "base";
    SafePathTest() {
        fs::create_directories(base + "/in");
        fs::create_directories(dir / "outside");
    }
};

TEST_F(SafePathTest, OrdinaryPartsJoinAsWritten) {
    struct Case {
        const char* rel;
        std::string expected;
    } cases[] = {
        {"", base},
        {"a/b.txt", base + "/a/b.txt"},
        {"/a/b.txt", base + "/a/b.txt"},  // one leading separator dropped
        {"dir/", base + "/dir/"},
        {"a/../b", base + "/a/../b"},  // climbs, but stays inside
        {"./x", base + "/./x"},
        {"in/new/deeper.txt", base + "/in/new/deeper.txt"},
    };
    // The result keeps the text as written, with its dots; the check does not normalise what is
    // returned.
    for (const Case& c : cases) EXPECT_EQ(SafePath::Join(base, c.rel), c.expected) << c.rel;
    EXPECT_EQ(SafePath::Join(base + "/", "x"), base + "/x");
}

TEST_F(SafePathTest, EscapingPartsAreRefusedAndLogged) {
    fs::create_directory_symlink(dir / "outside", base + "/out");
    fs::create_directory_symlink(base + "/in", base + "/alias");
    // As text, out/../x is simply x inside base. On disk, out leads to the sibling folder, whose
    // parent lies above base, so the path escapes.
    const char* refused[] = {"//etc/passwd",       "../x",  "a/../../x", "..",
                             "in/../../outside/f", "out/f", "out/../x",  "alias/../../x"};
    for (const char* rel : refused) {
        test::ConsoleCapture log;
        EXPECT_EQ(SafePath::Join(base, rel), "") << rel;
        EXPECT_NE(log.Text().find("SafePath refused"), std::string::npos) << rel;
    }
    // An empty base (the result of a join refused before) would be the working folder.
    for (const char* rel : {"", "x", "a/b.txt"}) {
        test::ConsoleCapture log;
        EXPECT_EQ(SafePath::Join("", rel), "") << rel;
        EXPECT_NE(log.Text().find("SafePath refused"), std::string::npos) << rel;
    }
    EXPECT_FALSE(SafePath::Contains("", "x"));
    // A link that stays inside the base is fine.
    EXPECT_EQ(SafePath::Join(base, "alias/f"), base + "/alias/f");
}

TEST_F(SafePathTest, ContainsResolvesLinksOfTheExistingPart) {
    fs::create_directory_symlink(dir / "outside", base + "/out");
    EXPECT_TRUE(SafePath::Contains(base, base));
    // Just base/in exists; the missing rest is judged by where it would lie.
    EXPECT_TRUE(SafePath::Contains(base, base + "/in/not/yet"));
    EXPECT_FALSE(SafePath::Contains(base, base + "/out/x"));
    EXPECT_FALSE(SafePath::Contains(base, dir / "base2/x"));  // a sibling with a common prefix
    EXPECT_FALSE(SafePath::Contains(base, dir.Path()));
}

}  // namespace
