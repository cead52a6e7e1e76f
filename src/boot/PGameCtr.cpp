#include "boot/PGameCtr.h"

#include <memory>

#include "base/Bind.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "core/PTimeCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "hotfix/AddressableHelp.h"
#include "hotfix/PHotFixCtr.h"
#include "native/AnalyCtr.h"
#include "native/PAppCtr.h"
#include "res/manager/PResCtr.h"
#include "res/manager/TMP_ResCtr.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PnlData.h"

namespace PModule {

namespace {

constexpr const char* kFirstScene = "GameLogin";
constexpr double kPollSeconds = 0.2;
// The wait for downloads has no limit; every tenth poll says it still waits.
constexpr int kPollsPerLine = 10;

bool InFirstScene() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    engine::Scene* scene = e ? e->GetActiveScene() : nullptr;
    return scene && scene->GetName() == kFirstScene;
}

}  // namespace

engine::Routine PGameCtr::Start() {
    if (!InFirstScene()) co_return;
    // Each step asks the registry with creation allowed, so the controllers come into being in
    // this order; a controller the registry refuses (creation closed) skips its step.
    if (auto time = PSltCtr::Slt<PTimeCtr>(true)) time->DebugTimeStartSeries("LoginTime", false, false);
    if (auto analy = PSltCtr::Slt<AnalyCtr>(true)) analy->Log2Server_LoginTime(-1);
    DebugerShow(false);
    PSltCtr::Slt<PSys>(true);
    if (auto res = PSltCtr::Slt<PResCtr>(true)) res->InitQuality();
    if (auto screen = PSltCtr::Slt<PScreenCtr>(true)) screen->Init();
    PSltCtr::Slt<PMTDispatcher>(true);
    PSltCtr::Slt<PCoroutineCtr>(true);
    PSltCtr::Slt<PAppCtr>(true);
    if (auto res = PSltCtr::Slt<PResCtr>(true)) res->InitInnerData();
    if (auto screen = PSltCtr::Slt<PScreenCtr>(true)) screen->InitInputSystem();
    PSltCtr::Slt<TMP_ResCtr>(true);
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto data = res ? std::dynamic_pointer_cast<PnlData>(res->GetPnlDataInner("LoginLayerInner")) : nullptr;
    if (auto pnl = PSltCtr::Slt<PPnlCtr>(true); pnl && data) pnl->PanelOn(data, [](auto, auto) {});
    co_return;
}

void PGameCtr::DebugerShow(bool show) {
    PDebug::SetDebugLevel(show ? DebugLevel::Log : DebugLevel::None);
}

void PGameCtr::RestartGame() {
    PDebug::Log("RestartGame");
    if (restarting_) return;
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    auto routines = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!help || !routines) return;
    help->SetNoNewDownload(true);
    // Without downloads the routine runs to its end inside StartCRT, and this controller goes
    // with the other singletons: it stays alive until the call returns, and a restart asked for
    // meanwhile finds one under way.
    auto keep = shared_from_this();
    restarting_ = true;
    restarting_ = routines->StartCRT(RestartRoutine(), 0, nullptr, nullptr) != 0;
}

engine::Routine PGameCtr::RestartRoutine() {
    std::shared_ptr<AddressableHelp> help = PSltCtr::Slt<AddressableHelp>(true);
    if (help && help->GetCurrentDownNumber() > 0) help->AbortAllWebRequest();
    for (int polls = 1; help && help->GetCurrentDownNumber() > 0; ++polls) {
        co_await engine::WaitForSeconds(kPollSeconds);
        if (polls % kPollsPerLine == 0) PDebug::Log("RestartGame waits for downloads, polls: {0}", polls);
    }
    // From here on one step: the routine ends although its host goes with the singletons.
    if (auto pnl = PSltCtr::Slt<PPnlCtr>(true)) pnl->PanelOffAll("", true, -1, nullptr);
    if (auto res = PSltCtr::Slt<PResCtr>(true)) res->ClearMemory(nullptr, nullptr);
    help.reset();
    PSltCtr::RestartSltAll();
    if (auto pnl = PSltCtr::Slt<PPnlCtr>(true))
        pnl->PanelOnScene(kFirstScene, nullptr, 2, nullptr, nullptr, nullptr, nullptr);
}

void GameEntry::Start() {
    if (auto game = PSltCtr::Slt<PGameCtr>(true)) StartRoutine(game->Start());
}

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using G = PGameCtr;
    base::ClassBuilder<G>("PModule.PGameCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("Start", [](G& g) { return std::make_shared<PRoutineObj>(g.Start()); })
        .Method("RestartGame", &G::RestartGame)
        .Method("DebugerShow", &G::DebugerShow)
        .Params({"show"});
    engine::ComponentClass<GameEntry>("PModule.GameEntry").Base<engine::Component>();
    // The update dialogs restart through the game controller, made when first asked for.
    PHotFixCtr::SetRestartGame([] {
        if (auto game = PSltCtr::Slt<PGameCtr>(true)) game->RestartGame();
    });
}

}  // namespace PModule
