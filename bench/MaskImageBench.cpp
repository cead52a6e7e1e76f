// A 32-corner polygon with its rim, rebuilt through the image against a plain loop writing the
// same 65 vertices and 96 triangles into a vertex list.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"
#include "scene/ui/widgets/PolygonImage.h"

namespace {

constexpr int kCorners = 32;

void BM_PolygonRim_Image(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine{engine::EngineOptions{clock, nullptr}};
    auto canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto node = engine::Node::Create("chart", canvas.get());
    auto img = node->AddComponent<PModule::PolygonImage>();
    node->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 300});
    img->SetCount(kCorners);
    img->SetFadeOut(2);
    img->RebuildMesh();
    if (img->GetMesh().VertexCount() != 1 + 2 * kCorners || img->GetMesh().IndexCount() != 9 * kCorners)
        state.SkipWithError("unexpected mesh");
    for (auto _ : state) {
        img->RebuildMesh();
        benchmark::DoNotOptimize(img->GetMesh().Vertices().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolygonRim_Image);

void BM_PolygonRim_PlainLoop(benchmark::State& state) {
    engine::VertexList mesh;
    const float radius = 100, fade = 2, w = 300, h = 300;
    const engine::Rgba8 c{255, 255, 255, 255}, clear{255, 255, 255, 0};
    for (auto _ : state) {
        mesh.Clear();
        mesh.AddVertex({0, 0, 0}, c, {0.5f, 0.5f});
        for (int ring = 0; ring < 2; ++ring) {
            const float r = ring == 0 ? radius - fade : radius;
            for (int i = 0; i < kCorners; ++i) {
                const float t = 6.2831855f / kCorners * static_cast<float>(i);
                const float x = std::sin(t) * r, y = std::cos(t) * r;
                mesh.AddVertex({x, y, 0}, ring == 0 ? c : clear, {0.5f + x / w, 0.5f + y / h});
            }
        }
        const int n = kCorners;
        for (int k = 1; k < n; ++k) mesh.AddTriangle(0, k, k + 1);
        mesh.AddTriangle(0, n, 1);
        for (int k = 1; k < n; ++k) {
            mesh.AddTriangle(k, n + k, k + 1);
            mesh.AddTriangle(k + 1, n + k, n + k + 1);
        }
        mesh.AddTriangle(n, n + 1, 1);
        mesh.AddTriangle(n, 2 * n, n + 1);
        benchmark::DoNotOptimize(mesh.Vertices().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolygonRim_PlainLoop);

}  // namespace
