// UI helpers: a full nine-slice rebuild of a sliced filled image against a loop writing the same
// 36 vertices and 54 indices, and binding one button again and again.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchStage.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace {

using bench::Stage;

void BM_SlicedFilledNineSliceRebuild(benchmark::State& state) {
    Stage stage;
    auto canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto node = engine::Node::Create("bar", canvas.get());
    auto img = node->AddComponent<PModule::SlicedFilledImage>();
    node->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    auto sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(64, 64), {0, 0, 64, 64}, {0.5f, 0.5f});
    // With 10 + 14 < 200 across and 12 + 16 < 100 up, the borders leave a middle, so all nine
    // cells have an area and none can be left out as empty.
    sprite->SetBorder({10, 12, 14, 16});
    img->SetSprite(sprite);
    for (auto _ : state) {
        img->RebuildMesh();
        benchmark::DoNotOptimize(img->GetMesh().VertexCount());
    }
    // Shows how many vertices the last rebuild left, to hold against the 36 of the bare loop.
    state.counters["vertices"] = img->GetMesh().VertexCount();
}
BENCHMARK(BM_SlicedFilledNineSliceRebuild);

// The same 36 vertices and 54 indices written by a bare loop.
void BM_NineSliceBareLoop(benchmark::State& state) {
    engine::VertexList mesh;
    // The cuts of a centred 200 × 100 box with the borders 10, 12, 14, 16 (left, bottom, right,
    // top): -100 + 10 = -90 and 100 - 14 = 86 across, -50 + 12 = -38 and 50 - 16 = 34 up. The
    // texture cuts are the same borders over 64, rounded: 10 / 64 is about 0.15 and 50 / 64 about
    // 0.78.
    const float xs[4] = {-100, -90, 86, 100}, ys[4] = {-50, -38, 34, 50};
    const float us[4] = {0, 0.15f, 0.78f, 1}, vs[4] = {0, 0.19f, 0.75f, 1};
    const engine::Rgba8 c(255, 255, 255, 255);
    for (auto _ : state) {
        // Without this the mesh would grow by 36 vertices a pass, and the growth would be timed as
        // well.
        mesh.Clear();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Cells share no vertices, so each one indexes from its own base: the second cell
                // has n = 4 and the triangles 4, 5, 6 and 6, 7, 4.
                const int n = mesh.VertexCount();
                mesh.AddVertex({xs[i], ys[j], 0}, c, {us[i], vs[j]});
                mesh.AddVertex({xs[i], ys[j + 1], 0}, c, {us[i], vs[j + 1]});
                mesh.AddVertex({xs[i + 1], ys[j + 1], 0}, c, {us[i + 1], vs[j + 1]});
                mesh.AddVertex({xs[i + 1], ys[j], 0}, c, {us[i + 1], vs[j]});
                mesh.AddTriangle(n, n + 1, n + 2);
                mesh.AddTriangle(n + 2, n + 3, n);
            }
        benchmark::DoNotOptimize(mesh.VertexCount());
    }
}
BENCHMARK(BM_NineSliceBareLoop);

// Binding the same button N times: the time per bind stays flat and one listener is left.
void BM_BindBtnRepeated(benchmark::State& state) {
    Stage stage;
    auto node = engine::Node::Create("btn");
    auto button = node->AddComponent<engine::Button>();
    const auto n = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < n; ++i)
            PModule::PUICtr::BindBtn(node.get(), [](PModule::PUICtr::NodeRef) {});
    }
    state.counters["listeners"] = static_cast<double>(button->OnClick().Size());
    // The rate flag multiplies n by the iterations and divides by the time, and the invert flag
    // turns that into seconds per bind: 1000 binds in 1 ms show as 1 µs.
    state.counters["per_bind"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BindBtnRepeated)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
