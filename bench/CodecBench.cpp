// File digests through PEncode against the raw library calls over the same file, read the same
// way (1 MB chunks), and gzip through GZipCompress against zlib's compress2 at the same level.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <xxhash.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "res/codec/GZipCompress.h"
#include "res/codec/PEncode.h"

namespace {

constexpr std::size_t kFileSize = 64u << 20;
constexpr std::size_t kTextSize = 16u << 20;
constexpr std::size_t kChunk = 1u << 20;

// A 64 MB file of random bytes, written once per run and removed at exit.
const std::string& BigFile() {
    static struct File {
        std::string path;
        File() {
            path = (std::filesystem::temp_directory_path() /
                    ("pmodule-codec-bench-" + std::to_string(::getpid())))
                       .string();
            std::mt19937_64 rng(42);
            std::string data(kFileSize, '\0');
            for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
                std::uint64_t v = rng();
                std::memcpy(&data[i], &v, 8);
            }
            std::ofstream(path, std::ios::binary)
                .write(data.data(), static_cast<std::streamsize>(data.size()));
        }
        ~File() { std::filesystem::remove(path); }
    } file;
    return file.path;
}

// 16 MB of word text, compressible as real text is.
const base::BytesPtr& Text() {
    static base::BytesPtr text = [] {
        static const char* words[] = {"resource ",  "panel ",  "label, ", "catalog ",
                                      "download\n", "bundle ", "the ",    "of ",
                                      "scene. ",    "node ",   "value ",  "settings "};
        std::mt19937 rng(7);
        auto b = std::make_shared<base::Bytes>();
        b->reserve(kTextSize);
        while (b->size() < kTextSize) {
            const char* w = words[rng() % 12];
            b->insert(b->end(), w, w + std::strlen(w));
        }
        b->resize(kTextSize);
        return b;
    }();
    return text;
}

template <class F>
void ReadChunks(const std::string& path, F&& f) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("open failed");
    auto buf = std::make_unique_for_overwrite<std::uint8_t[]>(kChunk);
    for (;;) {
        ssize_t n = ::read(fd, buf.get(), kChunk);
        if (n <= 0) break;
        f(buf.get(), static_cast<std::size_t>(n));
    }
    ::close(fd);
}

void BM_MD5File_PEncode(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) benchmark::DoNotOptimize(PModule::PEncode::MD5File(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_MD5File_RawEVP(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
        ReadChunks(path, [&](const std::uint8_t* p, std::size_t n) { EVP_DigestUpdate(ctx, p, n); });
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx, md, &len);
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(md);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_XXHashFile_PEncode(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) benchmark::DoNotOptimize(PModule::PEncode::XXHashFile(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_XXHashFile_RawXXH32(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) {
        XXH32_state_t* st = XXH32_createState();
        XXH32_reset(st, 0);
        ReadChunks(path, [&](const std::uint8_t* p, std::size_t n) { XXH32_update(st, p, n); });
        benchmark::DoNotOptimize(XXH32_digest(st));
        XXH32_freeState(st);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_Gzip16MB_GZipCompress(benchmark::State& state) {
    const base::BytesPtr& text = Text();
    std::size_t outSize = 0;
    for (auto _ : state) {
        auto out = PModule::GZipCompress::Compress(text);
        outSize = out->size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["ratio"] = static_cast<double>(outSize) / static_cast<double>(kTextSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

void BM_Gzip16MB_RawCompress2(benchmark::State& state) {
    const base::BytesPtr& text = Text();
    std::size_t outSize = 0;
    for (auto _ : state) {
        uLongf len = compressBound(static_cast<uLong>(text->size()));
        auto out = std::make_shared<base::Bytes>(len);
        compress2(out->data(), &len, text->data(), static_cast<uLong>(text->size()),
                  PModule::GZipCompress::kLevel);
        out->resize(len);
        outSize = len;
        benchmark::DoNotOptimize(out);
    }
    state.counters["ratio"] = static_cast<double>(outSize) / static_cast<double>(kTextSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

BENCHMARK(BM_MD5File_PEncode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MD5File_RawEVP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_XXHashFile_PEncode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_XXHashFile_RawXXH32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Gzip16MB_GZipCompress)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Gzip16MB_RawCompress2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
