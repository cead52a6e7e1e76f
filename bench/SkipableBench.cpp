// The background download of skippable labels over 10, 100 and 1 000 small labels from a loopback
// server: each run measures every label alone and downloads them one batch after another, to the
// end. The time is the main thread's CPU time (downloads move on the transport's threads), and
// "cpu_per_label" should stay flat as the labels grow.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpServer.h"
#include "core/CoreTypes.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BundleCache.h"
#include "engine/device/Console.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"
#include "hotfix/AddressableHelp.h"
#include "hotfix/HotfixTypes.h"
#include "login/LoginTypes.h"
#include "login/SkipableDownloadCtr.h"
#include "native/NativeTypes.h"
#include "net/http/HttpTypes.h"
#include "res/ResTypes.h"
#include "res/manager/PResCtr.h"

namespace {

namespace fs = std::filesystem;
using PModule::PSltCtr;

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "bench_skipable: %s\n", why.c_str());
    std::abort();
}

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A content server with `n` labels of one small bundle each, and a framework that has updated
// its catalog from it.
struct Stage {
    std::string dir;
    std::unique_ptr<servers::HttpServer> server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::string labels = "[";
    int n = 0;

    explicit Stage(int count) : n(count) {
        dir = (fs::temp_directory_path() /
               ("pm-bench-skip-" + std::to_string(::getpid()) + "-" + std::to_string(count)))
                  .string();
        fs::remove_all(dir);
        server = std::make_unique<servers::HttpServer>();
        server->ServeFolder("/A", dir + "/server");
        if (!server->Start()) Die("the server did not start");
        engine::RegisterEngineTypes();
        PModule::RegisterCoreTypes();
        PModule::RegisterHttpTypes();
        PModule::RegisterNativeTypes();
        PModule::RegisterResTypes();
        PModule::RegisterHotfixTypes();
        PModule::RegisterLoginTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        auto hosts = base::MakeList();
        hosts->push_back(base::Value(std::string("127.0.0.1")));
        engine->SetSettings(base::MakeDict(
            {{"allowedContentHosts", base::Value(hosts)}, {"allowInsecureHttp", base::Value(true)}}));

        engine::PackSpec spec;
        spec.remoteUrl = server->BaseUrl() + "/A/";
        spec.remoteHash = spec.remoteUrl + "catalog/catalog_main.hash";
        spec.catalogPath = "catalog/catalog_main.json";
        spec.hashFile = true;
        for (int i = 0; i < n; ++i) {
            const std::string label = "lbl" + std::to_string(i);
            engine::PackBundle b;
            b.name = "remote_" + label + "_hd";
            b.remote = true;
            engine::PackEntry e;
            e.address = label + ".txt";
            e.type = "engine.TextAsset";
            e.labels = {label, "hd"};
            e.data = std::string(512, static_cast<char>('a' + i % 26));
            b.entries.push_back(std::move(e));
            spec.bundles.push_back(std::move(b));
            labels += (i ? ",\"" : "\"") + label + "\"";
        }
        labels += "]";
        std::string error;
        if (!engine::Pack(spec, dir + "/server", error)) Die(error);
        engine::CatalogData packaged;
        packaged.remoteHash = spec.remoteHash;
        if (!engine::WriteFileAtomic(dir + "/packaged/catalog.json", engine::WriteCatalog(packaged)))
            Die("cannot write the packaged catalog");
        engine->Assets().SetCacheFolders(dir + "/cache/bundles", dir + "/cache/catalogs");
        engine->Assets().AddCatalogFile(dir + "/packaged/catalog.json");

        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::None);
        engine::Console::SetSink([](std::string_view) {});
        PSltCtr::Slt<PModule::PResCtr>()->SetQualityKey("hd");
        int updated = -2;
        PSltCtr::Slt<PModule::AddressableHelp>()->StartCatalogUpdate([&](int v) { updated = v; });
        if (!StepUntil([&] { return updated != -2; }) || updated != 1) Die("the catalog did not update");
    }
    ~Stage() {
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        engine.reset();
        server->Stop();
        fs::remove_all(dir);
    }

    template <class F>
    bool StepUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            clock->Advance(1.0 / 60.0);
            engine->RunFrame(1.0 / 60.0);
            // Waiting on the loopback peer is not the controller's work.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return true;
    }
};

void BM_SkipableDownload(benchmark::State& state) {
    // One server and engine at a time, kept over the runs of one size. The last one is never
    // destroyed: at exit the registries it points into may be gone first. Its folder goes.
    static Stage* stage = nullptr;
    static std::string lastDir;
    const int n = static_cast<int>(state.range(0));
    if (!stage || stage->n != n) {
        delete stage;
        stage = new Stage(n);
        if (lastDir.empty()) std::atexit([] { fs::remove_all(lastDir); });
        lastDir = stage->dir;
    }
    auto ctr = PSltCtr::Slt<PModule::SkipableDownloadCtr>();
    double cpu = 0;
    for (auto _ : state) {
        if (!stage->engine->Assets().Cache().ClearCache()) Die("the bundle cache stayed");
        ctr->SkipableLabelInit(stage->labels, nullptr, "[]");
        const double start = ThreadCpu();
        ctr->StartDownloadSizeAsync();
        if (!stage->StepUntil(
                [&] { return ctr->skipableDownloadStatus == PModule::SkipableDownloadStatus::Finish; }))
            Die("the download did not finish");
        const double spent = ThreadCpu() - start;
        cpu += spent;
        state.SetIterationTime(spent);
        if (static_cast<int>(ctr->finishedLabels.size()) != n) Die("labels were left out");
    }
    state.counters["labels"] = n;
    state.counters["cpu_per_label_us"] =
        benchmark::Counter(cpu * 1e6 / static_cast<double>(n) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_SkipableDownload)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
