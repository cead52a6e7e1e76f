/*
 * Checks PFileCtr's folder walks and file queries against small trees built on disk. Each test
 * fills a temporary root through the fixture's helpers and compares complete lists, so the order
 * of results is part of what is tested. The walks differ in ways that callers depend on: whether
 * dot names are dropped, whether paths come back absolute or as given, and whether a missing
 * folder throws, gives no value or gives an empty list. Within a test the tree keeps growing, so
 * later expectations include the earlier files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>

#include "res/files/PFileCtr.h"
#include "support/World.h"

namespace {

using PModule::PFileCtr;
using PModule::SearchDepth;
using Paths = std::vector<std::string>;
namespace fs = std::filesystem;

struct WalkTest : ::testing::Test {
    test::TempDir dir;
    // Must stay below dir, because members are initialised in order of declaration and this one
    // reads dir. The folder itself appears with the first File or Dir call.
    std::string root = dir / "root";
    void File(const std::string& rel, const std::string& content = "x") {
        test::WriteFile(root + "/" + rel, content);
    }
    void Dir(const std::string& rel) { fs::create_directories(root + "/" + rel); }
    // Keeps the spelling of root, for functions that return paths built on the argument as it was
    // given.
    std::string R(const std::string& rel) const { return root + "/" + rel; }
};

TEST_F(WalkTest, DirExistOrCreateMakesTheFolderOfAFilePath) {
    // The result tells whether the folder was there before the call: false here although the call
    // creates a/b, true the second time.
    EXPECT_FALSE(PFileCtr::DirExistOrCreate(R("a/b/c.txt")));
    EXPECT_TRUE(fs::is_directory(R("a/b")));
    EXPECT_FALSE(fs::exists(R("a/b/c.txt")));
    EXPECT_TRUE(PFileCtr::DirExistOrCreate(R("a/b/c.txt")));
    // A bare name has no folder part to create, and this is an error, not a reference to the
    // working folder.
    EXPECT_THROW(PFileCtr::DirExistOrCreate("bare-name.txt"), fs::filesystem_error);
    EXPECT_THROW(PFileCtr::DirExistOrCreate(""), fs::filesystem_error);
    // A plain file now occupies the name that the next call needs as a folder.
    File("plain");
    EXPECT_THROW(PFileCtr::DirExistOrCreate(R("plain/x.txt")), fs::filesystem_error);
}

TEST_F(WalkTest, FileFactsOfMissingFilesAreZero) {
    File("ten.bin", "0123456789");
    EXPECT_EQ(PFileCtr::GetFileSize(R("ten.bin")), 10);
    EXPECT_EQ(PFileCtr::GetFileSize(R("missing")), 0);
    // A folder counts as no file and has size 0.
    EXPECT_EQ(PFileCtr::GetFileSize(root), 0);
    // Sets a known write time, so the next check also fixes the unit: whole seconds since the Unix
    // epoch.
    fs::last_write_time(R("ten.bin"), std::chrono::file_clock::from_sys(
                                          std::chrono::sys_seconds{std::chrono::seconds{1700000000}}));
    EXPECT_EQ(PFileCtr::GetLastWriteTime(R("ten.bin")), 1700000000);
    EXPECT_EQ(PFileCtr::GetLastWriteTime(R("missing")), 0);
}

TEST_F(WalkTest, FindFileMatchesWildcardsOnNamesInNameOrder) {
    File("b.txt");
    File("a.txt");
    File(".h.txt");
    File("c.png");
    File("sub/d.txt");
    File("sub/e.tx");
    // The dot file is included, unlike in GetAllFileNames, and comes first because a dot sorts
    // before letters.
    EXPECT_EQ(PFileCtr::FindFile(root, "*.txt", SearchDepth::TopFolder),
              (Paths{R(".h.txt"), R("a.txt"), R("b.txt")}));
    EXPECT_EQ(PFileCtr::FindFile(root, "*.txt"),
              (Paths{R(".h.txt"), R("a.txt"), R("b.txt"), R("sub/d.txt")}));
    // The pattern must cover the whole name: ? takes one character, and d.txt fails because of its
    // last t.
    EXPECT_EQ(PFileCtr::FindFile(root, "?.tx"), (Paths{R("sub/e.tx")}));
    EXPECT_EQ(PFileCtr::FindFile(root, "*.*", SearchDepth::TopFolder).size(), 4u);
    EXPECT_THROW(PFileCtr::FindFile(R("missing"), "*"), fs::filesystem_error);
}

TEST_F(WalkTest, GetAllFileNamesFiltersByPatternExclusionsAndDotNames) {
    File("a.png");
    File(".b.png");
    File("c.png.meta");
    File("d.jpg");
    File("E.TXT");
    File("sub/f.png");
    File(".git/g.png");
    // GetAllFileNames returns absolute, normalised paths, so the expected ones are built the same
    // way instead of with R.
    std::string full = fs::absolute(root).lexically_normal().string();
    auto F = [&](const std::string& rel) { return full + "/" + rel; };
    // A single pattern gets no "$": it also takes a.png.bak-like names.
    EXPECT_EQ(PFileCtr::GetAllFileNames(root, {}, "*.png"),
              (Paths{F("a.png"), F("c.png.meta"), F("sub/f.png")}));
    // With several patterns each is tied to the end of the name, so c.png.meta, which *.png alone
    // accepted, is now left out.
    EXPECT_EQ(PFileCtr::GetAllFileNames(root, {}, "*.png|*.jpg", SearchDepth::TopFolder),
              (Paths{F("a.png"), F("d.jpg")}));
    // Exclusions compare with the lower-cased name; the first matching entry decides, and an
    // empty entry keeps the file.
    EXPECT_EQ(PFileCtr::GetAllFileNames(root, {".meta", ".txt"}, {}, SearchDepth::TopFolder),
              (Paths{F("a.png"), F("d.jpg")}));
    // The empty entry comes first and matches every name, so .meta is never reached. a.png,
    // c.png.meta, d.jpg and E.TXT remain; .b.png still falls to the dot rule.
    EXPECT_EQ(PFileCtr::GetAllFileNames(root, {"", ".meta"}, {}, SearchDepth::TopFolder).size(), 4u);
    // Appends to a given list.
    Paths acc{"first"};
    // The results go behind the entries already in the list, which is not cleared.
    PFileCtr::GetAllFileNames(root, {}, "*.jpg", SearchDepth::AllFolders, &acc);
    EXPECT_EQ(acc, (Paths{"first", F("d.jpg")}));
    // A walk that starts on a dot folder yields nothing, not even its files.
    EXPECT_TRUE(PFileCtr::GetAllFileNames(R(".git")).empty());
    EXPECT_THROW(PFileCtr::GetAllFileNames(R("missing")), fs::filesystem_error);
    // The wildcard text ends up as a regular expression, and the unclosed brackets make it
    // invalid.
    EXPECT_THROW(PFileCtr::GetAllFileNames(root, {}, "*(["), std::invalid_argument);
}

TEST_F(WalkTest, GetAllFileNamesOldDropsDotPathsAndSuffixes) {
    File("a.txt");
    File("b.meta");
    File(".c.txt");
    File(".hid/d.txt");
    File("sub/e.TXT");
    // d.txt is dropped because a folder on its path starts with a dot, although its own name does
    // not.
    EXPECT_EQ(PFileCtr::GetAllFileNamesOld(root), (Paths{R("a.txt"), R("b.meta"), R("sub/e.TXT")}));
    // The suffix test ignores case, as sub/e.TXT goes too. An existing folder with nothing left
    // gives an empty list; a missing one, below, gives no value.
    EXPECT_EQ(PFileCtr::GetAllFileNamesOld(root, {".meta", ".txt"}), Paths{});
    EXPECT_EQ(PFileCtr::GetAllFileNamesOld(root, {".meta"}, "*", SearchDepth::TopFolder),
              (Paths{R("a.txt")}));
    EXPECT_EQ(PFileCtr::GetAllFileNamesOld(R("missing")), std::nullopt);
}

TEST_F(WalkTest, DirectoryNameListsDropDotNames) {
    Dir("a/a1");
    Dir("b");
    Dir(".c/c1");
    EXPECT_EQ(PFileCtr::GetAllDirNames(root), (Paths{R("a"), R("b")}));
    // Just the folder's own name is tested for a dot, so c1 stays although its parent .c is
    // dropped. The top level comes first, then the subtrees in name order, which puts c1 from .c
    // before a1 from a.
    EXPECT_EQ(PFileCtr::GetAllDirNames(root, "*", SearchDepth::AllFolders, true),
              (Paths{"a", "b", "c1", "a1"}));
    EXPECT_EQ(PFileCtr::GetAllDirNames(root, "a*", SearchDepth::AllFolders), (Paths{R("a"), R("a/a1")}));
    EXPECT_EQ(PFileCtr::GetAllDirNames(R("missing")), std::nullopt);
}

TEST_F(WalkTest, DirectoriesByLevelSkipDotFoldersOnTheWay) {
    Dir("a/b");
    Dir("a/b2");
    Dir(".c/d");
    Dir("e");
    // Level 2 means the folders two steps below the root. d is at that depth, but the walk does
    // not pass through .c.
    EXPECT_EQ(PFileCtr::GetAllDirNamesByLevel(root, "*", SearchDepth::TopFolder, false, 2),
              (Paths{R("a/b"), R("a/b2")}));
    EXPECT_EQ(PFileCtr::GetAllDirNamesByLevel(root), (Paths{R("a"), R("e")}));
    // Level 0 gives the same folders as the default level.
    EXPECT_EQ(PFileCtr::GetAllDirNamesByLevel(root, "*", SearchDepth::TopFolder, true, 0), (Paths{"a", "e"}));
    // The predicate returns true for a folder to keep; b2 goes and b stays.
    auto notB2 = [](const std::string& p) { return p.find("b2") == std::string::npos; };
    EXPECT_EQ(PFileCtr::GetAllDirNamesByLevel(root, "*", SearchDepth::TopFolder, true, 2, notB2),
              (Paths{"b"}));
    EXPECT_EQ(PFileCtr::GetAllDirNamesByLevel(R("missing")), Paths{});
}

TEST_F(WalkTest, DirPathsListALevelThenEachSubtree) {
    Dir("a/a1/a11");
    Dir("b");
    Dir(".h/h1");
    std::string full = fs::absolute(root).lexically_normal().string();
    auto F = [&](const std::string& rel) { return full + "/" + rel; };
    // A whole level is listed before the first subtree is entered, so b precedes a/a1. Nothing
    // below .h appears, not even h1.
    EXPECT_EQ(PFileCtr::GetAllDirPath(root), (Paths{F("a"), F("b"), F("a/a1"), F("a/a1/a11")}));
    EXPECT_EQ(PFileCtr::GetAllDirPath(root, true), (Paths{F("a"), F("b")}));
    EXPECT_EQ(PFileCtr::GetAllDirPath(root, true, true), (Paths{F(".h"), F("a"), F("b")}));
    // These are the folders without subfolders of their own. A start folder that has none is
    // returned itself, as the next line shows.
    EXPECT_EQ(PFileCtr::GetLastDirPath(root), (Paths{F("a/a1/a11"), F("b")}));
    EXPECT_EQ(PFileCtr::GetLastDirPath(R("b")), (Paths{R("b")}));
    EXPECT_THROW(PFileCtr::GetAllDirPath(R("missing")), fs::filesystem_error);
    EXPECT_THROW(PFileCtr::GetLastDirPath(R("missing")), fs::filesystem_error);
}

TEST_F(WalkTest, WalksDoNotFollowLinksToFolders) {
    File("a/x.txt");
    // The link leads back to the root, so a walk that followed it would visit a again and again.
    fs::create_directory_symlink(root, R("a/loop"));
    std::string full = fs::absolute(root).lexically_normal().string();
    EXPECT_EQ(PFileCtr::GetAllFileNames(root), (Paths{full + "/a/x.txt"}));
    // The link is listed as a folder but not entered.
    EXPECT_EQ(PFileCtr::GetAllDirPath(root), (Paths{full + "/a", full + "/a/loop"}));
    EXPECT_EQ(PFileCtr::FindFile(root, "*"), (Paths{R("a/x.txt")}));
    EXPECT_FALSE(PFileCtr::IsEmptyFolder(root));
}

TEST_F(WalkTest, EmptyFolderIgnoresEmptySubfoldersHiddenAndExcludedFiles) {
    Dir("e/empty");
    File("e/.hidden");
    // Neither the empty subfolder nor the hidden file counts as content.
    EXPECT_TRUE(PFileCtr::IsEmptyFolder(R("e")));
    File("e/empty/x.meta");
    // The file lies one level further down, so the check has to search the subfolders as well.
    EXPECT_FALSE(PFileCtr::IsEmptyFolder(R("e")));
    // Passed by address because the list is optional; without it x.meta counts as content.
    std::vector<std::string> ex{".meta"};
    EXPECT_TRUE(PFileCtr::IsEmptyFolder(R("e"), &ex));
    File("e/y.txt");
    EXPECT_FALSE(PFileCtr::IsEmptyFolder(R("e"), &ex));
    EXPECT_THROW(PFileCtr::IsEmptyFolder(R("missing")), fs::filesystem_error);
}

TEST_F(WalkTest, MresOrEmptyFolders) {
    Dir("empty");
    EXPECT_TRUE(PFileCtr::IsMresOREmptyDir(R("empty")));
    // The three files that follow do not count as content, so the folder still passes until
    // other.txt is added.
    File("m/MRes.txt");
    File("m/LblMRes.txt.meta");
    File("m/.DS_Store");
    EXPECT_TRUE(PFileCtr::IsMresOREmptyDir(R("m")));
    File("m/other.txt");
    EXPECT_FALSE(PFileCtr::IsMresOREmptyDir(R("m")));
    Dir("s/.sub");
    EXPECT_FALSE(PFileCtr::IsMresOREmptyDir(R("s")));  // any subfolder, hidden or not
    EXPECT_THROW(PFileCtr::IsMresOREmptyDir(R("missing")), fs::filesystem_error);
}

}  // namespace
