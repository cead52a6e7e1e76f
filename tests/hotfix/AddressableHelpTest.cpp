/*
 * Drives AddressableHelp against a test HTTP server that serves a generated catalog and its
 * bundles. The HelpTest fixture registers the types, scripts the native answers, publishes the
 * content and sets the cache folders before it fetches the helper. Tests that measure or download
 * labels load the remote catalog first, since the sizes and addresses come from it. Results arrive
 * through callbacks while the world is stepped, so a test starts an operation and then steps until
 * its callback has answered. Outcomes are judged by the callback values, by the requests the
 * server counted for a path and by the captured log lines.
 */
#include "hotfix/AddressableHelp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/io/FileUtil.h"
#include "hotfix/HotfixTypes.h"
#include "lua/LuaEnv.h"
#include "lua/LuaTypes.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeTypes.h"
#include "net/http/HttpTypes.h"
#include "support/FakeNative.h"
#include "support/HttpFixture.h"
#include "support/RemoteContent.h"
#include "support/World.h"

namespace {

using Knob = servers::HttpServer::Knob;
using PModule::AddressableHelp;
using PModule::PathReplaceMethod;
using PModule::PSltCtr;

// A started framework on a manual clock with the update server's content, a scripted native
// part and the console captured. The server comes first: connections close before it stops.
class HelpTest : public ::testing::Test {
protected:
    HelpTest() : content(server, dir.Path()) {
        PModule::RegisterCoreTypes();
        PModule::RegisterHttpTypes();
        PModule::RegisterNativeTypes();
        PModule::RegisterLuaTypes();
        PModule::RegisterHotfixTypes();
        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
        // These answers turn up again in the tests: "k9" as a folder of the Android address
        // (/cdn/k9/ch/Release/Android), the other two as the DID and ClientVersion fields of the
        // settings form.
        fake.Answer(PModule::NativeCommonFunc::kJavaClass, PModule::NativeCommonFunc::kGetCRC_key,
                    {base::Value("k9")});
        fake.Answer(PModule::NativeCommonFunc::kJavaClass, PModule::NativeCommonFunc::kGetDID,
                    {base::Value("dev-1")});
        fake.Answer(PModule::NativeCommonFunc::kJavaClass, PModule::NativeCommonFunc::kGetClientVersion,
                    {base::Value("1.2.3")});
        // Plain http has to be allowed here because the test server speaks it.
        Settings(true);
        content.Publish(test::RemoteContent::Standard());
        auto& a = world.Engine().Assets();
        a.SetCacheFolders(content.BundleCache(), content.CatalogCache());
        a.AddCatalogFile(content.PackagedCatalog());
        help = PSltCtr::Slt<AddressableHelp>();
    }
    ~HelpTest() override {
        // The singletons go in this body, while the world and the server still exist; the members
        // are destroyed only after it.
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
    }

    void Settings(bool insecure, std::vector<std::string> hosts = {"127.0.0.1"}) {
        auto list = base::MakeList();
        for (auto& h : hosts) list->push_back(base::Value(h));
        world.Engine().SetSettings(base::MakeDict({{"allowedContentHosts", base::Value(list)},
                                                   {"allowInsecureHttp", base::Value(insecure)},
                                                   {"webTransKey", base::Value(std::string(kSalt))}}));
    }
    bool Until(const std::function<bool()>& done) { return test::StepUntil(world, done); }
    engine::AssetSystem& Assets() { return world.Engine().Assets(); }

