#include "boot/PGameCtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "core/NotifyKey.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "core/PTimeCtr.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "hotfix/AddressableHelp.h"
#include "lua/LuaEnv.h"
#include "lua/PLuaCtr.h"
#include "native/AnalyCtr.h"
#include "native/NativeCommonFunc.h"
#include "native/PAppCtr.h"
#include "res/manager/PResCtr.h"
#include "res/manager/PResHooks.h"
#include "res/manager/TMP_ResCtr.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PnlData.h"
#include "support/AssetFixtures.h"
#include "support/FakeNative.h"
#include "support/HttpFixture.h"
#include "support/World.h"

namespace {

using namespace PModule;

std::string SceneJson(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "nodes": [{"name": "GameEntry", "components": [{"type": "PModule.GameEntry"}]}]})";
}

// The short names of the registered controllers by id.
std::map<std::uint32_t, std::string> Registry() {
    std::map<std::uint32_t, std::string> out;
    for (const auto& s : PSltCtr::All()) {
        const auto object = s->AsObject();
        const auto& held = *object;
        const auto* type = base::TypeRegistry::Instance().Find(typeid(held));
        out[s->GetSltId()] = type ? type->shortName : "?";
    }
    return out;
}

bool Open(const std::string& panel) {
    auto pnl = PSltCtr::Slt<PPnlCtr>(false);
    if (!pnl) return false;
    const auto names = pnl->GetAllPanelNames();
    return std::find(names.begin(), names.end(), panel) != names.end();
}

// The analytics server outlives the world, so that idle connections close before it stops.
struct ServerFirst {
    test::HttpFixture http;
};

// A world with the login panel's template packaged and the analytics server on loopback.
struct Startup : ServerFirst, ::testing::Test {
    test::ConsoleCapture console;
    test::World world;
    test::FakeNative fake{world.Engine()};
    test::TempDir dir;

    Startup() {
        RegisterAllTypes();
        PSltCtr::RunOnStart();
        PDebug::SetDebugLevel(DebugLevel::Log);
        auto& e = world.Engine();
        e.Application().persistentDir = dir / "data/persistent";
        e.Application().cacheDir = dir / "data/cache";
        e.SetSettings(base::MakeDict(
            {{"URL_ResServerSetting", base::Value(base::MakeList({"", "", "", http.Url("")}))}}));
        test::WriteFile(dir / "packaged/MResInner.txt",
                        R"({"prefab_loginLayerInner.prefab": "ui/LoginLayerInner"})");
        test::WriteFile(dir / "packaged/ui/LoginLayerInner.template",
                        R"({"name": "LoginLayerInner", "nodes": [{"name": "LoginLayerInner"}]})");
        e.Assets().SetPackagedRoot(dir / "packaged");
        const char* cls = NativeCommonFunc::kJavaClass;
        fake.Class(cls).Answer(cls, NativeCommonFunc::kGetDID, {"dev-7"});
        http.Answer("/", 200, "ok");
    }
    ~Startup() override {
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        PDebug::SetDebugLevel(DebugLevel::Log);
    }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_NE(world.LoadSceneJson(SceneJson(name), error), nullptr) << error;
    }
    // Loads "GameLogin" and steps until the login panel is open.
    void StartGame() {
        Load("GameLogin");
        ASSERT_TRUE(world.StepUntil([] { return Open("LoginLayerInner"); }, 10));
    }
};

TEST_F(Startup, InAnotherSceneOnlyTheGameControllerIsMade) {
    Load("Battle");
    world.Steps(3);
    const auto reg = Registry();
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg.begin()->second, "PGameCtr");
    EXPECT_EQ(PDebug::GetDebugLevel(), DebugLevel::Log);
}

