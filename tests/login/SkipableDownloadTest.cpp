/*
 * Tests the background download of skippable content labels against a loopback content server,
 * from measuring through download and index registration to retry, pause and restart. A test hands
 * its label lists to the controller through Init and starts it with StartDownloadSizeAsync. It
 * then mixes two ways of stepping: Until runs frames with the clock held while the network
 * answers, and Pass lets game time run so that retry waits expire. Results come back as status
 * reports, notify events, tip codes, and counts of log lines and server requests. The controller
 * is a singleton, so Start has to fetch it again after a restart.
 */
#include "login/SkipableDownloadCtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/Bind.h"
#include "core/CoreTypes.h"
#include "core/MPlayerPrefs.h"
#include "core/NotifyKey.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/assets/AssetSystem.h"
#include "hotfix/AddressableHelp.h"
#include "hotfix/HotfixTypes.h"
#include "login/LoginTypes.h"
#include "lua/LuaEnv.h"
#include "lua/LuaTypes.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeTypes.h"
#include "net/http/HttpTypes.h"
#include "res/ResTypes.h"
#include "res/manager/PResCtr.h"
#include "support/AssetFixtures.h"
#include "support/FakeNative.h"
#include "support/HttpFixture.h"
#include "support/RemoteContent.h"
#include "support/World.h"

namespace {

using Knob = servers::HttpServer::Knob;
using PModule::AddressableHelp;
using PModule::PSltCtr;
using PModule::SkipableDownloadCtr;
using Status = PModule::SkipableDownloadStatus;
using Labels = std::vector<std::string>;

// What the login panel is asked to show.
class TipRecorder : public base::Object {
public:
    std::vector<int> codes;
    // The callback is dropped, so nobody confirms the tip and nothing continues from it. Tests
    // that expect a tip therefore also see the controller stay stopped.
    void ShowTipError(int errCode, bool isForceTip, std::string, std::function<void()>) {
        EXPECT_TRUE(isForceTip);
        codes.push_back(errCode);
    }
};

constexpr const char* kSettingsPath = "/res/";
// These log fragments are counted to tell how many rechecks and failures took place, so a change
// to the logged wording breaks the retry tests.
constexpr const char* kRecheck = "GetServerSettings Platform:ANDROID";
constexpr const char* kFail = "SkipableDownloadCtr DownloadDependenciesAsync fail";
// SysResVer has to equal the version that Start sets, 7, or a recheck would take the content for
// new and stop the retry.
constexpr const char* kGoodSettings = R"({"Err":0,"Result":{"SysStopServer":"0","SysResVer":"7"}})";

// The content labels of these tests, as the server spells them; the catalog keys are lower-case.
const Labels kServerLabels = {"Map_A", "map_b", "Tail_C", "Hero_D", "hero_e", "hero_f"};

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One bundle per label: its content and the label's index file.
std::vector<engine::PackBundle> LabelBundles(std::size_t size = 6000) {
    std::vector<engine::PackBundle> out;
    char fill = 'a';
    for (const std::string& label : kServerLabels) {
        const std::string l = Lower(label);
        engine::PackBundle b;
        b.name = "remote_" + l + "_hd";
        b.remote = true;
        b.entries.push_back(test::RemoteContent::Text(l + "_hd.txt", size, {l, "hd"}, fill++));
        b.entries.push_back(test::Entry("idx_" + l + ".txt",
                                        R"({"resDic": {")" + l + R"(_item": {"nm": ")" + l +
                                            R"(_hd.txt", "tp": "TextAsset", "lb": ")" + label + R"("}}})",
                                        {l}));
        out.push_back(std::move(b));
    }
    return out;
}

std::string ResConfig() {
    std::string cfg = R"({"resMode": 2, "resVersion": "7", "lblArr": [], "lblCfg": {)";
    // Adds one pair per label, such as "Map_A": "idx_map_a.txt", with a comma before each but the
    // first. The inner parentheses make the right side a std::string first, since two character
    // pointers cannot be added.
    for (std::size_t i = 0; i < kServerLabels.size(); ++i)
        cfg += (i ? "," : "") + ("\"" + kServerLabels[i] + "\": \"idx_" + Lower(kServerLabels[i]) + ".txt\"");
    return cfg + "}}";
}