    // Runs one catalog update to its end and returns the helper's code: 1 for a new catalog
    // loaded, 0 for nothing to update, -1 for a failure. The fixture's own -2 means that no answer
    // came at all, so it cannot be mistaken for a failure the helper reported.
    int Update() {
        std::optional<int> r;
        help->StartCatalogUpdate([&](int v) { r = v; });
        EXPECT_TRUE(Until([&] { return r.has_value(); }));
        return r.value_or(-2);
    }
    // Returns the bytes still to be fetched for the labels, or the helper's -1; -2 is again the
    // mark for no answer. Progress values are gathered only when a vector is passed, otherwise the
    // helper gets a null callback.
    std::int64_t Measure(std::vector<std::string> labels, std::string res, int tryTime = 1,
                         bool useCache = true, std::vector<float>* files = nullptr) {
        std::optional<std::int64_t> size;
        help->StartDownloadSizeAsync(
            labels, res, [&](std::int64_t s) { size = s; }, tryTime,
            files ? AddressableHelp::FloatCb([files](float f) { files->push_back(f); }) : nullptr, useCache);
        EXPECT_TRUE(Until([&] { return size.has_value(); }));
        return size.value_or(-2);
    }
    // Counts the reports instead of flagging one, so a test can tell none, one and a doubled one
    // apart.
    struct Finish {
        int calls = 0;
        bool ok = false;
        int id = 0;
    };
    // Runs a label download to its end (or until `done` holds) and returns its finish reports.
    std::shared_ptr<Finish> Download(std::vector<std::string> labels, std::string res, int tryTime,
                                     AddressableHelp::SizeCb size = nullptr,
                                     AddressableHelp::FloatCb file = nullptr) {
        // The record is shared with the callback because the report comes in a later frame, after
        // this function has returned. The caller waits with Settled or a condition of its own.
        auto f = std::make_shared<Finish>();
        help->StartDownloadDependenciesAsync(
            labels, res,
            [f](bool ok, int id) {
                ++f->calls;
                f->ok = ok;
                f->id = id;
            },
            file, size, tryTime);
        return f;
    }
    bool Settled(const std::shared_ptr<Finish>& f) {
        return Until([&] { return f->calls > 0; });
    }
    // Compares the end of a captured line, so whatever the logger puts in front does not matter,
    // while text after the message makes the match fail. The length test comes first because the
    // subtraction would wrap around for a line shorter than the message.
    bool Logged(const std::string& line) const {
        for (const auto& l : console.Lines())
            if (l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0)
                return true;
        return false;
    }
    std::int64_t Size(const std::string& b) { return content.Bundle(b).size; }

    // A text that appears nowhere else, so that searching the console for it shows whether the
    // settings request logged the key.
    static constexpr const char* kSalt = "salt-never-shown";
    // Members are built in this order and destroyed in reverse: content needs the server and the
    // folder, and fake needs the world's engine.
    test::HttpFixture server;
    test::TempDir dir;
    test::World world;
    test::FakeNative fake{world.Engine()};
    test::RemoteContent content;
    test::ConsoleCapture console;
    std::shared_ptr<AddressableHelp> help;
};

TEST_F(HelpTest, ThePathOnServerChoosesHowRemoteAddressesAreRewritten) {
    auto loc = [](std::string key, std::string id, bool bundle) {
        auto l = std::make_shared<engine::ResourceLocation>();
        l->primaryKey = std::move(key);
        l->internalId = std::move(id);
        l->resourceType = bundle ? engine::AssetSystem::BundleType() : nullptr;
        // Static, so the address stored in the location stays valid after the lambda returns.
        static const engine::CatalogBundle record;
        if (bundle) l->bundle_ = &record;
        return l;
    };
    const auto bundle =
        loc("remote_basic_ab12.bundle", "https://cdn.example/A/x/remote_basic_ab12.bundle", true);
    const auto local = loc("base.bundle", "/data/A/base.bundle", true);
    const auto hash = loc("catalog_main.hash", "http://cdn.example/A/catalog/catalog_main.hash", false);
    // The two hash addresses differ in the catalog folder. With the Url method the first keeps
    // "catalog/" below the new root, while this one lands straight under it.
    const auto flatHash = loc("c.hash", "http://cdn.example/A/c.hash", false);
    const auto text = loc("notes.txt", "http://cdn.example/A/notes.txt", false);
    struct Case {
        std::string channel, head;
        PathReplaceMethod method;
        std::string path, bundle, hash, flatHash;
    };
    const std::string android = "https://127.0.0.1/cdn/k9/ch/Release/Android/";
    // "A", already the folder in these addresses, and an empty channel leave them alone. "v2"
    // swaps the folder, so /A/x/ becomes /v2/x/. With a head, the new root is put together from
    // head, native key, channel, "Release" and platform. A channel that is itself a full address
    // is taken as the root. Under a new root a bundle keeps only its file name, so the "x" folder
    // is dropped.
    const std::vector<Case> cases = {
        {"A", "", PathReplaceMethod::Default, "A", bundle->internalId, hash->internalId,
         flatHash->internalId},
        {"", "", PathReplaceMethod::Default, "", bundle->internalId, hash->internalId, flatHash->internalId},
        {"v2", "", PathReplaceMethod::Replace, "/v2/", "https://cdn.example/v2/x/remote_basic_ab12.bundle",
         "http://cdn.example/v2/catalog/catalog_main.hash", "http://cdn.example/v2/c.hash"},
        {"ch", "https://127.0.0.1/cdn", PathReplaceMethod::Url, android, android + "remote_basic_ab12.bundle",
         android + "catalog/catalog_main.hash", android + "c.hash"},
        {"https://127.0.0.1/x/", "", PathReplaceMethod::Url, "https://127.0.0.1/x/",
         "https://127.0.0.1/x/remote_basic_ab12.bundle", "https://127.0.0.1/x/catalog/catalog_main.hash",
         "https://127.0.0.1/x/c.hash"},
    };
    // The cases run on one helper in this order, so each has to replace the path left by the one
    // before. The last one leaves the address whose log line is looked for after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel + " " + c.head);
        EXPECT_TRUE(help->SetPathOnServer(c.channel, c.head));
        EXPECT_EQ(help->pathReplaceMethod, c.method);
        EXPECT_EQ(help->pathOnServer, c.path);
        EXPECT_EQ(Assets().HasAddressRewrite(), c.method != PathReplaceMethod::Default);
        EXPECT_EQ(Assets().LoadAddress(*bundle), c.bundle);
        EXPECT_EQ(Assets().LoadAddress(*hash), c.hash);
        EXPECT_EQ(Assets().LoadAddress(*flatHash), c.flatHash);
        // Local bundles and remote files that are neither bundles nor hashes keep their ids.
        EXPECT_EQ(Assets().LoadAddress(*local), local->internalId);
        EXPECT_EQ(Assets().LoadAddress(*text), text->internalId);
    }
    EXPECT_EQ(help->platformFolder, "/Android/");
    EXPECT_TRUE(Logged("PathOnServer pathReplaceMethod:Url,pathOnServer:https://127.0.0.1/x/"));

