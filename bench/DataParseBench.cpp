// The generic JSON reader and writer against RapidJSON's DOM and writer (and nlohmann's ordered
// tree) on the same 4 MB documents: a catalog-like one and a number-heavy one.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cstdint>
#include <cstdio>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include "core/PDataParse.h"
#include "engine/io/Json.h"

namespace {

// The least size of each document. The loops test it before adding a whole entry, so a text runs
// past 4,194,304 bytes by less than one entry plus its closing brackets.
constexpr std::size_t kSize = 4u << 20;

// Steps a linear congruential generator: the product wraps at 32 bits, and the seed moves on in
// the caller's variable. The low bits of such a generator repeat in short cycles, so the lowest
// eight are dropped, which leaves results from 0 to 16,777,215. Fixed starting seeds make the
// documents repeatable from run to run.
std::uint32_t Next(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Arrays of entry objects with keys, addresses, numbers, booleans, nested arrays and some
// non-ASCII text, written the way servers send it (compact).
const std::string& Catalog() {
    static const std::string text = [] {
        std::uint32_t seed = 12345;
        auto next = [&seed] { return Next(seed); };
        const char* titles[] = {
            "Sword",           "Shield", "\xE5\x90\x8D\xE5\xAD\x97", "caf\xC3\xA9", "\xE2\x9C\x93 ready",
            "\xF0\x9F\x8E\xAE"};
        const char* labels[] = {"hd", "ld", "ui", "map", "audio", "spine"};
        std::string s = R"({"version":"1.4.2","buildTime":1767225600123,"entries":[)";
        for (int i = 0; s.size() < kSize; ++i) {
            if (i) s += ',';
            std::string n = std::to_string(i);
            s += R"({"key":"Assets/Bundles/UI/Panel_)" + n + R"(.prefab","address":"ui/panel_)" + n +
                 R"(","bundle":"ui_panels_)" + std::to_string(i % 37) + R"(.bundle","hash":")";
            for (int k = 0; k < 4; ++k) {
                char hex[9];
                // The value has 24 bits, so padding to eight digits starts each group with 00:
                // 0xabc123 gives 00abc123. Eight digits and the closing zero fill the nine bytes,
                // and four groups make a hash of 32 characters.
                std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(next()));
                s += hex;
            }
            // The crc lies between 3,000,000,000 and 3,016,777,215, above the range of a signed
            // 32-bit integer, so readers need a wider type for it. The ratio joins two integers
            // with a point and no padding: 12 and 7 give 12.7, not 12.07.
            s += R"(","size":)" + std::to_string(next() % 5000000) + R"(,"crc":)" +
                 std::to_string(3000000000u + next()) + R"(,"ratio":)" + std::to_string(next() % 1000) + "." +
                 std::to_string(next() % 100) + R"(,"compressed":)" + (next() % 2 ? "true" : "false") +
                 R"(,"deps":[)";
            int deps = static_cast<int>(next() % 5);
            for (int d = 0; d < deps; ++d) {
                if (d) s += ',';
                s += std::to_string(next() % 2000);
            }
            // The title carries the entry's number between escaped quotes, as in Sword \"12\", so
            // each entry has a string that a reader cannot take over byte for byte.
            s += R"(],"labels":[")" + std::string(labels[next() % 6]) + R"(",")" + labels[next() % 6] +
                 R"("],"title":")" + titles[next() % 6] + R"( \")" + n + R"(\"","extra":null})";
        }
        s += R"(],"labelIndex":{"hd":[0,1,2],"ld":[3,4]}})";
        return s;
    }();
    return text;
}

// Map cells and curves: objects of a few integers and rows of doubles with full digits.
const std::string& Numbers() {
    static const std::string text = [] {
        std::uint32_t seed = 777;
        std::string s = R"({"cells":[)";
        char buf[64];
        for (int i = 0; s.size() < kSize; ++i) {
            if (i) s += ',';
            std::snprintf(buf, sizeof buf, R"({"x":%d,"y":%d,"h":[)",
                          static_cast<int>(Next(seed) % 4096) - 2048, static_cast<int>(Next(seed) % 4096));
            s += buf;
            for (int k = 0; k < 8; ++k) {
                if (k) s += ',';
                // Taking off 8,388,608, half the generator's range, centres the values on zero;
                // after the division they lie within about 2,267,192 of it. Dividing by 3.7 seldom
                // leaves a short decimal fraction.
                const double d = (static_cast<double>(Next(seed)) - 8388608.0) / 3.7;
                // Odd places are printed with 17 significant digits, enough to give back the very
                // same double, and even ones with three decimals, so a row mixes four long numbers
                // with four short ones.
                std::snprintf(buf, sizeof buf, k % 2 ? "%.17g" : "%.3f", d);
                s += buf;
            }
            s += "]}";
        }
        s += "]}";
        return s;
    }();
    return text;
}