// A started framework on a manual clock, the content server on loopback with one bundle per
// label, the resource manager configured, and the controller's reports recorded.
class SkipTest : public ::testing::Test {
protected:
    // The body keeps an order: types are registered before singletons are made, and settings,
    // server answers, bundles and the packaged catalog are in place before Start runs the catalog
    // update that needs them.
    SkipTest() : content(server, dir.Path()) {
        PModule::RegisterCoreTypes();
        PModule::RegisterHttpTypes();
        PModule::RegisterNativeTypes();
        PModule::RegisterLuaTypes();
        PModule::RegisterResTypes();
        PModule::RegisterHotfixTypes();
        PModule::RegisterLoginTypes();
        // The fixture is built anew for each test, but a static initialiser runs once per process,
        // so the recorder type is registered a single time.
        static const bool registered = [] {
            base::ClassBuilder<TipRecorder>("logintest.TipRecorder", base::TypeKind::Plain, "logintest")
                .Method("ShowTipError", &TipRecorder::ShowTipError)
                .Params({"errCode", "isForceTip", "errMsg", "cb"});
            return true;
        }();
        (void)registered;
        PSltCtr::RunOnStart();
        // Many checks count log lines, so the level must let ordinary log output through to the
        // console capture.
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
        using Native = PModule::NativeCommonFunc;
        fake.Answer(Native::kJavaClass, Native::kGetDID, {base::Value("dev-1")});
        fake.Answer(Native::kJavaClass, Native::kGetClientVersion, {base::Value("1.2.3")});
        auto urls = base::MakeList();
        for (int i = 0; i < 4; ++i) urls->push_back(base::Value(server.Url("/res")));
        auto hosts = base::MakeList();
        hosts->push_back(base::Value(std::string("127.0.0.1")));
        world.Engine().SetSettings(base::MakeDict({{"allowedContentHosts", base::Value(hosts)},
                                                   {"allowInsecureHttp", base::Value(true)},
                                                   {"webTransKey", base::Value(std::string("salt"))},
                                                   {"URL_ResServerSetting", base::Value(urls)}}));
        server.Server().Script(kSettingsPath, 200, kGoodSettings);
        content.Publish(LabelBundles());
        auto& a = world.Engine().Assets();
        a.SetCacheFolders(content.BundleCache(), content.CatalogCache());
        a.AddCatalogFile(content.PackagedCatalog());
        Start();
        // Cleared so that a test which reads "1" later sees what its own download wrote.
        PSltCtr::Slt<PModule::PlayerPrefsCtr>()->DeleteKey(PModule::MPlayerPrefs::SkipableAssetDownFinish);
    }
    // The singletons go while world, server and fake still exist, because members are destroyed
    // after this body has run.
    ~SkipTest() override {
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
    }

    // The singletons of one run of the game, with the catalog updated.
    void Start() {
        help = PSltCtr::Slt<AddressableHelp>();
        help->SetResVersion("7");
        res = PSltCtr::Slt<PModule::PResCtr>();
        res->SetQualityKey("hd");
        ASSERT_TRUE(res->ApplyMResCfg(std::make_shared<engine::TextAsset>(ResConfig())));
        std::optional<int> updated;
        help->StartCatalogUpdate([&](int v) { updated = v; });
        ASSERT_TRUE(Until([&] { return updated.has_value(); }));
        ctr = PSltCtr::Slt<SkipableDownloadCtr>();
        // maxRunning is sampled at each report, so it shows the highest number of downloads seen
        // running at those moments.
        ctr->SetSkipdownStatusCallback([this](int s, std::int64_t d, std::int64_t t) {
            reports.push_back({s, d, t});
            maxRunning = std::max(maxRunning, ctr->CurrentDownloadNumber);
        });
        PSltCtr::Slt<PModule::PNotifyCtr>()->AddNotify(
            PModule::NotifyKey::sys_skipabledownload_finish,
            [this](const std::string&, std::uint32_t, const base::Args& args) {
                // An event without arguments is recorded as -1, which keeps it apart from the real
                // codes 1 and 2.
                events.push_back(args && !args->empty() ? (*args)[0].AsInt() : -1);
            });
    }
    void Init(const std::optional<std::string>& skippable, const std::string& basic = "[]") {
        ctr->SkipableLabelInit(skippable, tips, basic);
    }
    // Frames with the clock held until `done` holds: waits on the loopback peer never let
    // time-outs or retry waits run out.
    bool Until(const std::function<bool()>& done, double seconds = 20) {
        return world.StepUntil(done, seconds, 0);
    }
    // Game time passing, in frames.
    void Pass(double seconds) { world.Steps(static_cast<int>(std::lround(seconds * 60))); }
    bool Finished() {
        return Until([&] { return ctr->skipableDownloadStatus == Status::Finish; });
    }
    // Pre-fills the cache with these labels, outside the controller.
    void Download(const Labels& labels) {
        std::optional<bool> ok;
        help->StartDownloadDependenciesAsync(
            labels, "hd", [&](bool r, int) { ok = r; }, {}, {}, 1);
        ASSERT_TRUE(Until([&] { return ok.has_value(); }));
        ASSERT_TRUE(*ok);
    }
    std::int64_t BundleSize(const std::string& label) {
        return content.Bundle("remote_" + label + "_hd").size;
    }
    int Fetches(const std::string& label) {
        return server.Server().Count(content.ServedPath("remote_" + label + "_hd"));
    }
    int SettingsAsked() { return server.Server().Count(kSettingsPath); }
    // Counts lines, not hits within a line, since the last console.Clear. Tests that do not clear
    // must compare against an earlier count.
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (const auto& l : console.Lines()) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Logged(const std::string& part) const { return CountLogged(part) > 0; }
    // The retry wait after the n-th failure: nothing asked before `seconds`, then the settings.
    void ExpectRecheckAfter(double seconds, int n) {
        ASSERT_TRUE(Until([&] { return CountLogged(kFail) == n; })) << n;
        Pass(seconds - 0.1);
        EXPECT_EQ(CountLogged(kRecheck), n - 1) << n;
        Pass(0.2);
        EXPECT_EQ(CountLogged(kRecheck), n) << n;
    }

