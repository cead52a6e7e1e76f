#include <benchmark/benchmark.h>

#include "engine/object/Engine.h"
#include "engine/object/SceneFormat.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Host : engine::Component {};

// One frame over N components that each have an update callback.
void BM_FrameUpdates(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine e(engine::EngineOptions{clock, nullptr});
    e.GetTime().fixedStep = 0;  // updates only
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::Node::Create("n")->AddComponent<Ticker>();
    e.RunFrame(0.016);  // start pass
    for (auto _ : state) e.RunFrame(0.016);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FrameUpdates)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

engine::Routine WaitOneFrame() {
    co_await engine::NextFrame{};
}

// Starting N routines that each wait one frame, and the frame that finishes them.
void BM_RoutinesOneFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine e(engine::EngineOptions{clock, nullptr});
    e.GetTime().fixedStep = 0;
    auto host = engine::Node::Create("host")->AddComponent<Host>();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) host->StartRoutine(WaitOneFrame());
        e.RunFrame(0.016);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_RoutinesOneFrame)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// N nodes destroyed at the end of the frame: each queued once, whatever the queue's length (each
// node is the only child of its parent, so detaching costs the same for all).
void BM_DeferredDestroys(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine e(engine::EngineOptions{clock, nullptr});
    e.GetTime().fixedStep = 0;
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<engine::Node>> parents, nodes;
    for (int i = 0; i < n; ++i) parents.push_back(engine::Node::Create("parent"));
    for (auto _ : state) {
        state.PauseTiming();
        nodes.clear();
        for (int i = 0; i < n; ++i) nodes.push_back(engine::Node::Create("n", parents[i].get()));
        state.ResumeTiming();
        for (auto& node : nodes) e.Destroy(node.get());
        e.RunFrame(0.016);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeferredDestroys)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// A single-mode scene load over a scene of N roots: unloading destroys them all at once.
void BM_UnloadSceneRoots(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine e(engine::EngineOptions{clock, nullptr});
    e.GetTime().fixedStep = 0;
    auto empty = std::make_shared<engine::NodeTemplate>();
    empty->name = "Empty";
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        e.LoadSceneTemplate(empty, engine::SceneLoadMode::Single);
        for (int i = 0; i < n; ++i) engine::Node::Create("root");
        state.ResumeTiming();
        e.LoadSceneTemplate(empty, engine::SceneLoadMode::Single);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_UnloadSceneRoots)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
