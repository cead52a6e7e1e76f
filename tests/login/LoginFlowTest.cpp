#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "LoginFixture.h"
#include "boot/PGameCtr.h"
#include "core/PSys.h"
#include "core/SysCfgKeys.h"
#include "hotfix/AddressableHelp.h"
#include "login/SkipableDownloadCtr.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/Bp_policy_inner.h"

namespace {

using logintest::Click;
using logintest::SettingsJson;
using PModule::PSltCtr;

// The tracks go one at a time: a post that waits on a busy server must not time out and let the
// next one pass it.
struct Flow : logintest::LoginFixture {
    Flow() : LoginFixture(true) {}
};

TEST_F(Flow, AFirstRunAsksConsentThenEntersTheGameWithEveryTrackInOrder) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return Panel("Bp_policy_inner") != nullptr; }));
    EXPECT_TRUE(Panel("LoginLayer_TopBtn"));
    EXPECT_EQ(login.Tracks(), std::vector<int>{}) << "the first track is posted, not yet answered";
    ASSERT_TRUE(Click(TipButton("Bp_policy_inner", "Button_1")));
    ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
    EXPECT_EQ(Pref("PlayerPrefs_AgreePolicy"), "1");
    EXPECT_EQ(Pref("PlayerPrefs_AgeRange"), "2");
    EXPECT_TRUE(Logged("SdkInit agree:1  ageRange:2"));
    EXPECT_TRUE(Logged("Main: resource version 2.0.0"));
    EXPECT_EQ(View()->resVersion, "2.0.0");
    EXPECT_EQ(login.BadSignatures(), 0);
    EXPECT_EQ(login.SettingsPosts(), 1);
    std::vector<int> all(13);
    std::iota(all.begin(), all.end(), 0);
    ASSERT_TRUE(Until([&] { return login.Tracks().size() == 13; }))
        << ::testing::PrintToString(login.Tracks());
    EXPECT_EQ(login.Tracks(), all);
    EXPECT_EQ(Pref("canOffline"), "<none>") << "deleted when the game is entered";
    EXPECT_EQ(Pref("CacheCleanFlag"), kKey);
    EXPECT_EQ(Pref("BasicAssetDownFinish"), "<none>") << "the next start measures again";
    EXPECT_FALSE(Panel("LoginLayer_TopBtn")) << "the entry closes the top buttons";

    // The skippable labels come in the background.
    auto skip = PSltCtr::Slt<PModule::SkipableDownloadCtr>();
    ASSERT_TRUE(Until([&] { return Pref("SkipableAssetDownFinish") == "1"; }));
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_story")), 1);
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_map")), 1);
}

}  // namespace