    struct Report {
        int status;
        std::int64_t downloaded, total;
    };

    // The order of these members matters: content takes server and dir, and fake takes the engine
    // of world, so those must be declared, and thus built, first.
    test::HttpFixture server;
    test::TempDir dir;
    test::World world;
    test::FakeNative fake{world.Engine()};
    test::RemoteContent content;
    test::ConsoleCapture console;
    std::shared_ptr<AddressableHelp> help;
    std::shared_ptr<PModule::PResCtr> res;
    std::shared_ptr<SkipableDownloadCtr> ctr;
    std::shared_ptr<TipRecorder> tips = std::make_shared<TipRecorder>();
    std::vector<Report> reports;
    std::vector<int> events;
    int maxRunning = 0;
};

// Base1 is also in the basic list and drops out; the other three are queued in lower case, while
// labelCaseMap keeps the server's spelling for the index and the log.
TEST_F(SkipTest, LabelsAreMeasuredAloneDownloadedOneAtATimeAndRegisteredOnceTheIndexIsReady) {
    Init(R"(["Map_A","map_b","Base1","Tail_C"])", R"(["Base1"])");
    EXPECT_EQ(ctr->lblArrSkipableUpdate, (Labels{"map_a", "map_b", "tail_c"}));
    EXPECT_EQ(ctr->labelCaseMap.at("map_a"), "Map_A");
    EXPECT_EQ(ctr->skipableDownloadStatus, Status::Init);

    ctr->StartDownloadSizeAsync();
    const std::int64_t bytes = BundleSize("map_a") + BundleSize("map_b") + BundleSize("tail_c");
    // The announced total is the byte sum divided by 0.99 and rounded up, so downloaded bytes
    // reach about 99% at most. A sum of 18000 would give 18182.
    const auto total = static_cast<std::int64_t>(std::ceil(static_cast<double>(bytes) / 0.99));
    // Index files are only read once the basic index is loaded: from the second batch on here.
    ASSERT_TRUE(Until([&] { return ctr->finishedLabels.size() == 1; }));
    // The first batch is on disk but not registered yet, because SetMresReady has not been called.
    // Once it has, the next batch registers Map_A and map_b together, as the logged keys below
    // show.
    EXPECT_FALSE(res->labelIndex.Contains("Map_A"));
    bool ready = false;
    std::vector<float> percent;
    ctr->SetMresReady([&] { ready = true; }, [&](float p) { percent.push_back(p); });
    ASSERT_TRUE(Until([&] { return ready; }));
    EXPECT_TRUE(res->labelIndex.Contains("Map_A"));
    EXPECT_EQ(percent.back(), 1.0f);
    ASSERT_TRUE(Finished());

    for (const char* l : {"map_a", "map_b", "tail_c"}) {
        EXPECT_EQ(Fetches(l), 1) << l;
        EXPECT_TRUE(Logged(std::string("key:") + l + ",resolution:hd")) << "measured alone: " << l;
    }
    // hero_d is published on the server but was not in the list, so it must not be fetched.
    EXPECT_EQ(Fetches("hero_d"), 0);
    for (const char* l : {"Map_A", "map_b", "Tail_C"}) EXPECT_TRUE(res->labelIndex.Contains(l)) << l;
    EXPECT_EQ(ctr->finishedLabels, (Labels{"map_a", "map_b", "tail_c"}));
    EXPECT_TRUE(ctr->lblArrSkipableUpdate.empty());
    EXPECT_TRUE(ctr->CurrentLabels.empty());
    EXPECT_EQ(maxRunning, 1);
    EXPECT_EQ(ctr->totalDownSize, total);
    EXPECT_EQ(ctr->TotalHasDownSizeAll, bytes);
    // Started, first batch finished, everything finished.
    EXPECT_EQ(events, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(
        PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData(PModule::MPlayerPrefs::SkipableAssetDownFinish),
        "1");
    ASSERT_FALSE(reports.empty());
    // Progress may stand still but not fall, also across the change from one batch to the next.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_LE(reports[i].downloaded, reports[i].total);
        if (i) {
            EXPECT_GE(reports[i].downloaded, reports[i - 1].downloaded);
        }
    }
    EXPECT_EQ(reports.front().status, 1);
    EXPECT_EQ(reports.back().status, 2);
    EXPECT_EQ(reports.back().downloaded, bytes);
    EXPECT_EQ(reports.back().total, total);
    EXPECT_TRUE(Logged("SkipableDownloadCtr QucikResCheck begin"));
    EXPECT_TRUE(Logged("BuildContentUpdate finish"));
    EXPECT_TRUE(Logged("SkipableDownloadCtr keys:Map_A, map_b"));
    EXPECT_TRUE(Logged("SkipableDownloadCtr NextLabel all download finished"));
    EXPECT_TRUE(tips->codes.empty());
}

