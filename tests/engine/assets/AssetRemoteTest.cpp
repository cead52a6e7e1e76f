/*
 * Runs the asset system against a local HTTP server that publishes a catalog and its bundles and
 * can be told to misbehave. A packaged catalog is loaded first; an update then fetches the remote
 * hash and catalog, after which keys resolve to locations and their bundles can be measured,
 * downloaded into the cache and loaded. Operations are handles that finish while the world is
 * stepped, so the helpers step until a handle is done. The tests share the fixture's server,
 * folders and world, and a new boot replaces the asset system while the cache folders stay on
 * disk. Failure cases also check that the caches are left as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BundleCache.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"
#include "support/HttpFixture.h"
#include "support/RemoteContent.h"
#include "support/World.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetHandle;
using engine::AsyncStatus;
using engine::MergeMode;
using Knob = servers::HttpServer::Knob;

const base::TypeInfo* T(const char* name) {
    return base::TypeRegistry::Instance().FindByFullName(name);
}

std::vector<std::string> Texts(const base::Value& list) {
    std::vector<std::string> out;
    // A value that is not a list gives an empty result.
    if (list.IsList())
        for (const auto& v : *list.AsList()) out.push_back(v.AsString());
    return out;
}

std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code the iterator does not throw on a missing folder, so a cache that was not
    // created yet counts as empty.
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
    // Directory order is unspecified; sorting makes the result comparable.
    std::sort(out.begin(), out.end());
    return out;
}

// The server first: the world's connections close before it stops.
class RemoteAssetsTest : public ::testing::Test {
protected:
    // Both arguments are members declared above content, so they are ready when it is built.
    RemoteAssetsTest() : content(server, dir.Path()) {}

    void SetUp() override {
        // Publishing comes first because booting reads the packaged catalog from disk.
        content.Publish(test::RemoteContent::Standard());
        Boot();
    }
    // An asset system as a new start of the game finds it: the packaged catalog and the caches.
    void Boot() {
        assets = std::make_unique<engine::AssetSystem>(world.Engine());
        // The folders must be set before initializing, which already looks for a cached catalog to
        // use in place of the packaged one.
        assets->SetCacheFolders(content.BundleCache(), content.CatalogCache());
        assets->AddCatalogFile(content.PackagedCatalog());
        auto init = assets->InitializeAsync();
        Wait(init);
        ASSERT_EQ(init.Status(), AsyncStatus::Succeeded) << init.Error();
    }
    // ASSERT macros need a function that returns void, which is why waiting is separate from Done.
    // After a timeout the failure is recorded and Done still returns the unfinished handle.
    void Wait(const AssetHandle& h) {
        ASSERT_TRUE(test::StepUntil(world, [&] { return h.IsDone(); }));
    }
    AssetHandle Done(AssetHandle h) {
        Wait(h);
        return h;
    }
    // An unknown key shows as an empty result, which lets tests ask whether the remote catalog is
    // in use.
    bool Has(const std::string& key) {
        auto h = Done(assets->FindLocations({key}, MergeMode::Union));
        return !h.Results().empty();
    }
    std::vector<engine::LocationPtr> Located(std::vector<std::string> keys, MergeMode merge) {
        auto h = Done(assets->FindLocations(keys, merge));
        std::vector<engine::LocationPtr> out;
        for (const auto& o : h.Results())
            out.push_back(std::dynamic_pointer_cast<engine::ResourceLocation>(o));
        return out;
    }
    std::int64_t Size(const std::string& bundle) { return content.Bundle(bundle).size; }
    // Loads at once, without stepping the world. A failure comes back as its message in brackets,
    // so callers can search the same string for the text or the reason; it is built before the
    // handle is released, as it reads the error from it.
    std::string Text(const std::string& key) {
        auto h = assets->LoadAsset(T("engine.TextAsset"), key);
        h.CompleteNow();
        auto text = std::dynamic_pointer_cast<engine::TextAsset>(h.Result());
        std::string out = text ? text->Text() : "(" + h.Error() + ")";
        h.Release();
        return out;
    }
    // An empty id list takes each catalog that has a newer version; the true asks for cached
    // bundles that no catalog names to be dropped.
    void Update() {
        auto h = Done(assets->UpdateCatalogs({}, true));
        ASSERT_EQ(h.Status(), AsyncStatus::Succeeded) << h.Error();
    }

    test::HttpFixture server;
    test::TempDir dir;
    test::RemoteContent content;
    test::World world;
    // Declared after the world whose engine it uses, so it is destroyed first.
    std::unique_ptr<engine::AssetSystem> assets;
};

TEST_F(RemoteAssetsTest, AChangedRemoteCatalogIsFetchedCheckedStoredAndSwappedIn) {
    // The packaged catalog does not know the remote keys; this is the state that failed updates
    // must fall back to.
    EXPECT_FALSE(Has("basic"));
    auto check = Done(assets->CheckCatalogUpdates());
    ASSERT_EQ(check.Status(), AsyncStatus::Succeeded) << check.Error();
    EXPECT_EQ(Texts(check.ResultValue()), std::vector<std::string>{content.PackagedCatalog()});

    auto update = Done(assets->UpdateCatalogs({}, false));
    ASSERT_EQ(update.Status(), AsyncStatus::Succeeded) << update.Error();
    ASSERT_EQ(update.ResultValue().AsList()->size(), 1u);
    EXPECT_TRUE(Has("basic"));
    // Still one locator: the new catalog takes the packaged one's place and is not added beside
    // it.
    EXPECT_EQ(assets->Locators().size(), 1u);
    EXPECT_EQ(test::ReadFile(content.CachedCatalog()),
              test::ReadFile(content.Folder() + "/catalog/catalog_main.json"));
    EXPECT_TRUE(Texts(Done(assets->CheckCatalogUpdates()).ResultValue()).empty());

    // The next start loads the cached copy; a copy that no longer matches its ".hash" is not used.
    Boot();
    EXPECT_TRUE(Has("basic"));
    EXPECT_TRUE(Texts(Done(assets->CheckCatalogUpdates()).ResultValue()).empty());
    // One added space is enough to break the match with the stored hash.
    test::WriteFile(content.CachedCatalog(), test::ReadFile(content.CachedCatalog()) + " ");
    // The capture must exist before the boot that reports the refused copy.
    test::ConsoleCapture console;
    Boot();
    // With the copy refused, the start falls back to the packaged catalog, where the key is
    // unknown.
    EXPECT_FALSE(Has("basic"));
    EXPECT_NE(console.Text().find("is not used"), std::string::npos) << console.Text();
}

TEST_F(RemoteAssetsTest, AnUnusableRemoteAnswerFailsTheUpdateAndChangesNothing) {
    const std::string json = content.Folder() + "/catalog/catalog_main.json";
    const std::string hash = content.Folder() + "/catalog/catalog_main.hash";
    // Kept so that each case can be undone: some cases overwrite the published files.
    const std::string goodJson = test::ReadFile(json), goodHash = test::ReadFile(hash);
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no hash", [&] { server.Server().SetKnob("/A/catalog/catalog_main.hash", Knob::NotFound); }, "404"},
        {"hash not a hash", [&] { test::WriteFile(hash, "not a hash"); }, "is not a hash"},
        {"catalog changed after its hash",
         [&] { server.Server().SetKnob("/A/catalog/catalog_main.json", Knob::WrongHash); }, "does not match"},
        {"catalog cut short", [&] { server.Server().SetKnob("/A/catalog/catalog_main.json", Knob::Partial); },
         ""},
        {"malformed catalog that matches its hash",
         [&] {
             // Both files change together, so the hash check passes and the catalog's structure is
             // what gets refused.
             test::WriteFile(json, "{\"catalog\":1,\"entries\":7}");
             test::WriteFile(hash, engine::Md5Hex("{\"catalog\":1,\"entries\":7}"));
         },
         "must be lists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        auto h = Done(assets->UpdateCatalogs({}, true));
        EXPECT_EQ(h.Status(), AsyncStatus::Failed);
        EXPECT_NE(h.Error().find(c.says), std::string::npos)
            << h.Error() << " / " << h.Failures().back().webError;
        EXPECT_FALSE(Has("basic"));
        // Nothing may be stored either, or the next start would load the refused catalog.
        EXPECT_FALSE(fs::exists(content.CachedCatalog()));
        // Knobs and files are restored here, so the next case fails for its own reason.
        server.Server().ClearKnobs();
        test::WriteFile(json, goodJson);
        test::WriteFile(hash, goodHash);
    }
    // An id that has no remote version is refused.
    EXPECT_EQ(Done(assets->UpdateCatalogs({"nope"}, false)).Status(), AsyncStatus::Failed);
}

TEST(RemoteAssetsRewrite, TheAddressRewriteAppliesToTheHashAndEveryRemoteBundle) {
    test::HttpFixture server;
    test::TempDir dir;
    test::World world;  // first: it registers the asset types the packer needs
    // The reserved ".invalid" name does not resolve, so a fetch can succeed just through the
    // rewrite.
    test::RemoteContent content(server, dir.Path(), "http://content.invalid");
    content.Publish(test::RemoteContent::Standard(100));
    auto& a = world.Engine().Assets();
    a.SetCacheFolders(content.BundleCache(), content.CatalogCache());
    a.AddCatalogFile(content.PackagedCatalog());
    std::vector<std::string> seen;
    const std::string head = "http://content.invalid/A/";
    a.SetAddressRewrite([&](const engine::ResourceLocation& l) {
        seen.push_back(l.primaryKey);
        std::string id = l.internalId;
        // Searching backwards from position 0 is a prefix test. A matching address keeps its tail
        // and gets the local server as its head; others pass unchanged.
        return id.rfind(head, 0) == 0 ? server.Url("/A/") + id.substr(head.size()) : id;
    });
    auto update = a.UpdateCatalogs({}, false);
    ASSERT_TRUE(test::StepUntil(world, [&] { return update.IsDone(); }));
    ASSERT_EQ(update.Status(), AsyncStatus::Succeeded) << update.Error();
    auto download = a.DownloadBundles({"basic", "hd"}, MergeMode::Intersection);
    ASSERT_TRUE(test::StepUntil(world, [&] { return download.IsDone(); }));
    ASSERT_EQ(download.Status(), AsyncStatus::Succeeded) << download.Error();
    // The rewrite is asked once for the hash and once for each bundle; the catalog's JSON has no
    // entry of its own.
    EXPECT_EQ(seen, (std::vector<std::string>{"catalog_main.hash",
                                              engine::AddressFileName(content.Bundle("remote_basic_hd").url),
                                              engine::AddressFileName(content.Bundle("remote_shared").url)}));
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_basic_hd")), 1);
    // Without it the catalog's own host is used, which does not resolve here.
    a.SetAddressRewrite(nullptr);
    auto other = a.DownloadBundles({"extra", "hd"}, MergeMode::Intersection);
    ASSERT_TRUE(test::StepUntil(world, [&] { return other.IsDone(); }));
    EXPECT_EQ(other.Status(), AsyncStatus::Failed);
    // The second failure in the chain belongs to the request and names the catalog's own address,
    // now that no rewrite applies.
    EXPECT_NE(other.Failures().at(1).message.find("http://content.invalid/A/remote_extra_hd_"),
              std::string::npos);
}

TEST_F(RemoteAssetsTest, LocationsMergeByKeysAndNameTheirBundles) {
    Update();
    // An intersection keeps what carries both keys, here one text.
    auto hd = Located({"basic", "hd"}, MergeMode::Intersection);
    ASSERT_EQ(hd.size(), 1u);
    EXPECT_EQ(hd[0]->primaryKey, "hero_hd.txt");
    EXPECT_EQ(hd[0]->resourceType, T("engine.TextAsset"));
    // The asset's own bundle comes first, then the shared one it depends on.
    ASSERT_EQ(hd[0]->dependencies.size(), 2u);
    const auto& bundle = *hd[0]->dependencies[0];
    EXPECT_TRUE(bundle.IsBundle());
    EXPECT_EQ(bundle.resourceType, engine::AssetSystem::BundleType());
    EXPECT_EQ(bundle.primaryKey, "remote_basic_hd_" + content.Bundle("remote_basic_hd").md5 + ".bundle");
    EXPECT_EQ(bundle.internalId, content.Bundle("remote_basic_hd").url);
    EXPECT_EQ(hd[0]->dependencies[1]->primaryKey.rfind("remote_shared_", 0), 0u);

    // The union holds the hd and ld texts of both groups; no text is in both, so the intersection
    // is empty.
    EXPECT_EQ(Located({"basic", "extra"}, MergeMode::Union).size(), 4u);
    EXPECT_TRUE(Located({"basic", "extra"}, MergeMode::Intersection).empty());
    // Bundles are keyed by their file names; a typed query does not meet them.
    EXPECT_EQ(Located({bundle.primaryKey}, MergeMode::Union).size(), 1u);
    std::vector<engine::LocationPtr> typed;
    EXPECT_FALSE(assets->Locators()[0]->Locate(bundle.primaryKey, T("engine.TextAsset"), typed));
    std::size_t bundles = 0;
    // Adds 1 for each bundle: hd and ld of basic and of extra, and the shared one, make 5.
    for (const auto& l : assets->Locators()[0]->Locations()) bundles += l->IsBundle();
    EXPECT_EQ(bundles, 5u);
}

TEST_F(RemoteAssetsTest, TheDownloadSizeCountsEachBundleNeededOnceUnlessItIsCached) {
    Update();
    auto measure = [&](std::vector<engine::LocationPtr> locs) {
        auto h = Done(assets->MeasureDownload(locs));
        EXPECT_EQ(h.Status(), AsyncStatus::Succeeded) << h.Error();
        return h.ResultValue().AsInt64();
    };
    auto hd = Located({"basic", "hd"}, MergeMode::Intersection);
    auto all = Located({"basic"}, MergeMode::Union);
    EXPECT_EQ(measure(hd), Size("remote_basic_hd") + Size("remote_shared"));
    // Both texts need the shared bundle, yet its size is in the sum once.
    EXPECT_EQ(measure(all), Size("remote_basic_hd") + Size("remote_basic_ld") + Size("remote_shared"));
    EXPECT_EQ(measure({}), 0);

    ASSERT_EQ(Done(assets->DownloadBundles(hd)).Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(measure(hd), 0);
    // The hd and shared bundles are cached by now, which leaves the ld one to fetch.
    EXPECT_EQ(measure(all), Size("remote_basic_ld"));
    auto byKeys = Done(assets->MeasureDownload(std::vector<std::string>{"extra"}));
    EXPECT_EQ(byKeys.ResultValue().AsInt64(), Size("remote_extra_hd") + Size("remote_extra_ld"));
    // An unknown key is a failure, unlike the empty list of locations above, which measures 0.
    EXPECT_EQ(Done(assets->MeasureDownload(std::vector<std::string>{"nothing"})).Status(),
              AsyncStatus::Failed);
}

TEST_F(RemoteAssetsTest, ADownloadStreamsBundlesIntoTheCacheWhereTheirAssetsLoad) {
    Update();
    // Loading does not fetch a remote bundle by itself; it has to be downloaded first.
    EXPECT_NE(Text("hero_hd.txt").find("is not downloaded"), std::string::npos);
    auto h = assets->DownloadBundles({"basic", "hd"}, MergeMode::Intersection);
    std::int64_t lastBytes = -1;
    bool sawProgress = false;
    ASSERT_TRUE(test::StepUntil(world, [&] {
        // Runs on each check of the wait, so the count is watched while bytes arrive and must not
        // go back. The start value of -1 lets a first reading of 0 pass.
        auto s = h.GetDownloadStatus();
        EXPECT_GE(s.downloadedBytes, lastBytes);
        lastBytes = s.downloadedBytes;
        sawProgress = sawProgress || (s.downloadedBytes > 0 && !s.isDone);
        return h.IsDone();
    }));
    ASSERT_EQ(h.Status(), AsyncStatus::Succeeded) << h.Error();
    auto s = h.GetDownloadStatus();
    EXPECT_EQ(s.totalBytes, Size("remote_basic_hd") + Size("remote_shared"));
    EXPECT_EQ(s.downloadedBytes, s.totalBytes);
    EXPECT_EQ(s.percent, 1.0f);
    EXPECT_EQ(h.PercentComplete(), 1.0f);

    const auto& b = content.Bundle("remote_basic_hd");
    // The cache path is bundle name, MD5, then file name, so versions of one bundle lie side by
    // side.
    const std::string cached =
        content.BundleCache() + "/remote_basic_hd/" + b.md5 + "/" + engine::AddressFileName(b.url);
    EXPECT_EQ(test::ReadFile(cached), test::ReadFile(content.ServedFile("remote_basic_hd")));
    EXPECT_EQ(Text("hero_hd.txt"), std::string(20000, 'H'));
    EXPECT_NE(Text("hero_ld.txt").find("is not downloaded"), std::string::npos);
    // Nothing left to fetch: done in a later frame, without a request.
    const auto before = server.Server().Requests().size();
    auto again = Done(assets->DownloadBundles({"basic", "hd"}, MergeMode::Intersection));
    EXPECT_EQ(again.Status(), AsyncStatus::Succeeded);
    // Cached bundles are not counted, so the total is 0 and not the size of the two bundles.
    EXPECT_EQ(again.GetDownloadStatus().totalBytes, 0);
    EXPECT_EQ(server.Server().Requests().size(), before);
}

TEST_F(RemoteAssetsTest, ABundleThatFailsLeavesTheCacheAsItWasAndSaysWhy) {
    Update();
    const std::string path = content.ServedPath("remote_extra_hd");
    const std::string file = content.ServedFile("remote_extra_hd");
    // Two of the cases rewrite the served file, and this copy restores it.
    const std::string good = test::ReadFile(file);
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::string webError;
    };
    // A file that is too long meets the size limit and one that is too short the comparison of
    // sizes, so both are reported by size; changed bytes of the right length are left to the MD5.
    const std::vector<Case> cases = {
        {"changed bytes", [&] { server.Server().SetKnob(path, Knob::WrongHash); }, "MD5 "},
        {"cut short", [&] { server.Server().SetKnob(path, Knob::Partial); }, "partial"},
        {"missing", [&] { server.Server().SetKnob(path, Knob::NotFound); }, "404"},
        {"longer than the catalog says", [&] { test::WriteFile(file, good + "tail"); }, "size limit"},
        {"shorter than the catalog says", [&] { test::WriteFile(file, good.substr(0, good.size() - 1)); },
         "differs from the catalog's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        auto h = Done(assets->DownloadBundles({"extra", "hd"}, MergeMode::Intersection));
        EXPECT_EQ(h.Status(), AsyncStatus::Failed);
        auto chain = h.Failures();
        ASSERT_EQ(chain.size(), 2u);
        // The chain starts with the download as a whole, which is not remote, and goes on to the
        // request that failed, which carries the web error.
        EXPECT_FALSE(chain[0].remote);
        EXPECT_TRUE(chain[1].remote);
        EXPECT_NE(chain[1].webError.find(c.webError), std::string::npos) << chain[1].webError;
        // Looks through all subfolders, so a partly written file left in a staging folder would
        // show as well.
        EXPECT_TRUE(Files(content.BundleCache()).empty());
        server.Server().ClearKnobs();
        test::WriteFile(file, good);
    }
    // After five failures the same download must still work, so a failure is not remembered
    // against the bundle.
    EXPECT_EQ(Done(assets->DownloadBundles({"extra", "hd"}, MergeMode::Intersection)).Status(),
              AsyncStatus::Succeeded);
}

TEST_F(RemoteAssetsTest, TheAddressCheckJudgesEveryRemoteAddressWholeAndEveryRedirect) {
    Update();
    const std::string path = content.ServedPath("remote_extra_hd");
    const std::string port = std::to_string(server.Server().Port());
    // The closing slash matters for the prefix test: without it, an address that goes on with
    // "@localhost" after the port would match.
    const std::string home = "http://127.0.0.1:" + port + "/";
    std::vector<std::string> judged;
    bool localhostToo = false;
    assets->SetAddressCheck([&](const std::string& address) {
        judged.push_back(address);
        return address.starts_with(home) ||
               (localhostToo && address.starts_with("http://localhost:" + port + "/"));
    });
    // The rewritten address is judged as a whole: a trusted head does not carry what follows it.
    assets->SetAddressRewrite([&](const engine::ResourceLocation& l) {
        // In a URL the part before "@" is user information, so the host here is localhost although
        // the text begins with the accepted one.
        return "http://127.0.0.1:" + port + "@localhost:" + port + "/" + l.primaryKey;
    });
    auto whole = Done(assets->DownloadBundles({"extra", "hd"}, MergeMode::Intersection));
    ASSERT_EQ(whole.Status(), AsyncStatus::Failed);
    EXPECT_NE(
        whole.Failures().at(1).webError.find("address refused: http://127.0.0.1:" + port + "@localhost"),
        std::string::npos)
        << whole.Failures().at(1).webError;
    EXPECT_EQ(Done(assets->CheckCatalogUpdates()).Status(), AsyncStatus::Failed) << "the \".hash\" too";

    // A redirect is judged before it is followed.
    const std::string moved = "/moved/" + engine::AddressFileName(content.Bundle("remote_extra_hd").url);
    server.Redirect(moved, "http://localhost:" + port + path);
    // Bundles now go to an accepted address that answers with a redirect to localhost; the hash
    // keeps its own address.
    assets->SetAddressRewrite(
        [&](const engine::ResourceLocation& l) { return l.IsBundle() ? server.Url(moved) : l.internalId; });
    auto redirected = Done(assets->DownloadBundles({"extra", "hd"}, MergeMode::Intersection));
    ASSERT_EQ(redirected.Status(), AsyncStatus::Failed);
    EXPECT_EQ(redirected.Failures().at(1).webError, "Redirect refused: http://localhost:" + port + path);
    // The refusal comes before the request: the redirect's target was not asked for.
    EXPECT_EQ(server.Server().Count(path), 0);
    // The check reads this flag by reference, so the same redirect is accepted from here on.
    localhostToo = true;
    EXPECT_EQ(Done(assets->DownloadBundles({"extra", "hd"}, MergeMode::Intersection)).Status(),
              AsyncStatus::Succeeded);
    EXPECT_EQ(server.Server().Count(path), 1);
    EXPECT_NE(std::find(judged.begin(), judged.end(), "http://localhost:" + port + path), judged.end());
}

TEST_F(RemoteAssetsTest, AStalledDownloadTimesOutAndAnAbortEndsEveryRequest) {
    Update();
    // The limit runs on the world's clock, so the 30 s pass in two steps without real waiting.
    assets->SetRequestTimeout(30);
    server.Server().SetKnob(content.ServedPath("remote_basic_hd"), Knob::Stall);
    auto stalled = assets->DownloadBundles({"basic", "hd"}, MergeMode::Intersection);
    // Until every byte before the stall has arrived (half the stalled bundle).
    const std::int64_t before = Size("remote_shared") + Size("remote_basic_hd") / 2;
    ASSERT_TRUE(
        test::StepUntil(world, [&] { return stalled.GetDownloadStatus().downloadedBytes == before; }));
    // 29 s stays under the limit of 30; another 1.5 s passes it.
    world.Step(29);
    EXPECT_FALSE(stalled.IsDone());
    world.Step(1.5);
    ASSERT_TRUE(stalled.IsDone());
    EXPECT_EQ(stalled.Failures().at(1).webError, "Request timeout");
    server.Server().ReleaseStalls();
    // The bundle that arrived whole stays; the stalled one left nothing.
    EXPECT_EQ(assets->Cache().Entries(content.BundleCache()), std::vector<std::string>{"remote_shared"});

    // Two at once: the third waits for a slot; an abort ends running and waiting ones alike.
    assets->SetMaxConcurrentRequests(2);
    for (const char* b : {"remote_basic_ld", "remote_extra_hd", "remote_extra_ld", "remote_shared"})
        server.Server().SetKnob(content.ServedPath(b), Knob::Stall);
    auto big = assets->DownloadBundles({"basic", "extra"}, MergeMode::Union);
    ASSERT_TRUE(test::StepUntil(world, [&] { return server.Server().StallsHeld() == 2; }));
    // Shared is cached, so basic and extra need four more bundles: two run and two wait.
    EXPECT_EQ(assets->RunningRequests(), 2u);
    EXPECT_EQ(assets->QueuedRequests(), 2u);
    assets->AbortAllRequests();
    // The abort finishes the download itself; no frame is stepped in between.
    ASSERT_TRUE(big.IsDone());
    EXPECT_EQ(big.Failures().at(1).webError, "Request aborted");
    EXPECT_EQ(assets->RunningRequests() + assets->QueuedRequests(), 0u);
    server.Server().ReleaseStalls();
    EXPECT_EQ(assets->Cache().Entries(content.BundleCache()), std::vector<std::string>{"remote_shared"});
}

TEST_F(RemoteAssetsTest, ReleasingADownloadStopsItsRequestsAndCallsNobody) {
    Update();
    server.Server().SetKnob(content.ServedPath("remote_basic_hd"), Knob::Stall);
    auto h = assets->DownloadBundles({"basic", "hd"}, MergeMode::Intersection);
    int calls = 0;
    h.OnCompleted([&](const AssetHandle&) { ++calls; });
    // Waiting for the held stall makes sure that a request is really under way when the handle is
    // released.
    ASSERT_TRUE(test::StepUntil(world, [&] { return server.Server().StallsHeld() == 1; }));
    EXPECT_TRUE(h.Release());
    EXPECT_EQ(assets->RunningRequests() + assets->QueuedRequests(), 0u);
    // The server may answer now, and the five steps give a late answer time to reach the callback
    // if it were still attached.
    server.Server().ReleaseStalls();
    world.Steps(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(RemoteAssetsTest, TheBundleCacheListsClearsAndRemovesVersions) {
    Update();
    ASSERT_EQ(Done(assets->DownloadBundles({"basic"}, MergeMode::Union)).Status(), AsyncStatus::Succeeded);
    auto& cache = assets->Cache();
    EXPECT_TRUE(cache.Ready());
    ASSERT_EQ(cache.CacheFolders(), std::vector<std::string>{content.BundleCache()});
    EXPECT_EQ(cache.Entries(content.BundleCache()),
              (std::vector<std::string>{"remote_basic_hd", "remote_basic_ld", "remote_shared"}));
    const std::string hd = content.Bundle("remote_basic_hd").md5;
    EXPECT_EQ(cache.CachedVersions("remote_basic_hd"), std::vector<std::string>{hd});
    // Names that step out of their folder, a version in capitals and the dotted folder are
    // refused. The real version survives them all, as the plain call after the loop still finds it
    // to remove.
    for (const auto& bad : {std::pair<std::string, std::string>{"../remote_basic_hd", hd},
                            {"remote_basic_hd", "../" + hd},
                            {"remote_basic_hd", std::string(32, 'A')},
                            {".staging", hd}})
        EXPECT_FALSE(cache.ClearCachedVersion(bad.first, bad.second)) << bad.first << " " << bad.second;
    EXPECT_TRUE(cache.ClearCachedVersion("remote_basic_hd", hd));
    EXPECT_TRUE(cache.CachedVersions("remote_basic_hd").empty());
    EXPECT_NE(Text("hero_hd.txt").find("is not downloaded"), std::string::npos);
    // Clearing one bundle's version leaves the others usable.
    EXPECT_EQ(Text("hero_ld.txt"), std::string(20000, 'L'));
    EXPECT_TRUE(cache.ClearCache());
    EXPECT_TRUE(cache.Entries(content.BundleCache()).empty());
}

TEST_F(RemoteAssetsTest, AnUpdateThatCleansDropsCachedBundlesNoCatalogNames) {
    Update();
    ASSERT_EQ(Done(assets->DownloadBundles({"basic"}, MergeMode::Union)).Status(), AsyncStatus::Succeeded);
    const std::string oldHd = content.Bundle("remote_basic_hd").md5;
    // A new version changes one bundle.
    auto next = test::RemoteContent::Standard();
    // Same length but other bytes: the MD5 changes, and with it the bundle's version and address.
    next[1].entries[0].data = std::string(20000, 'h');
    content.Publish(next);
    ASSERT_NE(content.Bundle("remote_basic_hd").md5, oldHd);
    ASSERT_EQ(Texts(Done(assets->CheckCatalogUpdates()).ResultValue()).size(), 1u);
    // Noted before the update, to show that an unchanged bundle is kept.
    auto kept = assets->Cache().CachedVersions("remote_shared");
    Update();
    // The old version goes with the update although the new one has not been downloaded yet.
    EXPECT_TRUE(assets->Cache().CachedVersions("remote_basic_hd").empty());
    EXPECT_EQ(assets->Cache().CachedVersions("remote_shared"), kept);
    // The shared bundle is still cached, so the changed one alone is left to fetch.
    EXPECT_EQ(Done(assets->MeasureDownload(Located({"basic", "hd"}, MergeMode::Intersection)))
                  .ResultValue()
                  .AsInt64(),
              Size("remote_basic_hd"));
}

}  // namespace
