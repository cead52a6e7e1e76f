// Animation kinds: transform and notify lines through the pack against the same splits, look-ups,
// setters and posts written out directly (aim: at most 1.5 times), and the cost per frame of
// 1,000 to 100,000 running moves (aim: flat per move).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "core/NotifyKey.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "scene/anim/kinds/PNodeAnimMove.h"
#include "scene/anim/kinds/PNodeAnimPack.h"
#include "scene/ui/PPnlCtr.h"

namespace {

using PModule::PSltCtr;

constexpr const char* kLine = "1&0&Card@Title&10@20&2|7&0&note";

// A started framework on a manual clock with an open panel "Card" (a title and an icon) whose
// root carries a pack, and a listener of the pack's reports.
struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<PModule::PPnlCtr> pnl;
    std::shared_ptr<PModule::PNodeAnimPack> pack;
    std::string dir;
    int heard = 0;

    Stage() {
        char pattern[] = "/tmp/pm_kind_bench_XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/packaged");
        std::ofstream(dir + "/packaged/MResInner.txt") << R"({"Card": "Card"})";
        std::ofstream(dir + "/packaged/Card.template")
            << R"({"name": "Card", "nodes": [{"name": "Card", "components": [{"type": "PModule.PNodeAnimPack"}],
                  "children": [{"name": "Icon"}, {"name": "Title"}]}]})";
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        engine->Assets().SetPackagedRoot(dir + "/packaged");
        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Error);
        pnl = PSltCtr::Slt<PModule::PPnlCtr>();
        auto d = std::make_shared<PModule::PnlData>();
        d->panelName = d->fileName = "Card";
        d->resType = 2;
        d->layerId = 6;
        pack = pnl->PanelOn(d)->GetComponent<PModule::PNodeAnimPack>();
        PSltCtr::Slt<PModule::PNotifyCtr>()->AddNotify(
            PModule::NotifyKey::ui_animpack_event,
            [this](const std::string&, std::uint32_t, const base::Args&) { ++heard; });
    }
    ~Stage() {
        pack.reset();
        pnl.reset();
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        engine->Shutdown();
        std::filesystem::remove_all(dir);
    }
};

void BM_PackLines(benchmark::State& state) {
    Stage stage;
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i) stage.pack->PlayAnimByCfg(kLine);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same line's work by hand: the splits, the panel and node look-ups, the parsed numbers, the
// setters and the post with the same four values.
void BM_PackLinesByHand(benchmark::State& state) {
    Stage stage;
    using B = PModule::PNodeAnimBase<>;
    auto bus = PSltCtr::Slt<PModule::PNotifyCtr>();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            const B::Strings commands = B::Split(kLine, '|');
            const B::Strings move = B::Split(commands[0], '&');
            const B::Strings path = B::Split(move[2], '@');
            auto p = PSltCtr::Slt<PModule::PPnlCtr>(true);
            engine::Node* t = p->GetChildNodeByName(path[0], path[1]);
            const B::Strings xy = B::Split(move[3], '@');
            float x = 0, y = 0, s = 0;
            B::ParseFloat(xy[0], x);
            B::ParseFloat(xy[1], y);
            t->SetLocalPosition({x, y, 0});
            B::ParseFloat(B::Split(move[4], '@')[0], s);
            t->SetLocalScale({s, s, 1});
            const B::Strings note = B::Split(commands[1], '&');
            bus->SendNotifyByArgs(PModule::NotifyKey::ui_animpack_event, base::MakeArgs({note[2], 1, 0, 0}));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackLinesByHand)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame with N endless moves running, each its own per-frame callback.
void BM_RunningMoves(benchmark::State& state) {
    Stage stage;
    std::vector<std::shared_ptr<engine::Node>> nodes;
    const auto n = static_cast<int>(state.range(0));
    nodes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto node = engine::Node::Create("Mover");
        auto kind = node->AddComponent<PModule::PNodeAnimMove>();
        auto e = std::make_shared<PModule::PNodeAnimMoveItem>();
        e->moveType = PModule::PNodeAnimMove::MoveType::TimeSpeed;
        e->direction = {1, 0, 0};
        e->speed = 10;
        kind->StartMove(e, 0);
        nodes.push_back(std::move(node));
    }
    stage.engine->RunFrame(1.0 / 60);
    for (auto _ : state) stage.engine->RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RunningMoves)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace

namespace {

// The nodes' own share of that frame: the same N nodes moved by a plain loop.
void BM_MovingNodesByHand(benchmark::State& state) {
    Stage stage;
    std::vector<std::shared_ptr<engine::Node>> nodes;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto node = engine::Node::Create("Mover");
        node->AddComponent<PModule::PNodeAnimMove>();
        nodes.push_back(std::move(node));
    }
    for (auto _ : state) {
        for (const auto& node : nodes) {
            const engine::Vector3 p = node->GetLocalPosition();
            node->SetLocalPosition({p.x + 10.0f / 60, p.y, p.z});
        }
        stage.engine->RunFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MovingNodesByHand)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
