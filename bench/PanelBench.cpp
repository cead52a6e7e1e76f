// Panels: opening and closing a Lua-bound panel against instantiating its template and binding
// its Lua object by hand, the pause refresh and a query by name over many open panels.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "lua/LuaSource.h"
#include "lua/PLuaCtr.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PPnlCtr.h"

namespace {

using PModule::PSltCtr;

const std::map<std::string, std::string> kScripts = {
    {"ClassExt.lua.txt",
     "local C = {} function C.new(n) return setmetatable({}, {__index = require(n)}) end _G.ClassExt = C "
     "return C"},
    {"Card.lua.txt",
     "local K = {} function K:awake() self.ready = true end function K:onPanelOff() end "
     "function K:onDestroy() end return K"},
};

// A started framework on a manual clock, a Lua state and a packaged panel template "Card".
struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<PModule::PLuaCtr> lua;
    std::shared_ptr<PModule::PPnlCtr> pnl;
    std::string dir;

    Stage() {
        char pattern[] = "/tmp/pm_panel_bench_XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/packaged");
        std::ofstream(dir + "/packaged/MResInner.txt") << R"({"Card": "Card"})";
        std::ofstream(dir + "/packaged/Card.template")
            << R"({"name": "Card", "nodes": [{"name": "Card", "children": [{"name": "Title"}, {"name": "Icon"}]}]})";
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        engine->Assets().SetPackagedRoot(dir + "/packaged");
        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Error);
        PModule::LuaSources::Set([](const std::string& name) -> base::BytesPtr {
            auto it = kScripts.find(name);
            if (it == kScripts.end()) return nullptr;
            return base::MakeBytes(base::Bytes(it->second.begin(), it->second.end()));
        });
        lua = PSltCtr::Slt<PModule::PLuaCtr>();
        lua->CreateState();
        lua->Require("ClassExt");
        pnl = PSltCtr::Slt<PModule::PPnlCtr>();
    }
    ~Stage() {
        pnl.reset();
        lua.reset();
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        engine->Shutdown();
        PModule::LuaSources::Set({});
        std::filesystem::remove_all(dir);
    }
    static PModule::PnlDataPtr Card(int pause = 2) {
        auto d = std::make_shared<PModule::PnlData>();
        d->panelName = "Card";
        d->fileName = "Card";
        d->resType = 2;
        d->layerId = 6;
        d->unique = 0;
        d->pause = pause;
        d->srcName = "Card";
        return d;
    }
};

class Holder : public engine::Component {};

void BM_PanelOnAndOff(benchmark::State& state) {
    Stage stage;
    auto d = Stage::Card();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(stage.pnl->PanelOn(d));
            stage.pnl->PanelOffByName("Card", false, -1);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PanelOnAndOff)->Unit(benchmark::kMillisecond);

// What a panel is made of without the controller: its template's copy and its Lua object.
void BM_InstantiateAndBindAlone(benchmark::State& state) {
    Stage stage;
    auto res = PSltCtr::Slt<PModule::PResCtr>();
    engine::Node* layer = stage.pnl->GetLayer(6);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto n = res->LoadPrefab("Card", 2, layer);
            auto h = n->AddComponent<Holder>();
            auto table = stage.lua->ComponentBindSrc(engine::Ref<engine::Component>(h), "Card");
            table->CallMethod("awake");
            table->CallMethod("onPanelOff");
            stage.engine->DestroyImmediate(n.get());
            table->CallMethod("onDestroy");
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InstantiateAndBindAlone)->Unit(benchmark::kMillisecond);

// The refresh after a close with N pausable panels under a covering one.
void BM_PauseRefresh(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < state.range(0); ++i) stage.pnl->PanelOn(Stage::Card());
    stage.pnl->PanelOn(Stage::Card(3));
    for (auto _ : state) stage.pnl->RefreshPause();
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PauseRefresh)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

// Finding the last of N open panels by name.
void BM_QueryByName(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < state.range(0); ++i) stage.pnl->PanelOn(Stage::Card());
    auto last = Stage::Card();
    last->panelName = "Last";
    stage.pnl->PanelOn(last);
    for (auto _ : state) benchmark::DoNotOptimize(stage.pnl->GetPanelByName("Last"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QueryByName)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

}  // namespace
