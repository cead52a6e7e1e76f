/*
 * Pins down how PFileCtr builds paths and formats path text. FoldersTest covers the functions that
 * need the instance, whose folders derive from the engine's application settings; PathTextTest
 * covers static functions that work on their arguments alone. The persistent, cache and asset
 * folders stay as the instance first gave them, so a test that changes the settings either does so
 * before it asks for the instance or restarts the singletons. The last test reaches the same
 * functions by name through the type registry, as scripts do.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "base/TypeRegistry.h"
#include "res/FileTestSupport.h"

namespace {

using filetest::FileFixture;
using PModule::PFileCtr;
using PModule::PSltCtr;

// Adds nothing to the base fixture; the separate name groups the tests that need its world,
// settings and P helper.
struct FoldersTest : FileFixture {};

TEST_F(FoldersTest, PlayerFoldersAreJoinedWithTheProductName) {
    auto f = PSltCtr::Slt<PFileCtr>();
    EXPECT_EQ(f->GetPersistentDataPath(), P("data/persistent/Demo"));
    // One leading separator is dropped before joining, so this line and the next give the same
    // path.
    EXPECT_EQ(f->GetPersistentDataPath("/a/b.txt"), P("data/persistent/Demo/a/b.txt"));
    EXPECT_EQ(f->GetPersistentDataPath("a/b.txt"), P("data/persistent/Demo/a/b.txt"));
    EXPECT_EQ(f->GetTemporaryCachePath("TCDir"), P("data/cache/Demo/TCDir"));
    EXPECT_EQ(f->GetStreamingAssetsPath(), P("content"));
    EXPECT_EQ(f->GetAssetDir("x"), P("content/x"));
    EXPECT_EQ(f->GetUsrAssetsPath(), P("content/UsrAssets"));
    EXPECT_EQ(f->GetResourcePath("r.txt"), P("content/Resources/r.txt"));
    EXPECT_EQ(f->GetProjectPath(), std::filesystem::current_path().string());
}

TEST_F(FoldersTest, FoldersAreKeptForTheLifeOfTheInstance) {
    auto f = PSltCtr::Slt<PFileCtr>();
    // Copied as strings before the settings change, so the later comparisons are against folders
    // built from the old product name and content folder.
    std::string first = f->GetPersistentDataPath();
    std::string cache = f->GetTemporaryCachePath();
    std::string data = f->GetAssetDir();
    w.Engine().Application().productName = "Other";
    w.Engine().Application().contentDir = P("elsewhere");
    EXPECT_EQ(f->GetPersistentDataPath(), first);
    EXPECT_EQ(f->GetTemporaryCachePath(), cache);
    EXPECT_EQ(f->GetAssetDir(), data);
    // The streaming assets folder is read each time.
    EXPECT_EQ(f->GetStreamingAssetsPath(), P("elsewhere"));
    // A restart makes a new instance, which reads the folders again.
    PSltCtr::RestartSltAll();
    // Asks for the instance again, because f was obtained before the restart.
    EXPECT_EQ(PSltCtr::Slt<PFileCtr>()->GetPersistentDataPath(), P("data/persistent/Other"));
}

TEST_F(FoldersTest, WithoutPlayerFoldersADevelopmentRunUsesTheWorkingFolder) {
    // Must be a reference: a copy would leave the engine's own settings untouched. The folders are
    // cleared before the instance is asked for, since it keeps what it has read.
    auto& app = w.Engine().Application();
    app.persistentDir.clear();
    app.cacheDir.clear();
    app.contentDir.clear();
    auto f = PSltCtr::Slt<PFileCtr>();
    std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(f->GetPersistentDataPath(), cwd + "/Demo");
    // With one parent for both, the cache_ prefix is what separates the cache from the persistent
    // folder.
    EXPECT_EQ(f->GetTemporaryCachePath(), cwd + "/cache_Demo");
    EXPECT_EQ(f->GetAssetDir(), cwd + "/Assets");
    EXPECT_EQ(f->GetStreamingAssetsPath(), cwd + "/Assets/StreamingAssets");
}

TEST_F(FoldersTest, RelativePartsThatLeaveTheFolderAreRefused) {
    auto f = PSltCtr::Slt<PFileCtr>();
    test::ConsoleCapture log;
    // Dropping one leading separator still leaves the absolute path /etc/passwd, hence the
    // refusal.
    EXPECT_EQ(f->GetPersistentDataPath("//etc/passwd"), "");
    EXPECT_EQ(f->GetPersistentDataPath("../../x"), "");
    // One step down and three up ends two levels above the cache folder, although the text starts
    // with an ordinary name.
    EXPECT_EQ(f->GetTemporaryCachePath("TCDir/../../../x"), "");
    EXPECT_EQ(f->GetStreamingAssetsPath("/../x"), "");
    EXPECT_NE(log.Text().find("SafePath refused"), std::string::npos);
    // Writers given the refused path fail instead of writing elsewhere.
    EXPECT_THROW(PFileCtr::Save2File(f->GetPersistentDataPath("../../x.txt"), "x"), std::exception);
    // This is where the refused path would have led: data/persistent/Demo/../../x.txt is
    // data/x.txt.
    EXPECT_FALSE(filetest::Exists(P("data/x.txt")));
    EXPECT_FALSE(filetest::Exists(P("x.txt")));
}

TEST(PathTextTest, SeparatorRules) {
    // The flag states the wanted result: true ensures a separator at that end, false removes one
    // if it is there. An empty text with true becomes a lone separator.
    EXPECT_EQ(PFileCtr::DirSepCharFirst("a/b", true), "/a/b");
    EXPECT_EQ(PFileCtr::DirSepCharFirst("/a/b", true), "/a/b");
    EXPECT_EQ(PFileCtr::DirSepCharFirst("//a", false), "/a");  // only one is removed
    EXPECT_EQ(PFileCtr::DirSepCharFirst("", true), "/");
    EXPECT_EQ(PFileCtr::DirSepCharFirst("", false), "");
    EXPECT_EQ(PFileCtr::DirSepCharLast("a/b", true), "a/b/");
    EXPECT_EQ(PFileCtr::DirSepCharLast("a/b/", false), "a/b");
    EXPECT_EQ(PFileCtr::DirSepCharLast("", true), "/");
    // The separator before x does not stop the root from matching. A path outside the root, as in
    // the next line, comes back whole, and still gets the closing separator.
    EXPECT_EQ(PFileCtr::DirSub("/x/y/z/", "x/y"), "z/");
    EXPECT_EQ(PFileCtr::DirSub("x/q", "x/y"), "x/q/");
    EXPECT_EQ(PFileCtr::DirSub("x/y/z", "x/y", false, true), "z");
    // A path equal to the root gives an empty text, not a lone separator.
    EXPECT_EQ(PFileCtr::DirSub("x/y", "x/y"), "");
}

TEST_F(FoldersTest, LabelsAreTheThirdAndFirstPartsBelowTheRoot) {
    auto f = PSltCtr::Slt<PFileCtr>();
    std::string usr = f->GetUsrAssetsPath();
    // Below the root the parts are Ui, Login and panel.prefab, and the third is the label.
    // Ui/Login/ still has an empty third part, while Ui/ has two parts and so gives no value.
    EXPECT_EQ(f->getMainlabel(usr + "/Ui/Login/panel.prefab"), "panel.prefab");
    EXPECT_EQ(f->getMainlabel(usr + "/Ui/Login"), "");  // the empty part after the added separator
    EXPECT_EQ(f->getMainlabel(usr + "/Ui"), std::nullopt);
    // The first part counts when something follows it; root/a has nothing after a and gives no
    // value.
    EXPECT_EQ(f->getSublabel("root/a/b", "root"), "a");
    EXPECT_EQ(f->getSublabel("root/a", "root"), std::nullopt);
}

TEST(PathTextTest, NamesAndExtensions) {
    EXPECT_EQ(PFileCtr::GetFileName("d/x.tar.gz"), "x.tar.gz");
    // Without the extension, just the text from the last dot on is cut, so .tar stays.
    EXPECT_EQ(PFileCtr::GetFileName("d/x.tar.gz", false), "x.tar");
    EXPECT_EQ(PFileCtr::GetFileName("GameLogin.json", false), "GameLogin");
    EXPECT_EQ(PFileCtr::GetFileName("d/noext", false), "noext");
    EXPECT_EQ(PFileCtr::GetFileExtension("a/B.PNG"), "png");
    // A name without a dot comes back whole in lower case, so a result does not prove that there
    // was an extension. Just the empty name gives no value.
    EXPECT_EQ(PFileCtr::GetFileExtension("README"), "readme");
    EXPECT_EQ(PFileCtr::GetFileExtension(""), std::nullopt);
    EXPECT_EQ(PFileCtr::RemoveExtension("a/b.c/d.txt"), "a/b.c/d");
    // The dot in the folder b.c is not taken for the start of an extension.
    EXPECT_EQ(PFileCtr::RemoveExtension("a/b.c/d"), "a/b.c/d");
    // The index counts from the end of the path, 0 being the last part; going past the first part
    // gives no value.
    EXPECT_EQ(PFileCtr::GetBaseDirName("a/b/c", 0), "c");
    EXPECT_EQ(PFileCtr::GetBaseDirName("a/b/c", 1), "b");
    EXPECT_EQ(PFileCtr::GetBaseDirName("a/b/c", 2), "a");
    EXPECT_EQ(PFileCtr::GetBaseDirName("a/b/c", 3), std::nullopt);
}

TEST_F(FoldersTest, DirectoryAndRelativePaths) {
    auto f = PSltCtr::Slt<PFileCtr>();
    // The result is the name of the direct parent, not its path, and is empty when the parent is
    // the root or absent.
    EXPECT_EQ(f->GetDirectoryName("/a/b/c.txt"), "b");
    EXPECT_EQ(f->GetDirectoryName("c.txt"), "");
    EXPECT_EQ(f->GetDirectoryName("/c.txt"), "");
    // The data folder at the start is replaced by Assets.
    EXPECT_EQ(f->GetRelativePath(P("content/UsrAssets/x.png")), "Assets/UsrAssets/x.png");
    // The data path further in is not a prefix: the path stays as it is.
    std::string inner = "/other" + P("content/x.png");
    // Here the data folder's text occurs after /other, so a plain search and replace would wrongly
    // rewrite it.
    EXPECT_EQ(f->GetRelativePath(inner), inner);
}

TEST(PathTextTest, FileSizeText) {
    // Units step by 1000, not 1024: 1536 is 1.536 KB and rounds to 1.54. 1125 is exactly 1.125, a
    // true tie, which rounds to 1.13. Trailing zeros are dropped, so 10.00 MB reads 10 MB. A count
    // of -3 acts as 0 places and turns 1.536 into 2.
    struct Case {
        std::int64_t bytes;
        int n;
        const char* text;
    } cases[] = {
        {0, 2, "0 Bytes"},
        {999, 2, "999 Bytes"},
        {1000, 2, "1 KB"},
        {1536, 2, "1.54 KB"},
        {1234567, 1, "1.2 MB"},
        {1125, 2, "1.13 KB"},  // a half goes away from zero
        {-5, 2, "-5 Bytes"},
        {10000001, 2, "10 MB"},
        {std::numeric_limits<std::int64_t>::max(), 2, "9.22 EB"},
        {1536, 0, "2 KB"},
        {1536, -3, "2 KB"},  // out-of-range place counts are clamped
    };
    // The byte count is added to the message because the loop gives each row the same source line.
    for (const Case& c : cases) EXPECT_EQ(PFileCtr::ConvertFileSize(c.bytes, c.n), c.text) << c.bytes;
}

TEST_F(FoldersTest, ScriptsReachTheFolderOperationsThroughTheRegistry) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PFileCtr");
    // Stops the test here, since t is dereferenced from now on.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, base::TypeKind::Singleton);
    auto f = PSltCtr::Slt("PFileCtr", true);
    ASSERT_NE(f, nullptr);
    base::Value self(f->AsObject());
    auto get = t->FindMethods("GetPersistentDataPath", base::Bind::Instance | base::Bind::Public);
    ASSERT_EQ(get.size(), 1u);
    // The empty argument list leaves the relative part to its default, as the C++ call without
    // arguments does.
    EXPECT_EQ(get[0]->Invoke(self, std::vector<base::Value>{}).AsString(), P("data/persistent/Demo"));
    EXPECT_EQ(get[0]->Invoke(self, std::vector<base::Value>{base::Value("x.json")}).AsString(),
              P("data/persistent/Demo/x.json"));
    auto size = t->FindMethods("ConvertFileSize", base::Bind::Static | base::Bind::Public);
    ASSERT_EQ(size.size(), 1u);
    // A static method takes an empty Value as its target. The number of places is left out, and
    // the result shows that it defaults to two.
    EXPECT_EQ(
        size[0]->Invoke(base::Value(), std::vector<base::Value>{base::Value(std::int64_t{1536})}).AsString(),
        "1.54 KB");
    auto ext = t->FindMethods("GetFileExtension", base::Bind::Static | base::Bind::Public);
    // The missing optional of the C++ function arrives as a null value, not as an empty text.
    EXPECT_TRUE(ext[0]->Invoke(base::Value(), std::vector<base::Value>{base::Value("")}).IsNull());
    // No command primitive is reachable from scripts.
    EXPECT_TRUE(t->FindMethods("RunCommond", base::Bind::Static | base::Bind::Instance | base::Bind::Public |
                                                 base::Bind::NonPublic)
                    .empty());
}

}  // namespace
