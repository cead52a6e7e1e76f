// Label preloads: PResCtr.PreloadRes of one label of 10,000 entries over four types against bulk
// loads of the same addresses straight through the catalog, and what a preload that waits costs
// per frame as its section grows.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CatalogBench.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "res/manager/PResCtr.h"

namespace {

using PModule::PResCtr;

// Cheap kinds, so what is measured is the preloader and the catalog, not decoding.
const char* const kKinds[][2] = {{"txt", "TextAsset"},
                                 {"shader", "Shader"},
                                 {"anim", "AnimationClip"},
                                 {"controller", "AnimatorController"}};

std::string Address(int i, int kinds) {
    return "e" + std::to_string(i) + "." + kKinds[i % kinds][0];
}

// One engine, one manager and a packed catalog per (entries, kinds), made once per run.
struct Setup : bench::CatalogBenchBase {
    std::shared_ptr<PResCtr> res;
    std::map<std::pair<int, int>, std::string> labels;

    static Setup& Get() {
        static Setup s;
        return s;
    }
    Setup() : CatalogBenchBase("pmodule-preload-bench") {
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::None);
        res = PModule::PSltCtr::Slt<PResCtr>();
        res->SetQuality(4, false, false);
    }
    ~Setup() {
        res->ClearMemory_AAS();
        res.reset();
        PModule::PSltCtr::DestroySltAll();
        engine.reset();
    }
    // The label of n entries of `kinds` kinds: packed, its catalog read, its index in the manager.
    const std::string& Label(int n, int kinds) {
        if (auto it = labels.find({n, kinds}); it != labels.end()) return it->second;
        const std::string label = "l" + std::to_string(n) + "_" + std::to_string(kinds);
        engine::PackSpec spec;
        engine::PackBundle b{label, label + ".bundle", false, {}};
        PModule::MResItemIndex index;
        for (int i = 0; i < n; ++i) {
            engine::PackEntry e;
            e.address = Address(i, kinds);
            e.labels = {label};
            e.data = "entry " + std::to_string(i) + ": " + std::string(60, static_cast<char>('a' + i % 26));
            b.entries.push_back(e);
            auto item = std::make_shared<PModule::MResItemAas>();
            item->nm = item->a1 = e.address;
            item->tp = kKinds[i % kinds][1];
            item->lb = label;
            index.Set(e.address, item);
        }
        spec.bundles.push_back(std::move(b));
        std::string out = dir + "/" + label, error;
        if (!engine::Pack(spec, out, error) || !engine->Assets().LoadCatalog(out + "/catalog.json", error))
            throw std::runtime_error(error);
        res->labelIndex.Set(label, std::move(index));
        return labels[{n, kinds}] = label;
    }
    void Frame() { engine->RunFrame(1.0 / 60); }
};

void BM_PreloadResOfOneLabel(benchmark::State& state) {
    auto& s = Setup::Get();
    const int n = static_cast<int>(state.range(0));
    const std::string& label = s.Label(n, 4);
    for (auto _ : state) {
        bool ended = false;
        int arrived = 0;
        s.res->PreloadRes(
            {label}, [&arrived](PResCtr::IndicatorPtr) { ++arrived; }, [&ended] { ended = true; });
        while (!ended) s.Frame();
        if (arrived != n) state.SkipWithError("short preload");
        // Released again, so every round reads the bundle.
        s.res->ClearMemory_AAS();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PreloadResOfOneLabel)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same addresses, one bulk load per type, all at once, each asset counted as it arrives.
void BM_BulkLoadsOfTheSameAddresses(benchmark::State& state) {
    auto& s = Setup::Get();
    const int n = static_cast<int>(state.range(0));
    s.Label(n, 4);
    std::vector<std::pair<const base::TypeInfo*, std::vector<std::string>>> groups;
    for (int k = 0; k < 4; ++k) {
        std::string full = std::string("engine.") + kKinds[k][1];
        groups.emplace_back(base::TypeRegistry::Instance().FindByFullName(full), std::vector<std::string>{});
    }
    for (int i = 0; i < n; ++i) groups[static_cast<std::size_t>(i % 4)].second.push_back(Address(i, 4));
    auto& assets = s.engine->Assets();
    for (auto _ : state) {
        int arrived = 0;
        std::vector<engine::AssetHandle> handles;
        for (const auto& [type, keys] : groups)
            handles.push_back(assets.LoadAssets(
                type, keys, [&arrived](const base::ObjectPtr&) { ++arrived; }, engine::MergeMode::Union));
        for (const auto& h : handles)
            while (!h.IsDone()) s.Frame();
        if (arrived != n) state.SkipWithError("short load");
        for (const auto& h : handles) h.Release();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BulkLoadsOfTheSameAddresses)->Arg(10000)->Unit(benchmark::kMillisecond);

// A preload whose load never completes (completion by hand, never given) waits in its section;
// one frame of the engine with it waiting.
void BM_FrameWithAWaitingPreload(benchmark::State& state) {
    auto& s = Setup::Get();
    const int n = static_cast<int>(state.range(0));
    const std::string& label = s.Label(n, 1);
    auto& assets = s.engine->Assets();
    assets.SetManualCompletion(true);
    bool ended = false;
    s.res->PreloadRes(
        {label}, {}, [&ended] { ended = true; }, std::nullopt, 1e9f);
    s.Frame();
    if (ended || assets.PendingCount() != 1) state.SkipWithError("the preload is not waiting");
    for (auto _ : state) s.Frame();
    if (ended) state.SkipWithError("the preload ended");
    // Let it finish and give everything back.
    assets.SetManualCompletion(false);
    assets.CompletePending();
    while (!ended) s.Frame();
    s.res->ClearMemory_AAS();
}
BENCHMARK(BM_FrameWithAWaitingPreload)->Arg(100)->Arg(10000);

// The frame alone, for comparison.
void BM_FrameWithNothingWaiting(benchmark::State& state) {
    auto& s = Setup::Get();
    for (auto _ : state) s.Frame();
}
BENCHMARK(BM_FrameWithNothingWaiting);

}  // namespace
