/*
 * Checks the engine's asset system end to end by packing small catalogs into a temporary folder,
 * loading them through the engine and comparing what comes back. The fixture packs a standard
 * catalog and loads it before each test, so a test body starts with every address in Spec() ready
 * to be requested. A requested load is normally still pending when its handle is returned; tests
 * finish it either by stepping the world a frame or by calling CompleteNow(). Tests that damage
 * files on disk read them back through a second system, because the first one has already taken in
 * its catalog. Expected errors are matched by a fragment, so their remaining wording may change
 * freely.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Limits.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetSystem.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetHandle;
using engine::AsyncStatus;
using engine::MergeMode;
using test::Entry;

// Resolves a type by its registered full name, for the untyped load calls that take the wanted
// type as an argument.
const base::TypeInfo* T(const char* name) {
    return base::TypeRegistry::Instance().FindByFullName(name);
}

// Builds an 8x4 sprite sheet cut into two 4x4 halves, "left" at x 0 and "right" at x 4. The last
// pair of each sub-asset is its pivot as a fraction of the rect: (0.5, 1) on a 4x4 rect is (2, 4)
// in pixels, which the sub-asset test checks.
engine::PackEntry Sheet(std::string address, std::vector<std::string> labels = {}) {
    auto e = Entry(std::move(address), test::PngBytes(8, 4), std::move(labels), "engine.Sprite");
    e.subAssets = {{"left", {0, 0, 4, 4}, {0, 0}}, {"right", {4, 0, 4, 4}, {0.5f, 1}}};
    return e;
}

// The catalog most tests use: a base bundle, a ui bundle that needs a shared bundle, loose files.
engine::PackSpec Spec() {
    engine::PackSpec s;
    // Tests depend on details here: base must stay the first bundle, its text must be findable as
    // plain bytes in the packed file, and MResCfg.txt must stay 13 bytes long.
    s.bundles.push_back({"base",
                         "base.bundle",
                         false,
                         {Entry("MResCfg.txt", "{\"resMode\":1}", {"base"}),
                          Entry("Main.lua.txt", "print('main')", {"base", "src"}),
                          Entry("cfg.asset", "{\"speed\":3}", {"base"}, "engine.DataAsset")}});
    s.bundles.push_back({"shared", "shared.bundle", true, {Entry("common.txt", "shared text", {"shared"})}});
    // The two icons differ in size, 4x4 against 2x2, so a test can tell from the width which one
    // it was given. Both depend on the shared bundle, which makes them the probes for a broken
    // dependency.
    auto icon = Entry("icon_hd.png", test::PngBytes(4, 4), {"ui", "hd"}, "engine.Sprite");
    icon.deps = {"shared"};
    auto ld = Entry("icon_ld.png", test::PngBytes(2, 2, 0, 255, 0), {"ui", "ld"}, "engine.Sprite");
    ld.deps = {"shared"};
    // The atlas reuses the sheet's two sprites but has another type, and is stored under a .png
    // name while being requested by its .spriteatlas address.
    auto atlas = Sheet("atlas_ui_ld.spriteatlas", {"ui"});
    atlas.type = "engine.atlas.SpriteAtlas";
    atlas.name = "atlas_ui_ld.png";
    s.bundles.push_back({"ui", "ui/ui.bundle", false, {icon, ld, Sheet("sheet.png", {"ui"}), atlas}});
    // The address and the stored name differ on purpose: the file is requested as notes.txt but
    // lies in the files folder, which the link test replaces.
    auto loose = Entry("notes.txt", "loose notes", {"extra"});
    loose.name = "files/notes.txt";
    s.files.push_back(loose);
    return s;
}

// Each test gets its own world, temporary folder and loaded catalog. The asset system under test
// belongs to the world's engine and is reached through A().
struct AssetsTest : ::testing::Test {
    test::World w;
    test::TempDir dir;
    std::string catalog;

    engine::AssetSystem& A() { return w.Engine().Assets(); }
    // Gives a path inside the packed catalog folder, or the folder itself when no relative path is
    // passed.
    std::string Cat(const std::string& rel = "") const {
        return dir.Path() + "/cat" + (rel.empty() ? "" : "/" + rel);
    }
    // Returns void because the ASSERT macros need it. A fatal failure here, reached from SetUp,
    // makes GoogleTest skip the test body, so no test runs on a catalog that did not load.
    void Use(const engine::PackSpec& spec) {
        catalog = test::PackInto(Cat(), spec);
        std::string error;
        ASSERT_TRUE(A().LoadCatalog(catalog, error)) << error;
    }
    void SetUp() override { Use(Spec()); }
    // Limits are set through a free function and not on the fixture, so a test that lowers them
    // would affect the tests after it. TearDown also runs when an assertion has ended the body
    // early.
    void TearDown() override { base::ApplyLimits(nullptr); }

    // Rewrites the catalog's record of a bundle to match the file as it now is.
    void Resign(const std::string& name) {
        // Used after altering a bundle on purpose, so that its size and digest agree again and the
        // load gets as far as the later check a test is after. Other records keep their values,
        // and a system that has already loaded the catalog has to be replaced through LoadFresh to
        // see the change.
        engine::CatalogData data;
        std::string text, error;
        ASSERT_TRUE(engine::ReadWholeFile(catalog, text));
        ASSERT_TRUE(engine::ParseCatalog(text, data, error)) << error;
        for (auto& b : data.bundles)
            if (b.name == name) {
                std::string bytes;
                ASSERT_TRUE(engine::ReadWholeFile(Cat(b.path), bytes));
                b.size = static_cast<std::int64_t>(bytes.size());
                b.md5 = engine::Md5Hex(bytes);
            }
        ASSERT_TRUE(engine::WriteFileAtomic(catalog, engine::WriteCatalog(data)));
    }
    // A second system over the catalog file as it is now.
    AssetHandle LoadFresh(const base::TypeInfo* type, const std::string& key) {
        // Replaces the previous fresh system, which is destroyed here, so read what you need from
        // an earlier handle before calling again.
        fresh = std::make_unique<engine::AssetSystem>(w.Engine());
        std::string error;
        // EXPECT is used because an ASSERT cannot be placed in a function that returns a value.
        EXPECT_TRUE(fresh->LoadCatalog(catalog, error)) << error;
        auto h = fresh->LoadAsset(type, key);
        // Finishes the load without stepping the world, whether it succeeds or fails, so callers
        // can look at the status straight away.
        h.CompleteNow();
        return h;
    }
    // Declared after the world so that it is destroyed before the engine it was built on.
    std::unique_ptr<engine::AssetSystem> fresh;
};

std::string ReadAll(const std::string& path) {
    std::string s;
    engine::ReadWholeFile(path, s);
    return s;
}

TEST_F(AssetsTest, ThePackerIsReproducibleAndItsCatalogNamesSizeAndDigest) {
    // Packs the same description into another folder and compares every output file byte for byte,
    // so anything that varies between runs, such as a timestamp, would show up here.
    test::PackInto(dir.Path() + "/again", Spec());
    for (const char* f : {"catalog.json", "base.bundle", "shared.bundle", "ui/ui.bundle", "files/notes.txt"})
        EXPECT_EQ(ReadAll(Cat(f)), ReadAll(dir.Path() + "/again/" + f)) << f;
    engine::CatalogData data;
    std::string error;
    ASSERT_TRUE(engine::ParseCatalog(ReadAll(catalog), data, error)) << error;
    ASSERT_EQ(data.bundles.size(), 3u);
    std::string bytes = ReadAll(Cat("base.bundle"));
    EXPECT_EQ(data.bundles[0].size, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(data.bundles[0].md5, engine::Md5Hex(bytes));
    // Loose files are listed after the bundled entries, so the last entry is notes.txt and it has
    // the file provider.
    EXPECT_EQ(data.entries.back().provider, "file");
}

// Each case packs a single entry with no type passed to it: a .png whose content is not an image,
// an extension that has no asset type, and a template with an empty node list.
TEST_F(AssetsTest, ThePackerRefusesWhatWouldNotLoad) {
    struct Case {
        engine::PackEntry entry;
        const char* expect;
    } cases[] = {
        {Entry("bad.png", "not an image"), "does not load"},
        {Entry("x.unknownext", "abc"), "no asset type"},
        {Entry("t.template", "{\"name\":\"T\",\"nodes\":[]}", {}), "exactly one node"},
    };
    for (const auto& c : cases) {
        engine::PackSpec s;
        s.bundles.push_back({"b", "b.bundle", false, {c.entry}});
        std::string error;
        EXPECT_FALSE(engine::Pack(s, dir.Path() + "/refused", error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// Misspelt keys at each level of the description must be reported with the place they occur, such
// as b[0] for the first entry of bundle b. A key that is valid elsewhere counts as unknown too:
// "name" is refused on an entry under files.
TEST_F(AssetsTest, ADescriptionWithAKeyItDoesNotKnowIsRefused) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"bundels": []})", "unknown key \"bundels\" (known: bundles, files,"},
        {R"({"bundles": [{"name": "b", "entires": []}]})", "bundle \"b\": unknown key \"entires\""},
        {R"({"bundles": [{"name": "b", "entries": [{"file": "a.txt", "adress": "a"}]}]})",
         "b[0]: unknown key \"adress\""},
        {R"({"files": [{"file": "a.txt", "address": "a", "name": "a"}]})", "files[0]: unknown key \"name\""},
        {R"({"bundles": [], "files": [)"
         R"({"file": "a.png", "address": "a", "subAssets": [{"name": "s", "rect": [0,0,1,1], "pivt": [0,0]}]}]})",
         "sub-asset: unknown key \"pivt\""},
        {"{\n  \"bundles\": [,]\n}", "line 2, column 15"},
    };
    for (const auto& c : cases) {
        test::WriteFile(dir / "spec/pack.json", c.json);
        engine::PackSpec spec;
        std::string error;
        EXPECT_FALSE(engine::ReadPackSpec(dir / "spec/pack.json", spec, error)) << c.json;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST_F(AssetsTest, MalformedCatalogsAreRefusedWithTheirPlace) {
    // A digest of the right form, so that the cases built with it are refused for the fault they
    // are about and not for their digest.
    const std::string md5(32, 'a');
    auto bundle = [&](const std::string& path) {
        return R"({"name":"b","path":")" + path + R"(","size":1,"md5":")" + md5 + R"("})";
    };
    // The extra text goes after the standard fields. The case that passes a second "type"
    // therefore has that key twice in one object, and expects the later value, engine.Node, to be
    // the one that is judged.
    auto entry = [](const std::string& extra) {
        return R"({"address":"a","type":"engine.TextAsset","provider":"bundle","bundle":"b","path":"a")" +
               extra + "}";
    };
    struct Case {
        std::string json;
        const char* expect;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "not an asset catalog"},
        {R"({"catalog":1,"entries":{}})", "must be lists"},
        {R"({"catalog":1,"bundles":[)" + bundle("../b.bundle") + R"(],"entries":[]})",
         "inside the catalog folder"},
        {R"({"catalog":1,"bundles":[{"name":"b","path":"b","size":1,"md5":"ABC"}],"entries":[]})", "md5"},
        {R"({"catalog":1,"bundles":[)" + bundle("b") + R"(],"entries":[)" +
             entry(R"(,"type":"engine.Node")") + "]}",
         "no asset type"},
        {R"({"catalog":1,"bundles":[],"entries":[)" + entry("") + "]}", "unknown bundle"},
        {R"({"catalog":1,"entries":[{"address":"a","type":"engine.TextAsset","provider":"file","path":"/etc/passwd"}]})",
         "inside the catalog folder"},
        {R"({"catalog":1,"entries":[)" + std::string(600, '[') + std::string(600, ']') + "]}", "deeper"},
    };
    for (const auto& c : cases) {
        engine::CatalogData data;
        std::string error;
        // The message is cut to 80 characters because the nesting case is over 1200 characters
        // long.
        EXPECT_FALSE(engine::ParseCatalog(c.json, data, error)) << c.json.substr(0, 80);
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // Lowered after the loop so that the cases above are judged under the usual limits. The
    // fixture's description has nine entries, well over the one allowed here.
    base::ApplyLimits(base::MakeDict({{"catalogEntries", 1}}));
    engine::CatalogData data;
    std::string error;
    EXPECT_FALSE(engine::ParseCatalog(ReadAll(catalog), data, error));
    EXPECT_NE(error.find("more than 1"), std::string::npos) << error;
}

TEST_F(AssetsTest, ABundleOpensOnlyWhenSizeAndDigestMatch) {
    // Loads a sprite from the ui bundle and expects the error to name the bundle that really
    // failed, together with the reason, rather than the bundle the sprite is in.
    auto failsNaming = [&](const std::string& key, const char* bundle, const char* why) {
        auto h = LoadFresh(T("engine.Sprite"), key);
        EXPECT_EQ(h.Status(), AsyncStatus::Failed) << key;
        EXPECT_EQ(h.Result(), nullptr);
        EXPECT_NE(h.Error().find(std::string("bundle \"") + bundle + "\""), std::string::npos) << h.Error();
        EXPECT_NE(h.Error().find(why), std::string::npos) << h.Error();
    };
    // One byte changed in the dependency: the entries that need it fail, naming it.
    std::string shared = ReadAll(Cat("shared.bundle"));
    // Flipping one bit keeps the length the same, so the size check passes and the digest has to
    // catch it.
    shared[shared.size() / 2] ^= 0x20;
    ASSERT_TRUE(engine::WriteFileAtomic(Cat("shared.bundle"), shared));
    failsNaming("icon_hd.png", "shared", "MD5");
    // This file has both a wrong length and the changed byte, and the error must speak of the
    // size, so the size is judged ahead of the digest.
    ASSERT_TRUE(engine::WriteFileAtomic(Cat("shared.bundle"), shared + "x"));
    failsNaming("icon_ld.png", "shared", "size");
    fs::remove(Cat("shared.bundle"));
    failsNaming("icon_hd.png", "shared", "cannot open");
    // Not a zip at all, though its record matches.
    ASSERT_TRUE(engine::WriteFileAtomic(Cat("shared.bundle"), "plainly not a zip archive"));
    // With size and digest matching again, the load reaches the point where the archive itself is
    // read.
    Resign("shared");
    failsNaming("icon_hd.png", "shared", "not a zip");
    // The ones that need nothing of it still load.
    EXPECT_EQ(LoadFresh(T("engine.TextAsset"), "Main.lua.txt").Status(), AsyncStatus::Succeeded);
}

TEST_F(AssetsTest, DamagedOrOversizedEntriesFailTheirLoad) {
    // A stored entry with one byte of its content changed fails its checksum at the end.
    std::string base = ReadAll(Cat("base.bundle"));
    // The search works because this entry is stored uncompressed. The assertion stops the test if
    // that changes, before the position is used as an index.
    auto at = base.find("print('main')");
    ASSERT_NE(at, std::string::npos);
    base[at] = 'P';
    ASSERT_TRUE(engine::WriteFileAtomic(Cat("base.bundle"), base));
    // Without this the bundle's digest would fail first and the entry's own checksum would never
    // be reached.
    Resign("base");
    auto damaged = LoadFresh(T("engine.TextAsset"), "Main.lua.txt");
    EXPECT_EQ(damaged.Status(), AsyncStatus::Failed);
    EXPECT_NE(damaged.Error().find("damaged"), std::string::npos) << damaged.Error();

    // Four bytes is below both texts requested next: {"resMode":1} has 13 bytes and "loose notes"
    // has 11. The first is in a bundle and the second is a loose file, so the limit is shown to
    // hold for both.
    base::ApplyLimits(base::MakeDict({{"assetEntrySize", 4}}));
    auto big = LoadFresh(T("engine.TextAsset"), "MResCfg.txt");
    EXPECT_EQ(big.Status(), AsyncStatus::Failed);
    EXPECT_NE(big.Error().find("declares 13 bytes"), std::string::npos) << big.Error();
    EXPECT_EQ(LoadFresh(T("engine.TextAsset"), "notes.txt").Status(), AsyncStatus::Failed);
}

TEST_F(AssetsTest, ALooseFileThroughALinkOutOfTheFolderIsNotRead) {
    test::WriteFile(dir / "outside/notes.txt", "secret");
    fs::remove_all(Cat("files"));
    // The catalog path files/notes.txt looks harmless as text and a file of that name exists
    // behind the link. The refusal must therefore come from where the path really leads.
    fs::create_directory_symlink(dir / "outside", Cat("files"));
    auto h = LoadFresh(T("engine.TextAsset"), "notes.txt");
    EXPECT_EQ(h.Status(), AsyncStatus::Failed);
    EXPECT_NE(h.Error().find("leaves the catalog folder"), std::string::npos) << h.Error();
}

// Follows one operation through its life. Requests for the same key and type share it, each
// request has to be matched by one Release, and the asset dies with the last of them.
TEST_F(AssetsTest, OperationsAreSharedCountedAndUnloadedByTheLastRelease) {
    auto* text = T("engine.TextAsset");
    auto a = A().LoadAsset(text, "Main.lua.txt");
    EXPECT_FALSE(a.IsDone());
    auto b = A().LoadAsset(text, "Main.lua.txt");
    EXPECT_TRUE(a == b);
    // Same key but another requested type, so this is an operation of its own. It is released
    // before completing and must not disturb the count held by a and b.
    auto other = A().LoadAsset(T("engine.Object"), "Main.lua.txt");
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(other.Release());
    w.Step();
    ASSERT_TRUE(a.IsDone());
    auto asset = std::dynamic_pointer_cast<engine::TextAsset>(a.Result());
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Text(), "print('main')");
    EXPECT_EQ(asset->GetName(), "Main.lua");

    // Resident: a third request is done when returned and equal to the others.
    auto c = A().LoadAsset(text, "Main.lua.txt");
    EXPECT_TRUE(c.IsDone());
    EXPECT_TRUE(c == a);
    EXPECT_TRUE(a.Release());
    EXPECT_TRUE(b.Release());
    // Three requests were made and two released, so c still keeps the asset live.
    EXPECT_TRUE(asset->IsLive());
    EXPECT_TRUE(c.Release());
    EXPECT_FALSE(asset->IsLive());
    EXPECT_FALSE(c.Release());  // stale
    // The handle a was released earlier, but the operation it refers to ended with c, after which
    // every handle to it is invalid and gives a null result.
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.Result(), nullptr);

    auto again = A().LoadAsset(text, "Main.lua.txt");
    EXPECT_FALSE(again == a);
    again.CompleteNow();
    // The local pointer still holds the old, dead object, so its address cannot have been reused
    // and the inequality proves that a new one was loaded.
    EXPECT_NE(again.Result(), asset);
}

TEST_F(AssetsTest, AsynchronousLoadsCompleteInTheFrameHookAfterTheirLatency) {
    // With a latency of three frames, progress goes up by a third per step: 0 when requested, then
    // 1/3, 2/3 and 1. The listener must run once, on the last of these steps.
    A().SetLatencyFrames(3);
    auto h = A().LoadAsset(T("engine.TextAsset"), "MResCfg.txt");
    int calls = 0;
    h.OnCompleted([&](const AssetHandle& done) {
        ++calls;
        EXPECT_TRUE(done == h);
    });
    std::vector<float> percent{h.PercentComplete()};
    for (int i = 0; i < 3; ++i) {
        w.Step();
        percent.push_back(h.PercentComplete());
    }
    EXPECT_EQ(percent, (std::vector<float>{0, 1.0f / 3, 2.0f / 3, 1}));
    EXPECT_EQ(calls, 1);
    // A listener added afterwards hears at once.
    h.OnCompleted([&](const AssetHandle&) { ++calls; });
    // The second listener ran inside OnCompleted itself, as no frame was stepped in between. The
    // first was not called again, or the count would be 3.
    EXPECT_EQ(calls, 2);

    // By hand: nothing completes until told, a blocking wait completes one at once.
    A().SetManualCompletion(true);
    auto x = A().LoadAsset(T("engine.DataAsset"), "cfg.asset");
    auto y = A().LoadAsset(T("engine.TextAsset"), "common.txt");
    // Five frames is more than the latency of three set above, so x would be done by now if frames
    // still completed loads.
    w.Steps(5);
    EXPECT_FALSE(x.IsDone());
    y.CompleteNow();
    EXPECT_TRUE(y.IsDone());
    // Waiting on y must not have completed x, which is the one still pending. CompletePending
    // finishes it and returns how many it completed.
    EXPECT_EQ(A().PendingCount(), 1u);
    EXPECT_EQ(A().CompletePending(), 1u);
    auto data = std::dynamic_pointer_cast<engine::DataAsset>(x.Result());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Data()->Get("speed").AsInt(), 3);
}

TEST_F(AssetsTest, RoutinesAndTasksAwaitAnOperation) {
    // An empty component, needed because routines are started on a component.
    struct Host : engine::Component {};
    auto node = engine::Node::Create("host");
    auto host = node->AddComponent<Host>();
    std::vector<std::string> log;
    auto h = A().LoadAsset(T("engine.TextAsset"), "common.txt");
    auto task = h.CompletionTask();
    // The handle, task and log are passed as parameters and not captured. A coroutine's frame
    // keeps its parameters, while captures live in the lambda object, which is a temporary that is
    // gone before the routine resumes.
    host->StartRoutine(
        [](AssetHandle h, engine::Task<AssetHandle> t, std::vector<std::string>* log) -> engine::Routine {
            co_await h;
            log->push_back("handle " + std::to_string(engine::Engine::Current().GetTime().frames));
            co_await t;
            log->push_back("task " + std::to_string(t.Result() == h));
        }(h, task, &log));
    w.Step();
    // One step must carry the routine through both awaits, since the task is complete by the time
    // it is awaited. The two ones differ in meaning: the first is the frame number, the second is
    // the comparison of the handles being true.
    EXPECT_EQ(log, (std::vector<std::string>{"handle 1", "task 1"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(AssetsTest, BulkLoadsMergeKeysAndCallBackForEveryAssetResidentOrNot) {
    auto* sprite = T("engine.Sprite");
    std::vector<std::string> names;
    // Collects names in callback order, which the checks below compare exactly.
    auto each = [&](const base::ObjectPtr& o) {
        names.push_back(std::dynamic_pointer_cast<engine::Object>(o)->GetName());
    };
    // Union takes every entry that has at least one of the keys. The ui label covers two icons
    // with one sprite each, then a sheet and an atlas with two each, which makes six sprites in
    // the order of the description.
    auto ui = A().LoadAssets(sprite, {"ui"}, each, MergeMode::Union);
    w.Step();
    ASSERT_EQ(ui.Status(), AsyncStatus::Succeeded);
    // A sheet and an atlas give all their sprites.
    EXPECT_EQ(names, (std::vector<std::string>{"icon_hd", "icon_ld", "left", "right", "left", "right"}));
    EXPECT_EQ(ui.Results().size(), 6u);

    names.clear();
    // Intersection needs every key on the same entry, which leaves icon_ld.png. The callback has
    // already run when the call returns, as no frame is stepped before the names are compared.
    auto ld = A().LoadAssets(sprite, {"ui", "ld"}, each, MergeMode::Intersection);
    EXPECT_TRUE(ld.IsDone());  // everything it names is resident
    EXPECT_EQ(names, (std::vector<std::string>{"icon_ld"}));

    names.clear();
    // The operation is shared with the first request, yet the new callback must still be called
    // for all six sprites, so a caller cannot miss assets that someone else loaded earlier.
    auto again = A().LoadAssets(sprite, {"ui"}, each, MergeMode::Union);
    EXPECT_TRUE(again == ui);
    EXPECT_EQ(names.size(), 6u);

    auto texts =
        A().LoadAssets(T("engine.TextAsset"), {"", "src", "shared", "nothing"}, nullptr, MergeMode::Union);
    texts.CompleteNow();
    // Keys that match nothing do not fail a union. The two results are Main.lua.txt through src
    // and common.txt through shared.
    EXPECT_EQ(texts.Results().size(), 2u);
    // No entry has both labels, and a bulk load that finds nothing at all is a failure, not an
    // empty success.
    auto none = A().LoadAssets(T("engine.TextAsset"), {"src", "shared"}, nullptr, MergeMode::Intersection);
    none.CompleteNow();
    EXPECT_EQ(none.Status(), AsyncStatus::Failed);
}

// An address may name one sub-asset in brackets. Without brackets, the requested type decides what
// a sheet gives: its first sprite or its whole texture.
TEST_F(AssetsTest, SubAssetsAreAddressedInBrackets) {
    auto right = A().LoadAsset<engine::Sprite>("sheet.png[right]");
    right.Untyped().CompleteNow();
    ASSERT_TRUE(right.Result());
    EXPECT_EQ(right.Result()->GetRect().x, 4);
    // The pivot comes back in pixels of the sprite's rect: 0.5 and 1 from the description, times
    // 4.
    EXPECT_FLOAT_EQ(right.Result()->Pivot().x, 2);
    EXPECT_FLOAT_EQ(right.Result()->Pivot().y, 4);
    auto first = A().LoadAsset<engine::Sprite>("sheet.png");
    first.Untyped().CompleteNow();
    EXPECT_EQ(first.Result()->GetName(), "left");
    auto tex = A().LoadAsset<engine::Texture2D>("sheet.png");
    tex.Untyped().CompleteNow();
    // Pointer equality, so asking for the texture directly must give the very object the sprites
    // draw from and not a second copy.
    EXPECT_EQ(tex.Result(), first.Result()->Texture());

    auto missing = A().LoadAsset<engine::Sprite>("sheet.png[middle]");
    missing.Untyped().CompleteNow();
    EXPECT_EQ(missing.Status(), AsyncStatus::Failed);
    EXPECT_NE(missing.Untyped().Error().find("no sub-asset \"middle\""), std::string::npos);

    auto atlas = A().LoadAsset<engine::SpriteAtlas>("atlas_ui_ld.spriteatlas");
    atlas.Untyped().CompleteNow();
    ASSERT_TRUE(atlas.Result());
    EXPECT_EQ(atlas.Result()->GetName(), "atlas_ui_ld");
    EXPECT_EQ(atlas.Result()->GetSprite("right")->GetRect().width, 4);
}

TEST_F(AssetsTest, ACatalogThatDidNotReadIsReadAgainByTheNextInitialisation) {
    // The file does not exist yet, so the first initialisation has to fail and name it. The
    // catalog loaded by SetUp stays in place throughout, which is why one locator is counted after
    // the failure and two after the retry.
    const std::string second = Cat("second.json");
    A().AddCatalogFile(second);
    auto first = A().InitializeAsync();
    first.CompleteNow();
    EXPECT_EQ(first.Status(), AsyncStatus::Failed);
    EXPECT_NE(first.Error().find("second.json"), std::string::npos) << first.Error();
    first.Release();
    EXPECT_EQ(A().Locators().size(), 1u);

    // A copy of the first catalog is enough, since locators are told apart by the path they were
    // loaded from and not by their content.
    ASSERT_TRUE(engine::WriteFileAtomic(second, ReadAll(catalog)));
    auto again = A().InitializeAsync();
    again.CompleteNow();
    EXPECT_EQ(again.Status(), AsyncStatus::Succeeded) << again.Error();
    ASSERT_EQ(A().Locators().size(), 2u);
    EXPECT_EQ(A().Locators()[1]->LocatorId(), second);
}

TEST_F(AssetsTest, LocatorsFindKeysForATypeAndFailuresAreStatusesNotExceptions) {
    auto locators = A().Locators();
    ASSERT_EQ(locators.size(), 1u);
    std::vector<engine::LocationPtr> out;
    EXPECT_TRUE(locators[0]->Locate("icon_hd.png", nullptr, out));
    EXPECT_FALSE(locators[0]->Locate("icon_hd.png", T("engine.TextAsset"), out));
    // Cleared because the vector already holds what the first lookup found, and the count below
    // must be of the next one alone.
    out.clear();
    EXPECT_TRUE(locators[0]->Locate("ui", T("engine.Texture2D"), out));
    // One texture for each of the two icons, the sheet and the atlas. The same label gives six
    // when sprites are asked for.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0]->primaryKey, "icon_hd.png");
    std::vector<std::string> deps;
    // An entry's own bundle comes first among its dependencies, followed by the bundles it
    // declares.
    for (const auto& d : out[0]->dependencies) deps.push_back(d->primaryKey + " " + d->providerId);
    EXPECT_EQ(deps, (std::vector<std::string>{"ui.bundle local bundle", "shared.bundle local bundle"}));
    auto keys = locators[0]->Keys();
    // Labels are listed as keys alongside addresses.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "hd"), keys.end());

    // A location that was already found can be loaded directly. The second one is icon_ld.png,
    // which is 2 pixels wide.
    auto byLocation = A().LoadAsset(T("engine.Texture2D"), out[1]);
    byLocation.CompleteNow();
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Texture2D>(byLocation.Result())->Width(), 2);

    // An unknown key, a type the entry cannot provide, and a null location.
    std::function<AssetHandle()> failing[] = {
        [&] { return A().LoadAsset(T("engine.TextAsset"), "no-such-key"); },
        [&] { return A().LoadAsset(T("engine.Font"), "common.txt"); },
        [&] { return A().LoadAsset(T("engine.TextAsset"), engine::LocationPtr()); },
    };
    for (auto& load : failing) {
        auto h = load();
        // Even a request that cannot succeed returns a pending handle and fails on the next step,
        // so callers can attach listeners the same way in both cases.
        EXPECT_FALSE(h.IsDone());
        w.Step();
        EXPECT_EQ(h.Status(), AsyncStatus::Failed);
        EXPECT_EQ(h.Result(), nullptr);
    }
    // A failed operation is not shared: the next request tries again.
    auto first = A().LoadAsset(T("engine.TextAsset"), "no-such-key");
    // Had the earlier failure for this key and type been handed out again, the handle would
    // already be done.
    EXPECT_FALSE(first.IsDone());
}

TEST_F(AssetsTest, ImagesClaimingHugeDimensionsFailWithoutDecoding) {
    auto png = test::PngBytes(1, 1);
    const char big[4] = {0x00, 0x00, 0x27, 0x10};
    // In a PNG, the width is at byte 16 and the height at byte 20, both big-endian: 8 bytes of
    // signature, 4 of chunk length and 4 of chunk type come before them. The bytes 00 00 27 10
    // make 10000, so a tiny file claims 100 million pixels.
    std::memcpy(&png[16], big, 4);
    std::memcpy(&png[20], big, 4);
    // The packer would refuse it, so the file is put in place afterwards.
    auto ok = Entry("huge.png", test::PngBytes(1, 1), {}, "engine.Texture2D");
    ok.name = "huge.png";
    engine::PackSpec good;
    good.files.push_back(ok);
    std::string cat = test::PackInto(dir.Path() + "/huge", good);
    ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() + "/huge/huge.png", png));
    // A system of its own, since this catalog is separate from the one the fixture loaded. It is
    // declared before the handle so that it outlives it.
    engine::AssetSystem sys(w.Engine());
    std::string error;
    ASSERT_TRUE(sys.LoadCatalog(cat, error));
    auto h = sys.LoadAsset(T("engine.Texture2D"), "huge.png");
    h.CompleteNow();
    EXPECT_EQ(h.Status(), AsyncStatus::Failed);
    EXPECT_NE(h.Error().find("larger than allowed"), std::string::npos) << h.Error();
}

TEST_F(AssetsTest, ThePackagedStoreLoadsByPathWithoutTheLastExtension) {
    std::string root = dir.Path() + "/packaged";
    test::WriteFile(root + "/MResInner.txt", "{\"a\":\"b\"}");
    // The template and the image share the path ui/Panel once their extensions are dropped, so the
    // requested type has to choose between them.
    test::WriteFile(root + "/ui/Panel.template", R"({"name":"Panel","nodes":[{"name":"Panel"}]})");
    test::WriteFile(root + "/ui/Panel.png", test::PngBytes(2, 2));
    test::WriteFile(root + "/Main.lua.txt", "return 1");
    // Placed just outside the root, so that "../secret" leads to a file that exists and the
    // refusal cannot be mistaken for a missing file.
    test::WriteFile(dir.Path() + "/secret.txt", "no");
    A().SetPackagedRoot(root);
    auto text =
        std::dynamic_pointer_cast<engine::TextAsset>(A().LoadPackaged(T("engine.TextAsset"), "MResInner"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "{\"a\":\"b\"}");
    EXPECT_EQ(A().LoadPackaged(T("engine.TextAsset"), "MResInner"), text);  // kept while loaded
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::TemplateAsset>(
        A().LoadPackaged(T("engine.TemplateAsset"), "ui/Panel")));
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(A().LoadPackaged(T("engine.Sprite"), "ui/Panel")));
    // Just the last extension is dropped, so Main.lua.txt is found as Main.lua.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<engine::TextAsset>(A().LoadPackaged(T("engine.TextAsset"), "Main.lua")));
    std::string error;
    EXPECT_EQ(A().LoadPackaged(T("engine.TextAsset"), "Missing", &error), nullptr);
    // An absent asset gives null with no error text, while a path that leaves the folder gives
    // null with one. Callers can tell the two apart by the string.
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(A().LoadPackaged(T("engine.TextAsset"), "../secret", &error), nullptr);
    EXPECT_NE(error.find("leaves the packaged folder"), std::string::npos) << error;

    auto async = A().LoadPackagedAsync(T("engine.TextAsset"), "Main.lua");
    EXPECT_FALSE(async.IsDone());
    w.Step();
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(async.Result())->Text(), "return 1");

    // Unused packaged assets go when unused ones are unloaded; held ones stay.
    auto weak = std::weak_ptr<base::Object>(A().LoadPackaged(T("engine.Sprite"), "ui/Panel"));
    text.reset();
    async = {};
    A().UnloadUnusedAssets();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(A().UnloadUnusedCount(), 1u);
}

TEST_F(AssetsTest, SceneListShadersAndAtlasRequests) {
    // Covers what the reader has to skip or trim: a comment line, a blank line and a carriage
    // return at the end of a line. The order of the rest is kept.
    test::WriteFile(dir / "scenes.txt", "# build order\nscenes/GameLogin.json\n\nscenes/Battle.json\r\n");
    A().SetSceneListFile(dir / "scenes.txt");
    EXPECT_EQ(A().ScenePaths(), (std::vector<std::string>{"scenes/GameLogin.json", "scenes/Battle.json"}));
    ASSERT_TRUE(A().FindShader("Standard/UI"));
    EXPECT_EQ(A().FindShader("Standard/UI")->GetName(), "Standard/UI");
    EXPECT_EQ(A().FindShader("Nope"), nullptr);

    std::string asked;
    // The handler captures locals by reference while the asset system outlives the test body, so
    // it is removed by its id before the test ends.
    auto id =
        A().AtlasRequested().Add([&](const std::string& tag, const engine::AssetSystem::AtlasCallback& cb) {
            asked = tag;
            cb(nullptr);
        });
    bool answered = false;
    // The flag turns true when the callback runs with a null atlas, so it checks both the call and
    // its argument. No frame is stepped, so the request must reach the handler, and its answer
    // must come back, within this call.
    A().RequestAtlas("atlas_ui", [&](const engine::SpriteAtlasPtr& a) { answered = !a; });
    EXPECT_EQ(asked, "atlas_ui");
    EXPECT_TRUE(answered);
    A().AtlasRequested().Remove(id);
}

}  // namespace
