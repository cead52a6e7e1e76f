// Restarts of the whole game in a row: each cycle starts the scripts' state with a bus listener,
// restarts and steps until start-up has opened the login panel again. The counters say what each
// cycle leaves behind: engine objects, bus listeners and Lua heaps still alive (all should stay
// flat).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "boot/PGameCtr.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneFormat.h"
#include "lua/LuaEnv.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/PPnlCtr.h"

namespace {

using PModule::PSltCtr;

struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::string dir;

    Stage() {
        char pattern[] = "/tmp/pm_restart_bench_XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/packaged/ui");
        std::ofstream(dir + "/packaged/MResInner.txt")
            << R"({"prefab_loginLayerInner.prefab": "ui/LoginLayerInner"})";
        std::ofstream(dir + "/packaged/ui/LoginLayerInner.template")
            << R"({"name": "LoginLayerInner", "nodes": [{"name": "LoginLayerInner"}]})";
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        engine->Application().persistentDir = dir + "/persistent";
        engine->Application().cacheDir = dir + "/cache";
        engine->Assets().SetPackagedRoot(dir + "/packaged");
        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::None);
        auto scene = std::make_shared<engine::NodeTemplate>();
        std::string error;
        engine::ParseNodeTemplate(
            R"({"name": "GameLogin", "nodes": [{"name": "GameEntry", "components": [{"type": "PModule.GameEntry"}]}]})",
            *scene, error);
        engine->RegisterScene("GameLogin", scene);
        engine->LoadScene("GameLogin");
        StepUntilOpen();
    }
    ~Stage() {
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        engine->Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Step() {
        clock->Advance(1.0 / 60);
        engine->RunFrame(1.0 / 60);
    }
    // Frames until the login panel of a fresh run is open; false when it does not come.
    bool StepUntilOpen(const std::shared_ptr<PModule::PGameCtr>& old = nullptr) {
        for (int i = 0; i < 600; ++i) {
            Step();
            auto game = PSltCtr::Slt<PModule::PGameCtr>(false);
            auto pnl = PSltCtr::Slt<PModule::PPnlCtr>(false);
            if (game && game != old && pnl && pnl->CheckExistByName("LoginLayerInner")) return true;
        }
        return false;
    }
};

void BM_RestartCycle(benchmark::State& state) {
    Stage stage;
    std::vector<std::weak_ptr<PModule::LuaEnv>> heaps;
    std::int64_t objects0 = 0;
    std::size_t listeners0 = 0;
    long cycles = 0;
    std::vector<double> cpu;  // milliseconds of processor time per cycle
    for (auto _ : state) {
        const std::clock_t begin = std::clock();
        auto lua = PSltCtr::Slt<PModule::PLuaCtr>();
        lua->CreateState();
        lua->luaState->Run(R"(PSltCtr.Slt("PNotifyCtr", true):AddNotify("game_evt", function() end))",
                           "=bench");
        heaps.push_back(lua->luaState);
        lua.reset();
        if (cycles == 1) {
            objects0 = engine::Object::LiveCount();
            listeners0 = PSltCtr::Slt<PModule::PNotifyCtr>()->ListenerCount();
        }
        auto game = PSltCtr::Slt<PModule::PGameCtr>(false);
        game->RestartGame();
        if (!stage.StepUntilOpen(game)) {
            state.SkipWithError("start-up did not open the login panel again");
            break;
        }
        ++cycles;
        cpu.push_back(1000.0 * static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC);
    }
    long alive = 0;
    for (const auto& h : heaps) alive += h.expired() ? 0 : 1;
    // Growth per cycle after the first (which makes what every run keeps: cameras, static canvas).
    auto lua = PSltCtr::Slt<PModule::PLuaCtr>();
    lua->CreateState();
    lua->luaState->Run(R"(PSltCtr.Slt("PNotifyCtr", true):AddNotify("game_evt", function() end))", "=bench");
    const double later = static_cast<double>(std::max(1L, cycles - 1));
    state.counters["objects_per_cycle"] = static_cast<double>(engine::Object::LiveCount() - objects0) / later;
    state.counters["listeners_per_cycle"] =
        (static_cast<double>(PSltCtr::Slt<PModule::PNotifyCtr>()->ListenerCount()) -
         static_cast<double>(listeners0)) /
        later;
    state.counters["lua_heaps_alive"] = static_cast<double>(alive);
    // Processor time of the first and the last ten cycles: the same when nothing piles up.
    if (cpu.size() >= 20) {
        double first = 0, last = 0;
        for (std::size_t i = 0; i < 10; ++i) {
            first += cpu[i];
            last += cpu[cpu.size() - 1 - i];
        }
        state.counters["cpu_ms_first10"] = first / 10;
        state.counters["cpu_ms_last10"] = last / 10;
    }
}
BENCHMARK(BM_RestartCycle)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
