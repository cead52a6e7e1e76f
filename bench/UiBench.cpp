#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "res/files/PFileCtr.h"
#include "res/manager/PResCtr.h"

namespace {

// A 2048 × 2048 picture with gradients and some noise, so the encoder has real work.
const engine::TexturePtr& PictureTexture() {
    static const engine::TexturePtr tex = [] {
        auto t = std::make_shared<engine::Texture2D>(2048, 2048);
        std::uint32_t seed = 12345;
        auto& px = t->MutablePixels();
        for (int y = 0; y < 2048; ++y)
            for (int x = 0; x < 2048; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const auto noise = static_cast<std::uint8_t>(seed >> 28);
                px[static_cast<std::size_t>(y) * 2048 + static_cast<std::size_t>(x)] =
                    engine::Rgba8(static_cast<std::uint8_t>(x / 8 + noise), static_cast<std::uint8_t>(y / 8),
                                  static_cast<std::uint8_t>((x + y) / 16), 255);
            }
        return t;
    }();
    return tex;
}
const engine::Texture2D& Picture() {
    return *PictureTexture();
}

const std::vector<std::uint8_t>& PictureFile() {
    static const std::vector<std::uint8_t> png = Picture().EncodePng();
    return png;
}

void Append(void* ctx, void* data, int size) {
    auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
    o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// The image library decoding the bytes on its own.
void BM_PngDecode_Library(benchmark::State& state) {
    const auto& png = PictureFile();
    for (auto _ : state) {
        int w, h, c;
        unsigned char* p = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &c, 4);
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngDecode_Library)->Unit(benchmark::kMillisecond);

// The same bytes made into a texture and a sprite over it, as a local image load does.
void BM_PngDecode_Sprite(benchmark::State& state) {
    const auto& png = PictureFile();
    for (auto _ : state) {
        auto tex = engine::Texture2D::Decode(png);
        auto sprite = engine::Sprite::Create(tex, {0, 0, 2048, 2048}, {0.5f, 0.5f});
        benchmark::DoNotOptimize(sprite);
    }
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngDecode_Sprite)->Unit(benchmark::kMillisecond);

void BM_PngEncode_Library(benchmark::State& state) {
    // The library gets the pixels top row first, as it wants them.
    const auto& px = Picture().Pixels();
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        stbi_write_png_to_func(Append, &out, 2048, 2048, 4, px.data(), 2048 * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngEncode_Library)->Unit(benchmark::kMillisecond);

// A texture written as a PNG file's bytes, as an image save does before the write.
void BM_PngEncode_Texture(benchmark::State& state) {
    const auto& tex = Picture();
    for (auto _ : state) {
        auto out = tex.EncodePng();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngEncode_Texture)->Unit(benchmark::kMillisecond);

// A folder of its own for the file benchmarks, removed at exit.
struct BenchDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pmodule-bench-ui-" + std::to_string(::getpid()));
    BenchDir() { std::filesystem::create_directories(path); }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
std::string BenchFile(const char* name) {
    static BenchDir dir;
    return (dir.path / name).string();
}

// The picture's PNG file, written once.
const std::string& PictureOnDisk() {
    static const std::string path = [] {
        std::string p = BenchFile("picture.png");
        PModule::PFileCtr::WriteBinary(p, base::MakeBytes(PictureFile()));
        return p;
    }();
    return path;
}

// The image library reading and decoding the file on its own.
void BM_PngFileLoad_Library(benchmark::State& state) {
    const std::string& path = PictureOnDisk();
    for (auto _ : state) {
        int w, h, c;
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &c, 4);
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngFileLoad_Library)->Unit(benchmark::kMillisecond);

// The same file as a sprite from the resource manager's local image load.
void BM_PngFileLoad_LoadSpriteLocal(benchmark::State& state) {
    const std::string& path = PictureOnDisk();
    for (auto _ : state) {
        auto sprite = PModule::PResCtr::LoadSpriteLocal(path);
        if (!sprite) state.SkipWithError("the picture did not load");
        benchmark::DoNotOptimize(sprite);
    }
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngFileLoad_LoadSpriteLocal)->Unit(benchmark::kMillisecond);

void BM_PngFileSave_Library(benchmark::State& state) {
    const auto& px = Picture().Pixels();
    const std::string path = BenchFile("library.png");
    for (auto _ : state) {
        if (!stbi_write_png(path.c_str(), 2048, 2048, 4, px.data(), 2048 * 4))
            state.SkipWithError("the library did not write");
    }
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngFileSave_Library)->Unit(benchmark::kMillisecond);

// The texture saved as a PNG file by the resource manager (staged, flushed and renamed in place).
void BM_PngFileSave_SaveImagePath(benchmark::State& state) {
    const engine::AnyTexturePtr tex = PictureTexture();
    const std::string path = BenchFile("manager.png");
    for (auto _ : state) PModule::PResCtr::SaveImagePath(tex, path);
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_PngFileSave_SaveImagePath)->Unit(benchmark::kMillisecond);

std::string LongText() {
    static const std::string words[] = {"layout ", "glyph ", "Wrapped ", "text, ", "measured ",
                                        "lines\n", "quads ", "canvas ",  "scale "};
    std::string t;
    for (std::size_t i = 0; t.size() < 10000; ++i) t += words[i % 9];
    t.resize(10000);
    return t;
}

// FreeType loading the glyph of every character of the text, at the layout's size.
void BM_Text10k_FreeTypeLoads(benchmark::State& state) {
    FT_Library lib;
    FT_Face face;
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, engine::Font::kDefaultPath, 0, &face);
    FT_Set_Pixel_Sizes(face, 0, 20);
    const std::string text = LongText();
    for (auto _ : state) {
        long advance = 0;
        for (unsigned char c : text) {
            FT_Load_Char(face, c, FT_LOAD_DEFAULT);
            advance += face->glyph->advance.x;
        }
        benchmark::DoNotOptimize(advance);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Text10k_FreeTypeLoads)->Unit(benchmark::kMicrosecond);

// The same text laid out again (glyph metrics cached), wrapped in a 600-pixel box.
void BM_Text10k_LayoutAgain(benchmark::State& state) {
    engine::TextLayoutSettings s;
    s.font = engine::Font::Default();
    s.fontSize = 20;
    s.generationExtents = {600, 0};
    const std::string text = LongText();
    engine::TextLayout::Generate(text, s);
    for (auto _ : state) {
        auto r = engine::TextLayout::Generate(text, s);
        benchmark::DoNotOptimize(r.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Text10k_LayoutAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