TEST_F(SkipTest, LabelsAlreadyCachedCountAsFinishedWithoutADownload) {
    Download({"map_b"});
    Init(R"(["Map_A","map_b"])");
    std::vector<std::int64_t> sizes;
    ctr->StartDownloadSizeAsync([&](std::int64_t s) { sizes.push_back(s); });
    ASSERT_TRUE(Finished());
    // The size covers map_a alone, as map_b came with the earlier Download and costs nothing more.
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{static_cast<std::int64_t>(
                         std::ceil(static_cast<double>(BundleSize("map_a")) / 0.99))}));
    EXPECT_EQ(Fetches("map_b"), 1);
    EXPECT_EQ(Fetches("map_a"), 1);
    EXPECT_TRUE(Logged(R"(SkipableDownloadCtr lblArrSkipableQuickCheck:["map_b"])"));
    // map_b stands first because it was counted as finished during measuring, before map_a was
    // downloaded.
    EXPECT_EQ(ctr->finishedLabels, (Labels{"map_b", "map_a"}));
    // With one batch to load, the first batch is also the last, so the middle 1 of a longer run is
    // missing.
    EXPECT_EQ(events, (std::vector<int>{1, 2}));

    // Everything cached: straight to the end, registered once the index is ready.
    bool ready = false;
    Init(R"(["Map_A","map_b"])");
    // The callback fires inside the call here, and nothing has to be downloaded first. The labels
    // are registered later, when measuring finds them cached.
    ctr->SetMresReady([&] { ready = true; });
    EXPECT_TRUE(ready);
    events.clear();
    sizes.clear();
    ctr->StartDownloadSizeAsync([&](std::int64_t s) { sizes.push_back(s); });
    ASSERT_TRUE(Until([&] { return !sizes.empty(); }));
    // A few more frames give a second size callback or a late event the chance to show up before
    // the exact lists are compared.
    world.Steps(5);
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(ctr->skipableDownloadStatus, Status::Finish);
    EXPECT_EQ(events, (std::vector<int>{2}));
    EXPECT_TRUE(res->labelIndex.Contains("Map_A"));
    EXPECT_TRUE(res->labelIndex.Contains("map_b"));
    EXPECT_EQ(Fetches("map_a"), 1);
}