    // A channel replaces a folder of the path only, never the host, even one named like the folder.
    ASSERT_TRUE(help->SetPathOnServer("v2", ""));
    EXPECT_EQ(Assets().LoadAddress(*loc("b.bundle", "https://A/A/b.bundle", true)), "https://A/v2/b.bundle");
    // Sets a known path first; the refused calls that follow must leave exactly this one in place.
    ASSERT_TRUE(help->SetPathOnServer("https://127.0.0.1/x/", ""));

    // A host the deployment does not trust, or plain http where it is not allowed, changes nothing.
    Settings(false, {"127.0.0.1"});
    for (const auto& [channel, head] :
         std::vector<std::pair<std::string, std::string>>{{"ch", "https://evil.example/cdn"},
                                                          {"https://evil.example/x/", ""},
                                                          {"ch", "http://127.0.0.1/cdn"},
                                                          {"https://127.0.0.1.evil.example/x/", ""},
                                                          {"https://user@evil.example/x/", ""}}) {
        SCOPED_TRACE(channel + " " + head);
        EXPECT_FALSE(help->SetPathOnServer(channel, head));
        EXPECT_EQ(help->pathOnServer, "https://127.0.0.1/x/");
    }
    EXPECT_TRUE(Logged("PathOnServer refused, content host not allowed:https://evil.example/x/"));
}

TEST_F(HelpTest, AnAndroidHeadLoadsTheCatalogAndEveryBundleFromTheBuildsFolder) {
    const std::string folder = "/cdn/k9/ch/Release/Android";
    // The same files now answer under two roots, so the request counts show which one was used:
    // the build's folder must get the requests and the catalog's own /A none.
    server.Server().ServeFolder(folder, content.Folder());
    ASSERT_TRUE(help->SetPathOnServer("ch", server.Url("/cdn")));
    EXPECT_EQ(Update(), 1);
    auto f = Download({"basic"}, "hd", 1);
    ASSERT_TRUE(Settled(f));
    EXPECT_TRUE(f->ok);
    EXPECT_EQ(server.Server().Count(folder + "/catalog/catalog_main.hash"), 2);  // check, then update
    EXPECT_EQ(server.Server().Count(folder + "/catalog/catalog_main.json"), 1);
    EXPECT_EQ(
        server.Server().Count(folder + "/" + engine::AddressFileName(content.Bundle("remote_basic_hd").url)),
        1);
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_basic_hd")), 0);
    EXPECT_EQ(server.Server().Count("/A/catalog/catalog_main.hash"), 0);
}

// The redirect leads to the same server under the name "localhost". That lets one server's counts
// show whether the second host was asked, and the outcome turns on the allowed hosts alone: -1
// without "localhost" in the list, 1 with it.
TEST_F(HelpTest, ContentFromAServerPickedHostIsJudgedAtEveryRedirect) {
    const std::string folder = "/cdn/k9/ch/Release/Android";
    const std::string port = std::to_string(server.Server().Port());
    for (const char* file : {"/catalog/catalog_main.hash", "/catalog/catalog_main.json"})
        server.Redirect(folder + file, "http://localhost:" + port + "/A" + file);
    ASSERT_TRUE(help->SetPathOnServer("ch", server.Url("/cdn")));
    EXPECT_EQ(Update(), -1);
    EXPECT_EQ(server.Server().Count("/A/catalog/catalog_main.hash"), 0)
        << "a host not allowed is never asked";
    Settings(true, {"127.0.0.1", "localhost"});
    ASSERT_TRUE(help->SetPathOnServer("ch", server.Url("/cdn")));
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(server.Server().Count("/A/catalog/catalog_main.hash"), 2);  // check, then update
    EXPECT_EQ(server.Server().Count("/A/catalog/catalog_main.json"), 1);
}

