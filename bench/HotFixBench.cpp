// The content update: one scrambled bzip2 file from its served bytes to the staged file, against
// libbz2 and OpenSSL's MD5 called directly on the same bytes; and the comparison of a section's
// manifests as the number of files grows.

#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <openssl/evp.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/CoreTypes.h"
#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"
#include "hotfix/HotfixTypes.h"
#include "hotfix/PHotFixCtr.h"
#include "net/http/HttpTypes.h"
#include "res/codec/PEncode.h"
#include "res/codec/ZipCompress.h"
#include "res/files/MTCData.h"
#include "res/files/PFileCtr.h"

namespace {

namespace fs = std::filesystem;
using PModule::PHotFixCtr;

constexpr std::size_t kFileBytes = 16u * 1024 * 1024;

// One engine, registry and temporary folder for the whole run.
struct Env {
    std::unique_ptr<engine::Engine> eng;
    std::string dir;

    Env() {
        // Log output is thrown away, so that printing does not enter the figures.
        engine::Console::SetSink([](std::string_view) {});
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::None);
        eng = std::make_unique<engine::Engine>(engine::EngineOptions{
            std::make_shared<engine::ManualClock>(), std::make_shared<engine::FixedWallClock>()});
        std::string key;
        // Printable characters from 33 to 126; 37 and 94 share no factor, so all 94 appear before
        // the sequence repeats.
        for (int i = 0; i < 1024; ++i) key.push_back(static_cast<char>(33 + (i * 37) % 94));
        eng->SetSettings(base::MakeDict({{"scrambleKey", key}}));
        // The process id keeps two runs at the same time out of each other's files.
        dir = (fs::temp_directory_path() / ("pmodule-bench-hotfix-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir);
        eng->Application().persistentDir = dir + "/data";
        eng->Application().cacheDir = dir + "/cache";
        PModule::RegisterCoreTypes();
        PModule::RegisterCodecTypes();
        PModule::RegisterFileTypes();
        PModule::RegisterHttpTypes();
        PModule::RegisterHotfixTypes();
        PModule::PSltCtr::RunOnStart();
    }
    ~Env() {
        // The engine is left to the process's end: its worker pool may already be gone.
        (void)eng.release();
        // With an error code, remove_all reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Drives the routine from the calling thread: it is handed to the coroutine singleton, and
    // frames run until its handle reports the end. A routine that never finishes keeps this call
    // from returning.
    void RunToEnd(engine::Routine r) {
        auto h = PModule::PSltCtr::Slt<PModule::PCoroutineCtr>()->StartRoutine(std::move(r));
        while (h.IsRunning()) eng->RunFrame(1.0 / 60);
    }
};

Env& E() {
    static Env env;
    return env;
}

base::BytesPtr Bytes(const std::string& s) {
    return base::MakeBytes(base::Bytes(s.begin(), s.end()));
}

// Text-like content that bzip2 compresses about as well as game data.
std::string Content() {
    std::mt19937 rng(7);
    // The modulus 15 in the loop below is the number of these words; the two must change together.
    const char* words[] = {"local ",        "function ", "return ", "end\n",   "self.",
                           "value",         " = ",       "{",       "}",       "nil",
                           "table.insert(", ")\n",       "if ",     " then\n", "for i = 1, #list do\n"};
    std::string out;
    out.reserve(kFileBytes);
    while (out.size() < kFileBytes) out += words[rng() % 15];
    // The last word may run past the limit, so the text is cut to the exact size.
    out.resize(kFileBytes);
    return out;
}

std::string Text(const base::BytesPtr& b) {
    return std::string(b->begin(), b->end());
}

struct Served {
    std::string root;
    std::string stored;  // scrambled, uncompressed
    std::string served;  // scrambled bzip2
    base::DictPtr item;
};

const Served& File() {
    static Served f = [] {
        Served s;
        s.root = E().dir + "/served";
        const base::BytesPtr plain = Bytes(Content());
        // Both digests in the item are taken over scrambled bytes, one of the stored form and one
        // of the served form. Compression comes before scrambling, so a reader must unscramble
        // first and then decompress.
        s.stored = Text(PModule::PEncode::Encrypt(plain));
        s.served = Text(PModule::PEncode::Encrypt(PModule::ZipCompress::Compress(plain)));
        engine::WriteFileAtomic(s.root + "/big.bin", s.served);
        s.item = PModule::MHFSecItem::GetJsonData("big.bin", PModule::PEncode::MD5Str(s.stored),
                                                  PModule::PEncode::MD5Str(s.served),
                                                  static_cast<std::int64_t>(s.stored.size()));
        return s;
    }();
    return f;
}

// Gives the digest as lower-case hex, the high half of each byte first: 0xA7 becomes a7. MD5 has
// 16 bytes, so the text has 32 characters, the form in which StagedDirectly compares it with the
// item's digests.
std::string Md5(const void* data, std::size_t n) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data, n, out, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < len; ++i) {
        text += hex[out[i] >> 4];
        text += hex[out[i] & 15];
    }
    return text;
}

// The update's fetch of one file: read by address, checked, unscrambled, decompressed,
// scrambled again, checked and staged.
void StagedByTheUpdate(benchmark::State& state) {
    const Served& f = File();
    auto ctr = PModule::PSltCtr::Slt<PHotFixCtr>();
    const std::string staging = E().dir + "/stage";
    for (auto _ : state) {
        // Each round starts without a staged file, so a copy left by the last one cannot stand in
        // for the work.
        fs::remove_all(staging);
        // Starts as true, so that a routine that ends without calling back counts as a failure.
        bool error = true;
        E().RunToEnd(ctr->CopyFile2Des(f.item, f.root, staging, [&error](bool e) { error = e; }));
        if (error) state.SkipWithError("the file did not stage");
    }
    // Counts the unpacked size, as StagedDirectly does, so the two rates can be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.stored.size()));
}
// Measured in wall-clock time, because CPU time would by default cover the main thread alone and
// miss work done on others.
BENCHMARK(StagedByTheUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work with libbz2 and OpenSSL called directly on bytes read from the same file.
void StagedDirectly(benchmark::State& state) {
    const Served& f = File();
    const std::string staging = E().dir + "/direct";
    std::vector<char> out(f.stored.size() + 1);
    for (auto _ : state) {
        std::string served;
        engine::ReadWholeFile(f.root + "/big.bin", served);
        if (Md5(served.data(), served.size()) != f.item->Get("mD5Z").AsString()) state.SkipWithError("mD5Z");
        const base::BytesPtr plain = PModule::PEncode::Decrypt(Bytes(served));
        // Holds the buffer's capacity on entry and the produced length on return, so it is set
        // anew each round.
        unsigned int outLen = static_cast<unsigned int>(out.size());
        if (BZ2_bzBuffToBuffDecompress(out.data(), &outLen, reinterpret_cast<char*>(plain->data()),
                                       static_cast<unsigned int>(plain->size()), 0, 0) != BZ_OK)
            state.SkipWithError("bzip2");
        // Copies only the first outLen bytes, as the buffer may be larger than what was
        // decompressed.
        const base::BytesPtr again =
            PModule::PEncode::Encrypt(base::MakeBytes(base::Bytes(out.begin(), out.begin() + outLen)));
        if (Md5(again->data(), again->size()) != f.item->Get("mD5").AsString()) state.SkipWithError("mD5");
        engine::WriteFileAtomic(staging + "/big.bin", Text(again));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.stored.size()));
}
BENCHMARK(StagedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

// One section of n files, every tenth changed and one in a hundred gone: the comparison of the
// published and the installed manifest.
void CompareSection(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const std::string root = E().dir + "/cmp" + std::to_string(n);
    auto src = base::MakeDict(), des = base::MakeDict();
    for (int i = 0; i < n; ++i) {
        const std::string name = "sec/f" + std::to_string(i) + ".bin";
        const std::string md5 = PModule::PEncode::MD5Str(name);
        auto item = [&](const std::string& digest) {
            return base::Value(PModule::MHFSecItem::GetJsonData(name, digest, std::nullopt, 1000));
        };
        // Of 1000 files, 10 are absent from the published side, 90 carry another digest and 900
        // match. A multiple of 100 is also one of 10, so it is left out before the second test can
        // change it. Digesting the digest gives a different value of the usual length.
        if (i % 100 != 0) src->Append(name, item(i % 10 == 0 ? PModule::PEncode::MD5Str(md5) : md5));
        des->Append(name, item(md5));
    }
    auto manifest = [](const base::DictPtr& dic, const char* version) {
        return PModule::PDataParse::JSONStringify(
            base::Value(base::MakeDict({{"version", version}, {"hFDic", base::Value(dic)}})));
    };
    // The manifests are written once before timing. The comparison is given only folders, so
    // reading and parsing them belongs to its figure.
    engine::WriteFileAtomic(root + "/src/sec/AssetManifest.txt", manifest(src, "1.0.0.2"));
    engine::WriteFileAtomic(root + "/des/sec/AssetManifest.txt", manifest(des, "1.0.0.1"));
    auto ctr = PModule::PSltCtr::Slt<PHotFixCtr>();
    std::size_t listed = 0;
    for (auto _ : state) {
        // A new record for each round, so the lists counted below come from one comparison.
        auto rec = PModule::MTCData::GetJsonData("1.0.0.2", "1.0.0.1");
        bool error = true;
        E().RunToEnd(ctr->CompareSectionDir(root + "/src", root + "/des", "sec", rec,
                                            [&error](bool e) { error = e; }));
        if (error) state.SkipWithError("the comparison failed");
        listed = rec->Get("updateList").AsList()->size() + rec->Get("removeList").AsList()->size();
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CompareSection)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