// Text that cannot be read as a list of strings counts as an empty list and is logged. One wrong
// entry spoils the whole list: Map_A beside the number 2 is not downloaded either.
TEST_F(SkipTest, NothingToDownloadFinishesAtOnce) {
    struct Case {
        const char* name;
        std::optional<std::string> skippable;
        std::string basic;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"no text", std::nullopt, "[]", false},
        {"empty text", "", "[]", false},
        {"empty list", "[]", "[]", false},
        {"the basic labels again", R"(["Map_A","map_b"])", R"(["map_b","Map_A"])", false},
        {"no JSON", "Map_A,map_b", "[]", true},
        {"not only strings", R"(["Map_A",2])", "[]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the flag written by the case before would satisfy the last check of the
        // loop.
        PSltCtr::Slt<PModule::PlayerPrefsCtr>()->DeleteKey(PModule::MPlayerPrefs::SkipableAssetDownFinish);
        events.clear();
        console.Clear();
        Init(c.skippable, c.basic);
        EXPECT_TRUE(ctr->lblArrSkipableUpdate.empty());
        EXPECT_EQ(Logged("SkipableLabelInit labels unreadable"), c.warned);
        std::vector<std::int64_t> sizes;
        ctr->StartDownloadSizeAsync([&](std::int64_t s) { sizes.push_back(s); });
        // No frame is stepped in this loop, so the size callback, the Finish status and the event
        // must all come from within the call.
        EXPECT_EQ(sizes, (std::vector<std::int64_t>{0}));
        EXPECT_EQ(ctr->skipableDownloadStatus, Status::Finish);
        EXPECT_EQ(events, (std::vector<int>{2}));
        EXPECT_EQ(
            PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData(PModule::MPlayerPrefs::SkipableAssetDownFinish),
            "1");
    }
    EXPECT_EQ(Fetches("map_a"), 0);
}

TEST_F(SkipTest, LabelsEqualButForCaseKeepTheFirstSpelling) {
    Init(R"(["Map_A","map_b","MAP_A","Map_A"])");
    EXPECT_EQ(ctr->lblArrSkipableUpdate, (Labels{"map_a", "map_b"}));
    EXPECT_EQ(ctr->labelCaseMap.at("map_a"), "Map_A");
    // The label that was kept stands before the colon and the dropped one after it.
    EXPECT_EQ(CountLogged("SkipableDownloadCtr label dropped, same as Map_A:MAP_A"), 1);
    ctr->StartDownloadSizeAsync();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Fetches("map_a"), 1);
}

TEST_F(SkipTest, UrgentLabelsJumpTheQueueAndRunUpToFourAtOnce) {
    // The stalled answers hold each download in flight, so queue and counters can be checked
    // without racing against the server.
    for (const std::string& l : kServerLabels)
        server.Server().SetKnob(content.ServedPath("remote_" + Lower(l) + "_hd"), Knob::Stall);
    Init(R"(["Map_A","map_b","Tail_C","Hero_D","hero_e","hero_f"])");
    ctr->StartDownloadSizeAsync();
    ASSERT_TRUE(Until([&] { return server.Server().StallsHeld() == 1; }));
    EXPECT_EQ(ctr->CurrentLabels, (Labels{"map_a"}));

    // Running now: not ready, not moved; the request limit still goes up.
    EXPECT_FALSE(ctr->IsLabelReady(Labels{"MAP_A"}, true));
    EXPECT_EQ(ctr->lblArrSkipableUpdate.front(), "map_a");
    EXPECT_EQ(ctr->maxConcurrent, 3);
    EXPECT_EQ(ctr->CurrentDownloadNumber, 1);

    // The named labels move to the front in the order asked, and one call starts one download:
    // hero_e, the first that is not running. A running label stays in the queue until it is
    // finished, so map_a is in both lists.
    EXPECT_FALSE(ctr->IsLabelReady(Labels{"hero_e", "Hero_D", "map_a"}, true));
    EXPECT_EQ(ctr->lblArrSkipableUpdate, (Labels{"hero_e", "hero_d", "map_a", "map_b", "tail_c", "hero_f"}));
    EXPECT_EQ(ctr->CurrentLabels, (Labels{"map_a", "hero_e"}));
    EXPECT_EQ(ctr->maxConcurrent, 4);
    EXPECT_FALSE(ctr->IsLabelReady(Labels{"hero_f"}, true));
    EXPECT_FALSE(ctr->IsLabelReady(Labels{"tail_c"}, true));
    EXPECT_EQ(ctr->CurrentDownloadNumber, 4);
    // The limit has gone 3, 4, 5 and now stays at 5, while the number of running downloads stops
    // at 4.
    EXPECT_EQ(ctr->maxConcurrent, 5);
    // The fifth urgent request finds four running and waits.
    EXPECT_FALSE(ctr->IsLabelReady(Labels{"map_b"}, true));
    EXPECT_EQ(ctr->maxConcurrent, 5);
    EXPECT_EQ(world.Engine().Assets().MaxConcurrentRequests(), 5);
    EXPECT_EQ(ctr->CurrentDownloadNumber, 4);
    EXPECT_TRUE(Logged("NextLabel return new download, priorityDownload:TrueCurrentDownloadNumber:4"));
    ASSERT_TRUE(Until([&] { return server.Server().StallsHeld() == 4; }));

    // Without priority only the order changes; the single form takes the server's spelling.
    EXPECT_FALSE(ctr->IsLabelReady(std::string("Hero_D"), true));
    EXPECT_EQ(ctr->lblArrSkipableUpdate.front(), "hero_d");
    EXPECT_FALSE(ctr->IsLabelReady(Labels{"hero_d"}, false));
    // Ready means that none of the asked labels is still waiting, so an empty list and a label
    // that was never queued both count as ready.
    EXPECT_TRUE(ctr->IsLabelReady(Labels{}, true));
    EXPECT_TRUE(ctr->IsLabelReady(Labels{"unknown"}, true));
    EXPECT_EQ(ctr->CurrentDownloadNumber, 4);

    // The four cut answers fail together: one retry, which downloads the released labels again.
    server.Server().ClearKnobs();
    server.Server().ReleaseStalls();
    ASSERT_TRUE(Until([&] { return CountLogged(kFail) == 4; }));
    Pass(2.1);
    ASSERT_TRUE(Finished());
    // Four failures lead to one settings request, so they share a single retry wait instead of
    // each starting its own.
    EXPECT_EQ(SettingsAsked(), 1);
    for (const char* l : {"map_a", "hero_e", "hero_f", "tail_c"}) EXPECT_EQ(Fetches(l), 2) << l;
    for (const char* l : {"hero_d", "map_b"}) EXPECT_EQ(Fetches(l), 1) << l;
    EXPECT_TRUE(ctr->IsLabelReady(Labels{"map_a", "hero_d"}, true));
    EXPECT_TRUE(ctr->IsLabelReady(std::string("Tail_C"), true));
    EXPECT_TRUE(tips->codes.empty());
}