TEST_F(HelpTest, CatalogUpdatesAndChecksAnswerWithTheirCodes) {
    std::optional<int> check;
    help->StartCatalogUpdateCheck([&](int v) { check = v; });
    ASSERT_TRUE(Until([&] { return check.has_value(); }));
    EXPECT_EQ(*check, 1);
    EXPECT_TRUE(Logged("catalogUpdateCheck has new"));
    // The check before this only reported that something newer exists. It loaded nothing, so the
    // update still finds one catalog to fetch; the one after it finds none and answers 0.
    EXPECT_EQ(Update(), 1);
    EXPECT_TRUE(Logged("catalogUpdate catalogsToUpdate.Count:1"));
    EXPECT_TRUE(Logged("catalogUpdate finish"));
    EXPECT_EQ(Update(), 0);
    EXPECT_TRUE(Logged("catalogUpdate no need update"));

    // A ".hash" that is no hash fails the check; a catalog that does not match it fails the update.
    test::WriteFile(content.Folder() + "/catalog/catalog_main.hash", "not a hash");
    EXPECT_EQ(Update(), -1);
    EXPECT_TRUE(Logged("catalogUpdate error1"));
    check.reset();
    help->StartCatalogUpdateCheck([&](int v) { check = v; });
    ASSERT_TRUE(Until([&] { return check.has_value(); }));
    EXPECT_EQ(*check, -1);
    // Thirty-two characters have the shape of a hash, so the check stage accepts them as a new
    // version. The served catalog does not hash to them, which is why the failure comes one stage
    // later, as error2 instead of error1.
    test::WriteFile(content.Folder() + "/catalog/catalog_main.hash", std::string(32, 'a'));
    EXPECT_EQ(Update(), -1);
    EXPECT_TRUE(Logged("catalogUpdate error2"));
}

