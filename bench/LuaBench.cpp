#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <string>

#include "base/Bind.h"
#include "core/CoreTypes.h"
#include "core/PDataParse.h"
#include "engine/object/TypeBinding.h"
#include "lua/LuaBind.h"
#include "lua/LuaEnv.h"
#include "lua/LuaTypes.h"
#include "res/codec/PEncode.h"

namespace {

// The work both sides do: add two integers to a running total.
class Counter : public base::Object {
public:
    std::int64_t total = 0;
    std::int64_t Add(std::int64_t a, std::int64_t b) { return total += a + b; }
    double Move(const engine::Vector3& v) {
        return static_cast<double>(total += static_cast<std::int64_t>(v.x + v.y + v.z));
    }
    std::int64_t Total() const { return total; }
    void SetTotal(std::int64_t t) { total = t; }
};
std::int64_t g_total = 0;

void RegisterBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    PModule::RegisterCoreTypes();
    PModule::RegisterLuaTypes();
    base::ClassBuilder<Counter>("Bench.Counter", base::TypeKind::Plain, "Bench")
        .Base<base::Object>()
        .Method("Add", &Counter::Add)
        .Params({"a", "b"})
        .Method("Move", &Counter::Move)
        .Params({"v"})
        .Property("Total", &Counter::Total, &Counter::SetTotal)
        .Static("AddStatic", [](std::int64_t a, std::int64_t b) { return g_total += a + b; })
        .Params({"a", "b"});
}

// The same work as plain Lua C functions.
int RawAddStatic(lua_State* L) {
    g_total += luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2);
    lua_pushinteger(L, g_total);
    return 1;
}
int RawAddMethod(lua_State* L) {
    auto* c = static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
    lua_pushinteger(L, (*c)->Add(luaL_checkinteger(L, 2), luaL_checkinteger(L, 3)));
    return 1;
}

int RawMove(lua_State* L) {
    auto* c = static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
    luaL_checktype(L, 2, LUA_TTABLE);
    float m[3];
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        lua_getfield(L, 2, names[i]);
        m[i] = static_cast<float>(luaL_checknumber(L, -1));
        lua_pop(L, 1);
    }
    lua_pushnumber(L, (*c)->Move(engine::Vector3(m[0], m[1], m[2])));
    return 1;
}
// A property read and written by name, as a hand-written binding would: methods first.
int RawIndex(lua_State* L) {
    auto* c = static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
    const char* key = luaL_checkstring(L, 2);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    if (std::string_view(key) == "Total") {
        lua_pushinteger(L, (*c)->Total());
        return 1;
    }
    lua_pushnil(L);
    return 1;
}
int RawNewIndex(lua_State* L) {
    auto* c = static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
    const char* key = luaL_checkstring(L, 2);
    if (std::string_view(key) != "Total") return luaL_error(L, "no field '%s'", key);
    (*c)->SetTotal(luaL_checkinteger(L, 3));
    return 0;
}

struct Bench {
    std::shared_ptr<PModule::LuaEnv> env;
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
    Bench() {
        RegisterBenchTypes();
        env = PModule::LuaEnv::Create();
        PModule::LuaProtected(
            *env->Core(),
            [&](lua_State* L) {
                lua_pushcfunction(L, RawAddStatic);
                lua_setglobal(L, "RawAddStatic");
                auto* box = static_cast<Counter**>(lua_newuserdatauv(L, sizeof(Counter*), 0));
                *box = counter.get();
                luaL_newmetatable(L, "RawCounter");
                lua_newtable(L);
                lua_pushcfunction(L, RawAddMethod);
                lua_setfield(L, -2, "Add");
                lua_pushcfunction(L, RawMove);
                lua_setfield(L, -2, "Move");
                lua_pushcclosure(L, RawIndex, 1);
                lua_setfield(L, -2, "__index");
                lua_pushcfunction(L, RawNewIndex);
                lua_setfield(L, -2, "__newindex");
                lua_setmetatable(L, -2);
                lua_setglobal(L, "rawCounter");
                PModule::LuaCore::Of(L)->binding->Push(L, base::Value(counter));
                lua_setglobal(L, "counter");
            },
            nullptr);
    }
    // Runs a loop of 1000 calls per iteration.
    void Loop(benchmark::State& state, const std::string& body) {
        std::string code =
            "function loop() local c, S, R = counter, Counter.AddStatic, RawAddStatic "
            "local rc = rawCounter for i = 1, 1000 do " +
            body + " end end";
        std::string error;
        if (!env->Run(code, "=bench", &error)) state.SkipWithError(error.c_str());
        for (auto _ : state)
            if (!env->CallPath("loop", {}, nullptr, &error)) state.SkipWithError(error.c_str());
        state.SetItemsProcessed(state.iterations() * 1000);
    }
};

