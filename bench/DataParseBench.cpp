// The generic JSON reader and writer against nlohmann::ordered_json on the same catalog-like text.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "core/PDataParse.h"

namespace {

// About 1 MB: arrays of entry objects with keys, addresses, numbers, booleans, nested arrays and
// some non-ASCII text, written the way servers send it (compact).
const std::string& Catalog() {
    static const std::string text = [] {
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        const char* titles[] = {
            "Sword",           "Shield", "\xE5\x90\x8D\xE5\xAD\x97", "caf\xC3\xA9", "\xE2\x9C\x93 ready",
            "\xF0\x9F\x8E\xAE"};
        const char* labels[] = {"hd", "ld", "ui", "map", "audio", "spine"};
        std::string s = R"({"version":"1.4.2","buildTime":1767225600123,"entries":[)";
        for (int i = 0; s.size() < 1000000; ++i) {
            if (i) s += ',';
            std::string n = std::to_string(i);
            s += R"({"key":"Assets/Bundles/UI/Panel_)" + n + R"(.prefab","address":"ui/panel_)" + n +
                 R"(","bundle":"ui_panels_)" + std::to_string(i % 37) + R"(.bundle","hash":")";
            for (int k = 0; k < 4; ++k) {
                char hex[9];
                std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(next()));
                s += hex;
            }
            s += R"(","size":)" + std::to_string(next() % 5000000) + R"(,"crc":)" +
                 std::to_string(3000000000u + next()) + R"(,"ratio":)" + std::to_string(next() % 1000) + "." +
                 std::to_string(next() % 100) + R"(,"compressed":)" + (next() % 2 ? "true" : "false") +
                 R"(,"deps":[)";
            int deps = static_cast<int>(next() % 5);
            for (int d = 0; d < deps; ++d) {
                if (d) s += ',';
                s += std::to_string(next() % 2000);
            }
            s += R"(],"labels":[")" + std::string(labels[next() % 6]) + R"(",")" + labels[next() % 6] +
                 R"("],"title":")" + titles[next() % 6] + R"( \")" + n + R"(\"","extra":null})";
        }
        s += R"(],"labelIndex":{"hd":[0,1,2],"ld":[3,4]}})";
        return s;
    }();
    return text;
}

void BM_PDataParse_JSONParse(benchmark::State& state) {
    const std::string& text = Catalog();
    for (auto _ : state) {
        base::Value v = PModule::PDataParse::JSONParse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PDataParse_JSONParse)->Unit(benchmark::kMillisecond);

void BM_Nlohmann_OrderedParse(benchmark::State& state) {
    const std::string& text = Catalog();
    for (auto _ : state) {
        auto j = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Nlohmann_OrderedParse)->Unit(benchmark::kMillisecond);

void BM_PDataParse_JSONStringify(benchmark::State& state) {
    base::Value v = PModule::PDataParse::JSONParse(Catalog());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = PModule::PDataParse::JSONStringify(v);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PDataParse_JSONStringify)->Unit(benchmark::kMillisecond);

void BM_Nlohmann_OrderedDump(benchmark::State& state) {
    auto j = nlohmann::ordered_json::parse(Catalog());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = j.dump(-1, ' ', true);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Nlohmann_OrderedDump)->Unit(benchmark::kMillisecond);

}  // namespace
