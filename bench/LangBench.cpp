// Localisation and the banned-word filter: text look-ups from a cached table against a bare map
// find plus the formatter, look-ups answered by a Lua listener against a bare protected call of
// it, and the word filter over 1 MB of mixed text against a plain Aho-Corasick pass.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Text.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/SensitiveWordsLibrary.h"

namespace {

using PModule::PMLangCtr;
using PModule::PSltCtr;
using PModule::SensitiveWordsLibrary;

constexpr int kIds = 10000;

struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;

    Stage() {
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Error);
    }
    // The Slt objects are destroyed while the engine still exists. The members go after this body
    // has run, the engine before the clock.
    ~Stage() {
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        engine->Shutdown();
    }
};

std::string Id(int i) {
    return "Content_" + std::to_string(i);
}

// A table of 10,000 texts, half of them with two placeholders.
std::shared_ptr<PMLangCtr::TextTable> Table() {
    auto t = std::make_shared<PMLangCtr::TextTable>();
    // Odd numbers get the placeholders: Content_7 is "Reward {0} gold and {1} gems for stage 7",
    // Content_8 is "Plain text number 8".
    for (int i = 0; i < kIds; ++i)
        (*t)[Id(i)] = i % 2 ? "Reward {0} gold and {1} gems for stage " + std::to_string(i)
                            : "Plain text number " + std::to_string(i);
    return t;
}

// Arg 0 asks without format arguments, Arg 1 with two. The table goes straight into localData
// under the name that GetText is then given, and the ids are built before timing starts.
void BM_GetTextCached(benchmark::State& state) {
    Stage stage;
    auto lang = PSltCtr::Slt<PMLangCtr>();
    lang->localData["ML_Bench.js.txt"] = Table();
    const PMLangCtr::Strings args = state.range(0) ? PMLangCtr::Strings{"12", "3"} : PMLangCtr::Strings{};
    std::vector<std::string> ids;
    for (int i = 0; i < kIds; ++i) ids.push_back(Id(i));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lang->GetText("ML_Bench.js.txt", ids[i], 2, args));
        i = (i + 1) % ids.size();
    }
}
BENCHMARK(BM_GetTextCached)->Arg(0)->Arg(1);

void BM_MapFindAndFormat(benchmark::State& state) {
    auto table = Table();
    const std::vector<base::Value> args = {std::string("12"), std::string("3")};
    std::vector<std::string> ids;
    for (int i = 0; i < kIds; ++i) ids.push_back(Id(i));
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = table->find(ids[i]);
        // The iterator is used unchecked because the ids and the table's keys both come from Id().
        // Either branch makes a new string, so Arg 0 pays for a copy too.
        std::string text =
            state.range(0) ? base::Format(it->second, std::span<const base::Value>(args)) : it->second;
        benchmark::DoNotOptimize(text);
        i = (i + 1) % ids.size();
    }
}
BENCHMARK(BM_MapFindAndFormat)->Arg(0)->Arg(1);

// Answer is a global, so BM_LuaPcallBare can fetch it by name. It returns nothing: the reply goes
// into args[2][1] of the table it was passed. For args[1] = "ML_Bench.js.txt@Content_7" that is
// "text of ML_Bench.js.txt@Content_7".
constexpr const char* kListener = R"(
function Answer(name, id, args) args[2][1] = "text of " .. args[1] end
PSltCtr.Slt("PNotifyCtr", true):AddNotify("sys_mlangctr_gettextsplit", Answer)
)";

void BM_GetTextFromLua(benchmark::State& state) {
    Stage stage;
    auto lua = PSltCtr::Slt<PModule::PLuaCtr>();
    lua->CreateState();
    std::string error;
    lua->luaState->Run(kListener, "=bench", &error);
    auto lang = PSltCtr::Slt<PMLangCtr>();
    for (auto _ : state) benchmark::DoNotOptimize(lang->GetText("ML_Bench.js.txt", "Content_7", 1));
}
BENCHMARK(BM_GetTextFromLua);