// 1000 calls a loop: through the binding, and the same work as plain C functions.
void BM_LuaCalls(benchmark::State& state, const char* body) {
    Bench b;
    b.Loop(state, body);
}
BENCHMARK_CAPTURE(BM_LuaCalls, BoundStatic, "S(i, 1)");
BENCHMARK_CAPTURE(BM_LuaCalls, CFunctionStatic, "R(i, 1)");
BENCHMARK_CAPTURE(BM_LuaCalls, BoundMethod, "c:Add(i, 1)");
BENCHMARK_CAPTURE(BM_LuaCalls, CFunctionMethod, "rc:Add(i, 1)");
BENCHMARK_CAPTURE(BM_LuaCalls, BoundPropertyGet, "local t = c.Total");
BENCHMARK_CAPTURE(BM_LuaCalls, CFunctionPropertyGet, "local t = rc.Total");
BENCHMARK_CAPTURE(BM_LuaCalls, BoundPropertySet, "c.Total = i");
BENCHMARK_CAPTURE(BM_LuaCalls, CFunctionPropertySet, "rc.Total = i");
BENCHMARK_CAPTURE(BM_LuaCalls, BoundRecordArg, "c:Move({x = i, y = 1, z = 2})");
BENCHMARK_CAPTURE(BM_LuaCalls, CFunctionRecordArg, "rc:Move({x = i, y = 1, z = 2})");

// About 1 MB of catalog-like JSON: entries with addresses, labels, sizes and digests.
std::string CatalogText() {
    std::string s = "{\"version\":\"1.0.7\",\"entries\":[";
    for (int i = 0; s.size() < 1024 * 1024; ++i) {
        if (i) s += ",";
        std::string n = std::to_string(i);
        s += "{\"address\":\"ui/panel_" + n +
             ".prefab\",\"type\":\"engine.NodeTemplate\",\"bundle\":\"ui_main_" + std::to_string(i % 40) +
             "\",\"labels\":[\"ui\",\"hd\",\"label_" + std::to_string(i % 7) +
             "\"],\"size\":" + std::to_string(1000 + i * 37) + ",\"hash\":\"" + PModule::PEncode::MD5Str(n) +
             "\",\"ratio\":" + std::to_string(i % 100) + ".5,\"preload\":" + (i % 3 ? "true" : "false") + "}";
    }
    return s + "]}";
}

void BM_RapidjsonDecodeEncode(benchmark::State& state) {
    Bench b;
    const std::string text = CatalogText();
    std::string error;
    b.env->Run(
        "local json = require('rapidjson') function roundTrip(t) return #json.encode(json.decode(t)) end",
        "=bench", &error);
    const base::Value arg(text);
    for (auto _ : state) {
        base::Value out;
        if (!b.env->CallPath("roundTrip", {&arg, 1}, &out, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RapidjsonDecodeEncode)->Unit(benchmark::kMillisecond);

void BM_DataParseParseStringify(benchmark::State& state) {
    const std::string text = CatalogText();
    for (auto _ : state) {
        base::Value v = PModule::PDataParse::JSONParse(text);
        std::string out = PModule::PDataParse::JSONStringify(v);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DataParseParseStringify)->Unit(benchmark::kMillisecond);

}  // namespace
