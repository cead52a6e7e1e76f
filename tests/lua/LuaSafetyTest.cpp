/*
 * Uses the Lua binding in ways ordinary scripts do not: with copied metatables, finalizers called
 * by hand, wrong argument types and very many results. A small enum and class are registered as
 * targets, and ExposeMetatable goes through the C API to hand scripts the metatables that
 * getmetatable hides from them. Many calls sit in a pcall whose outcome is ignored; what counts
 * there is that the process survives and that live values still work afterwards.
 */
#include <gmock/gmock.h>

#include "base/Bind.h"
#include "core/PCoroutineCtr.h"
#include "lua/LuaTestSupport.h"

using luatest::LuaFixture;
using testing::HasSubstr;

namespace safetytest {

enum class Tone { Low = 0, High = 1 };

class Probe : public base::Object {
public:
    int value = 3;
};

void Register() {
    // The fixture is built anew for each test while this flag lasts for the whole process, so the
    // types are registered once and later calls do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<Tone>("LuaSafety.Tone", {{"Low", 0}, {"High", 1}}, "LuaSafety");
    base::ClassBuilder<Probe>("LuaSafety.Probe", base::TypeKind::Plain, "LuaSafety")
        .Base<base::Object>()
        .Field("value", &Probe::value)
        .Method("Get", [](Probe& p) { return p.value; })
        .Params({})
        .Static("List",
                [] {
                    return base::MakeList({1, 2});
                })
        .Params({})
        .Static("Callable", [] { return base::MakeFunction([](std::span<const base::Value>) { return 7; }); })
        .Params({});
}

}  // namespace safetytest

namespace {

// Scripts that try to break the binding: each ends in a Lua error or a defined value, never a
// crash.
struct Safety : LuaFixture {
    // Registration comes before the first Env(), which makes the state, so the types are known by
    // the time it is set up.
    Safety() {
        safetytest::Register();
        PModule::RegisterSchedulerTypes();
    }

