/*
 * Exercises the Lua controller from C++: making and destroying its state, requiring modules,
 * calling Lua functions, binding components to Lua objects and finding new tables. The LuaCtr
 * fixture writes the helper scripts and takes the controller singleton; a test then makes the
 * state itself, with InitPLuaCtr where a Main script should run and with CreateState elsewhere.
 * Outcomes are read back from Lua globals, from the captured log and from lists shared by both
 * languages. Several tests depend on when a state closes, which differs between a call made inside
 * a frame and one made between frames.
 */
#include "lua/PLuaCtr.h"

#include <gmock/gmock.h>

#include "core/PCoroutineCtr.h"
#include "core/PNotifyCtr.h"
#include "lua/LuaTestSupport.h"

using luatest::LuaFixture;
using PModule::PLuaCtr;
using PModule::PNotifyCtr;
using PModule::PSltCtr;
using testing::HasSubstr;

namespace {

// The scripts the framework relies on: "Main", "ClassExt" with its new, "Slt" with sltFunc.
constexpr const char* kClassExt = R"(
local ClassExt = {made = 0}
function ClassExt.new(name)
  ClassExt.made = ClassExt.made + 1
  local class = require(name)
  return setmetatable({className = name}, {__index = class})
end
_G.ClassExt = ClassExt
return ClassExt
)";

// The framework calls the global sltFunc after requiring "Slt".
constexpr const char* kSlt = R"(
function sltFunc(className, flag, methodName, args)
  return className .. "/" .. tostring(flag) .. "/" .. methodName .. "/" .. #args .. "/" .. tostring(args[1])
end
)";

// Construction makes no Lua state: each test decides when one comes into being, which lets the
// calls without a state be tested first.
struct LuaCtr : LuaFixture {
    std::shared_ptr<PLuaCtr> ctr;
    LuaCtr() {
        Module("ClassExt", kClassExt);
        Module("Slt", kSlt);
        ctr = PSltCtr::Slt<PLuaCtr>();
    }
    // Runs code in the controller's state.
    void Do(const std::string& code) {
        std::string error;
        // ASSERT_TRUE returns from Do only, not from the calling test; here it keeps a null
        // luaState from being dereferenced on the next line.
        ASSERT_TRUE(ctr->luaState) << "no state";
        // Lua shows a chunk name that begins with = as it stands, so an error reads test:1:
        // instead of quoting the script.
        EXPECT_TRUE(ctr->luaState->Run(code, "=test", &error)) << error;
    }
    // Needs an existing state, as luaState is dereferenced without a check.
    base::Value Get(const std::string& path) { return ctr->luaState->GetPath(path); }
};

TEST_F(LuaCtr, InitRunsMainAndAFailingMainLeavesNoState) {
    // Main asking for a new state while its own is being made is refused, not repeated.
    ScrambledModule(
        "Main", "require('ClassExt'); assert(PSltCtr.Slt('PLuaCtr'):InitPLuaCtr() == false); mainRan = true");
    // True here also proves the refusal: had the inner call returned anything but false, the
    // assert in Main would have raised and this Init would have failed.
    EXPECT_TRUE(ctr->InitPLuaCtr());
    EXPECT_TRUE(Logged("the state is being created"));
    EXPECT_TRUE(Logged("PLuaCtr Init Success"));
    EXPECT_TRUE(Get("mainRan").AsBool());
    EXPECT_EQ(ctr->GetLuaState(), ctr->luaState);

    // Three ways for Main to fail: a null main removes the script file, the second raises while it
    // runs, and the third does not compile.
    struct Case {
        const char* main;
        const char* logged;
    } cases[] = {
        {nullptr, "CustomLoader null:Main"},
        {"error('main broke')", "main broke"},
        {"local x = ", "PLuaCtr.CustomLoader error:"},
    };
    for (const auto& c : cases) {
        // Without this, a line logged by an earlier case could satisfy the checks of this one.
        console.Clear();
        if (c.main)
            Module("Main", c.main);
        else
            std::filesystem::remove(dir / "lua/Main.lua.txt");
        // The first failing case starts with the state of the successful Init still in place, so
        // the null below shows that a failed Init also gives up the previous state.
        EXPECT_FALSE(ctr->InitPLuaCtr());
        EXPECT_EQ(ctr->luaState, nullptr);
        EXPECT_TRUE(Logged("PLuaCtr Init Fail"));
        EXPECT_TRUE(Logged("PLuaCtr.Require   err:")) << console.Text();
        EXPECT_TRUE(Logged(" lua:Main"));
        EXPECT_TRUE(Logged(c.logged)) << console.Text();
    }
}

