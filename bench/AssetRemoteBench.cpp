// Remote content: one 64 MB bundle through the asset system's download (size and MD5 checks,
// staged cache write) against curl_easy_perform of the same address into a file, on one
// loopback server in the same run; and location queries on catalogs of 1 000 to 100 000
// locations for a result of a fixed size.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "HttpServer.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BundleCache.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/web/WebTransport.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kLarge = 64u * 1024 * 1024;

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "bench_remote: %s\n", why.c_str());
    std::abort();
}

struct Remote {
    std::string dir;
    std::unique_ptr<servers::HttpServer> server;
    std::string catalog;  // the served catalog, read straight in
    std::string url;      // of the bundle
    std::int64_t size = 0;

    Remote() {
        dir = (fs::temp_directory_path() / ("pm-bench-remote-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        server = std::make_unique<servers::HttpServer>();
        server->ServeFolder("/A", dir + "/server");
        if (!server->Start()) Die("the server did not start");
        // The packer loads every entry once as its kind.
        engine::RegisterEngineTypes();
        engine::Engine eng(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
        engine::PackSpec spec;
        spec.remoteUrl = server->BaseUrl() + "/A/";
        engine::PackBundle b;
        b.name = "remote_big";
        b.remote = true;
        engine::PackEntry e;
        e.address = "big.txt";
        e.type = "engine.TextAsset";
        e.labels = {"big"};
        e.data.resize(kLarge);
        for (std::size_t i = 0; i < kLarge; ++i) e.data[i] = static_cast<char>('a' + (i * 7919) % 26);
        b.entries.push_back(std::move(e));
        spec.bundles.push_back(std::move(b));
        std::string error;
        if (!engine::Pack(spec, dir + "/server", error)) Die(error);
        catalog = dir + "/server/catalog.json";
        std::string text;
        engine::CatalogData data;
        if (!engine::ReadWholeFile(catalog, text) || !engine::ParseCatalog(text, data, error)) Die(error);
        url = data.bundles.at(0).url;
        size = data.bundles.at(0).size;
    }
    ~Remote() {
        server->Stop();
        fs::remove_all(dir);
    }
};

Remote& Content() {
    static Remote r;
    return r;
}

void DownloadBundle(benchmark::State& state) {
    Remote& r = Content();
    engine::Engine eng(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
    auto& assets = eng.Assets();
    assets.SetCacheFolders(r.dir + "/cache/bundles", r.dir + "/cache/catalogs");
    assets.AddCatalogFile(r.catalog);
    for (auto _ : state) {
        state.PauseTiming();
        assets.Cache().ClearCache();
        state.ResumeTiming();
        auto h = assets.DownloadBundles({"big"}, engine::MergeMode::Union);
        while (!h.IsDone()) {
            eng.RunFrame(0);
            if (!h.IsDone()) eng.Web().Wait(0.1);
        }
        if (h.Status() != engine::AsyncStatus::Succeeded) state.SkipWithError(h.Error().c_str());
        h.Release();
    }
    state.SetBytesProcessed(state.iterations() * r.size);
}

std::size_t ToFile(char* p, std::size_t size, std::size_t n, void* ud) {
    return std::fwrite(p, size, n, static_cast<std::FILE*>(ud)) * size;
}

void CurlEasyToFile(benchmark::State& state) {
    Remote& r = Content();
    const std::string file = r.dir + "/curl.bundle";
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        CURL* h = curl_easy_init();
        curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &ToFile);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, f);
        const CURLcode rc = curl_easy_perform(h);
        curl_easy_cleanup(h);
        std::fclose(f);
        std::error_code ec;
        if (rc != CURLE_OK || static_cast<std::int64_t>(fs::file_size(file, ec)) != r.size)
            state.SkipWithError("short body");
    }
    state.SetBytesProcessed(state.iterations() * r.size);
}

// A catalog of n entries in 100 bundles: every entry carries a label of its own group of 10 and
// one of the quality keys, so {group, "hd"} always names 5 entries.
void LocationQuery(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::RegisterEngineTypes();
    engine::Engine eng(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
    const std::string dir =
        (fs::temp_directory_path() / ("pm-bench-locations-" + std::to_string(::getpid()))).string();
    engine::CatalogData data;
    for (int b = 0; b < 100; ++b) {
        engine::CatalogBundle cb;
        cb.name = "remote_b" + std::to_string(b);
        cb.size = 1;
        cb.md5 = std::string(32, '0');
        cb.url = "https://127.0.0.1/A/" + cb.name + "_" + cb.md5 + ".bundle";
        data.bundles.push_back(std::move(cb));
    }
    for (std::size_t i = 0; i < n; ++i) {
        engine::CatalogEntry e;
        e.address = "asset_" + std::to_string(i) + ".txt";
        e.type = "engine.TextAsset";
        e.labels = {"group" + std::to_string(i / 10), i % 2 ? "ld" : "hd"};
        e.provider = "bundle";
        e.bundle = "remote_b" + std::to_string(i % 100);
        e.path = e.address;
        data.entries.push_back(std::move(e));
    }
    const std::string file = dir + "/catalog.json";
    if (!engine::WriteFileAtomic(file, engine::WriteCatalog(data))) Die("cannot write " + file);
    auto& assets = eng.Assets();
    assets.SetCacheFolders(dir + "/bundles", dir + "/catalogs");
    assets.AddCatalogFile(file);
    auto init = assets.InitializeAsync();
    init.CompleteNow();
    std::size_t group = 0;
    for (auto _ : state) {
        auto h =
            assets.FindLocations({"group" + std::to_string(group), "hd"}, engine::MergeMode::Intersection);
        h.CompleteNow();
        if (h.Results().size() != 5) state.SkipWithError("wrong result size");
        h.Release();
        group = (group + 7) % (n / 10);
    }
    state.SetItemsProcessed(state.iterations());
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(DownloadBundle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlEasyToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LocationQuery)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