TEST_F(SkipTest, APauseLetsTheRunningBatchEndAndStartsNoOther) {
    server.Server().SetKnob(content.ServedPath("remote_map_a_hd"), Knob::Stall);
    Init(R"(["Map_A","map_b"])");
    ctr->StartDownloadSizeAsync();
    ASSERT_TRUE(Until([&] { return server.Server().StallsHeld() == 1; }));
    ctr->DownloadPause(true);
    // A second pause is logged but changes nothing else.
    ctr->DownloadPause(true);
    EXPECT_EQ(CountLogged("DownloadPause pause:True,pauseFlag:"), 2);
    EXPECT_TRUE(Logged("DownloadPause pause:True,pauseFlag:True,skipableDownloadStatus:Downloading"));
    EXPECT_TRUE(ctr->pauseFlag);
    // Pausing sets the flag, but the status stays Downloading while a batch is still running.
    EXPECT_EQ(ctr->skipableDownloadStatus, Status::Downloading);

    // The stalled answer is cut: the one retry measures again and then finds the pause.
    server.Server().ClearKnobs();
    server.Server().ReleaseStalls();
    ASSERT_TRUE(Until([&] { return CountLogged(kFail) == 1; }));
    Pass(2.1);
    ASSERT_TRUE(Until([&] { return ctr->skipableDownloadStatus == Status::Pause; }));
    Pass(0.5);
    // Still the first, cut request: the retry has measured but started no download.
    EXPECT_EQ(Fetches("map_a"), 1);
    EXPECT_EQ(Fetches("map_b"), 0);
    EXPECT_TRUE(Logged("NextLabel pauseFlag:True"));

    ctr->DownloadPause(false);
    // Checked without a frame in between, so lifting the pause has to restart the queue directly.
    EXPECT_EQ(ctr->skipableDownloadStatus, Status::Downloading);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Fetches("map_a"), 2);
    EXPECT_EQ(Fetches("map_b"), 1);
    // Finished is final: a pause no longer changes anything.
    ctr->DownloadPause(true);
    EXPECT_FALSE(ctr->pauseFlag);
}

