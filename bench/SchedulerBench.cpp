#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/PNodeScheduleBdl.h"
#include "core/PNodeUpdateBdl.h"
#include "engine/object/Engine.h"

namespace {

constexpr double kFrame = 0.016;

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine{engine::EngineOptions{clock, nullptr}};
    std::shared_ptr<engine::Node> node;
    std::shared_ptr<PModule::PNodeUpdateBdl> upd;
    std::shared_ptr<PModule::PNodeScheduleBdl> sched;

    Scene() {
        engine.GetTime().fixedStep = 0;  // per-frame work only
        node = engine::Node::Create("n");
        upd = node->AddComponent<PModule::PNodeUpdateBdl>();
        sched = node->AddComponent<PModule::PNodeScheduleBdl>();
    }
    void Frame() {
        clock->Advance(kFrame);
        engine.RunFrame(kFrame);
    }
};

// N per-frame callbacks on the update lists, one frame per iteration.
void BM_UpdateCallbacks(benchmark::State& state) {
    Scene s;
    const int n = static_cast<int>(state.range(0));
    std::uint64_t sum = 0;
    for (int i = 0; i < n; ++i) s.upd->ScheduleUpdate([&sum](float, std::uint32_t id) { sum += id; }, 1);
    s.Frame();  // start pass and the merge of the pending additions
    for (auto _ : state) s.Frame();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateCallbacks)->Arg(10000);

// One per-frame callback on each of N nodes, one frame per iteration.
void BM_UpdateCallbackPerNode(benchmark::State& state) {
    Scene s;
    const int n = static_cast<int>(state.range(0));
    std::uint64_t sum = 0;
    std::vector<std::shared_ptr<engine::Node>> nodes;
    for (int i = 0; i < n; ++i) {
        nodes.push_back(engine::Node::Create("n"));
        nodes.back()->AddComponent<PModule::PNodeUpdateBdl>()->ScheduleUpdate(
            [&sum](float, std::uint32_t id) { sum += id; }, 1);
    }
    s.Frame();
    for (auto _ : state) s.Frame();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateCallbackPerNode)->Arg(10000)->Arg(100000);

}  // namespace

// The reference of the figure above: objects of the component's size, each in its own heap block
// beside a node-sized one, holding the same callback after a base-sized block (where a component
// keeps its own fields) and called through one virtual update. Outside the anonymous namespace,
// so that the compiler cannot see every override and makes the virtual call.
namespace reference {
struct Plain {
    virtual ~Plain() = default;
    virtual void Update(float dt) = 0;
};
struct PlainHolder final : Plain {
    char base[sizeof(engine::Component) - sizeof(void*)] = {};
    std::function<void(float, std::uint32_t)> cb;
    std::uint32_t id = 0;
    char rest[sizeof(PModule::PNodeUpdateBdl) - sizeof(engine::Component) - sizeof(cb) - 8] = {};
    void Update(float dt) override { cb(dt, id); }
};
static_assert(sizeof(PlainHolder) == sizeof(PModule::PNodeUpdateBdl));
}  // namespace reference

namespace {

using reference::Plain;
using reference::PlainHolder;

void BM_UpdateCallbackPerNodeReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::uint64_t sum = 0;
    std::vector<std::shared_ptr<Plain>> owned;
    std::vector<std::shared_ptr<char[]>> beside;
    std::vector<Plain*> list;
    for (int i = 0; i < n; ++i) {
        beside.push_back(std::make_shared<char[]>(sizeof(engine::Node)));
        auto h = std::make_shared<PlainHolder>();
        h->cb = [&sum](float, std::uint32_t id) { sum += id; };
        h->id = static_cast<std::uint32_t>(i + 1);
        list.push_back(h.get());
        owned.push_back(std::move(h));
    }
    for (auto _ : state)
        for (Plain* p : list) p->Update(static_cast<float>(kFrame));
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateCallbackPerNodeReference)->Arg(10000)->Arg(100000);

// N repeating schedules that fire in every frame.
void BM_RepeatingSchedules(benchmark::State& state) {
    Scene s;
    const int n = static_cast<int>(state.range(0));
    std::uint64_t sum = 0;
    for (int i = 0; i < n; ++i)
        s.sched->Schedule(static_cast<float>(kFrame),
                          [&sum](int count, int, std::uint32_t id) { sum += id + count; });
    s.Frame();
    for (auto _ : state) s.Frame();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RepeatingSchedules)->Arg(10000);

// Both kinds together on one node, as on the routine controller.
void BM_MixedFrame(benchmark::State& state) {
    Scene s;
    const int n = static_cast<int>(state.range(0));
    std::uint64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        s.upd->ScheduleUpdate([&sum](float, std::uint32_t id) { sum += id; }, 1);
        s.sched->Schedule(static_cast<float>(kFrame),
                          [&sum](int count, int, std::uint32_t id) { sum += id + count; });
    }
    s.Frame();
    for (auto _ : state) s.Frame();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_MixedFrame)->Arg(10000);

// An empty frame, for the engine's own share of the figures above.
void BM_EmptyFrame(benchmark::State& state) {
    Scene s;
    s.Frame();
    for (auto _ : state) s.Frame();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