TEST_F(LuaCtr, ASecondInitDestroysTheFirstStateFirst) {
    auto notify = PSltCtr::Slt<PNotifyCtr>();
    // Main runs once per Init, so both states register these listeners. The first one sends heard
    // from inside the destroy notification, which reaches C++ only if the bus still has its
    // listeners while the old state is told of its end.
    Module("Main", R"(
        local bus = PSltCtr.Slt("PNotifyCtr")
        bus:AddNotify("sys_luactr_destroyluaslt", function() bus:SendNotify("heard") end)
        PSltCtr.Slt("PNotifyCtr"):AddNotify("ping", function(name, id, args) args[1] = "pong" end)
    )");
    ASSERT_TRUE(ctr->InitPLuaCtr());
    auto first = ctr->luaState;
    int heard = 0;
    // Registered between the two Inits: the end of the first state raises the count to 1, then the
    // bus drops this listener, so the direct send at the end of the test adds nothing.
    notify->AddNotify("heard", [&](const std::string&, std::uint32_t, const base::Args&) { ++heard; });
    ASSERT_TRUE(ctr->InitPLuaCtr());
    EXPECT_EQ(heard, 1) << "the first state heard of its end";
    EXPECT_NE(ctr->luaState, first);
    // No frame is running here. When the destruction comes from a component's Update, as in a
    // later test, the state stays open until that frame ends.
    EXPECT_FALSE(first->IsOpen()) << "closed at once between frames";
    // The new state's listeners are the only ones on the bus.
    auto args = base::MakeArgs({base::Value()});
    // The list is shared with the listener, whose args[1] is element 0 here, so what Lua writes
    // can be read after the send.
    notify->SendNotify("ping", args);
    EXPECT_EQ((*args)[0].AsString(), "pong");
    notify->SendNotify("heard");
    EXPECT_EQ(heard, 1) << "listeners of before the new state are gone";
}

TEST_F(LuaCtr, RequireLogsTheErrorWithTheModuleName) {
    ASSERT_TRUE(ctr->CreateState());
    Module("bad", "error('no good')");
    // A script error comes back as false, not as an exception, and leaves the state usable: the
    // good module is loaded into the same one below.
    EXPECT_FALSE(ctr->Require("bad"));
    EXPECT_TRUE(Logged("PLuaCtr.Require   err:"));
    EXPECT_TRUE(Logged("no good"));
    EXPECT_TRUE(Logged(" lua:bad"));
    Module("good", "goodRan = true");
    EXPECT_TRUE(ctr->Require("good"));
    EXPECT_TRUE(Get("goodRan").AsBool());
}