namespace {

using logintest::Click;
using logintest::SettingsJson;

struct Errors : logintest::LoginFixture {
    Errors() {
        Consented();
        SetPref("canOffline", "no");
    }
    // Opens the login panel and runs until a tip box shows; its content.
    std::string TipOf(const std::string& answer) {
        login.SetSettingsBody(answer);
        console.Clear();
        EXPECT_TRUE(Open());
        EXPECT_TRUE(Until([&] { return Panel("Bp_tipsgl1_inner") != nullptr || LuaStarted(); }));
        const std::string text = TipText("Text_Content");
        pnl->PanelOffAll("", false);
        world.Step();
        return text;
    }
    static std::string Ok(const std::string& settings) { return R"({"Err":0,"Result":)" + settings + "}"; }
};

TEST_F(Errors, AnswersThatCannotBeUsedShowTheirCodeAndLogTheirMessage) {
    struct Case {
        std::string answer;
        int code;
        const char* logged;
    };
    const std::string two = "OOPS2,GetServerSettings backmessage is null";
    const std::vector<Case> cases = {
        {"not json", 2, two.c_str()},
        {R"({"Err":"0","Result":)" + SettingsJson() + "}", 2, two.c_str()},
        {Ok(SettingsJson({}, {"SysMinCLIVersion"})), 2, two.c_str()},
        {Ok(SettingsJson({{"SysMinCLIVersion", ""}})), 2, two.c_str()},
        {Ok(SettingsJson({}, {"SysResVer"})), 2, "GetServerSettings answer lacks SysResVer"},
        {Ok(SettingsJson({{"SysStopServer", "1"}}, {"SysStopNotice"})), 2, "lacks SysStopNotice"},
        {Ok(SettingsJson({{"SysBasicUpdateLabel", "[]"}})), 3,
         "OOPS3,DealServerSettings SysBasicUpdateLabel empty"},
        {Ok(SettingsJson({{"SysBasicUpdateLabel", "[1,2]"}})), 3, "OOPS3,"},
        {Ok(SettingsJson({{"SysBasicUpdateLabel", "Basic"}})), 3, "OOPS3,"},
        {Ok(SettingsJson({{"DownloadUrl", "https://evil.example/c"}})), 4,
         "PathOnServer refused, content host not allowed"},
        {Ok(SettingsJson({{"SysResAddrActive", "https://evil.example/x/"}})), 4, "OOPS4,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string tip = TipOf(c.answer);
        EXPECT_EQ(tip, "Something went wrong (code " + std::to_string(c.code) + "). Please try again.");
        EXPECT_TRUE(Logged(c.logged)) << console.Text();
    }
    EXPECT_EQ(server.Server().Count("/A/catalog/catalog_main.hash"), 0)
        << "no case got as far as the catalogs";
    EXPECT_EQ(login.BadSignatures(), 0);
}

TEST_F(Errors, AResourceVersionOtherThanTheServersMakesTheNextAttemptMeasureAgain) {
    SetPref("BasicAssetDownFinish", "1");
    EXPECT_EQ(TipOf(Ok(SettingsJson({{"SysResVer", "9.9.9"}}))),
              "Something went wrong (code 8). Please try again.");
    EXPECT_TRUE(Logged("OOPS8,EndUpdateCheck SysResVer:9.9.9,mRes.resVersion:2.0.0"));
    EXPECT_EQ(Pref("BasicAssetDownFinish"), "<none>");
    EXPECT_FALSE(LuaStarted());

    // The tip's button asks the server again; a good answer then enters the game.
    login.SetSettings(SettingsJson());
    SetPref("canOffline", "no");
    login.SetSettingsBody(Ok(SettingsJson({{"SysResVer", "9.9.9"}})));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return Panel("Bp_tipsgl1_inner") != nullptr; }));
    login.SetSettings(SettingsJson());
    const int posts = login.SettingsPosts();
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_1")));
    ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
    EXPECT_EQ(login.SettingsPosts(), posts + 1);
}

TEST_F(Errors, MissingContentInAnyPhaseEndsInItsTip) {
    // The basic bundle is gone from the server: error 6.
    server.Server().SetKnob(content.ServedPath("remote_basic_ld"), servers::HttpServer::Knob::NotFound);
    EXPECT_EQ(TipOf(Ok(SettingsJson())), "Something went wrong (code 6). Please try again.");
    EXPECT_TRUE(Logged("OOPS6,StartDownloadDependenciesAsync DownloadDependenciesAsync fail"));
    server.Server().ClearKnobs();

    // A configuration that is no JSON object, then none at all: error 7.
    for (const char* cfg : {"{not json", ""}) {
        SCOPED_TRACE(cfg);
        auto bundles = Bundles();
        if (*cfg)
            bundles[0].entries[0].data = cfg;
        else
            bundles[0].entries.erase(bundles[0].entries.begin());
        content.Publish(bundles);
        SetPref("canOffline", "no");
        EXPECT_EQ(TipOf(Ok(SettingsJson())), "Something went wrong (code 7). Please try again.");
        EXPECT_TRUE(Logged("OOPS7,EndUpdateCheck mRes == null"));
        EXPECT_EQ(Pref("BasicAssetDownFinish"), "<none>");
    }
}

TEST_F(Errors, AGameWhoseMainFailsSaysSoEvenWhenOfflineEntryWouldHide) {
    Module("Main", "error('broken main')");
    SetPref("canOffline", "");
    EXPECT_EQ(TipOf(Ok(SettingsJson())), "Something went wrong (code 12). Please try again.");
    EXPECT_TRUE(Logged("OOPS12,LoginLayerInner InitPLuaCtr fail"));
}