    // The real metatable of the value of `expr` as the global `name`, as only C++ can reach it.
    void ExposeMetatable(const std::string& expr, const std::string& name) {
        Run("__probe = " + expr);
        PModule::LuaProtected(
            *Env().Core(),
            [&](lua_State* L) {
                lua_getglobal(L, "__probe");
                // The C call ignores the __metatable field that getmetatable obeys in scripts. It
                // pushes nothing when there is no metatable, so nil is pushed to give
                // lua_setglobal a value to pop.
                if (!lua_getmetatable(L, -1)) lua_pushnil(L);
                lua_setglobal(L, name.c_str());
            },
            nullptr);
    }
};

TEST_F(Safety, BindingMetatablesAreHiddenFromScripts) {
    Run(R"(
        local probes = {Probe(), Probe, Tone, Probe.List(), Probe.Callable(), Probe.List}
        for i, v in ipairs(probes) do
            assert(type(getmetatable(v)) ~= "table", "metatable " .. i .. " reachable")
            if type(v) == "table" then
                assert(not pcall(setmetatable, v, {}), "metatable " .. i .. " replaced")
            end
        end
    )");
}

TEST_F(Safety, AForeignUserdataCarryingTheMarkersIsNoBoundObject) {
    // lpeg's patterns are userdata whose metatable scripts can write.
    ExposeMetatable("Probe()", "objMeta");
    ExposeMetatable("Probe.List()", "listMeta");
    ExposeMetatable("Probe.Callable()", "fnMeta");
    // The metatables share keys such as __index, so a later copy overwrites an earlier one on the
    // pattern; the calls therefore go to objMeta, listMeta and fnMeta directly. The binding must
    // know its objects by something a script cannot copy. The object calls have fixed answers
    // (nil, no effect, the text "object"), while the list and function calls may raise or not,
    // hence the bare pcall.
    Run(R"(
        -- Every field of the binding's metatables copied onto it: a perfect forgery.
        local pattern = require("lpeg").P(1)
        local pmt = getmetatable(pattern)
        for _, mt in ipairs({objMeta, listMeta, fnMeta}) do
            for k, v in pairs(mt) do pmt[k] = v end
        end
        local ok, err = pcall(Probe.Get, pattern)
        assert(not ok and err:find("bad self", 1, true), err)
        assert(objMeta.__index(pattern, "value") == nil)
        objMeta.__newindex(pattern, "value", 1)
        assert(objMeta.__tostring(pattern) == "object")
        pcall(listMeta.__index, pattern, 1)
        pcall(listMeta.__newindex, pattern, 1, 2)
        pcall(listMeta.__len, pattern)
        pcall(listMeta.__pairs, pattern)
        pcall(fnMeta.__call, pattern)
        assert(IsLive(pattern) and IsLive(Probe()))
        assert(require("rapidjson").encode({1}) == "[1]")
        assert(not pcall(require("rapidjson").encode, pattern))
    )");
}

TEST_F(Safety, AFinalizerCalledByHandLeavesLiveValuesAlone) {
    ExposeMetatable("Probe()", "objMeta");
    ExposeMetatable("Probe.List()", "listMeta");
    ExposeMetatable("Probe.Callable()", "fnMeta");
    // The loop calls each finalizer twice on a value that is still in use. One that simply
    // released its value would leave list and fn with nothing behind them; instead the list must
    // keep its 2 items, fn must still give 7 and the cache must still store data.
    Run(R"(
        local cache = PSltCtr.Slt("PCacheDataCtr", true)
        local list, fn = Probe.List(), Probe.Callable()
        for _ = 1, 2 do
            objMeta.__gc(cache)
            listMeta.__gc(list)
            fnMeta.__gc(fn)
        end
        collectgarbage()
        cache:SetData("k", 5)
        assert(PSltCtr.Slt("PCacheDataCtr"):GetData("k") == 5)
        assert(IsLive(cache))
        assert(#list == 2 and list[2] == 2 and fn() == 7)
    )");
}

TEST_F(Safety, EveryInstalledFunctionChecksItsArguments) {
    ExposeMetatable("Probe", "classMeta");
    ExposeMetatable("Tone", "enumMeta");
    ExposeMetatable("Probe()", "objMeta");
    ExposeMetatable("Probe.List()", "listMeta");
    // The results are ignored, since an error and a plain value are both acceptable. Counting
    // Tone's entries at the end shows that the enum still has its two values.
    Run(R"(
        local it = pairs(Tone)
        local calls = {
            function() return it(5) end,
            function() return it(nil, "x") end,
            function() return it({}, {}) end,
            function() return classMeta.__index(5, "x") end,
            function() return classMeta.__newindex(5, "x", 1) end,
            function() return classMeta.__call(5) end,
            function() return classMeta.__tostring(5) end,
            function() return enumMeta.__newindex(5, "x", 1) end,
            function() return enumMeta.__pairs(5) end,
            function() return objMeta.__index(5, "value") end,
            function() return objMeta.__newindex(5, "value", 1) end,
            function() return objMeta.__eq(5, 6) end,
            function() return objMeta.__tostring(5) end,
            function() return objMeta.__gc(5) end,
            function() return objMeta.__index(Probe(), 5) end,
            function() return objMeta.__newindex(Probe(), {}, 1) end,
            function() return listMeta.__index(5, 1) end,
            function() return listMeta.__newindex(Probe.List(), "x", 1) end,
            function() local f = listMeta.__pairs(Probe.List()) return f(5, 1) end,
            function() local f = listMeta.__pairs(Probe.List()) return f(Probe.List(), -7) end,
        }
        for _, f in ipairs(calls) do pcall(f) end
        local n = 0
        for _ in pairs(Tone) do n = n + 1 end
        assert(n == 2)
    )");
    EXPECT_THAT(RunFails("local it = pairs(Tone) it(5)"), HasSubstr("table expected"));
}

TEST_F(Safety, ManyResultsFromARoutineFitTheStack) {
    // Lua promises a C function only 20 free stack slots, so code that moves these 200 results
    // must ask for more room first. The yield puts the return in a later resume, which is why
    // frames are stepped before done is read.
    Run(R"(
        values = {}
        for i = 1, 200 do values[i] = i end
        PSltCtr.Slt("PCoroutineCtr", true):StartCRT(function()
            coroutine.yield()
            done = true
            return table.unpack(values)
        end)
    )");
    world.Steps(2);
    EXPECT_TRUE(Eval("done").AsBool());
    Run("assert(#values == 200)");
}

}  // namespace
