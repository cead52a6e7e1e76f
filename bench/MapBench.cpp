// The triangle tests of the geometry helpers over a million random cases, against the same
// formulas written out in a plain loop in the same run; the outline shader's passes at three
// frame sizes (time per pixel should stay level).

#include <benchmark/benchmark.h>

#include <limits>
#include <random>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "scene/map/OutlineShader.h"
#include "scene/map/PGraphicAlgorithm.h"

namespace {

using engine::Vector3;
using G = PModule::PGraphicAlgorithm;

struct Case {
    Vector3 q1, q2, p1, p2, p3;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> d(-1, 1);
        auto v = [&] { return Vector3(d(rng), d(rng), d(rng)); };
        std::vector<Case> out(1'000'000);
        for (auto& c : out) c = {v(), v(), v(), v(), v()};
        return out;
    }();
    return cases;
}

// ---- the formulas, written out ----

int Tol(float v) {
    constexpr float eps = std::numeric_limits<float>::denorm_min();
    return v > eps ? 1 : (v < -eps ? -1 : 0);
}
int Vol(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const Vector3 ab = b - a, ac = c - a, ad = d - a;
    return Tol(((ab.y * ac.z - ab.z * ac.y) * ad.x + (ab.z * ac.x - ab.x * ac.z) * ad.y +
                (ab.x * ac.y - ab.y * ac.x) * ad.z) /
               6.0f);
}
bool PlainCheck(const Case& c, int& edge) {
    edge = 0;
    if (Vol(c.q1, c.p1, c.p2, c.p3) == Vol(c.q2, c.p1, c.p2, c.p3)) return false;
    const int s[3] = {Vol(c.q1, c.q2, c.p1, c.p2), Vol(c.q1, c.q2, c.p2, c.p3), Vol(c.q1, c.q2, c.p3, c.p1)};
    int zeros = 0, ref = 0;
    for (int v : s) {
        if (v == 0)
            edge = ++zeros;
        else if (ref == 0)
            ref = v;
        else if (v != ref)
            return false;
    }
    return true;
}
bool PlainPoints(const Case& c, float& t, float& u, float& v) {
    const Vector3 e1 = c.p2 - c.p1, e2 = c.p3 - c.p1, d = c.q2 - c.q1, w = c.q1 - c.p1;
    const Vector3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const float det = d.x * n.x + d.y * n.y + d.z * n.z;
    const Vector3 cr{w.y * d.z - w.z * d.y, w.z * d.x - w.x * d.z, w.x * d.y - w.y * d.x};
    u = -(e2.x * cr.x + e2.y * cr.y + e2.z * cr.z) / det;
    v = (e1.x * cr.x + e1.y * cr.y + e1.z * cr.z) / det;
    t = -(w.x * n.x + w.y * n.y + w.z * n.z) / det;
    return static_cast<double>(-det) >= 0.000001 && t >= 0 && u >= 0 && v >= 0 && u + v <= 1;
}

void BM_SegmentCheck(benchmark::State& state) {
    const auto& cases = Cases();
    for (auto _ : state) {
        int hits = 0, edges = 0;
        for (const Case& c : cases) {
            int edge = 0;
            hits += G::LineIntersectTri_Check(c.q1, c.q2, c.p1, c.p2, c.p3, edge);
            edges += edge;
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(edges);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cases.size()));
}
BENCHMARK(BM_SegmentCheck)->Unit(benchmark::kMillisecond);

void BM_SegmentCheckPlainLoop(benchmark::State& state) {
    const auto& cases = Cases();
    for (auto _ : state) {
        int hits = 0, edges = 0;
        for (const Case& c : cases) {
            int edge = 0;
            hits += PlainCheck(c, edge);
            edges += edge;
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(edges);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cases.size()));
}
BENCHMARK(BM_SegmentCheckPlainLoop)->Unit(benchmark::kMillisecond);

void BM_RayPoints(benchmark::State& state) {
    const auto& cases = Cases();
    for (auto _ : state) {
        int hits = 0;
        float sum = 0;
        for (const Case& c : cases) {
            Vector3 ret, n;
            float t = 0, u = 0, v = 0;
            hits += G::LineIntersectTri_Points(c.q1, c.q2, c.p1, c.p2, c.p3, ret, t, u, v, n);
            sum += t + u + v + ret.x + n.z;
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cases.size()));
}
BENCHMARK(BM_RayPoints)->Unit(benchmark::kMillisecond);

void BM_RayPointsPlainLoop(benchmark::State& state) {
    const auto& cases = Cases();
    for (auto _ : state) {
        int hits = 0;
        float sum = 0;
        for (const Case& c : cases) {
            float t = 0, u = 0, v = 0;
            hits += PlainPoints(c, t, u, v);
            const Vector3 d = c.q2 - c.q1;
            const Vector3 e1 = c.p2 - c.p1, e2 = c.p3 - c.p1;
            sum += t + u + v + (c.q1.x + d.x * t) + (e1.x * e2.y - e1.y * e2.x);
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cases.size()));
}
BENCHMARK(BM_RayPointsPlainLoop)->Unit(benchmark::kMillisecond);

// The flood of a four-pixel outline as the feature schedules it (start, steps 4.5, 2.5, 1.5), the
// outline and the copy onto the picture, around a disc of a quarter of the frame's width.
void BM_OutlinePasses(benchmark::State& state) {
    using PModule::OutlineShader;
    const int n = static_cast<int>(state.range(0));
    engine::RenderTexture silhouette(n, n), nearest(n, n), pingPong(n, n), outline(n, n), picture(n, n);
    const int c = n / 2, r = n / 8;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= r * r)
                silhouette.SetPixel(x, y, {255, 255, 255, 255});
    engine::Material m;
    m.SetColor("_OutlineColor", {1, 0, 0, 1});
    m.SetFloat("_OutlineWidth", 4);
    for (auto _ : state) {
        OutlineShader::JumpFloodInit(silhouette, pingPong, m);
        engine::RenderTexture* from = &pingPong;
        engine::RenderTexture* to = &nearest;
        for (float step : {4.5f, 2.5f, 1.5f}) {
            m.SetFloat("_JumpFloodStepWidth", step);
            OutlineShader::JumpFlood(*from, *to, m);
            std::swap(from, to);
        }
        OutlineShader::Outline(*from, outline, m);
        OutlineShader::BlitToTarget(outline, picture, m);
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_OutlinePasses)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