// Benchmarks call this before their timing loop, so building the text is not measured. Argument 0
// picks the catalog and any other the numbers; Label makes the same split and must change with it.
const std::string& Doc(int which) {
    return which == 0 ? Catalog() : Numbers();
}

void Label(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "catalog" : "numbers");
}

void BM_JSONParse(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The tree is also freed inside the timed loop, when v leaves its scope. The figure is
        // thus parse plus release, and BM_JSONTreeRelease gives the second part alone.
        base::Value v = PModule::PDataParse::JSONParse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    Label(state);
}
BENCHMARK(BM_JSONParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Bytes in use on glibc's heap, mapped blocks included (mimalloc keeps no such count).
double HeapBytes() {
#if defined(PM_MIMALLOC)
    // The caller leaves the treeMB counter out of this build, so the zero is never reported.
    return 0;
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
#endif
}

// Only the release of a parsed tree: the share of the parse figure that its blocks cost; and
// the heap the tree holds.
void BM_JSONTreeRelease(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    [[maybe_unused]] double bytes = 0;
    for (auto _ : state) {
        // The parse and both heap readings run with the clock stopped, so the assignment after
        // them is the work that counts. The difference between the readings is what the tree
        // holds; the counter shows the last round's value.
        state.PauseTiming();
        const double before = HeapBytes();
        base::Value v = PModule::PDataParse::JSONParse(text);
        bytes = HeapBytes() - before;
        state.ResumeTiming();
        v = base::Value();
        benchmark::DoNotOptimize(v);
    }
#if !defined(PM_MIMALLOC)
    state.counters["treeMB"] = bytes / (1 << 20);
#endif
    Label(state);
}
BENCHMARK(BM_JSONTreeRelease)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RapidJsonParse(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    double bytes = 0;
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(d);
        // Bytes handed out by the document's own pool, not a reading of the heap as in
        // BM_JSONTreeRelease, so the two treeMB counters are measured differently.
        bytes = static_cast<double>(d.GetAllocator().Size());
    }
    state.counters["treeMB"] = bytes / (1 << 20);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    Label(state);
}
BENCHMARK(BM_RapidJsonParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// RapidJSON's default reading rounds long decimals approximately; with full precision it gives the
// nearest double, as ours does.
void BM_RapidJsonParseFullPrecision(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    Label(state);
}
BENCHMARK(BM_RapidJsonParseFullPrecision)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NlohmannOrderedParse(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto j = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    Label(state);
}
BENCHMARK(BM_NlohmannOrderedParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The engine's bounded reader of catalogs and asset files, against the same library unbounded.
void BM_EngineParseJsonBounded(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json j;
        std::string error;
        // A failed parse marks the run as an error with the reader's message instead of giving a
        // time for a document that was not read.
        if (!engine::ParseJsonBounded(text, j, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    Label(state);
}
BENCHMARK(BM_EngineParseJsonBounded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    Label(state);
}
BENCHMARK(BM_NlohmannParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_JSONStringify(benchmark::State& state) {
    base::Value v = PModule::PDataParse::JSONParse(Doc(static_cast<int>(state.range(0))));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = PModule::PDataParse::JSONStringify(v);
        // The rate counts bytes written, not the length of the source text, since a writer may
        // format numbers and escapes differently.
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    Label(state);
}
BENCHMARK(BM_JSONStringify)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The writer into a string, as JSONStringify hands one back.
void BM_RapidJsonWrite(benchmark::State& state) {
    const std::string& text = Doc(static_cast<int>(state.range(0)));
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer sb;
        rapidjson::Writer<rapidjson::StringBuffer> w(sb);
        d.Accept(w);
        std::string out(sb.GetString(), sb.GetSize());
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    Label(state);
}
BENCHMARK(BM_RapidJsonWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NlohmannOrderedDump(benchmark::State& state) {
    auto j = nlohmann::ordered_json::parse(Doc(static_cast<int>(state.range(0))));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = j.dump(-1, ' ', true);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    Label(state);
}
BENCHMARK(BM_NlohmannOrderedDump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
