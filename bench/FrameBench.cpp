// Frame animation: the cost of one frame with 1,000 to 100,000 players each stepping a looping
// sequence on a sprite renderer (aim: linear in the players).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "boot/Boot.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderers.h"
#include "scene/anim/PAnimFrame.h"

namespace {

void BM_SteppedFramePlayers(benchmark::State& state) {
    PModule::RegisterAllTypes();
    auto clock = std::make_shared<engine::ManualClock>();
    auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
    PModule::PSltCtr::RunOnStart();
    auto asset = std::make_shared<PModule::PAnimFrameAsset>();
    PModule::PAnimFrameItem spin;
    spin.anim = "spin";
    // At 60 updates a second a sprite lasts about six updates, and the loop of eight about 48.
    spin.time = 0.1f;  // a new frame every few updates
    spin.loop = true;
    auto tex = std::make_shared<engine::Texture2D>(8, 8);
    // All eight sprites cover the same texture, so a step changes the sprite but not the texture.
    for (int i = 0; i < 8; ++i)
        spin.sprites.push_back(engine::Sprite::Create(tex, {0, 0, 8, 8}, {0.5f, 0.5f}));
    asset->items.push_back(spin);

    std::vector<std::shared_ptr<engine::Node>> nodes;
    const auto n = static_cast<int>(state.range(0));
    nodes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto node = engine::Node::Create("Player");
        node->AddComponent<engine::SpriteRenderer>();
        auto player = node->AddComponent<PModule::PAnimFrameSpriteRender>();
        player->config = asset;
        // The name must match spin.anim. The last argument takes seven values from 0 to 0.0822,
        // all below the 0.1 of spin.time, which spreads the players instead of treating them all
        // alike.
        player->PlayAnim("spin", nullptr, -1, 0.0137f * static_cast<float>(i % 7));
        nodes.push_back(std::move(node));
    }
    // One untimed frame first, so that work done once per new component is not measured.
    engine->RunFrame(1.0 / 60);
    for (auto _ : state) engine->RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    // The nodes are released while the singletons and the engine still exist; the engine is shut
    // down last.
    nodes.clear();
    PModule::PSltCtr::DestroySltAll();
    PModule::PSltCtr::RunOnStart();
    engine->Shutdown();
}
BENCHMARK(BM_SteppedFramePlayers)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