TEST_F(Errors, WithCompleteCachedContentAnErrorEntersOfflineAfterTheQuickBar) {
    PModule::PSltCtr::Slt<PModule::PlayerPrefsCtr>()->DeleteKey("canOffline");
    login.SetSettingsBody("not json");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return LuaStarted(); }));
    EXPECT_FALSE(Panel("Bp_tipsgl1_inner"));
    EXPECT_TRUE(Logged("OOPS2,GetServerSettings backmessage is null"));
    EXPECT_GE(world.Engine().GetTime().scaledSinceStart, Flow()->offlineProgressTime);
}

TEST_F(Errors, CatalogsThatDoNotReadAtTheStartShowTheForcedTipWhoseButtonTriesAgain) {
    // Read only by the flow's initialisation of the asset system, and missing then.
    const std::string extra = dir / "extra_catalog.json";
    world.Engine().Assets().AddCatalogFile(extra);
    PModule::PSltCtr::Slt<PModule::PlayerPrefsCtr>()->DeleteKey("canOffline");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return Panel("Bp_tipsgl1_inner") != nullptr || LuaStarted(); }));
    EXPECT_EQ(TipText("Text_Content"), "Something went wrong (code 1). Please try again.")
        << "forced: shown although the cached content would do";
    EXPECT_TRUE(Logged("OOPS1,LoginLayerInner AddressableInit fail"));
    EXPECT_EQ(login.SettingsPosts(), 0);

    test::WriteFile(extra, R"({"catalog":1,"bundles":[],"entries":[]})");
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_1")));
    ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
    EXPECT_EQ(login.SettingsPosts(), 1);
    const auto locators = world.Engine().Assets().Locators();
    EXPECT_TRUE(std::any_of(locators.begin(), locators.end(), [&](const engine::LocatorPtr& l) {
        return l->LocatorId() == extra;
    })) << "the retry read the catalog";
}

TEST_F(Errors, AFailedMeasureShowsCodeFiveAlwaysAndCodeNineUnlessTheCachedContentWillDo) {
    // The asset system measures whatever locations it finds, so it never fails a measure with a
    // quality key set: the failure is fed to the flow's handlers as the measure would answer.
    using S = PModule::Script_LoginLayerInner;
    struct Case {
        void (S::*answer)(std::int64_t);
        const char* canOffline;  // null: absent
        const char* tip;         // null: offline entry
        const char* logged;
    };
    const Case cases[] = {
        {&S::OnBasicDownloadSize, nullptr, "Something went wrong (code 5). Please try again.", "OOPS5"},
        {&S::OnSkipableDownloadSize, "no", "Something went wrong (code 9). Please try again.", "OOPS9"},
        {&S::OnSkipableDownloadSize, nullptr, nullptr, "OOPS9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged + std::string(c.canOffline ? " canOffline" : ""));
        pnl->PanelOffAll("", false);
        world.Step();
        Run("mainRan = nil");
        if (c.canOffline)
            SetPref("canOffline", c.canOffline);
        else
            PModule::PSltCtr::Slt<PModule::PlayerPrefsCtr>()->DeleteKey("canOffline");
        // A flow at rest: the update-required tip ended it.
        login.SetSettings(SettingsJson({{"SysMinCLIVersion", "9.0.0"}}));
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Until([&] { return Panel("Bp_tipsgl1_inner") != nullptr; }));
        pnl->PanelOffByName("Bp_tipsgl1_inner", false);
        world.Step();
        console.Clear();
        (Flow()->*c.answer)(-1);
        ASSERT_TRUE(Until([&] { return Panel("Bp_tipsgl1_inner") != nullptr || LuaStarted(); }));
        EXPECT_TRUE(Logged(c.logged)) << console.Text();
        if (c.tip) {
            EXPECT_EQ(TipText("Text_Content"), c.tip);
            EXPECT_FALSE(LuaStarted());
        } else {
            EXPECT_FALSE(Panel("Bp_tipsgl1_inner"));
            EXPECT_TRUE(LuaStarted());
        }
    }
}