// The same listener called straight through the C API with a reused argument table.
void BM_LuaPcallBare(benchmark::State& state) {
    Stage stage;
    auto lua = PSltCtr::Slt<PModule::PLuaCtr>();
    lua->CreateState();
    std::string error;
    lua->luaState->Run(kListener, "=bench", &error);
    lua_State* L = lua->luaState->State();
    // Builds {key, {}} once, before timing. lua_rawseti pops the value it stores, so -2 means the
    // outer table in both calls and that table is left on top.
    lua_newtable(L);
    lua_pushstring(L, "ML_Bench.js.txt@Content_7");
    lua_rawseti(L, -2, 1);
    lua_newtable(L);
    lua_rawseti(L, -2, 2);
    // An absolute index, since the pushes in the loop shift the relative ones.
    const int args = lua_gettop(L);
    for (auto _ : state) {
        lua_getglobal(L, "Answer");
        lua_pushstring(L, "sys_mlangctr_gettextsplit");
        lua_pushinteger(L, 999);
        // Pushes a reference to the same table, so what Answer writes can be read through args
        // after the call.
        lua_pushvalue(L, args);
        // A successful call leaves nothing, as 0 results are asked for. A failed one leaves a
        // message, which must be popped or the stack would grow with every round.
        if (lua_pcall(L, 3, 0, 0) != LUA_OK) lua_pop(L, 1);
        lua_rawgeti(L, args, 2);
        lua_rawgeti(L, -1, 1);
        benchmark::DoNotOptimize(std::string(lua_tostring(L, -1)));
        lua_pop(L, 2);
    }
    lua_settop(L, 0);
}
BENCHMARK(BM_LuaPcallBare);

// ---- the word filter ----

std::u16string RandomWord(std::mt19937& rng) {
    // One draw of kind settles the whole word: all a to z or all ideographs, 2 to 6 units long.
    // The ideographs come from just 512 values, 0x4E00 to 0x4FFF, each of which fits one char16_t.
    std::uniform_int_distribution<int> len(2, 6), kind(0, 1), ascii('a', 'z'), cjk(0x4E00, 0x4FFF);
    std::u16string w;
    const int n = len(rng);
    const bool han = kind(rng);
    for (int i = 0; i < n; ++i) w += static_cast<char16_t>(han ? cjk(rng) : ascii(rng));
    return w;
}

std::vector<std::string> Words(int n) {
    // The seed is fixed, so the same n gives the same list and both filters work on the same
    // words. Words can repeat: there are only 26 * 26 = 676 of two letters.
    std::mt19937 rng(7);
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) words.push_back(base::ToUtf8(RandomWord(rng)));
    return words;
}

// 1 MB of UTF-8: letters, ideographs, digits, spaces and punctuation, with a listed word now and
// then.
std::string MixedText(const std::vector<std::string>& words) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(0, 99), ascii('a', 'z'), cjk(0x4E00, 0x9FA5),
        w(0, static_cast<int>(words.size()) - 1);
    std::string text;
    // Stops with the first piece that reaches 1,048,576 bytes. The longest piece is a word of six
    // ideographs, 18 bytes, so the text runs over by 17 at most.
    while (text.size() < (1u << 20)) {
        // One draw picks the kind of piece: 40% small letters, 25% ideographs, 10% spaces, 7%
        // digits, 8% punctuation, 2% listed words and 8% capitals (O to V, from p % 26).
        const int p = pick(rng);
        if (p < 40)
            text += static_cast<char>(ascii(rng));
        else if (p < 65)
            text += base::ToUtf8(std::u16string(1, static_cast<char16_t>(cjk(rng))));
        else if (p < 75)
            text += ' ';
        else if (p < 82)
            text += static_cast<char>('0' + p % 10);
        else if (p < 90)
            text += ",.!?-"[p % 5];
        else if (p < 92)
            text += words[static_cast<std::size_t>(w(rng))];
        else
            text += static_cast<char>('A' + p % 26);
    }
    return text;
}

