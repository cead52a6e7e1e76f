/*
 * Compares playing a Theora clip through the engine's video source with decoding the same bytes by
 * hand. Both sides take the clip from ClipBytes(), write into a render texture of the clip's size
 * and count pictures as items, so the difference in rate is what the engine adds around the
 * decoder. Each iteration goes through the clip from its start.
 */
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "engine/anim/Video.h"
#include "engine/object/Engine.h"
#include "support/TheoraClips.h"

namespace {

constexpr int kWidth = 320, kHeight = 240, kFrames = 60, kRate = 30;

// Encoded on the first call and kept. Both benchmarks call it ahead of their timed loop, so the
// encoding is not measured.
const std::string& ClipBytes() {
    static const std::string bytes = test::TheoraBytes(kWidth, kHeight, kFrames, kRate);
    return bytes;
}

// The whole clip through a video source writing into a render texture, one frame per engine frame.
void BM_VideoSource(benchmark::State& state) {
    engine::Engine e(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
    const std::string& bytes = ClipBytes();
    auto clip = engine::VideoClip::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!clip) {
        state.SkipWithError("the clip does not load");
        return;
    }
    auto target = std::make_shared<engine::RenderTexture>(kWidth, kHeight);
    auto player = engine::Node::Create("video")->AddComponent<engine::VideoSource>();
    player->output = engine::VideoOutput::Texture;
    player->SetTargetTexture(target);
    player->SetClip(clip);
    // One frame is run before timing and before Play, so the work of a first engine frame stays
    // out of the measurement.
    e.RunFrame(1.0 / kRate);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // The difference counts this pass's pictures alone, whatever was shown before it.
        const std::uint64_t before = player->FramesShown();
        player->Play();
        while (player->IsPlaying()) e.RunFrame(1.0 / kRate);
        frames += player->FramesShown() - before;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VideoSource)->Unit(benchmark::kMillisecond);

// The colour sums leave the byte range, and a bare cast would wrap them: y = 255 with cr = 127
// gives (71350 + 51943) >> 8 = 481, which has to end as 255 and not as 225.
std::uint8_t Clamp(int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The reference: the same packets decoded with libtheora in a plain loop, each picture written
// into the same texture with the same conversion.
void BM_VideoPlainLoop(benchmark::State& state) {
    const std::string& bytes = ClipBytes();
    engine::RenderTexture target(kWidth, kHeight);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        // libogg lends room inside its own state. The bytes count as input only once
        // ogg_sync_wrote is told how many were copied.
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
        ogg_stream_state stream;
        bool streaming = false;
        th_info info;
        th_comment comment;
        th_setup_info* setup = nullptr;
        th_dec_ctx* dec = nullptr;
        th_info_init(&info);
        th_comment_init(&comment);
        ogg_page page;
        ogg_packet packet;
        // The whole clip is already in the buffer, so a result other than 1 means that no further
        // page is ready and the pass is over.
        while (ogg_sync_pageout(&sync, &page) == 1) {
            if (!streaming) {
                // The serial number is known only from the first page, and the stream refuses
                // pages that carry another one.
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                streaming = true;
            }
            ogg_stream_pagein(&stream, &page);
            while (ogg_stream_packetout(&stream, &packet) == 1) {
                if (!dec) {
                    // Header packets give a positive result and are used up. The first picture
                    // packet gives 0, and it has to fall through to the decoder below or the first
                    // picture would be lost.
                    if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) continue;
                    dec = th_decode_alloc(&info, setup);
                }
                th_decode_packetin(dec, &packet, nullptr);
                th_ycbcr_buffer planes;
                th_decode_ycbcr_out(dec, planes);
                engine::Rgba8* out = target.MutablePixels().data();
                for (int r = 0; r < kHeight; ++r) {
                    // Brightness has a value per pixel, colour one per 2 × 2 block, so rows 0 and
                    // 1 both read colour row 0. Rows are found through the stride, which can
                    // differ from the width.
                    const std::uint8_t* y = planes[0].data + r * planes[0].stride;
                    const std::uint8_t* u = planes[1].data + (r >> 1) * planes[1].stride;
                    const std::uint8_t* v = planes[2].data + (r >> 1) * planes[2].stride;
                    // The decoder's rows run from the top and the texture's from the bottom: row 0
                    // lands in row 239.
                    engine::Rgba8* row = out + (kHeight - 1 - r) * kWidth;
                    for (int x = 0; x < kWidth; ++x) {
                        // Fixed-point arithmetic in 256ths, with 128 added to round. With neutral
                        // colour, y = 16 gives 128 >> 8 = 0 and y = 235 gives 65390 >> 8 = 255.
                        const int c = 298 * (y[x] - 16) + 128, cb = u[x >> 1] - 128, cr = v[x >> 1] - 128;
                        row[x] =
                            engine::Rgba8{Clamp((c + 409 * cr) >> 8), Clamp((c - 100 * cb - 208 * cr) >> 8),
                                          Clamp((c + 516 * cb) >> 8), 255};
                    }
                }
                ++frames;
            }
        }
        // The decoder, the setup and the stream exist only if the pages brought them, hence the
        // tests. Clearing a stream that was never initialised would free stray pointers.
        if (dec) th_decode_free(dec);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (streaming) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VideoPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