TEST_F(HelpTest, TheDownloadSizeOfLabelsIsMeasuredOnceAndForgottenWhenNothingIsLeft) {
    ASSERT_EQ(Update(), 1);
    std::vector<float> files;
    // The shared bundle enters the sum once.
    EXPECT_EQ(Measure({"basic", "extra"}, "hd", 1, true, &files),
              Size("remote_basic_hd") + Size("remote_shared") + Size("remote_extra_hd"));
    // One progress value comes for each label done: with two labels that is 1/2, then 2/2.
    EXPECT_EQ(files, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(Logged("GetTotalDownloadSizeAsync Result.Count:1,key:basic,resolution:hd"));
    EXPECT_TRUE(Logged("GetTotalDownloadSizeAsync getAllLocation after Distinct totalLocation.Count:2"));
    ASSERT_EQ(help->labelLocationCache.count("basic"), 1u);
    // The second measure takes the cached locations.
    EXPECT_EQ(Measure({"basic"}, "hd"), Size("remote_basic_hd") + Size("remote_shared"));
    EXPECT_TRUE(Logged("GetTotalDownloadSizeAsync labelLocationCache[basic].Count:1"));
    // Without a resolution the labels themselves are measured (every quality).
    EXPECT_EQ(Measure({"basic"}, ""),
              Size("remote_basic_hd") + Size("remote_basic_ld") + Size("remote_shared"));
    // Both calls end in -1, for different reasons: a label without any location fails even with
    // three tries, and a tryTime of 0 allows no attempt even for a good label.
    EXPECT_EQ(Measure({"nothing"}, "", 3), -1);
    EXPECT_EQ(Measure({"basic"}, "hd", 0), -1);

    auto f = Download({"basic"}, "hd", 1);
    ASSERT_TRUE(Settled(f));
    ASSERT_TRUE(f->ok);
    EXPECT_EQ(help->labelLocationCache.count("basic"), 0u);  // the download took it
    EXPECT_EQ(Measure({"basic"}, "hd"), 0);
    // Puts back an entry for a label that is already downloaded, which leaves something to forget:
    // after the last measure finds 0 bytes, the whole map must be empty.
    help->labelLocationCache["basic"] = {};
    // "basic" and the shared bundle are in the cache by now, so they add nothing and only the
    // bundle of "extra" is left to pay for.
    EXPECT_EQ(Measure({"basic", "extra"}, "hd", 1, false), Size("remote_extra_hd"));
    ASSERT_TRUE(Settled(Download({"extra"}, "hd", 1)));
    EXPECT_EQ(Measure({"basic", "extra"}, "hd", 1, false), 0);
    EXPECT_TRUE(help->labelLocationCache.empty());
}

TEST_F(HelpTest, ADownloadReportsThrottledProgressThenItsResultAFrameLater) {
    ASSERT_EQ(Update(), 1);
    std::vector<float> sizes, files;
    std::vector<std::int64_t> totals;
    int maxRunning = 0;
    auto f = Download(
        {"basic"}, "hd", 1,
        [&](float p, std::int64_t, std::int64_t total, int id) {
            sizes.push_back(p);
            totals.push_back(total);
            EXPECT_EQ(id, 1);
        },
        [&](float p) { files.push_back(p); });
    ASSERT_TRUE(Until([&] {
        // Sampled at every step because the number is back at 0 by the time the result arrives;
        // the highest value seen is what shows that the download was counted.
        maxRunning = std::max(maxRunning, help->GetCurrentDownNumber());
        return f->calls > 0;
    }));
    EXPECT_TRUE(f->ok);
    EXPECT_EQ(f->id, 1);
    EXPECT_EQ(maxRunning, 1);
    EXPECT_EQ(help->GetCurrentDownNumber(), 0);
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(sizes.front(), 0.0f);  // the first report always comes
    EXPECT_EQ(sizes.back(), 1.0f);
    EXPECT_EQ(files.back(), 1.0f);
    // A report between the first and the last has to exceed the one before it by more than a
    // thousandth: after 0.5 the next must be above 0.5005. The last is left out of the loop, as
    // the closing 1.0 may follow a value very close to it.
    for (std::size_t i = 1; i + 1 < sizes.size(); ++i) EXPECT_GT(sizes[i], sizes[i - 1] * 1.001f);
    EXPECT_EQ(totals.back(), Size("remote_basic_hd") + Size("remote_shared"));
    EXPECT_TRUE(Logged("DownloadDependenciesAsync Succeeded"));
    // Even with the bundles cached, the result waits for a later frame, so no call has come right
    // after the start. The id is taken at once, which brings the counter to 2.
    EXPECT_EQ(Download({"basic"}, "hd", 1)->calls, 0);
    EXPECT_EQ(help->downloadIdCounter, 2);
}

TEST_F(HelpTest, DownloadsRunSideBySideEachWithItsOwnIdAndTheCountFollowsThem) {
    ASSERT_EQ(Update(), 1);
    // Holding both transfers in the server makes them overlap for certain, so the count of 2 does
    // not depend on timing.
    server.Server().SetKnob(content.ServedPath("remote_basic_hd"), Knob::Stall);
    server.Server().SetKnob(content.ServedPath("remote_extra_hd"), Knob::Stall);
    auto basic = Download({"basic"}, "hd", 1);
    auto extra = Download({"extra"}, "hd", 1);
    ASSERT_TRUE(Until([&] { return server.Server().StallsHeld() == 2; }));
    EXPECT_EQ(help->GetCurrentDownNumber(), 2);
    EXPECT_TRUE(Logged("GetCurrentDownNumber downloadingNumber:2"));
    server.Server().ClearKnobs();
    server.Server().ReleaseStalls();
    ASSERT_TRUE(Until([&] { return basic->calls > 0 && extra->calls > 0; }));
    EXPECT_EQ(basic->id, 1);
    EXPECT_EQ(extra->id, 2);
    // A stalled transfer that is let go does not complete, and with a single try there is no
    // second request, so both downloads report a failure under their own ids.
    EXPECT_FALSE(basic->ok);
    EXPECT_FALSE(extra->ok);
    EXPECT_EQ(help->GetCurrentDownNumber(), 0);
}

TEST_F(HelpTest, FailedAttemptsFollowTheRetryRuleOfTheirTryTime) {
    // Bundles big enough that half of one is past the byte floor of endless retries.
    auto big = test::RemoteContent::Standard(40000);
    big[3].entries[0].data = std::string(10000, 'M');  // "remote_extra_hd": half is below the floor
    content.Publish(big);
    ASSERT_EQ(Update(), 1);
    struct Case {
        const char* name;
        std::vector<std::string> label;
        Knob knob;
        int tryTime;
        int attempts;
    };
    // A positive tryTime is the number of attempts, and 0 fails without any request. From -1 the
    // count goes on downwards and never reaches 0, so other rules must end it: an attempt that
    // moved too few bytes stops at once, hence one request for "extra", and the third failure that
    // is not a time-out stops "basic", with the count gone from -1 to -4.
    const std::vector<Case> cases = {
        {"three tries, three misses", {"basic"}, Knob::NotFound, 3, 3},
        {"no try at all", {"basic"}, Knob::NotFound, 0, 0},
        {"endless, but the cut came early", {"extra"}, Knob::Partial, -1, 1},
        {"endless, three cuts that are not time-outs", {"basic"}, Knob::Partial, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bundle = c.label[0] == "basic" ? "remote_basic_hd" : "remote_extra_hd";
        const std::string path = content.ServedPath(bundle);
        server.Server().SetKnob(path, c.knob);
        // The server's counts grow through the whole test and three of the cases ask for the same
        // bundle, so only the difference belongs to this case.
        const int before = server.Server().Count(path);
        auto f = Download(c.label, "hd", c.tryTime);
        ASSERT_TRUE(Until([&] { return f->calls > 0; }));
        // A few more frames after the first report, so that a second one would be seen.
        world.Steps(3);
        EXPECT_EQ(f->calls, 1);
        EXPECT_FALSE(f->ok);
        EXPECT_EQ(server.Server().Count(path) - before, c.attempts);
        EXPECT_EQ(help->downloadingNumber.load(), 0);
        server.Server().ClearKnobs();
    }
    // The bytes of an attempt depend on how far the shared bundle came before the cut.
    bool third = false;
    for (const auto& l : console.Lines())
        third = third || (l.find("DownloadDependenciesAsync failed, tryTime:-4,downloadedBytes:") !=
                              std::string::npos &&
                          l.find(",downErrorNotTimeOut:3") != std::string::npos);
    EXPECT_TRUE(third);
}

TEST_F(HelpTest, TimeOutsRetryWithoutLimitAndAnAbortCallsNobody) {
    content.Publish(test::RemoteContent::Standard(40000));
    ASSERT_EQ(Update(), 1);
    Assets().SetRequestTimeout(10);
    const std::string path = content.ServedPath("remote_basic_hd");
    server.Server().SetKnob(path, Knob::Stall);
    // The highest byte count reported since the last reset, which tells when an attempt has moved
    // enough to be retried.
    std::int64_t moved = 0;
    auto f = Download({"basic"}, "hd", -1, [&moved](float, std::int64_t bytes, std::int64_t, int) {
        moved = std::max(moved, bytes);
    });
    // Every stalled attempt moves half the stalled bundle, enough to go on once it has arrived.
    // The waits hold the clock, so only the steps of 11 seconds time an attempt out.
    auto held = [&](int answered) {
        return world.StepUntil(
            [&] {
                // A stalled request enters the count only once it is let go. During the first
                // attempt the count is therefore 0 with one stall held, and during the third it is
                // 2 with one held.
                return server.Server().Count(path) == answered && server.Server().StallsHeld() == 1 &&
                       moved >= AddressableHelp::kRetryMinBytes;
            },
            20, 0);
    };
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(held(attempt - 1));
        // Eleven seconds pass the limit of ten while the transfer is still stalled. Releasing
        // first would end the attempt as a failure of another kind, and three of those stop an
        // endless retry.
        world.Step(11);
        server.Server().ReleaseStalls();
        // Without this reset the next wait would be met by the bytes of the attempt before, and
        // the clock could move on too early.
        moved = 0;
    }
    // A fourth attempt is under way after three time-outs, so these do not count towards the limit
    // of three that other failures have.
    ASSERT_TRUE(held(3));
    EXPECT_EQ(f->calls, 0);
    EXPECT_TRUE(Logged("DownloadDependenciesAsync failed, dlError:Request timeout"));
    EXPECT_EQ(help->GetCurrentDownNumber(), 1);
    help->AbortAllWebRequest();
    server.Server().ReleaseStalls();
    ASSERT_TRUE(Until([&] { return help->downloadingNumber.load() == 0; }));
    // Extra frames give a late report the chance to appear; after an abort the finish callback
    // must stay silent, although the running number has gone back to 0.
    world.Steps(5);
    EXPECT_EQ(f->calls, 0);
    EXPECT_TRUE(Logged("DownloadDependenciesAsync failed, deal with aborted"));
}

TEST_F(HelpTest, ARefusedDownloadReportsOnceAndFetchesNothing) {
    ASSERT_EQ(Update(), 1);
    // A refused download still takes an id and answers through the usual finish callback, so a
    // caller that waits for a result gets one. The ten frames that follow show that the answer is
    // not repeated.
    help->SetNoNewDownload(true);
    auto f = Download({"basic"}, "hd", 1);
    world.Steps(10);
    EXPECT_EQ(f->calls, 1);
    EXPECT_FALSE(f->ok);
    EXPECT_EQ(f->id, 1);
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_basic_hd")), 0);
    EXPECT_EQ(help->downloadingNumber.load(), 0);
    // A new path lifts the refusal.
    help->SetPathOnServer("A", "");
    EXPECT_FALSE(help->NoNewDownload());
    auto g = Download({"basic"}, "hd", 1);
    ASSERT_TRUE(Settled(g));
    EXPECT_TRUE(g->ok);
}

TEST_F(HelpTest, OldCachedVersionsGoOnlyAfterTheCatalogsHashesWereGathered) {
    ASSERT_EQ(Update(), 1);
    ASSERT_TRUE(Settled(Download({"basic", "extra"}, "hd", 1)));
    auto& cache = Assets().Cache();
    // Named like a hash, so the cache lists the planted folder as a second version of the bundle
    // beside the downloaded one.
    const std::string stale(32, 'e');
    test::WriteFile(content.BundleCache() + "/remote_basic_hd/" + stale + "/old.bundle", "old");
    // Without gathered hashes nothing is removed.
    help->FreeOldBuldles();
    EXPECT_EQ(cache.CachedVersions("remote_basic_hd").size(), 2u);

    auto hashes = help->GetBundleHash();
    ASSERT_TRUE(hashes);
    std::vector<std::string> expected;
    // The "ld" bundles were never downloaded; they are listed all the same because the hashes come
    // from the catalog and not from the cache.
    for (const char* b :
         {"remote_basic_hd", "remote_basic_ld", "remote_extra_hd", "remote_extra_ld", "remote_shared"})
        expected.push_back(content.Bundle(b).md5);
    EXPECT_EQ(*hashes, expected);  // ordered by primary key
    EXPECT_TRUE(Logged("getBundleName list length:5"));
    help->FreeOldBuldles();
    EXPECT_EQ(cache.CachedVersions("remote_basic_hd"),
              std::vector<std::string>{content.Bundle("remote_basic_hd").md5});
    EXPECT_EQ(cache.CachedVersions("remote_shared").size(), 1u);
    EXPECT_TRUE(Logged("bundleName Removing cache: remote_basic_hd:" + stale));
    // Cleaning uses the gathered hashes up, so a later cleaning needs a new GetBundleHash call
    // before it removes anything.
    EXPECT_FALSE(help->bundleHashes);
}

TEST_F(HelpTest, BundleNamesGiveTheirHashOrAreSkipped) {
    // A catalog with a local bundle and remote names of every shape.
    engine::CatalogData data;
    data.remoteHash = content.HashAddress();
    auto add = [&](std::string name, std::string file) {
        engine::CatalogBundle b;
        b.name = name;
        b.size = 1;
        b.md5 = std::string(32, '0');
        b.url = "https://127.0.0.1/A/" + file;
        data.bundles.push_back(b);
    };
    // The hash is the part between the last underscore and ".bundle". The first two names yield
    // theirs, "remote_oops" has no such ending, "remote_short_.bundle" has nothing in between, and
    // the last has a full hash but a prefix that marks it as local.
    add("remote_a", "remote_hero_" + std::string(32, 'c') + ".bundle");
    add("remote_b", "contentupdate_x_" + std::string(32, 'd') + ".bundle");
    add("remote_c", "remote_oops");
    add("remote_d", "remote_short_.bundle");
    add("remote_e", "other_" + std::string(32, 'f') + ".bundle");
    const std::string text = engine::WriteCatalog(data);
    test::WriteFile(content.Folder() + "/catalog/catalog_main.json", text);
    // The hash must be that of the very text just written, otherwise the update would answer -1
    // and the old catalog would stay.
    test::WriteFile(content.Folder() + "/catalog/catalog_main.hash", engine::Md5Hex(text));
    ASSERT_EQ(Update(), 1);
    auto hashes = help->GetBundleHash();
    ASSERT_TRUE(hashes);
    // The order follows the file names, where "contentupdate_" sorts before "remote_"; by the
    // bundle names, remote_a with its c's would come first.
    EXPECT_EQ(*hashes, (std::vector<std::string>{std::string(32, 'd'), std::string(32, 'c')}));
    EXPECT_TRUE(Logged("bundleName local:other_" + std::string(32, 'f') + ".bundle"));
    EXPECT_TRUE(Logged("bundleName malformed, skipped:remote_oops"));
    EXPECT_TRUE(Logged("bundleName malformed, skipped:remote_short_.bundle"));
}

TEST_F(HelpTest, ServerSettingsComeFromASignedFormAndOnlyAGoodAnswerCounts) {
    struct Case {
        const char* answer;
        std::optional<std::map<std::string, std::string>> settings;
    };
    // In a good answer every value becomes text: the number 8080 turns into "8080" and null into
    // an empty string. The others must give null: an Err of 1, an Err that is the text "0", a
    // Result that is a list, a missing Err, and text that is no JSON.
    const std::vector<Case> cases = {
        {R"({"Err":0,"Result":{"DownloadUrl":"https://127.0.0.1/c","Port":8080,"Rate":0.5,"Gone":null}})",
         std::map<std::string, std::string>{
             {"DownloadUrl", "https://127.0.0.1/c"}, {"Port", "8080"}, {"Rate", "0.5"}, {"Gone", ""}}},
        {R"({"Err":1,"Result":{}})", std::nullopt},
        {R"({"Err":"0","Result":{}})", std::nullopt},
        {R"({"Err":0,"Result":[1]})", std::nullopt},
        {R"({"Result":{}})", std::nullopt},
        {"not json", std::nullopt},
    };
    // Shared with the handler, which stays registered on the server after this test's locals are
    // gone.
    auto answer = std::make_shared<std::string>();
    server.Post("/res/", [answer](const httplib::Request&, httplib::Response& res) {
        res.set_content(*answer, "application/json");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        *answer = c.answer;
        // Kept apart from the result, because an empty optional is itself a valid answer and
        // cannot show that the callback ran.
        bool called = false;
        std::optional<std::map<std::string, std::string>> got;
        // The address is passed without a closing slash while the handler listens on "/res/", so
        // the helper has to add it.
        help->GetServerSettings(server.Url("/res"), [&](auto s) {
            called = true;
            got = std::move(s);
        });
        ASSERT_TRUE(Until([&] { return called; }));
        EXPECT_EQ(got, c.settings);
    }
    const auto seen = server.Last("/res/");
    const std::string& form = seen.body;
    EXPECT_NE(seen.target.find("?CH=Api&Opt=GetVerConfig&Debug=0"), std::string::npos);
    for (const char* field : {"DID=dev-1", "Platform=1", "Tags=3", "ClientVersion=1.2.3", "CheckStr="})
        EXPECT_NE(form.find(field), std::string::npos) << field << " in " << form;
    EXPECT_TRUE(Logged("GetServerSettings did:dev-1"));
    EXPECT_EQ(console.Text().find(kSalt), std::string::npos);

    // Nobody listening: null.
    bool called = false;
    // Starts as an empty map, not as null, so the last check can pass only if the callback really
    // delivered null.
    std::optional<std::map<std::string, std::string>> got{std::map<std::string, std::string>{}};
    help->GetServerSettings("http://127.0.0.1:" + std::to_string(test::ClosedPort()), [&](auto s) {
        called = true;
        got = std::move(s);
    });
    ASSERT_TRUE(Until([&] { return called; }));
    EXPECT_FALSE(got);
}

TEST_F(HelpTest, ScriptsGetTheKeyedRoutinesRunningAndTheInitialisation) {
    auto env = PModule::LuaEnv::Create();
    ASSERT_TRUE(env);
    std::string error;
    ASSERT_TRUE(env->Run(R"(
        local help = PSltCtr.Slt("AddressableHelp")
        help:StartAddressableInit(function(ok) inited = ok end)
        help:StartCatalogUpdate(function(r) updated = r end)
    )",
                         "=test", &error))
        << error;
    // A Lua global is nil until a callback assigns it, so waiting for a value is waiting for the
    // callback.
    ASSERT_TRUE(Until([&] { return !env->GetPath("updated").IsNull(); }));
    EXPECT_TRUE(env->GetPath("inited").AsBool());
    EXPECT_EQ(env->GetPath("updated").AsInt(), 1);
    ASSERT_TRUE(env->Run(R"(
        local help = PSltCtr.Slt("AddressableHelp")
        sizeId = help:GetDownloadSizeAsync("basic", "s1", function(id, size) need = size end, nil, nil, 1)
        downId = help:DownloadDependenciesAsync({"extra"}, "d1", function(id) done = id end, nil,
                                                function(p, id) last = p end, 1)
    )",
                         "=test", &error))
        << error;
    // The call hands the script a positive id at once, while the result comes later through the
    // callback.
    EXPECT_GT(env->GetPath("sizeId").AsInt(), 0);
    EXPECT_GT(env->GetPath("downId").AsInt(), 0);
    ASSERT_TRUE(Until([&] { return !env->GetPath("need").IsNull() && !env->GetPath("done").IsNull(); }));
    // The script names a label and no resolution, so both qualities and the shared bundle are
    // counted.
    EXPECT_EQ(env->GetPath("need").AsInt64(),
              Size("remote_basic_hd") + Size("remote_basic_ld") + Size("remote_shared"));
    // The key the script gave comes back as the id of the callback, which lets a script tell its
    // downloads apart.
    EXPECT_EQ(env->GetPath("done").AsString(), "d1");
    EXPECT_TRUE(Logged("s1 GetDownloadSizeAsync need down"));
    EXPECT_EQ(help->downloadingNumber.load(), 0);
}

}  // namespace
