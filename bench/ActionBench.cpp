#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Engine.h"
#include "scene/action/EaseCurves.h"
#include "scene/action/PActionCtr.h"
#include "scene/action/PMoveTo.h"

namespace {

using PModule::PEase;
using PModule::PEaseFunc;
using PModule::PEaseType;

constexpr double kFrame = 0.016;

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine{engine::EngineOptions{clock, nullptr}};
    std::vector<std::shared_ptr<engine::Node>> nodes;

    explicit Scene(int n) {
        engine.GetTime().fixedStep = 0;  // per-frame work only
        engine.GetTime().frameDelta = static_cast<float>(kFrame);
        nodes.reserve(n);
        for (int i = 0; i < n; ++i) nodes.push_back(engine::Node::Create("n"));
    }
    void Frame() {
        clock->Advance(kFrame);
        engine.RunFrame(kFrame);
    }
};

// A move long enough to outlast the run.
constexpr float kLong = 1e9f;

// N running moves on as many nodes, stepped once per iteration.
void BM_MoveToActions(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene s(n);
    for (auto& node : s.nodes)
        PModule::PActionCtr::RunPAction(node.get(),
                                        PModule::PMoveTo::Create(kLong, {4, 2, 0}, PEaseType::QuadEaseOut));
    s.Frame();
    for (auto _ : state) s.Frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MoveToActions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same eased positions written by a plain loop in each frame, each node with its own clock.
void BM_PlainEasedLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene s(n);
    struct Move {
        engine::Vector3 start, end;
        float t;
    };
    std::vector<Move> moves(n, Move{{0, 0, 0}, {4, 2, 0}, 0});
    for (auto _ : state) {
        s.Frame();
        for (int i = 0; i < n; ++i) {
            Move& m = moves[i];
            m.t += static_cast<float>(kFrame);
            const float f = std::clamp(PEase::QuadEaseOut(m.t / kLong, 0, 1, 1), 0.0f, 1.0f);
            s.nodes[i]->SetLocalPosition(m.start + (m.end - m.start) * f);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainEasedLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- curves: a million samples spread over the 41 curves ----

constexpr int kSamples = 1000000;
constexpr int kPerCurve = kSamples / 41;

template <PEaseFunc F>
float SumDirect() {
    float sum = 0;
    for (int i = 0; i < kPerCurve; ++i) sum += F(static_cast<float>(i) / kPerCurve, 0, 1, 1);
    return sum;
}

template <float (*U)(float)>
float SumInline() {
    float sum = 0;
    for (int i = 0; i < kPerCurve; ++i) {
        const float t = static_cast<float>(i) / kPerCurve, b = 0, c = 1, d = 1;
        sum += b + c * U(t / d);
    }
    return sum;
}

float SumLookup(PEaseType type) {
    const PEaseFunc f = PEase::GetEaseFunc(type);
    float sum = 0;
    for (int i = 0; i < kPerCurve; ++i) sum += f(static_cast<float>(i) / kPerCurve, 0, 1, 1);
    return sum;
}

// clang-format off
#define PM_FAMILY(F, X)                                                    \
    X(F##EaseOut, ease::F##Out)                                            \
    X(F##EaseIn, ease::F##In)                                              \
    X(F##EaseInOut, ease::F##InOut)                                        \
    X(F##EaseOutIn, (ease::OutIn<ease::F##Out, ease::F##In>))
#define PM_CURVES(X)                                                       \
    X(Linear, ease::Linear)                                                \
    PM_FAMILY(Quad, X) PM_FAMILY(Expo, X) PM_FAMILY(Cubic, X)              \
    PM_FAMILY(Quart, X) PM_FAMILY(Quint, X) PM_FAMILY(Circ, X)             \
    PM_FAMILY(Sine, X) PM_FAMILY(Elastic, X) PM_FAMILY(Bounce, X)          \
    PM_FAMILY(Back, X)
// clang-format on

void BM_CurvesDirect(benchmark::State& state) {
    for (auto _ : state) {
        float sum = 0;
#define PM_DIRECT(name, unit) sum += SumDirect<&PEase::name>();
        PM_CURVES(PM_DIRECT)
#undef PM_DIRECT
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPerCurve * 41);
}
BENCHMARK(BM_CurvesDirect)->Unit(benchmark::kMillisecond);

void BM_CurvesThroughLookup(benchmark::State& state) {
    for (auto _ : state) {
        float sum = 0;
        for (int code = 0; code <= 40; ++code) sum += SumLookup(static_cast<PEaseType>(code));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPerCurve * 41);
}
BENCHMARK(BM_CurvesThroughLookup)->Unit(benchmark::kMillisecond);

void BM_CurvesInline(benchmark::State& state) {
    namespace ease = PModule::ease;
    for (auto _ : state) {
        float sum = 0;
#define PM_INLINE(name, unit) sum += SumInline<unit>();
        PM_CURVES(PM_INLINE)
#undef PM_INLINE
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPerCurve * 41);
}
BENCHMARK(BM_CurvesInline)->Unit(benchmark::kMillisecond);

}  // namespace