// A plain Aho-Corasick automaton over the filtered characters, marking the positions of every
// occurrence.
class AhoCorasick {
public:
    explicit AhoCorasick(const std::vector<std::string>& words) {
        nodes_.emplace_back();
        for (const auto& w8 : words) {
            std::u16string w = base::ToUtf16(w8);
            int at = 0;
            for (char16_t c : w) {
                auto it = nodes_[at].next.find(c);
                if (it == nodes_[at].next.end()) {
                    // This may move all nodes, so the old iterator is replaced on the next line
                    // and nodes are reached by index.
                    nodes_.emplace_back();
                    it = nodes_[at].next.emplace(c, static_cast<int>(nodes_.size()) - 1).first;
                }
                at = it->second;
            }
            nodes_[at].out = std::max(nodes_[at].out, static_cast<int>(w.size()));
        }
        // Breadth first, because a node's fail link and out are worked out from nodes nearer the
        // root, which must be final by then. Children of the root keep fail 0.
        std::queue<int> q;
        for (auto& [c, n] : nodes_[0].next) q.push(n);
        while (!q.empty()) {
            int u = q.front();
            q.pop();
            for (auto& [c, v] : nodes_[u].next) {
                int f = nodes_[u].fail;
                while (f && !nodes_[f].next.count(c)) f = nodes_[f].fail;
                auto it = nodes_[f].next.find(c);
                nodes_[v].fail = it != nodes_[f].next.end() && it->second != v ? it->second : 0;
                // A shorter word can end inside a longer one: with "abcd" and "bc", the node for
                // "abc" fails to the one for "bc" and takes over its out of 2.
                nodes_[v].out = std::max(nodes_[v].out, nodes_[nodes_[v].fail].out);
                q.push(v);
            }
        }
    }
    std::vector<std::int32_t> Run(std::u16string_view text) const {
        std::vector<std::int32_t> taken, found;
        int at = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char16_t c;
            // Refused characters leave the automaton's state alone, so a word still matches when
            // they stand between its letters. For the kept ones, taken maps their order back to
            // indexes in text.
            if (!SensitiveWordsLibrary::FilterChar(text[i], c)) continue;
            taken.push_back(static_cast<std::int32_t>(i));
            for (;;) {
                auto it = nodes_[at].next.find(c);
                if (it != nodes_[at].next.end()) {
                    at = it->second;
                    break;
                }
                // At the root with no child for c, the character starts no word and the search
                // goes on with the next.
                if (!at) break;
                at = nodes_[at].fail;
            }
            // The last out kept characters form the match: with taken = {0, 1, 3} and out = 2, the
            // positions are 1 and 3.
            for (int k = nodes_[at].out; k > 0; --k) {
                std::int32_t p = taken[taken.size() - static_cast<std::size_t>(k)];
                if (found.empty() || p > found.back()) found.push_back(p);
            }
        }
        return found;
    }

private:
    // Links are indexes into nodes_, not pointers, so they hold when the vector grows. fail 0 is
    // the root; out is the length of the longest word ending here, 0 for none.
    struct Node {
        std::unordered_map<char16_t, int> next;
        int fail = 0;
        int out = 0;
    };
    std::vector<Node> nodes_;
};

void BM_WordFilter(benchmark::State& state) {
    auto words = Words(10000);
    auto root = SensitiveWordsLibrary::BuildTree(words);
    const std::u16string text = base::ToUtf16(MixedText(words));
    for (auto _ : state) benchmark::DoNotOptimize(SensitiveWordsLibrary::Match(*root, text));
    // The rate counts the 1 MiB of UTF-8 that the text was made from, although the scan runs over
    // UTF-16 units.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_WordFilter)->Unit(benchmark::kMillisecond);

void BM_AhoCorasickPass(benchmark::State& state) {
    auto words = Words(10000);
    AhoCorasick ac(words);
    const std::u16string text = base::ToUtf16(MixedText(words));
    for (auto _ : state) benchmark::DoNotOptimize(ac.Run(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_AhoCorasickPass)->Unit(benchmark::kMillisecond);

void BM_BuildWordTree(benchmark::State& state) {
    auto words = Words(static_cast<int>(state.range(0)));
    // The fit is made against the total UTF-16 length, not the number of words: at 4 units on
    // average, 1000 words come to about 4000.
    std::int64_t units = 0;
    for (const auto& w : words) units += static_cast<std::int64_t>(base::Utf16Length(w));
    for (auto _ : state) benchmark::DoNotOptimize(SensitiveWordsLibrary::BuildTree(words));
    state.SetComplexityN(units);
}
BENCHMARK(BM_BuildWordTree)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