TEST_F(Startup, BringsTheControllersUpInOrderAndOpensTheLoginPanel) {
    StartGame();
    EXPECT_EQ(PDebug::GetDebugLevel(), DebugLevel::None);
    auto time = PSltCtr::Slt<PTimeCtr>(false);
    ASSERT_NE(time, nullptr);
    auto series = time->GetDebugTimeSeries("LoginTime");
    ASSERT_NE(series, nullptr);
    EXPECT_TRUE(series->Find("LoginTime_Start"));

    // The fixed ids belong to the first controllers by name; the others count up as they are made.
    const auto reg = Registry();
    std::vector<std::string> counted;
    for (const auto& [id, name] : reg)
        if (id >= 8) counted.push_back(name);
    // The routine controller comes earlier, with the analytics record's HTTP controller.
    const std::vector<std::string> order = {"PGameCtr",   "PTimeCtr",   "AnalyCtr", "PSys",
                                            "PScreenCtr", "TMP_ResCtr", "PPnlCtr"};
    std::size_t at = 0;
    for (const auto& name : counted)
        if (at < order.size() && name == order[at]) ++at;
    EXPECT_EQ(at, order.size()) << "made in another order";
    for (const char* fixed : {"PMTDispatcher", "PAppCtr", "PResCtr", "PCoroutineCtr"})
        EXPECT_TRUE(std::any_of(reg.begin(), reg.end(), [&](const auto& r) { return r.second == fixed; }))
            << fixed;

    ASSERT_TRUE(test::StepUntil(world, [&] { return http.Seen().size() >= 1; }));
    const std::string body = http.Last("/").body;
    EXPECT_NE(body.find("Event=login_time"), std::string::npos) << body;
    EXPECT_NE(body.find("TrackID=-1"), std::string::npos) << body;
}

TEST_F(Startup, DebugerShowSwitchesTheGlobalLevel) {
    auto game = PSltCtr::Slt<PGameCtr>();
    game->DebugerShow(true);
    EXPECT_EQ(PDebug::GetDebugLevel(), DebugLevel::Log);
    game->DebugerShow(false);
    EXPECT_EQ(PDebug::GetDebugLevel(), DebugLevel::None);
}