TEST_F(SkipTest, FailuresRetryTwoSecondsApartThenTipBeforeTheGameAndEveryTenSecondsAfter) {
    server.Server().SetKnob(content.ServedPath("remote_map_a_hd"), Knob::NotFound);
    Init(R"(["Map_A"])");
    ctr->StartDownloadSizeAsync();
    for (int n = 1; n <= 3; ++n) {
        ExpectRecheckAfter(2.0, n);
        // The count falls 2, 1, 0 with the rechecks. The fourth failure finds 0 left and shows tip
        // 11 instead of waiting again.
        EXPECT_EQ(ctr->retryLeft, 3 - n);
    }
    ASSERT_TRUE(Until([&] { return CountLogged(kFail) == 4; }));
    EXPECT_EQ(tips->codes, (std::vector<int>{11}));
    // Longer than both waits, 2 and 10 seconds, so a retry that was still pending would show up
    // here.
    Pass(15);
    EXPECT_EQ(CountLogged(kRecheck), 3);
    EXPECT_EQ(SettingsAsked(), 3);
    // The first attempt and three retries.
    EXPECT_EQ(Fetches("map_a"), 4);
    EXPECT_EQ(ctr->skipableDownloadStatus, Status::Fail);

    // In the game: no tip, the failure reported, a new attempt every ten seconds.
    Init(R"(["Map_A"])");
    ctr->LeaveUpdate = true;
    // With no quick retries left, the first failure leads straight to the ten-second wait.
    ctr->retryLeft = 0;
    reports.clear();
    // ExpectRecheckAfter compares against whole counts, so they must start again from 0.
    console.Clear();
    ctr->StartDownloadSizeAsync();
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(Until([&] { return CountLogged(kFail) == n; }));
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().status, static_cast<int>(Status::Fail));
        ExpectRecheckAfter(10.0, n);
    }
    EXPECT_EQ(tips->codes, (std::vector<int>{11}));

    // Back in service: the next attempt finishes.
    ASSERT_TRUE(Until([&] { return CountLogged(kFail) == 3; }));
    // The server recovers during the ten-second wait, before the next attempt is made.
    server.Server().ClearKnobs();
    Pass(10.1);
    ASSERT_TRUE(Finished());
    // A finished download gives back the full number of retries.
    EXPECT_EQ(ctr->retryLeft, 3);
}

// After a failed download the settings answer decides. A stopped service or another content
// version ends the attempts, with tip 10 before the game and a Fail report in it; an unusable
// answer uses up a retry and asks again.
TEST_F(SkipTest, ASettingsRecheckDecidesWhetherToGoOn) {
    struct Case {
        const char* name;
        const char* answer;
        bool inGame;
        std::vector<int> tips;
        bool more;  // a further retry comes
    };
    const std::vector<Case> cases = {
        {"service stopped",
         R"({"Err":0,"Result":{"SysStopServer":"1","SysResVer":"7"}})",
         false,
         {10},
         false},
        {"new content", R"({"Err":0,"Result":{"SysStopServer":"0","SysResVer":"8"}})", false, {10}, false},
        {"new content in the game",
         R"({"Err":0,"Result":{"SysStopServer":"0","SysResVer":"8"}})",
         true,
         {},
         false},
        {"no answer", R"({"Err":1})", false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tips->codes.clear();
        reports.clear();
        // The bundle is cut short in every case, so the controller always gets to the recheck.
        server.Server().SetKnob(content.ServedPath("remote_map_a_hd"), Knob::Partial);
        server.Server().Script(kSettingsPath, 200, c.answer);
        Init(R"(["Map_A"])");
        ctr->LeaveUpdate = c.inGame;
        const int before = SettingsAsked();
        ctr->StartDownloadSizeAsync();
        // The console is not cleared between cases, so these counts are the base for what follows.
        const int asked = CountLogged(kRecheck);
        const int failed = CountLogged(kFail);
        ASSERT_TRUE(Until([&] { return CountLogged(kFail) == failed + 1; }));
        Pass(2.1);
        ASSERT_TRUE(Until([&] { return SettingsAsked() == before + 1; }));
        if (!c.tips.empty()) {
            ASSERT_TRUE(Until([&] { return !tips->codes.empty(); }));
        }
        if (c.inGame) {
            ASSERT_TRUE(Until([&] { return !reports.empty() && reports.back().status == 3; }));
        }
        if (c.more) {
            // Asked again after the next wait, with a retry fewer left.
            ASSERT_TRUE(Until([&] { return Logged("SkipableDownloadCtr OnRecheckSettings no answer"); }));
        }
        Pass(2.1);  // past the next wait
        // A second recheck is due only after the unusable answer; in the other cases the extra
        // wait must bring none.
        EXPECT_EQ(CountLogged(kRecheck), asked + (c.more ? 2 : 1));
        if (c.more) {
            // Both rechecks went unanswered, so two of the three retries are used up.
            EXPECT_EQ(ctr->retryLeft, 1);
        }
        EXPECT_EQ(tips->codes, c.tips);
        EXPECT_EQ(ctr->skipableDownloadStatus, Status::Fail);
        if (c.inGame) {
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.back().status, static_cast<int>(Status::Fail));
        }
    }
    server.Server().ClearKnobs();
    server.Server().Script(kSettingsPath, 200, kGoodSettings);
}