TEST_F(LuaCtr, ComponentBindSrcMakesTheNodeObject) {
    Module("panel.Shop", "return {kind = 'shop'}");
    auto node = engine::Node::Create("shop");
    auto comp = node->AddComponent<engine::Component>();
    // No state, no name: nothing, and Lua is not asked.
    EXPECT_EQ(ctr->ComponentBindSrc(comp, "panel.Shop"), nullptr);
    ASSERT_TRUE(ctr->CreateState());
    // The global ClassExt exists only after its script has run, and the binding makes its object
    // through ClassExt.new.
    ASSERT_TRUE(ctr->Require("ClassExt"));
    EXPECT_EQ(ctr->ComponentBindSrc(comp, ""), nullptr);
    // made counts the calls of ClassExt.new, so 0 shows that the empty name was turned away before
    // that call.
    EXPECT_EQ(Get("ClassExt.made").AsInt(), 0);

    auto inj = std::make_shared<PModule::Injection>();
    inj->name = "title";
    inj->arg4 = {"a", "b"};
    std::vector<std::shared_ptr<PModule::Injection>> injections{inj};
    auto table = ctr->ComponentBindSrc(comp, "panel.Shop", &injections);
    ASSERT_TRUE(table);
    // kind is not stored in the object: it is found through the __index that new set to the
    // required class, so Get has to follow metatables.
    EXPECT_EQ(table->Get("kind").AsString(), "shop");
    EXPECT_EQ(table->Get("className").AsString(), "panel.Shop");
    // The field called node holds the component, while instanceId is the id of the node that
    // carries it.
    EXPECT_EQ(table->Get("node").AsObject(), comp);
    EXPECT_EQ(table->Get("instanceId").AsInt(), node->GetObjectId());
    // Injections cross as a table of records, their fields intact.
    base::Value r;
    const base::Value t(std::static_pointer_cast<base::Object>(table));
    // Lua counts from 1, so injections[1] is the only record and arg4[2] is b; the three parts
    // join to "table title b".
    ASSERT_TRUE(
        ctr->luaState->Run("function probe(t) return type(t.injections) .. ' ' .. t.injections[1].name .. ' "
                           "' .. t.injections[1].arg4[2] end",
                           "=p"));
    ASSERT_TRUE(ctr->luaState->CallPath("probe", {&t, 1}, &r));
    EXPECT_EQ(r.AsString(), "table title b");

    // "ClassExt.new" is read once and kept.
    Do("ClassExt.new = function() error('replaced') end");
    EXPECT_TRUE(ctr->ComponentBindSrc(comp, "panel.Shop"));
    // One object came from the first binding and one from the line above. The replaced function
    // would have raised without counting.
    EXPECT_EQ(Get("ClassExt.made").AsInt(), 2);
    // Without an injections argument the field reads as null, not as an empty table.
    EXPECT_TRUE(ctr->ComponentBindSrc(comp, "panel.Shop")->Get("injections").IsNull());
}

TEST_F(LuaCtr, CallLuaFunctionWalksNamesRestoresTheStackAndGivesDefaultsOnErrors) {
    EXPECT_EQ(ctr->CallLuaFunction<int>("", "f"), 0) << "no state";
    ASSERT_TRUE(ctr->CreateState());
    Module(
        "calc",
        "calc = {sub = {}} function calc.add(a, b) return a + b end function calc.sub.neg(a) return -a end");
    Do("function twice(x) return x * 2 end function boom() error('went off') end");
    lua_State* L = ctr->luaState->State();
    // The baseline for every case, failing ones included: a call that left values behind would let
    // the Lua stack grow with each use.
    const int top = lua_gettop(L);
    // The rows share one state, so their order matters. The second row loads calc; the later
    // calc.missing.deeper names no file, walks that same table, meets nil at missing and gives 0.
    // In the last row twice exists and would give 2, so the 0 shows that a file that cannot be
    // loaded stops the call.
    struct Case {
        const char* file;
        const char* name;
        base::ListPtr args;
        int expected;
    } cases[] = {
        {"", "twice", base::MakeList({21}), 42},           {"calc", "calc.add", base::MakeList({2, 3}), 5},
        {"calc", "calc.sub.neg", base::MakeList({7}), -7}, {"", "missing", nullptr, 0},
        {"", "calc.missing.deeper", nullptr, 0},           {"", "boom", nullptr, 0},
        {"nosuchfile", "twice", base::MakeList({1}), 0},
    };
    for (const auto& c : cases) {
        console.Clear();
        EXPECT_EQ(ctr->CallLuaFunction<int>(c.file, c.name, c.args), c.expected) << c.name;
        EXPECT_EQ(lua_gettop(L), top) << c.name;
    }
    // An error gives the default, never the error text, and is logged with its traceback.
    console.Clear();
    EXPECT_EQ(ctr->CallLuaFunction<std::string>("", "boom"), "");
    EXPECT_TRUE(Logged("PLuaCtr.CallLuaFunction err:"));
    EXPECT_TRUE(Logged("went off"));
    EXPECT_TRUE(Logged("stack traceback"));
}

