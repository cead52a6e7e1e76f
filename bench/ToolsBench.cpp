/*
 * Measures two kinds of tool work: turning a texture gray, and one camera's walk over a growing
 * set of gizmo shapes. The gray conversion runs twice, through a compute program and as a bare
 * loop, over the same input and with pixels as the item count, so the two rates compare directly.
 * Setup sits before each timed loop, which leaves only the dispatch, the loop or the walk inside
 * the measurement.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/render/ComputeProgram.h"
#include "engine/render/RenderTexture.h"
#include "tools/PGizmosCtr.h"

namespace {

// A multiple of the 8-pixel group side: 1024 / 8 = 128 groups each way cover the whole texture.
// The division is on integers, so a side such as 1020 would give 127 groups and leave the last 4
// rows and columns out.
constexpr int kSide = 1024;

std::shared_ptr<engine::Texture2D> Input() {
    auto t = std::make_shared<engine::Texture2D>(kSide, kSide);
    auto& px = t->MutablePixels();
    // The index is spread over three channels, so no two of the 2^20 pixels are alike: pixel
    // 0x12345 gets 0x45, 0x23 and 0x01.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = engine::Rgba8(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                              static_cast<std::uint8_t>(i >> 16), 200);
    return t;
}

// "Gray" over a 1024 × 1024 texture through the program's dispatch, in 8 × 8 groups.
void BM_GrayDispatch(benchmark::State& state) {
    auto input = Input();
    auto out = std::make_shared<engine::RenderTexture>(kSide, kSide, 24);
    out->enableRandomWrite = true;
    std::string error;
    auto program = engine::ComputeProgram::Read(R"({"program": "Gray"})", "gray", error);
    const int k = program->FindKernel("Gray");
    program->SetTexture(k, "inputTexture", input);
    program->SetTexture(k, "outputTexture", out);
    for (auto _ : state) {
        program->Dispatch(k, kSide / 8, kSide / 8, 1);
        // Marks the output as read and memory as changed, so the writes of one pass cannot be
        // dropped as overwritten by the next.
        benchmark::DoNotOptimize(out->Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_GrayDispatch)->Unit(benchmark::kMillisecond);

// The same conversion as a plain loop over the pixels: the reference.
void BM_GrayPlainLoop(benchmark::State& state) {
    auto input = Input();
    auto out = std::make_shared<engine::RenderTexture>(kSide, kSide, 24);
    for (auto _ : state) {
        const auto& src = input->Pixels();
        auto& dst = out->MutablePixels();
        for (std::size_t i = 0; i < src.size(); ++i) dst[i] = engine::GrayOf(src[i]);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_GrayPlainLoop)->Unit(benchmark::kMillisecond);

// Takes the shapes and forgets them: only the walk is measured.
struct NullDrawer : engine::GizmoDrawer {
    // Each callback adds its arguments here, so they have to be computed and the calls are not
    // empty.
    float sink = 0;
    void SetColor(engine::Color c) override { sink += c.r; }
    void WireBox(engine::Vector3 c, engine::Vector3 s) override { sink += c.x + s.x; }
    void WireSphere(engine::Vector3 c, float r) override { sink += c.x + r; }
    void Line(engine::Vector3 a, engine::Vector3 b) override { sink += a.x + b.x; }
};

// One camera's walk over n shapes of all three kinds, a quarter of them for another camera.
void BM_GizmoWalk(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    // Declared before the nodes: locals go in reverse order, so the engine outlives the holder,
    // the anchors and the component.
    engine::Engine engine{engine::EngineOptions{clock, nullptr}};
    auto holder = engine::Node::Create("gizmos");
    auto g = holder->AddComponent<PModule::PGizmosCtr>();
    g->OnInitSlt();
    const int n = static_cast<int>(state.range(0));
    // The shapes get a raw pointer or a Ref, so the nodes are held here until the run ends.
    std::vector<std::shared_ptr<engine::Node>> anchors;
    for (int i = 0; i < n; ++i) {
        anchors.push_back(engine::Node::Create("a"));
        anchors.back()->SetPosition({static_cast<float>(i), 0, 0});
        // 3 and 4 share no factor, so both cameras get all three kinds: for "Other", i = 3 is kind
        // 1, i = 7 kind 2 and i = 11 kind 3.
        const char* cam = i % 4 == 3 ? "Other" : "UICamera";
        if (i % 3 == 2) {
            std::vector<engine::Ref<engine::Node>> pts{engine::Ref<engine::Node>(anchors.back()),
                                                       engine::Ref<engine::Node>(anchors.front())};
            g->CreateGizmos(0, nullptr, 3, std::nullopt, std::nullopt, std::nullopt, pts, cam);
        } else {
            g->CreateGizmos(0, anchors.back().get(), 1 + i % 3, engine::Vector3(1, 1, 1), std::nullopt,
                            std::nullopt, std::nullopt, cam);
        }
    }
    NullDrawer d;
    for (auto _ : state) {
        g->DrawGizmos("UICamera", d);
        benchmark::DoNotOptimize(d.sink);
    }
    state.SetComplexityN(n);
    // Counts all n shapes, those of the other camera included, so the rate is per shape held and
    // not per shape drawn.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GizmoWalk)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