TEST_F(SkipTest, ARestartDuringTheDownloadDropsTheOldWorkAndDownloadsNothingTwice) {
    server.Server().SetKnob(content.ServedPath("remote_map_a_hd"), Knob::Stall);
    Init(R"(["Map_A","map_b"])");
    int sized = 0;
    ctr->StartDownloadSizeAsync([&](std::int64_t) { ++sized; });
    ASSERT_TRUE(Until([&] { return server.Server().StallsHeld() == 1; }));
    EXPECT_EQ(sized, 1);
    // Holding the old controller lets its callback be checked after the restart. It also keeps its
    // address from being used again, so the comparison with the new one below means something.
    auto old = ctr;
    const std::size_t oldReports = reports.size();
    PSltCtr::RestartSltAll();
    EXPECT_FALSE(old->statusCallback);
    server.Server().ClearKnobs();
    server.Server().ReleaseStalls();
    // 200 frames are more than three seconds, so a retry left over from the old controller, due
    // after two, would have shown itself.
    world.Steps(200);
    // The cut answer arrives after the restart and must reach neither the fixture's report list
    // nor the size callback.
    EXPECT_EQ(reports.size(), oldReports);
    EXPECT_EQ(sized, 1);
    EXPECT_TRUE(tips->codes.empty());

    // The login again, on fresh singletons.
    events.clear();
    // The notify handler and the status callback belonged to the old singletons, so Start sets
    // them again on the new ones.
    Start();
    EXPECT_NE(ctr, old);
    Init(R"(["Map_A","map_b"])");
    ctr->StartDownloadSizeAsync();
    ASSERT_TRUE(Finished());
    world.Steps(200);
    EXPECT_EQ(sized, 1);
    EXPECT_EQ(Fetches("map_a"), 2);  // the cut one and the whole one
    EXPECT_EQ(Fetches("map_b"), 1);
    EXPECT_EQ(events, (std::vector<int>{1, 1, 2}));
}

// The single form given map_b with priority moves it to the front before the download starts.
// Results are kept in Lua globals, since locals end with their chunk and GetPath could not read
// them.
TEST_F(SkipTest, ScriptsAskForLabelsAndTheStatus) {
    Init(R"(["Map_A","map_b"])");
    auto env = PModule::LuaEnv::Create();
    ASSERT_TRUE(env);
    std::string error;
    ASSERT_TRUE(env->Run(R"(
        local ctr = PSltCtr.Slt("SkipableDownloadCtr")
        before = ctr:IsLabelReady({"Map_A"}, false)
        one = ctr:IsLabelReady("map_b", true)
        always = ctr:getsDownSkipMethod()
        ctr:SetSkipdownStatusCallback(function(s, d, t) last = s end)
        ctr:StartDownloadSizeAsync(nil, 1, nil)
    )",
                         "=test", &error))
        << error;
    EXPECT_FALSE(env->GetPath("before").AsBool());
    EXPECT_FALSE(env->GetPath("one").AsBool());
    EXPECT_TRUE(env->GetPath("always").AsBool());
    EXPECT_EQ(ctr->lblArrSkipableUpdate.front(), "map_b");
    ASSERT_TRUE(Finished());
    // The same environment runs again, so the callback set by the first chunk has kept its last
    // status. GetSkipDownStatus both returns the status and hands status and byte counts to its
    // function.
    ASSERT_TRUE(env->Run(R"(
        local ctr = PSltCtr.Slt("SkipableDownloadCtr")
        after = ctr:IsLabelReady({"Map_A", "map_b"}, true)
        status = ctr:GetSkipDownStatus(function(s, d, t) got = d .. "/" .. t end)
        ctr.LeaveUpdate = true
        ctr:ClearSkipdownStatusCallback()
    )",
                         "=test", &error))
        << error;
    EXPECT_TRUE(env->GetPath("after").AsBool());
    EXPECT_EQ(env->GetPath("status").AsInt(), 2);
    EXPECT_EQ(env->GetPath("last").AsInt(), 2);
    EXPECT_EQ(env->GetPath("got").AsString(),
              std::to_string(ctr->TotalHasDownSizeAll) + "/" + std::to_string(ctr->totalDownSize));
    // The field assignment and the clearing of the callback in the script must be visible on the
    // C++ object itself, not on a copy.
    EXPECT_TRUE(ctr->LeaveUpdate);
    EXPECT_FALSE(ctr->statusCallback);
    EXPECT_EQ(Fetches("map_b"), 1);
}

}  // namespace