TEST_F(LuaCtr, SltAndNotifyAskLuaThroughItsModuleAndTheBus) {
    ASSERT_TRUE(ctr->CreateState());
    // The test never requires Slt, so the controller has to load it. The text is what sltFunc
    // joins: class, flag, method, number of arguments, first argument.
    EXPECT_EQ(ctr->CallLuaFunction_Slt<std::string>("PResCtr", "Load", base::MakeList({"x"})),
              "PResCtr/true/Load/1/x")
        << console.Text();

    auto notify = PSltCtr::Slt<PNotifyCtr>();
    // The listener gets the key, the answer list to fill and the caller's own arguments. It keeps
    // ret in a global so that the test can see whether a list was passed at all.
    Do(R"(
        PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_appctr_c2lua", function(name, id, args)
            local key, ret, extra = args[1], args[2], args[3]
            lastRet = ret
            if ret then ret[1] = key .. ":" .. extra[1] end
        end)
    )");
    base::ListPtr ret;
    // The number is the length of the answer list: with 1 the controller supplies a list of one
    // entry, Lua fills ret[1], and C++ finds it at index 0.
    ctr->CallLuaFunction_Notify("level", ret, 1, base::MakeList({"7"}));
    ASSERT_TRUE(ret);
    ASSERT_EQ(ret->size(), 1u);
    EXPECT_EQ((*ret)[0].AsString(), "level:7");
    // With 0 no answer is wanted: the list left in ret by the call above is replaced by null, and
    // the listener gets nil.
    ctr->CallLuaFunction_Notify("level", ret, 0, base::MakeList({"7"}));
    EXPECT_EQ(ret, nullptr);
    EXPECT_TRUE(Get("lastRet").IsNull());

    // From Lua: the answer array is the by-reference parameter's result.
    Do(R"(
        local ret = PSltCtr.Slt("PLuaCtr"):CallLuaFunction_Notify("fromLua", nil, 2, {"x"})
        assert(#ret == 2 and ret[1] == "fromLua:x" and ret[2] == nil)
    )");
}

TEST_F(LuaCtr, DestroyTellsLuaClearsTheBusAndClosesAtTheEndOfTheFrame) {
    auto notify = PSltCtr::Slt<PNotifyCtr>();
    ASSERT_TRUE(ctr->CreateState());
    // The listener marks a list that C++ keeps.
    auto heard = base::MakeList({false});
    // The closure holds box, so it can mark the list while the state goes down. A Lua global would
    // be out of reach afterwards, since the state is closed by then.
    Do(R"(function keep(box)
        PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_luactr_destroyluaslt", function() box[1] = true end)
    end)");
    const base::Value boxArg(heard);
    ASSERT_TRUE(ctr->luaState->CallPath("keep", {&boxArg, 1}, nullptr));
    // Both handles outlive the controller's hold on the state: env can still be asked whether it
    // is open, and fn shows that a function object survives but is no longer callable.
    auto fn = ctr->luaState->GetPath("tostring").AsFunction();
    auto env = ctr->luaState;

    // Destroys the controller from inside a frame. The flags are taken right after OnDestroySlt,
    // because once Step returns the delayed close has already happened.
    struct Destroyer : engine::Component {
        std::shared_ptr<PLuaCtr> ctr;
        std::shared_ptr<PModule::LuaEnv> env;
        bool stateGone = false, stillOpen = false;
        void Update() override {
            // The first Update resets ctr, so the destruction runs once however many frames
            // follow.
            if (!ctr) return;
            ctr->OnDestroySlt();
            stateGone = ctr->luaState == nullptr;
            stillOpen = env->IsOpen();
            ctr.reset();
        }
    };
    auto node = engine::Node::Create("destroyer");
    auto d = node->AddComponent<Destroyer>();
    d->ctr = ctr;
    d->env = env;
    world.Step();
    EXPECT_TRUE((*heard)[0].AsBool()) << "the Lua listener heard the destruction";
    EXPECT_TRUE(d->stateGone) << "luaState is null at once";
    EXPECT_TRUE(d->stillOpen) << "the state closes at the end of the frame";
    EXPECT_FALSE(env->IsOpen());
    EXPECT_FALSE(fn->IsCallable());
    EXPECT_FALSE(notify->IsExistNotify(999)) << "the bus dropped its listeners";

    // Without a state everything gives defaults.
    ctr->LuaGC();
    EXPECT_EQ(ctr->CallLuaFunction_Slt<std::string>("A", "b"), "");
    // Starts as a list, not null, so the check below shows that the call resets its by-reference
    // parameter even without a state.
    base::ListPtr ret = base::MakeList();
    ctr->CallLuaFunction_Notify("k", ret);
    EXPECT_EQ(ret, nullptr);
}