struct Decisions : logintest::LoginFixture {
    Decisions() { Consented(); }
    void Answer(const std::string& settings) {
        login.SetSettings(settings);
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Until([&] { return Panel("Bp_tipsgl1_inner") != nullptr; }));
    }
};

TEST_F(Decisions, AnOldClientIsSentToTheStoreWhateverTheServiceState) {
    Answer(SettingsJson({{"SysMinCLIVersion", "2.0.0"}, {"SysStopServer", "1"}}));
    EXPECT_EQ(TipText("Text_Title"), "UPDATE REQURED");
    EXPECT_EQ(TipText("Text_Content"), "Please update the game to its latest version to continue.");
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_1")));
    EXPECT_EQ(world.Engine().Native().Urls().Opened(),
              std::vector<std::string>{"https://store.example.com/app"});
    EXPECT_EQ(server.Server().Count("/A/catalog/catalog_main.hash"), 0);
    EXPECT_FALSE(world.Engine().QuitRequested());
}

TEST_F(Decisions, AStoreAddressOfAnotherSchemeIsNotOpened) {
    Answer(SettingsJson({{"SysMinCLIVersion", "2.0.0"}, {"SysStoreURL", "file:///etc/passwd"}}));
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_1")));
    EXPECT_TRUE(world.Engine().Native().Urls().Opened().empty());
    EXPECT_TRUE(Logged("LoginLayerInner store address refused:file:///etc/passwd"));
}

TEST_F(Decisions, AStoppedServiceShowsItsNoticeLineByLineAndQuits) {
    Answer(SettingsJson({{"SysStopServer", "1"}, {"SysStopNotice", "Back\\nsoon"}}));
    EXPECT_EQ(TipText("Text_Title"), "SORRY!");
    EXPECT_EQ(TipText("Text_Content"), "Back\nsoon");
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_1")));
    world.Step();
    EXPECT_TRUE(world.Engine().QuitRequested());
}

TEST_F(Decisions, AStoppedServiceWithoutNoticeShowsTheBuiltInText) {
    Answer(SettingsJson({{"SysStopServer", "1"}}));
    EXPECT_EQ(TipText("Text_Content"),
              "To ensure the best playing experience for you,the game is currently down for some "
              "maintence.We'll be "
              "up and running again soon!Thank you for your patience and understanding!");
}

TEST_F(Decisions, AWhitelistedUserLogsEverySettingButNotItsSecrets) {
    login.SetSettings(SettingsJson(
        {{"IsSpecialUser", "2"}, {"UserInfo", "{\"name\":\"ann-the-player\"}"}, {"PushToken", "tok-123"}}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return LuaStarted(); }));
    EXPECT_EQ(Pref("login_didwhitelist"), "1");
    EXPECT_TRUE(Logged("serSettingAll Key = SysResVer, Value = 2.0.0"));
    EXPECT_TRUE(Logged("serSettingAll Key = UserInfo, Value = (25 characters, not shown)"));
    EXPECT_EQ(console.Text().find("ann-the-player"), std::string::npos);
    EXPECT_EQ(console.Text().find("tok-123"), std::string::npos);
    EXPECT_EQ(PModule::PSys::GetSysCfgValue(PModule::SysCfgKeys::sys_getLoginUrl).value_or(""),
              "https://login.example.com");
    EXPECT_EQ(PModule::PSys::sysCfgStr, "{\"chat\":1}");
}

