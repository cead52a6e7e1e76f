// Node bundles: binding and destroying Lua-bound nodes against the Lua object alone, pausing
// and resuming what is animated under a node, and the audio controller's pooled effects.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioClip.h"
#include "engine/anim/Particles.h"
#include "engine/anim/SoundSource.h"
#include "engine/object/Engine.h"
#include "lua/LuaSource.h"
#include "lua/PLuaCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"

namespace {

using PModule::PSltCtr;

const std::map<std::string, std::string> kScripts = {
    {"ClassExt.lua.txt",
     "local C = {} function C.new(n) return setmetatable({}, {__index = require(n)}) end _G.ClassExt = C "
     "return C"},
    {"Card.lua.txt",
     "local K = {} function K:awake() self.ready = true end function K:onDestroy() end return K"},
};

// A started framework on a manual clock with a Lua state.
struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<PModule::PLuaCtr> lua;

    Stage() {
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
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
    }
    ~Stage() {
        lua.reset();
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        engine->Shutdown();
        PModule::LuaSources::Set({});
    }
    void Frame(double dt = 1.0 / 60) {
        clock->Advance(dt);
        engine->RunFrame(dt);
    }
};

// Plain component the baseline binds through the Lua bridge directly.
class Holder : public engine::Component {};

void BM_BindAndDestroyBundles(benchmark::State& state) {
    Stage stage;
    auto nodes = PSltCtr::Slt<PModule::PNodeCtr>();
    PModule::PNodeCtr::PNodeArgs args;
    args.srcName = "Card";
    args.componentFlag = static_cast<PModule::PNodeCtr::ComponentFlag>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            auto n = engine::Node::Create("Card");
            benchmark::DoNotOptimize(nodes->BindSrc(n.get(), args));
            stage.engine->DestroyImmediate(n.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
// Without scheduling components, and with both (as panels have them).
BENCHMARK(BM_BindAndDestroyBundles)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// The same nodes with only the Lua object: instantiate, bind the table, destroy.
void BM_BindAndDestroyLuaObjectsAlone(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            auto n = engine::Node::Create("Card");
            auto h = n->AddComponent<Holder>();
            auto table = stage.lua->ComponentBindSrc(engine::Ref<engine::Component>(h), "Card");
            table->CallMethod("awake");
            stage.engine->DestroyImmediate(n.get());
            table->CallMethod("onDestroy");
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BindAndDestroyLuaObjectsAlone)->Unit(benchmark::kMillisecond);

// Pause(true) and Resume(true) over a tree of animated nodes.
void BM_PauseResumeTree(benchmark::State& state) {
    Stage stage;
    auto root = engine::Node::Create("Root");
    auto bdl = PSltCtr::Slt<PModule::PNodeCtr>()->BindSrc(root.get(), {});
    auto clip = std::make_shared<engine::AudioClip>(1, 100, std::vector<float>(100000));
    for (int i = 0; i < state.range(0); ++i) {
        auto n = engine::Node::Create("Fx", root.get());
        n->AddComponent<engine::Animator>();
        n->AddComponent<engine::ParticleEmitter>();
        auto s = n->AddComponent<engine::SoundSource>();
        s->SetClip(clip);
        s->Play();
    }
    for (auto _ : state) {
        bdl->Pause(true);
        bdl->Resume(true);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PauseResumeTree)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

// One frame with N pooled effects playing: their sources advance and their end watches run.
void BM_PooledEffectsFrame(benchmark::State& state) {
    Stage stage;
    auto audio = PSltCtr::Slt<PModule::PAudioCtr>();
    auto clip = std::make_shared<engine::AudioClip>(1, 100, std::vector<float>(1000000));
    audio->bgItem->audioSrc->SetClip(clip);
    // Effects of one file reuse the clip the pool keeps; the first load is the only one.
    for (int i = 0; i < state.range(0); ++i) {
        auto item = std::make_shared<PModule::PAudioItem>();
        item->audioSrc = audio->GetNode()->AddComponent<engine::SoundSource>();
        item->audioSrc->SetClip(clip);
        item->fileName = "long";
        PModule::PAudioCtr::effectPool.push_back(item);
    }
    for (int i = 0; i < state.range(0); ++i) audio->PlayEff("bench", "long", false);
    for (auto _ : state) stage.Frame(0.2);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PooledEffectsFrame)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

}  // namespace