TEST_F(LuaCtr, RestartAllClosesTheStateEvenThoughTheRoutineControllerIsGone) {
    // Gives the restart a coroutine controller to take down along with the Lua controller.
    PSltCtr::Slt<PModule::PCoroutineCtr>();
    ASSERT_TRUE(ctr->CreateState());
    auto env = ctr->luaState;
    Do(R"(PSltCtr.Slt("PNotifyCtr", true):AddNotify("sys_luactr_destroyluaslt", function() end))");
    // A restart asked for from a script, as games do.
    Do("PSltCtr.RestartSltAll()");
    // The fixture's shared pointer keeps the old controller object alive past the restart, so its
    // luaState can still be read.
    EXPECT_EQ(ctr->luaState, nullptr);
    EXPECT_FALSE(env->IsLive());
    EXPECT_FALSE(env->IsOpen()) << "nothing ran in it any more, so it closed when the call returned";
}

TEST_F(LuaCtr, TheMemoryLeakCheckFindsNewTablesByPath) {
    ASSERT_TRUE(ctr->CreateState());
    EXPECT_GT(ctr->StartMemoryLeakCheck(), 10);
    Do("cache = {items = {{}, {}}}; cache.self = cache; cache.items[2].loop = cache");
    // Four tables are new: cache, cache.items and its two entries. cache.self and items[2].loop
    // lead back to cache, so a table must be counted once and the walk must end on cycles.
    EXPECT_EQ(ctr->MemoryLeakCheck(), 4);
    std::string report = ctr->MemoryLeakReport();
    EXPECT_THAT(report, HasSubstr("4 new tables"));
    // The newline marks the end of the path; without it _G.cache.items would satisfy the check
    // too.
    EXPECT_THAT(report, HasSubstr("_G.cache\n"));
    EXPECT_THAT(report, HasSubstr("_G.cache.items[2]"));
    // Levels count the steps down from _G, so level 1 lists _G.cache alone and the deeper tables
    // are only mentioned in the closing line.
    EXPECT_THAT(ctr->MemoryLeakReport(1), testing::Not(HasSubstr("items")));
    EXPECT_THAT(ctr->MemoryLeakReport(1), HasSubstr("more below level 1"));
    // The next check starts from the last.
    EXPECT_EQ(ctr->MemoryLeakCheck(), 0);
}

TEST_F(LuaCtr, AClassFirstReachedAfterTheLeakCheckStartedIsNoNewTable) {
    ASSERT_TRUE(ctr->CreateState());
    const int tables = ctr->StartMemoryLeakCheck();
    // The script only names a registered class and a method. Whatever the binding sets up on that
    // first access must be neither reported here nor added to the fresh count below.
    Do("local _ = tostring(PLuaCtr) .. tostring(PSltCtr.Slt)");
    EXPECT_EQ(ctr->MemoryLeakCheck(), 0) << ctr->MemoryLeakReport();
    EXPECT_EQ(ctr->StartMemoryLeakCheck(), tables);
}

TEST_F(LuaCtr, TheLeakCheckOfALongChainKeepsOneShortLinkPerTable) {
    ASSERT_TRUE(ctr->CreateState());
    ctr->StartMemoryLeakCheck();
    Do("local t = {} chain = t for i = 1, 40000 do t.next = {} t = t.next end");
    // The loop adds 40000 tables to the first one. The report then lists three of them, which
    // leaves 39998.
    EXPECT_EQ(ctr->MemoryLeakCheck(), 40001);
    EXPECT_EQ(
        ctr->MemoryLeakReport(3),
        "40001 new tables\n  _G.chain\n  _G.chain.next\n  _G.chain.next.next\n  (39998 more below level 3)");
    std::size_t stored = 0;
    // Each link keeps one step, not its whole path. Whole paths would grow by the 5 characters of
    // .next per level, about 100,000 on average and some 4 billion in all, where this allows less
    // than 16 per table.
    for (const auto& link : ctr->leakData->links) stored += link.step.size();
    EXPECT_LT(stored, ctr->leakData->links.size() * 16);
}

}  // namespace
