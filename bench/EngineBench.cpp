#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

}  // namespace

// The reference of the figure above: objects of a component's size with one virtual update and
// their counter where the component has its own (after the base's fields), each in its own heap
// block beside a node-sized one, as components lie beside their nodes. The classes stand outside
// the anonymous namespace: there the compiler sees every override, turns the call into a direct
// one and skips reading each object's virtual table, which is no longer a virtual call.
namespace reference {
struct Plain {
    virtual ~Plain() = default;
    virtual void Update() = 0;
};
struct PlainTicker final : Plain {
    char base[sizeof(engine::Component) - sizeof(void*)] = {};
    int ticks = 0;
    void Update() override { ++ticks; }
};
}  // namespace reference

namespace {

using reference::Plain;
using reference::PlainTicker;
static_assert(sizeof(PlainTicker) == sizeof(Ticker));

void BM_FrameUpdatesReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<Plain>> owned;
    std::vector<std::shared_ptr<char[]>> beside;
    std::vector<Plain*> list;
    for (int i = 0; i < n; ++i) {
        beside.push_back(std::make_shared<char[]>(sizeof(engine::Node)));
        owned.push_back(std::make_shared<PlainTicker>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state)
        for (Plain* p : list) p->Update();
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FrameUpdatesReference)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// The engine's own share: the very components of BM_FrameUpdates, called by a plain loop.
void BM_FrameUpdatesSameComponentsPlainLoop(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine e(engine::EngineOptions{clock, nullptr});
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Component*> list;
    for (int i = 0; i < n; ++i) list.push_back(engine::Node::Create("n")->AddComponent<Ticker>().get());
    for (auto _ : state)
        for (engine::Component* c : list) c->Update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameUpdatesSameComponentsPlainLoop)->RangeMultiplier(10)->Range(1000, 100000);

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
