// Catalog loads: a synchronous bulk load of many small texts from one bundle against libzip
// reading the same entries, and re-requests of a resident asset as the resident set grows.

#include <benchmark/benchmark.h>
#include <zip.h>

#include <map>
#include <memory>
#include <string>

#include "CatalogBench.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "res/manager/PResCtr.h"

namespace {

// One engine and one packed catalog per entry count, made once per run.
struct Setup : bench::CatalogBenchBase {
    static Setup& Get() {
        static Setup s;
        return s;
    }
    Setup() : CatalogBenchBase("pmodule-bench") {}
    // A catalog of n texts of about 100 bytes in one stored bundle, all labelled "all".
    const std::string& Catalog(int n) {
        static std::map<int, std::string> made;
        if (auto it = made.find(n); it != made.end()) return it->second;
        engine::PackSpec spec;
        engine::PackBundle b{"texts", "texts.bundle", false, {}};
        b.entries.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            engine::PackEntry e;
            e.address = "t" + std::to_string(i) + ".txt";
            e.labels = {"all"};
            e.data = "entry " + std::to_string(i) + ": " + std::string(90, static_cast<char>('a' + i % 26));
            b.entries.push_back(std::move(e));
        }
        spec.bundles.push_back(std::move(b));
        std::string out = dir + "/" + std::to_string(n);
        std::string error;
        if (!engine::Pack(spec, out, error)) throw std::runtime_error(error);
        return made[n] = out;
    }
};

const base::TypeInfo* TextType() {
    return engine::AssetSystem::TypeOf<engine::TextAsset>();
}

void BM_BulkLoadFromOneBundle(benchmark::State& state) {
    auto& s = Setup::Get();
    const std::string dir = s.Catalog(static_cast<int>(state.range(0)));
    engine::AssetSystem assets(*s.engine);
    std::string error;
    if (!assets.LoadCatalog(dir + "/catalog.json", error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        auto h = assets.LoadAssets(TextType(), {"all"}, nullptr, engine::MergeMode::Union);
        h.CompleteNow();
        if (h.Results().size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("short load");
        h.Release();  // the last release unloads: every round reads the bundle again
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BulkLoadFromOneBundle)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same entries, by name, with libzip alone (no digest check, no asset objects).
void BM_LibzipReadsTheSameEntries(benchmark::State& state) {
    auto& s = Setup::Get();
    const int n = static_cast<int>(state.range(0));
    const std::string path = s.Catalog(n) + "/texts.bundle";
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("t" + std::to_string(i) + ".txt");
    for (auto _ : state) {
        int err = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
        std::size_t bytes = 0;
        for (const auto& name : names) {
            zip_stat_t st;
            zip_int64_t idx = zip_name_locate(za, name.c_str(), 0);
            zip_stat_index(za, static_cast<zip_uint64_t>(idx), 0, &st);
            std::string buf(static_cast<std::size_t>(st.size), '\0');
            zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(idx), 0);
            bytes += static_cast<std::size_t>(zip_fread(f, buf.data(), st.size));
            zip_fclose(f);
            benchmark::DoNotOptimize(buf);
        }
        zip_discard(za);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibzipReadsTheSameEntries)->Arg(2000)->Unit(benchmark::kMillisecond);

// Re-requesting a resident asset and releasing the new reference, with n assets resident.
void BM_ReRequestResident(benchmark::State& state) {
    auto& s = Setup::Get();
    const std::string dir = s.Catalog(static_cast<int>(state.range(0)));
    engine::AssetSystem assets(*s.engine);
    std::string error;
    if (!assets.LoadCatalog(dir + "/catalog.json", error)) state.SkipWithError(error.c_str());
    auto all = assets.LoadAssets(TextType(), {"all"}, nullptr, engine::MergeMode::Union);
    all.CompleteNow();
    auto first = assets.LoadAsset(TextType(), "t7.txt");
    for (auto _ : state) {
        auto h = assets.LoadAsset(TextType(), "t7.txt");
        if (!h.IsDone()) state.SkipWithError("not resident");
        benchmark::DoNotOptimize(h.Result());
        h.Release();
    }
    first.Release();
    all.Release();
}
BENCHMARK(BM_ReRequestResident)->Arg(1000)->Arg(100000);

// The same through the resource manager: a synchronous load by name, answered at once.
void BM_ManagerLoadOfAResidentAsset(benchmark::State& state) {
    auto& s = Setup::Get();
    const std::string dir = s.Catalog(static_cast<int>(state.range(0)));
    engine::EngineOptions o;
    o.clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng(o);  // current while it lives: the manager loads through it
    engine::AssetSystem& assets = eng.Assets();
    PModule::PSltCtr::RunOnStart();
    std::string error;
    if (!assets.LoadCatalog(dir + "/catalog.json", error)) state.SkipWithError(error.c_str());
    auto res = PModule::PSltCtr::Slt<PModule::PResCtr>();
    auto all = assets.LoadAssets(TextType(), {"all"}, nullptr, engine::MergeMode::Union);
    all.CompleteNow();
    res->LoadRes<engine::TextAsset>("t7.txt");  // kept by the manager under its key
    for (auto _ : state) benchmark::DoNotOptimize(res->LoadRes<engine::TextAsset>("t7.txt"));
    res->ClearMemory_AAS();
    all.Release();
    res.reset();
    PModule::PSltCtr::RunOnStart();
}
BENCHMARK(BM_ManagerLoadOfAResidentAsset)->Arg(1000)->Arg(100000);

}  // namespace
