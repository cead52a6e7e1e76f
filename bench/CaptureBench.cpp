// The UI helpers' blur of a 1080 × 1920 capture (two rounds, taps 1 and 2 texels apart) against
// a separable convolution with the same seven-tap kernel written here over the same pixels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchStage.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "scene/ui/PUICtr.h"

namespace {

constexpr int kW = 1080, kH = 1920, kRounds = 2;
constexpr int kTaps[7] = {1, 6, 15, 20, 15, 6, 1};  // sum 64

using bench::Stage;

std::shared_ptr<engine::Texture2D> Capture() {
    auto t = std::make_shared<engine::Texture2D>(kW, kH);
    auto& px = t->MutablePixels();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[static_cast<std::size_t>(y * kW + x)] =
                engine::Rgba8(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                              static_cast<std::uint8_t>((x ^ y) & 255), 255);
    return t;
}

void BM_GaussianBlurCapture(benchmark::State& state) {
    Stage stage;
    auto capture = Capture();
    auto data = base::MakeDict({{"blueSize", 1}, {"downSample", 1}, {"iterations", kRounds}});
    for (auto _ : state) {
        auto out = PModule::PUICtr::GaussianBlur(capture, data);
        benchmark::DoNotOptimize(out->Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_GaussianBlurCapture)->Unit(benchmark::kMillisecond);

// One direction of the kernel, taps `spacing` texels apart, edges clamped, rounded to nearest.
void Pass(const std::vector<engine::Rgba8>& in, std::vector<engine::Rgba8>& out, int spacing, bool across) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 7; ++k) {
                const int sx = across ? std::clamp(x + spacing * (k - 3), 0, kW - 1) : x;
                const int sy = across ? y : std::clamp(y + spacing * (k - 3), 0, kH - 1);
                const engine::Rgba8 c = in[static_cast<std::size_t>(sy * kW + sx)];
                r += c.r * kTaps[k], g += c.g * kTaps[k], b += c.b * kTaps[k], a += c.a * kTaps[k];
            }
            out[static_cast<std::size_t>(y * kW + x)] = engine::Rgba8(
                static_cast<std::uint8_t>((r + 32) >> 6), static_cast<std::uint8_t>((g + 32) >> 6),
                static_cast<std::uint8_t>((b + 32) >> 6), static_cast<std::uint8_t>((a + 32) >> 6));
        }
}

void BM_SeparableConvolutionLoop(benchmark::State& state) {
    auto capture = Capture();
    for (auto _ : state) {
        std::vector<engine::Rgba8> first = capture->Pixels(), second(first.size());
        for (int i = 0; i < kRounds; ++i) {
            Pass(first, second, 1 + i, true);
            Pass(second, first, 1 + i, false);
        }
        std::vector<engine::Rgba8> result = first;
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_SeparableConvolutionLoop)->Unit(benchmark::kMillisecond);

}  // namespace