TEST_F(Decisions, LaterRunsKeepWhatNeedsNoUpdateAndOnlyFreeOldVersionsOfTheSameBuild) {
    login.SetSettings(SettingsJson());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return LuaStarted() && Pref("SkipableAssetDownFinish") == "1"; }));
    EXPECT_EQ(Pref("BasicAssetDownFinish"), "<none>");

    // Nothing new: the catalogs stay, the basic labels measure 0 and the skippable ones are done.
    auto again = [&] {
        pnl->PanelOffAll("", false);
        world.Step();
        console.Clear();
        Run("mainRan = nil");
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
    };
    again();
    EXPECT_TRUE(Logged("LoginLayerInner CatalogUpdate success result:0"));
    EXPECT_EQ(Pref("BasicAssetDownFinish"), "1");
    EXPECT_FALSE(Logged("QucikResCheck begin")) << "the skippable labels are not measured again";
    EXPECT_FALSE(Panel("Bp_policy_inner"));
    again();
    EXPECT_TRUE(Logged("BasicAssetDownFinish:1"));
    EXPECT_FALSE(Logged("StartDownloadSizeAsync result:"));

    // A new content version of the same build: old versions are freed, the cache is not wiped.
    content.Publish(Bundles("2.0.0", 30000));
    again();
    EXPECT_TRUE(Logged("LoginLayerInner CatalogUpdate success result:1"));
    EXPECT_FALSE(Logged("new crcKey"));
    EXPECT_EQ(Pref("CacheCleanFlag"), kKey);
    EXPECT_TRUE(Logged("QucikResCheck begin")) << "the update asks for the skippable labels again";
}

}  // namespace

namespace {

// The player waits for the skippable labels in the foreground. The flow is stopped first by a
// resource version the server does not know yet, after the catalogs, the basic labels and the
// skippable list are in place; then it is asked to wait.
struct Waiting : logintest::LoginFixture {
    // The tracks' order is checked: no post times out while the server is slow.
    Waiting() : LoginFixture(true) {
        Consented();
        login.SetSettings(logintest::SettingsJson({{"SysResVer", "9.9.9"}}));
    }
    PModule::Script_LoginLayerInner* Wait() {
        pnl->PanelOffAll("", false);
        world.Step();
        Run("mainRan = nil");
        SetPref("canOffline", "no");
        if (!Open() || !Until([&] { return Panel("Bp_tipsgl1_inner") != nullptr; })) return nullptr;
        pnl->PanelOffByName("Bp_tipsgl1_inner", false);
        world.Step();
        console.Clear();
        auto* flow = Flow();
        flow->CheckSkipableAsset();
        return flow;
    }
    // The question's text, once it is asked.
    std::string Question() {
        if (!Until([&] { return Panel("Bp_tipdbl1_inner") != nullptr || LuaStarted(); })) return "<none>";
        engine::Node* box = Panel("Bp_tipdbl1_inner");
        auto* t = box ? PModule::PUICtr::GetText(box, "Text_Content") : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // The question as the skippable labels' size makes it (the measure's total over 0.99).
    std::string Expected() {
        const double bytes = std::ceil(
            static_cast<double>(content.Bundle("remote_story").size + content.Bundle("remote_map").size) /
            0.99);
        char size[32];
        if (bytes < 10000)
            std::snprintf(size, sizeof size, "%.2fKB", bytes / 1000);
        else
            std::snprintf(size, sizeof size, "%.2fMB", bytes / 1000000);
        return std::string("Extra content of ") + size + " is still on its way.";
    }
};

TEST_F(Waiting, ThePlayerMayPlayAtOnceAndLabelsAlreadyThereAskNothing) {
    auto* flow = Wait();
    ASSERT_TRUE(flow);
    EXPECT_EQ(Question(), Expected());
    engine::Node* box = Panel("Bp_tipdbl1_inner");
    ASSERT_TRUE(box);
    EXPECT_EQ(PModule::PUICtr::GetText(box, "Text_Title")->GetText(), "Notice");
    ASSERT_TRUE(Click(TipButton("Bp_tipdbl1_inner", "Button_2")));
    ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
    EXPECT_TRUE(Logged("CheckSkipableAsset 进入游戏"));
    EXPECT_FALSE(flow->keepWaiting);
    // The labels keep coming in the background; the finish enters nothing again.
    ASSERT_TRUE(Until([&] { return Pref("SkipableAssetDownFinish") == "1"; }));
    world.Steps(3);
    EXPECT_EQ(Eval("mainRan").AsInt(), 1);
    ASSERT_TRUE(Until([&] { return login.Tracks().size() == 12; }))
        << ::testing::PrintToString(login.Tracks());
    EXPECT_EQ(login.Tracks(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}));

