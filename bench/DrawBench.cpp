/*
 * Times two drawing jobs, a UI frame and a two-pass blur, each done once by the engine and once by
 * a plain loop over the same pictures. Both UI benchmarks share one screen that is built on first
 * use. The plain loop takes its rectangles from that screen's sprites and text meshes before
 * timing starts, so it depends on the frame that the constructor runs. The blur benchmarks
 * likewise share one source picture and write to buffers of their own.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/object/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace {

using engine::Rgba8;

constexpr int kWidth = 1080, kHeight = 1920;

// A 1080 × 1920 screen with 500 half-transparent images of 48 to 143 pixels at whole-pixel
// places and 200 one-line texts, built once; the frame is drawn from the built meshes.
struct Ui {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::Node> canvas;
    std::vector<std::shared_ptr<engine::Image>> images;
    std::vector<std::shared_ptr<engine::Text>> texts;

    Ui() {
        engine::RegisterEngineTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        engine->Screen().width = kWidth;
        engine->Screen().height = kHeight;
        canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        std::uint32_t seed = 7;
        auto next = [&](std::uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % n);
        };
        for (int i = 0; i < 500; ++i) {
            const int w = 48 + next(96), h = 48 + next(96);
            auto tex = std::make_shared<engine::Texture2D>(w, h);
            // The casts keep the low eight bits, so colours wrap: at x = 60 red is 300 - 256 = 44.
            // Alpha runs from 128 to 255, so no texel can be skipped as fully transparent.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    tex->SetPixel(
                        x, y,
                        Rgba8(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 3),
                              static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(128 + (x + y) % 128)));
            auto n = engine::Node::Create("image", canvas.get());
            auto img = n->AddComponent<engine::Image>();
            img->SetSprite(
                engine::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0}));
            // The range keeps the picture on the screen: with a width of 143, x is at most 936 and
            // the right edge at most 1079.
            Place(*n, next(kWidth - w), next(kHeight - h), w, h);
            images.push_back(img);
        }
        for (int i = 0; i < 200; ++i) {
            auto n = engine::Node::Create("text", canvas.get());
            auto t = n->AddComponent<engine::Text>();
            t->SetText("Level " + std::to_string(i) + " score " + std::to_string(i * 37));
            t->SetFontSize(24 + i % 3 * 4);
            Place(*n, next(kWidth - 400), next(kHeight - 40), 400, 40);
            texts.push_back(t);
        }
        engine->RunFrame(1.0 / 60);  // meshes built, glyphs rendered
    }

    // Both anchors and the pivot lie at 0,0, so the size delta is the size itself and the position
    // is that of the lower-left corner. BM_DrawUi_PlainLoop relies on this when it takes a node's
    // position as the start of its rectangle.
    static void Place(engine::Node& n, int x, int y, int w, int h) {
        auto rt = n.GetComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
        rt->SetAnchoredPosition({static_cast<float>(x), static_cast<float>(y)});
    }
};

Ui& TheUi() {
    static Ui ui;
    return ui;
}

// Rounds a * b / 255 to the nearest integer without a division, exact for factors up to 255. For
// 200 and 128, x is 25728, and (25728 + 100) >> 8 gives 100, where the quotient is 100.39.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

// Blends s over d with colours not yet multiplied by alpha. Red 200 with alpha 128 over red 50
// gives 100 + 25 = 125. The alpha sum needs no limit, as its second term is at most 255 - a.
inline void Over(Rgba8& d, Rgba8 s) {
    const std::uint32_t a = s.a, ia = 255 - a;
    d.r = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Mul255(s.r, a) + Mul255(d.r, ia)));
    d.g = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Mul255(s.g, a) + Mul255(d.g, ia)));
    d.b = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Mul255(s.b, a) + Mul255(d.b, ia)));
    d.a = static_cast<std::uint8_t>(a + Mul255(d.a, ia));
}

void BM_DrawUi_Renderer(benchmark::State& state) {
    Ui& ui = TheUi();
    auto& r = ui.engine->Service<engine::Renderer>();
    for (auto _ : state) {
        r.DrawFrame();
        benchmark::DoNotOptimize(r.Screen().Pixels().data());
    }
}
BENCHMARK(BM_DrawUi_Renderer)->Unit(benchmark::kMillisecond);

// The same pictures blended texel for texel into the same rectangles, with the same rounding:
// each image's texture, each glyph's ink box in its page.
void BM_DrawUi_PlainLoop(benchmark::State& state) {
    Ui& ui = TheUi();
    std::vector<Rgba8> screen(static_cast<std::size_t>(kWidth) * kHeight);
    struct Blit {
        const engine::Texture* tex;
        int sx, sy, dx, dy, w, h;
        Rgba8 tint;
    };
    std::vector<Blit> blits;
    for (const auto& img : ui.images) {
        const auto& tex = img->GetSprite()->Texture();
        const auto p = img->GetNode()->GetPosition();
        // White leaves texels as they are, since Mul255(c, 255) is c, yet images still go through
        // the same multiplication as glyphs.
        blits.push_back({tex.get(),
                         0,
                         0,
                         static_cast<int>(p.x),
                         static_cast<int>(p.y),
                         tex->Width(),
                         tex->Height(),
                         {255, 255, 255, 255}});
    }
    for (const auto& t : ui.texts) {
        const auto& mesh = t->GetMesh();
        const auto p = t->GetNode()->GetPosition();
        for (const auto& part : mesh.Parts())
            for (int i = part.firstIndex; i < part.firstIndex + part.indexCount; i += 6) {
                // A glyph is a quad of six indices. The first names the quad's first vertex, and
                // the vertices at +3 and +1 are taken as lower left and upper right. With another
                // vertex order w or h could turn negative, and the loops below would draw nothing.
                const auto& bl = mesh.Vertex(mesh.Indices()[static_cast<std::size_t>(i)] + 3);
                const auto& tr = mesh.Vertex(mesh.Indices()[static_cast<std::size_t>(i)] + 1);
                const int w = static_cast<int>(tr.position.x - bl.position.x);
                const int h = static_cast<int>(tr.position.y - bl.position.y);
                // Texture coordinates run from 0 to 1, so multiplied by the page's size they give
                // the first texel: 0.25 on a page 512 wide is column 128.
                blits.push_back({part.texture.get(), static_cast<int>(bl.uv0.x * part.texture->Width()),
                                 static_cast<int>(bl.uv0.y * part.texture->Height()),
                                 static_cast<int>(p.x + bl.position.x), static_cast<int>(p.y + bl.position.y),
                                 w, h, bl.color});
            }
    }
    for (auto _ : state) {
        // Cleared each round, because the blend reads what the screen already holds.
        std::fill(screen.begin(), screen.end(), Rgba8{0, 0, 0, 255});
        for (const Blit& b : blits) {
            const auto& src = b.tex->Pixels();
            for (int y = 0; y < b.h; ++y) {
                const int dy = b.dy + y, sy = b.sy + y;
                if (dy < 0 || dy >= kHeight || sy >= b.tex->Height()) continue;
                for (int x = 0; x < b.w; ++x) {
                    const int dx = b.dx + x, sx = b.sx + x;
                    if (dx < 0 || dx >= kWidth || sx >= b.tex->Width()) continue;
                    Rgba8 s = src[static_cast<std::size_t>(sy) * static_cast<std::size_t>(b.tex->Width()) +
                                  static_cast<std::size_t>(sx)];
                    s = {static_cast<std::uint8_t>(Mul255(s.r, b.tint.r)),
                         static_cast<std::uint8_t>(Mul255(s.g, b.tint.g)),
                         static_cast<std::uint8_t>(Mul255(s.b, b.tint.b)),
                         static_cast<std::uint8_t>(Mul255(s.a, b.tint.a))};
                    Over(screen[static_cast<std::size_t>(dy) * kWidth + static_cast<std::size_t>(dx)], s);
                }
            }
        }
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_DrawUi_PlainLoop)->Unit(benchmark::kMillisecond);

// A 1080 × 1920 picture blurred by the blur program's two passes against the same separable
// kernel written here.
engine::RenderTexture& Capture() {
    static const auto t = [] {
        auto c = std::make_shared<engine::RenderTexture>(kWidth, kHeight);
        std::uint32_t seed = 3;
        for (auto& p : c->MutablePixels()) {
            seed = seed * 1664525u + 1013904223u;
            p = Rgba8(static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                      static_cast<std::uint8_t>(seed >> 8), 255);
        }
        return c;
    }();
    return *t;
}

void BM_Blur_Passes(benchmark::State& state) {
    engine::RenderTexture a(kWidth, kHeight), b(kWidth, kHeight);
    engine::Material m(engine::ShaderLibrary::kBlur);
    m.SetFloat(engine::ShaderLibrary::kBlurSize, 1);
    for (auto _ : state) {
        // Pass 1 reads what pass 0 has written to a, so the order matters and the two targets must
        // differ.
        engine::Blit(&Capture(), &a, m, 0);
        engine::Blit(&a, &b, m, 1);
        benchmark::DoNotOptimize(b.Pixels().data());
    }
}
BENCHMARK(BM_Blur_Passes)->Unit(benchmark::kMillisecond);

void BM_Blur_PlainConvolution(benchmark::State& state) {
    const auto& src = Capture().Pixels();
    std::vector<Rgba8> mid(src.size()), out(src.size());
    // The weights add up to 64, which lets the division below be a shift by 6.
    static constexpr int k[7] = {1, 6, 15, 20, 15, 6, 1};
    auto pass = [&](const std::vector<Rgba8>& in, std::vector<Rgba8>& o, bool horizontal) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t r = 0, g = 0, b = 0, a = 0;
                for (int t = 0; t < 7; ++t) {
                    // Samples past the border repeat the edge pixel: at x = 0 the first four all
                    // read column 0, with a joint weight of 42.
                    const int sx = horizontal ? std::clamp(x + t - 3, 0, kWidth - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + t - 3, 0, kHeight - 1);
                    const Rgba8 c = in[static_cast<std::size_t>(sy) * kWidth + static_cast<std::size_t>(sx)];
                    r += c.r * k[t], g += c.g * k[t], b += c.b * k[t], a += c.a * k[t];
                }
                // Adding 32, half of 64, rounds to the nearest value. A sum is at most 255 * 64 =
                // 16320, which gives 255 again, so no cast loses bits.
                o[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] =
                    Rgba8(static_cast<std::uint8_t>((r + 32) >> 6), static_cast<std::uint8_t>((g + 32) >> 6),
                          static_cast<std::uint8_t>((b + 32) >> 6), static_cast<std::uint8_t>((a + 32) >> 6));
            }
    };
    for (auto _ : state) {
        // The horizontal result goes to its own buffer, because writing in place would spoil
        // neighbours still to be read. Two passes of 7 samples give the 7 by 7 kernel with 14
        // reads a pixel instead of 49.
        pass(src, mid, true);
        pass(mid, out, false);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Blur_PlainConvolution)->Unit(benchmark::kMillisecond);

}  // namespace