// A restart while two downloads run: one abort at once, a poll every 0.2 s, and only once the
// count is 0 the panels close, then the caches clear, then the singletons restart and the login
// scene loads again, whose start-up makes every controller anew.
TEST_F(Startup, RestartWaitsForDownloadsThenStartsAfresh) {
    StartGame();
    PDebug::SetDebugLevel(DebugLevel::Log);
    auto game = PSltCtr::Slt<PGameCtr>(false);
    auto time = PSltCtr::Slt<PTimeCtr>(false);
    auto res = PSltCtr::Slt<PResCtr>(false);
    auto help = PSltCtr::Slt<AddressableHelp>();
    help->downloadingNumber = 2;

    std::vector<std::string> steps;
    PSltCtr::Slt<PNotifyCtr>()->AddNotify(
        NotifyKey::ui_ppnlctr_paneloff, [&](const std::string&, std::uint32_t, const base::Args& a) {
            steps.push_back("off " + (*a)[0].AsString() + " " + std::to_string((*a)[2].AsInt()));
        });
    auto audio = PResHooks::clearAudioCache;
    PResHooks::clearAudioCache = [&] {
        steps.push_back(std::string("clear") + (PSltCtr::Slt<PTimeCtr>(false) == time ? " old" : " new"));
        if (audio) audio();
    };
    console.Clear();
    game->RestartGame();
    game->RestartGame();
    EXPECT_TRUE(help->NoNewDownload());
    auto polls = [&] {
        const std::string text = console.Text();
        int n = 0;
        for (std::size_t at = 0; (at = text.find("downloadingNumber:2", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    world.Steps(2, 0.01);
    // The first step checks before its abort and again as its wait begins.
    const int first = polls();
    EXPECT_EQ(first, 2);
    world.Steps(10, 0.05);  // 0.5 s of game time: two more polls
    EXPECT_EQ(polls(), first + 2);
    // The wait has no limit; every tenth poll says so.
    EXPECT_EQ(console.Text().find("polls: 10"), std::string::npos);
    world.Steps(40, 0.05);
    EXPECT_NE(console.Text().find("RestartGame waits for downloads, polls: 10"), std::string::npos);
    EXPECT_EQ(console.Text().find("polls: 20"), std::string::npos);
    EXPECT_TRUE(Open("LoginLayerInner"));
    EXPECT_TRUE(steps.empty());
    EXPECT_NE(console.Text().find("RestartGame"), std::string::npos);

    help->downloadingNumber = 0;
    world.Steps(10, 0.05);
    PResHooks::clearAudioCache = audio;
    // Closed at once (no exit animation), then the caches, while the old controllers still stand.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"off LoginLayerInner 1", "off LoginLayerInner 2", "clear old"}));

    ASSERT_TRUE(world.StepUntil([] { return Open("LoginLayerInner"); }, 10));
    EXPECT_EQ(world.Engine().GetActiveScene()->GetName(), "GameLogin");
    auto game2 = PSltCtr::Slt<PGameCtr>(false);
    auto time2 = PSltCtr::Slt<PTimeCtr>(false);
    auto res2 = PSltCtr::Slt<PResCtr>(false);
    ASSERT_TRUE(game2 && time2 && res2);
    EXPECT_NE(game2, game);
    EXPECT_NE(time2, time);
    EXPECT_NE(res2, res);
    EXPECT_FALSE(game2->IsRestarting());
    EXPECT_FALSE(PSltCtr::Slt<AddressableHelp>()->NoNewDownload());
    EXPECT_TRUE(time2->GetDebugTimeSeries("LoginTime"));
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// What the old run made goes with it: its Lua state closes and its listeners do not hear the new
// run's bus; the cameras and the static canvas are the engine's and stay, the main canvas is new.
TEST_F(Startup, ARestartLeavesNothingOfTheOldRunReachable) {
    StartGame();
    auto lua = PSltCtr::Slt<PLuaCtr>();
    ASSERT_TRUE(lua->CreateState());
    std::string error;
    ASSERT_TRUE(lua->luaState->Run(R"(
      heard = 0
      PSltCtr.Slt("PNotifyCtr", true):AddNotify("game_evt", function() heard = heard + 1 end)
    )",
                                   "=test", &error))
        << error;
    std::weak_ptr<LuaEnv> oldState = lua->luaState;
    lua.reset();
    auto screen = PSltCtr::Slt<PScreenCtr>(false);
    engine::Camera* uiCamera = screen->GetUiCamera();
    engine::Canvas* canvasStatic = screen->GetCanvasStatic();
    auto canvas = engine::Ref<engine::Canvas>::FromRaw(screen->GetCanvas());
    screen.reset();
    const std::size_t oldBusListeners = PSltCtr::Slt<PNotifyCtr>(false)->ListenerCount();

    std::weak_ptr<PGameCtr> game = PSltCtr::Slt<PGameCtr>(false);
    game.lock()->RestartGame();
    ASSERT_TRUE(world.StepUntil([&] { return game.expired() && Open("LoginLayerInner"); }, 10));
    EXPECT_TRUE(oldState.expired());
    EXPECT_EQ(PSltCtr::Slt<PLuaCtr>(false), nullptr);
    auto bus = PSltCtr::Slt<PNotifyCtr>(false);
    EXPECT_LT(bus->ListenerCount(), oldBusListeners);
    bus->SendNotify("game_evt", base::MakeArgs({}));
    screen = PSltCtr::Slt<PScreenCtr>(false);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetUiCamera(), uiCamera);
    EXPECT_EQ(screen->GetCanvasStatic(), canvasStatic);
    EXPECT_FALSE(canvas.IsLive());
    EXPECT_NE(screen->GetCanvas(), nullptr);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// A restart while a panel plays its in-animation: the panel goes with the rest and its late
// completion reaches nobody.
TEST_F(Startup, ARestartDuringAPanelsAnimationEndsItCleanly) {
    StartGame();
    std::string error;
    auto controller = engine::AnimatorController::Read(R"({
      "clips": [{"name": "open", "length": 1}],
      "layers": [{"default": "idle", "states": [{"name": "idle"}, {"name": "open", "clip": "open"}]}]})",
                                                       "panel", error);
    ASSERT_TRUE(controller) << error;
    auto node = engine::Node::Create("Anim");
    node->AddComponent<engine::Animator>()->SetController(controller);
    auto d = std::make_shared<PnlData>();
    d->panelName = "Anim";
    d->layerId = 6;
    d->panelNode = node;
    d->animIn = "open";
    int animInDone = 0;
    d->animInCb = [&](auto, auto) { ++animInDone; };
    auto pnl = PSltCtr::Slt<PPnlCtr>(false);
    ASSERT_NE(pnl->PanelOn(d), nullptr);
    pnl.reset();
    world.Steps(6, 0.05);
    EXPECT_EQ(animInDone, 0);
    engine::Ref<engine::Node> anim(node);
    node.reset();

    std::weak_ptr<PGameCtr> game = PSltCtr::Slt<PGameCtr>(false);
    game.lock()->RestartGame();
    ASSERT_TRUE(world.StepUntil([&] { return game.expired() && Open("LoginLayerInner"); }, 10));
    world.Steps(40, 0.05);  // past the clip's end
    EXPECT_FALSE(anim.IsLive());
    EXPECT_FALSE(Open("Anim"));
    EXPECT_EQ(animInDone, 0);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

}  // namespace
