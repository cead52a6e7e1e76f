// Native answers through the engine's message queue and the application controller to a bus
// listener, against nlohmann::json::parse of the same texts in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CoreTypes.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "native/NativeRequest.h"
#include "native/NativeTypes.h"
#include "native/PAppCtr.h"

namespace {

constexpr int kAnswers = 100000;

// Answers the way the native services send them: a few texts, numbers and a small object.
const std::vector<std::string>& Answers() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        out.reserve(kAnswers);
        for (int i = 0; i < kAnswers; ++i) {
            const std::string n = std::to_string(i);
            out.push_back(R"({"notify":"sys_bench_answer","code":0,"uid":"player-)" + n +
                          R"(","token":"tk-)" + n + R"(-a8f3c2d1","ready":true,"data":{"level":)" +
                          std::to_string(i % 90) + R"(,"items":[1,2,3],"name":"caf\u00e9"}})");
        }
        return out;
    }();
    return texts;
}

struct Framework {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine{engine::EngineOptions{clock, std::make_shared<engine::FixedWallClock>()}};
    long received = 0;

    Framework() {
        PModule::RegisterCoreTypes();
        PModule::RegisterNativeTypes();
        PModule::PSltCtr::RunOnStart();
        // After start-up the log is off.
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::None);
        PModule::PSltCtr::Slt<PModule::PAppCtr>(true);
        PModule::PSltCtr::Slt<PModule::PNotifyCtr>(true)->AddNotify(
            "sys_bench_answer", [this](const std::string&, std::uint32_t, const base::Args& args) {
                if (args && !args->empty() && args->front().IsDict()) ++received;
            });
    }
    ~Framework() { PModule::PSltCtr::RunOnStart(); }
};

void BM_AnswersThroughQueueAndReceiveNativeMsg(benchmark::State& state) {
    Framework f;
    auto& messages = f.engine.Native().Messages();
    for (auto _ : state) {
        for (const std::string& t : Answers())
            messages.Send(PModule::kNativeAnswerNode, "ReceiveNativeMsg", t);
        f.clock->Advance(1.0 / 60);
        f.engine.RunFrame(1.0 / 60);
    }
    if (f.received != static_cast<long>(state.iterations()) * kAnswers)
        state.SkipWithError("answers were lost");
    state.SetItemsProcessed(state.iterations() * kAnswers);
}

void BM_NlohmannParseOfTheSameTexts(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& t : Answers()) benchmark::DoNotOptimize(nlohmann::json::parse(t));
    }
    state.SetItemsProcessed(state.iterations() * kAnswers);
}

BENCHMARK(BM_AnswersThroughQueueAndReceiveNativeMsg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseOfTheSameTexts)->Unit(benchmark::kMillisecond);

}  // namespace