    // Everything is there now: the wait ends at once.
    ASSERT_TRUE(Wait());
    ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
    EXPECT_FALSE(Panel("Bp_tipdbl1_inner"));
    EXPECT_FALSE(Logged("CheckSkipableAsset 进入游戏"));
}

TEST_F(Waiting, AWaitingPlayerEntersWhenTheLabelsAreInOrBySkipping) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "wait");
        if (skip) content.Publish(Bundles("2.0.0", 30000));  // new labels to wait for
        auto* flow = Wait();
        ASSERT_TRUE(flow);
        EXPECT_EQ(Question(), Expected());
        // No frame passes between the clicks: the download cannot have ended.
        ASSERT_TRUE(Click(TipButton("Bp_tipdbl1_inner", "Button_1")));
        EXPECT_TRUE(Logged("CheckSkipableAsset 继续等待"));
        EXPECT_TRUE(flow->keepWaiting);
        engine::Node* button =
            PModule::EngineExt::GetNodeFromChild(Panel("LoginLayerInner"), "Button_Dynaload");
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->ActiveFlag());
        auto* label = PModule::PUICtr::GetTextTmp(button, "Text_Dynaload");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetText(), "Skip");
        EXPECT_FALSE(LuaStarted());
        if (skip) {
            ASSERT_TRUE(Click(button));
            EXPECT_FALSE(button->ActiveFlag());
            ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
            EXPECT_FALSE(Logged("CheckSkipableAsset status:2"));
        } else {
            ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
            EXPECT_TRUE(Logged("CheckSkipableAsset status:2"));
            EXPECT_EQ(Pref("SkipableAssetDownFinish"), "1");
        }
        EXPECT_EQ(Eval("mainRan").AsInt(), 1);
    }
}

}  // namespace

namespace {

struct Stalls : logintest::LoginFixture {
    Stalls() {
        Consented();
        SetPref("canOffline", "no");
        login.SetSettings(logintest::SettingsJson());
    }
};

TEST_F(Stalls, AStalledBasicBundleIsAskedAgainAndTheGameIsEnteredOnce) {
    const std::string path = content.ServedPath("remote_basic_ld");
    server.Server().SetKnob(path, servers::HttpServer::Knob::Stall);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return server.Server().StallsHeld() == 1; }));
    server.Server().ClearKnobs();
    ASSERT_TRUE(Until([&] { return LuaStarted(); })) << console.Text();
    server.Server().ReleaseStalls();
    // Arrivals, not answers: the server records an answer only after its last byte has left,
    // which may be after the game is entered.
    EXPECT_GE(server.Attempts(path), 2) << "the held request and the one asked again";
    EXPECT_FALSE(Panel("Bp_tipsgl1_inner"));
    EXPECT_EQ(Eval("mainRan").AsInt(), 1);
}

TEST_F(Stalls, ACutBasicBundleEndsInItsTipOrIsAskedAgain) {
    const std::string path = content.ServedPath("remote_basic_ld");
    server.Server().SetKnob(path, servers::HttpServer::Knob::Partial);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Until([&] { return server.Server().Count(path) >= 1; }));
    server.Server().ClearKnobs();
    ASSERT_TRUE(Until([&] { return LuaStarted() || Panel("Bp_tipsgl1_inner") != nullptr; }));
    if (Panel("Bp_tipsgl1_inner")) {
        EXPECT_EQ(TipText("Text_Content"), "Something went wrong (code 6). Please try again.");
    }
    EXPECT_TRUE(LuaStarted() || Logged("OOPS6,")) << console.Text();
    // Once in the game, the skippable labels download in the background and count as running
    // until they are in: only then must nothing be left counted.
    if (LuaStarted()) {
        ASSERT_TRUE(Until([&] { return Pref("SkipableAssetDownFinish") == "1"; })) << console.Text();
    }
    world.Steps(3);
    EXPECT_EQ(PModule::PSltCtr::Slt<PModule::AddressableHelp>()->GetCurrentDownNumber(), 0) << console.Text();
}

}  // namespace

