#include <gmock/gmock.h>

#include <thread>

#include "core/PMTDispatcher.h"
#include "lua/LuaRef.h"
#include "lua/LuaTestSupport.h"

using luatest::LuaFixture;
using testing::HasSubstr;

namespace {

using LuaState = LuaFixture;

TEST_F(LuaState, TheSandboxLeavesNoWayToFilesCodeOrProcessesOutsideTheLoader) {
    Run(R"(
        assert(package.path == "" and package.cpath == "")
        assert(package.loadlib == nil and os.execute == nil and io.popen == nil)
        assert(#package.searchers == 2, "preload and the framework's loader only")
        package.preload.probe = function() return "preloaded" end
        assert(require("probe") == "preloaded", "the preload table comes first")
    )");
    // Binary chunks are refused everywhere a chunk can be made, whatever mode is asked for.
    test::WriteFile(dir / "chunk.bin", "\x1bLua binary");
    Run("dumped = string.dump(function() return 1 end)");
    struct Case {
        const char* code;
    } cases[] = {
        {"return load(dumped)"},
        {"return load(dumped, 'x', 'b')"},
        {"return load(dumped, 'x', 'bt', {})"},
        {"return loadfile(chunkPath, 'b')"},
    };
    Run("chunkPath = [[" + dir / "chunk.bin" + "]]");
    for (const auto& c : cases) {
        Run(std::string("local f, err = (function() ") + c.code +
            " end)()\n"
            "assert(f == nil, 'a binary chunk loaded')\n"
            "assert(err:find('binary chunk', 1, true), err)");
    }
    EXPECT_THAT(RunFails("dofile(chunkPath)"), HasSubstr("binary chunk"));
    // Text still loads, with an environment when one is given.
    Run("local env = {x = 5}; assert(load('return x', 'c', 'b', env)() == 5)");
}

TEST_F(LuaState, RequireAsksTheSourceForTheNameAsWrittenWithDotsKept) {
    std::vector<std::string> asked;
    PModule::LuaEnvOptions o;
    o.source = [&](const std::string& name) -> base::BytesPtr {
        asked.push_back(name);
        if (name != "ui.panel.main.lua.txt") return nullptr;
        std::string text = "return 'panel'";
        return base::MakeBytes(base::Bytes(text.begin(), text.end()));
    };
    env = PModule::LuaEnv::Create(o);
    ASSERT_TRUE(env);
    EXPECT_EQ(Eval("require('ui.panel.main')").AsString(), "panel");
    EXPECT_THAT(asked, testing::ElementsAre("ui.panel.main.lua.txt"));

    // A missing module: the warning, then Lua's own not-found error, saying where it looked.
    std::string err = RunFails("require('no.such')");
    EXPECT_THAT(err, HasSubstr("module 'no.such' not found"));
    EXPECT_THAT(err, HasSubstr("no asset 'no.such.lua.txt'"));
    EXPECT_TRUE(Logged("CustomLoader null:no.such"));
    o.where = [](const std::string& name) { return "looked for " + name + " in the test's table"; };
    env = PModule::LuaEnv::Create(o);
    EXPECT_THAT(RunFails("require('no.such')"),
                HasSubstr("no asset 'no.such.lua.txt': looked for no.such.lua.txt in the test's table"));
}

TEST_F(LuaState, SourcesArriveUnchangedOrUnscrambledAndCompileAsTextOnly) {
    // Bytes outside ASCII, a zero byte and a byte-order mark in front.
    Module("plain", "\xEF\xBB\xBFreturn '\xC3\xA9\\0\xFF'");
    ScrambledModule("secret", "return 'from a scrambled file'");
    Run(R"(
        assert(require('plain') == '\xC3\xA9\0\xFF')
        assert(require('secret') == 'from a scrambled file')
    )");

    Run("binary = string.dump(function() return 1 end)");
    std::string binary = Eval("binary").AsString();
    test::WriteFile(dir / "lua/bin.lua.txt", binary);
    Module("broken", "return {");
    // A module that is there but does not compile says so, never "not found".
    for (const char* name : {"bin", "broken"}) {
        console.Clear();
        std::string err = RunFails(std::string("require('") + name + "')");
        EXPECT_THAT(err,
                    HasSubstr(std::string("error loading module '") + name + "' from " + name + ".lua.txt"));
        EXPECT_THAT(err, testing::Not(HasSubstr("not found"))) << name;
        EXPECT_TRUE(Logged("PLuaCtr.CustomLoader error:")) << name;
    }
    EXPECT_THAT(RunFails("require('bin')"), HasSubstr("binary chunk"));
    EXPECT_THAT(RunFails("require('broken')"), HasSubstr("broken.lua.txt:1:"));
}

TEST_F(LuaState, AFailingSourceIsLoggedAndNeverEscapesTheLoader) {
    PModule::LuaEnvOptions o;
    o.source = [](const std::string&) -> base::BytesPtr { throw std::runtime_error("disk on fire"); };
    env = PModule::LuaEnv::Create(o);
    ASSERT_TRUE(env);
    EXPECT_THAT(RunFails("require('x')"),
                HasSubstr("error loading module 'x' from x.lua.txt:\n\tdisk on fire"));
    EXPECT_TRUE(Logged("PLuaCtr.CustomLoader error:disk on fire"));
    // The state goes on.
    EXPECT_EQ(Eval("1 + 1").AsInt(), 2);
}

TEST_F(LuaState, ModuleNamesArePassedAsValuesNeverSplicedIntoCode) {
    Module("a'b", "return 'quoted'");
    std::string error;
    EXPECT_TRUE(Env().Require("a'b", "chunk", nullptr, &error)) << error;
    Run("injected = false");
    EXPECT_FALSE(Env().Require("x') injected = true --", "chunk", nullptr, &error));
    EXPECT_FALSE(Eval("injected").AsBool());
    EXPECT_THAT(error, HasSubstr("not found"));
    // The chunk's globals are the environment given: its own require is the one called.
    Run("seen = {}; envTable = setmetatable({require = function(n) seen[#seen + 1] = n end}, {__index = "
        "_G})");
    EXPECT_TRUE(Env().Require("a'b", "chunk", TableOf("envTable"), &error)) << error;
    EXPECT_EQ(Eval("seen[1]").AsString(), "a'b");
    // The chunk name shows in errors raised by the chunk itself.
    Run("envTable.require = function() error('refused', 2) end");
    EXPECT_FALSE(Env().Require("m", "loginChunk", TableOf("envTable"), &error));
    EXPECT_THAT(error, HasSubstr("loginChunk"));
}

TEST_F(LuaState, AllocationPastTheCapIsALuaErrorAndTheStateGoesOn) {
    base::ApplyLimits(base::MakeDict({{"luaMemory", std::int64_t{16} * 1024 * 1024}}));
    std::string err = RunFails("local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(64) .. i end");
    EXPECT_THAT(err, HasSubstr("not enough memory"));
    Env().Collect();
    EXPECT_LT(Env().MemoryInUse(), std::size_t{16} * 1024 * 1024);
    EXPECT_EQ(Eval("#('ok'):rep(10)").AsInt(), 20);
}

TEST_F(LuaState, ErrorsInFinalizersBecomeWarnings) {
    Run("setmetatable({}, {__gc = function() error('finalizer broke') end}) collectgarbage()");
    Env().Collect();
    EXPECT_TRUE(Logged("finalizer broke"));
    EXPECT_EQ(Eval("'still running'").AsString(), "still running");
}

TEST_F(LuaState, FunctionsHeldByCppGoInertOnceTheStateCloses) {
    auto fn = Eval("function(a) return a * 2 end").AsFunction();
    ASSERT_TRUE(fn);
    const base::Value three(3);
    EXPECT_EQ(fn->Invoke({&three, 1}).AsInt(), 6);
    env->Close();
    EXPECT_FALSE(env->IsOpen());
    EXPECT_FALSE(fn->IsCallable());
    EXPECT_TRUE(fn->Invoke({&three, 1}).IsNull());
}

TEST_F(LuaState, ARetiredStateClosesAtTheEndOfTheFrameAndAtOnceOutsideOne) {
    struct Retirer : engine::Component {
        std::shared_ptr<PModule::LuaEnv> target;
        bool openAfterRetire = false;
        void Update() override {
            if (!target) return;
            target->Retire();
            openAfterRetire = target->IsOpen();
            target.reset();
        }
    };
    Env();
    std::weak_ptr<PModule::LuaCore> core = env->Core();
    auto node = engine::Node::Create("retirer");
    auto r = node->AddComponent<Retirer>();
    r->target = env;
    auto fn = Eval("function() return 1 end").AsFunction();
    env.reset();
    world.Step();
    EXPECT_TRUE(r->openAfterRetire);
    EXPECT_FALSE(fn->IsCallable());
    ASSERT_FALSE(core.expired());
    EXPECT_EQ(core.lock()->L, nullptr) << "closed at the end of that frame";

    auto other = PModule::LuaEnv::Create();
    other->Retire();
    EXPECT_FALSE(other->IsOpen());
}

TEST_F(LuaState, CallsFromOtherThreadsRunOnTheMainThreadThroughTheDispatcher) {
    auto dispatcher = PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
    Run("calls = 0; function bump(n) calls = calls + n end");
    auto fn = Env().GetPath("bump").AsFunction();
    std::thread worker([&] {
        const base::Value two(2);
        EXPECT_TRUE(fn->Invoke({&two, 1}).IsNull());
    });
    worker.join();
    EXPECT_EQ(Eval("calls").AsInt(), 0);
    world.Step();
    EXPECT_EQ(Eval("calls").AsInt(), 2);
}

}  // namespace