namespace {

// Start-up from the login scene's entry node, as the player runs it, and a restart while a
// skippable label is still on its way.
struct Restart : logintest::LoginFixture {
    // The posts wait at the server for as long as a test holds them, however many frames the
    // waits take: only the frame clock moves.
    Restart() : LoginFixture(true) {
        Consented();
        SetPref("canOffline", "no");
        login.SetSettings(logintest::SettingsJson());
    }
    bool StartGame() {
        std::string error;
        const bool ok =
            world.LoadSceneJson(
                R"({"name": "GameLogin", "nodes": [{"name": "GameEntry", "components": [{"type": "PModule.GameEntry"}]}]})",
                error) != nullptr;
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    std::shared_ptr<PModule::PLuaCtr> LuaNow() { return PModule::PSltCtr::Slt<PModule::PLuaCtr>(false); }
};

TEST_F(Restart, ARestartDuringTheBackgroundDownloadRunsTheFlowAgainAndFetchesNothingFinishedTwice) {
    const std::string story = content.ServedPath("remote_story");
    server.Server().SetKnob(story, servers::HttpServer::Knob::Stall);
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(Until([&] {
        auto lua = LuaNow();
        return lua && lua->luaState && server.Server().StallsHeld() == 1;
    }));
    auto first = LuaNow()->luaState;
    EXPECT_EQ(PModule::PSltCtr::Slt<PModule::AddressableHelp>()->GetCurrentDownNumber(), 1);
    PModule::PSltCtr::Slt<PModule::PGameCtr>(true)->RestartGame();
    world.Steps(30);
    server.Server().ClearKnobs();
    server.Server().ReleaseStalls();
    ASSERT_TRUE(Until([&] {
        auto lua = LuaNow();
        return lua && lua->luaState && lua->luaState != first && Pref("SkipableAssetDownFinish") == "1";
    }));
    // What was finished before the restart is not fetched again; the held label is fetched anew.
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_map")), 1);
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_basic_ld")), 1);
    EXPECT_FALSE(Panel("Bp_tipsgl1_inner"));
    EXPECT_EQ(LuaNow()->luaState->GetPath("mainRan").AsInt(), 1) << "Main ran once in the new state";
}

TEST_F(Restart, TheFlowBeforeARestartPostsNoTrackAfterIt) {
    // The analytics answers wait at the server: the old flow's tracks are still queued at the
    // restart, one of them in flight.
    HoldEvents(true);
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(Until([&] {
        auto lua = LuaNow();
        return lua && lua->luaState && EventsHeld() == 2;
    }));
    auto first = LuaNow()->luaState;
    PModule::PSltCtr::Slt<PModule::PGameCtr>(true)->RestartGame();
    ASSERT_TRUE(Until([&] { return EventsHeld() == 4; })) << "the new start-up's and flow's first posts";
    // The four held posts are answered before any later one: their woken threads do not race
    // the new flow's next post.
    ReleaseHeld();
    ASSERT_TRUE(Until([&] { return login.Tracks().size() >= 4; }))
        << ::testing::PrintToString(login.Tracks());
    HoldEvents(false);
    ASSERT_TRUE(Until([&] {
        auto lua = LuaNow();
        return lua && lua->luaState && lua->luaState != first && login.Tracks().size() >= 16;
    })) << ::testing::PrintToString(login.Tracks());
    world.Steps(30);
    // Start-up's record (-1) and the flow's first track of each run, in any order, then the new
    // flow's steps alone.
    auto tracks = login.Tracks();
    ASSERT_EQ(tracks.size(), 16u) << ::testing::PrintToString(tracks);
    std::sort(tracks.begin(), tracks.begin() + 4);
    std::vector<int> expected = {-1, -1, 0, 0};
    for (int i = 1; i <= 12; ++i) expected.push_back(i);
    EXPECT_EQ(tracks, expected);
}

}  // namespace
