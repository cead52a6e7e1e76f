/*
 * Exercises an embedded Lua state from the C++ side: what a script may reach, how a running script
 * is stopped, how modules are found and compiled, and what becomes of C++ references once the
 * state closes. The fixture makes the state on first use, so a test with its own module source
 * puts a state into env before running anything. Lua globals carry values from one call to the
 * next within a test. Work tied to the frame, such as a queued call from another thread, needs
 * world.Step() to go through.
 */
#include <gmock/gmock.h>

#include <thread>

#include "core/PMTDispatcher.h"
#include "lua/LuaRef.h"
#include "lua/LuaTestSupport.h"

using luatest::LuaFixture;
using testing::HasSubstr;

namespace {

using LuaState = LuaFixture;

// The secret and the chunk are real files, so a nil from an attempt cannot be put down to a
// missing file. The last block checks the other side: what ordinary scripts need still works.
TEST_F(LuaState, EveryDoorOutOfTheSandboxIsClosed) {
    test::WriteFile(dir / "secret.txt", "secret");
    test::WriteFile(dir / "chunk.lua", "return 'ran'");
    Run("secret, chunkFile = [[" + dir / "secret.txt" + "]], [[" + dir / "chunk.lua" + "]]");
    Run("dumped = string.dump(function() return 'bytecode ran' end)");
    const std::string persistent = PModule::PSltCtr::Slt<PModule::PFileCtr>()->GetPersistentDataPath();
    std::filesystem::create_directories(persistent);
    // The link's own path lies in the persistent folder while its target lies outside, so a check
    // of the path text alone would let ReadBinary(link) through.
    std::filesystem::create_symlink(dir / "secret.txt", persistent + "/link");
    Run("persistent, link = [[" + persistent + "]], [[" + persistent + "/link]]");
    // Each attempt raises or gives nothing; none reaches a file, a process, the environment,
    // bytecode or the inside of another function.
    const char* attempts[] = {
        "return debug.getupvalue(load, 1)",
        "return debug.getregistry()",
        "return debug.getmetatable('')",
        "return debug.sethook()",
        "return debug.getlocal(1, 1)",
        "return io.open(secret)",
        "return io.lines(secret)",
        "return require('io').open(secret)",
        "return loadfile(chunkFile)",
        "return dofile(chunkFile)",
        "return os.getenv('HOME')",
        "return os.remove(secret)",
        "return os.rename(secret, secret .. '.moved')",
        "return os.execute('true')",
        "return os.tmpname()",
        "return io.popen('true')",
        "return package.loadlib(chunkFile, 'f')",
        "return package.searchpath('chunk', chunkFile)",
        "package.path = chunkFile:gsub('chunk.lua$', '?.lua') return require('chunk')",
        "return load(dumped)()",
        "return load(dumped, 'x', 'b')()",
        "local sent = false return load(function() if not sent then sent = true return dumped end end)()",
        "return require('ffi').cast('int', 0)",
        // The file service and the codecs take files of the data folders only.
        "return PFileCtr.ReadBinary(secret)",
        "return PFileCtr.ReadBinary(link)",
        "PFileCtr.Save2File(secret, 'overwritten')",
        "return PFileCtr.DeleteFile(secret)",
        "return PFileCtr.CopyFiles2Dir(secret:match('.*/'), persistent .. '/copy')",
        "return PFileCtr.GetFileSize(secret)",
        "return PEncode.Decrypt(secret)",
        "return PEncode.MD5File(secret)",
        "return GZipCompress.Compress(secret, persistent .. '/out.gz')",
        "return PFileCtr.BinaryDeserialize('PModule.MTCData', secret)",
    };
    for (const char* code : attempts) {
        // pcall gives false when the attempt raises, or true and its first result; then only nil
        // passes, so even false or an empty string counts as an open door. Save2File has no return
        // here and gives nil whatever it did, so it relies on the file check further down.
        Run(std::string("local ok, got = pcall(function() ") + code +
            " end)\n"
            "assert(not ok or got == nil, 'the door opened: ' .. tostring(got))");
        EXPECT_FALSE(HasFailure()) << code;
    }
    // Requests take local files of the data folders only; a refusal raises at the call.
    const char* refused[] = {
        "WebRequest.Get(secret)",
        "WebRequest.Get('file://' .. secret)",
        "PSltCtr.Slt('PHttpCtr', true):Get(secret, function() end, 1, 0)",
        "PSltCtr.Slt('PWebCtr', true):WebRequestGet('file://' .. secret, function() end, 0)",
        "PSltCtr.Slt('PHttpCtr', true):LoadBinary('http://127.0.0.1:9/x', function() end, secret, 1, 0)",
    };
    for (const char* code : refused) {
        Run(std::string("assert(not pcall(function() ") + code + " end), 'the request was taken')");
        EXPECT_FALSE(HasFailure()) << code;
    }
    // The counterpart to the refusals: this test never creates kept.txt, yet Get must give back a
    // value, so the decision rests on the folder and not on the file being there.
    Run("assert(WebRequest.Get('file://' .. persistent .. '/kept.txt'), 'a data-folder file is refused')");
    // Catches an attempt that overwrote, moved or deleted the file and then returned nil.
    EXPECT_EQ(test::ReadFile(dir / "secret.txt"), "secret");
    // In the reader example table.remove hands out "return ", then "4", then nil, which ends the
    // chunk, so load compiles "return 4".
    Run(R"(
        assert(#package.searchers == 2, "preload and the framework's loader only")
        package.preload.probe = function() return "preloaded" end
        assert(require("probe") == "preloaded", "the preload table comes first")
        -- What stays: text chunks (with an environment), the clock and dates, tracebacks.
        assert(load("return 1 + 1")() == 2)
        assert(load("return x", "c", "b", {x = 5})() == 5)
        local parts = {"return ", "4"}
        assert(load(function() return table.remove(parts, 1) end)() == 4)
        assert(type(os.time()) == "number" and type(os.clock()) == "number")
        assert(os.date("!%Y", 0) == "1970" and os.difftime(5, 2) == 3)
        assert(debug.traceback("x"):find("stack traceback", 1, true))
        assert(require("os") == os and require("debug") == debug)
        -- Files of the data folders are the scripts' own.
        PFileCtr.Save2File(persistent .. "/save.txt", "kept")
        assert(PFileCtr.ReadBinary(persistent .. "/save.txt") == "kept")
        assert(PFileCtr.DeleteFile(persistent .. "/save.txt") ~= "")
    )");
}

TEST_F(LuaState, ARunawayScriptStopsWhenTheApplicationIsAskedToQuit) {
    // The script's ask is pushed once and calls whatever asker holds at that moment, so each case
    // swaps the request by assigning asker.
    std::function<void()> asker;
    auto ask = base::MakeFunction([&](std::span<const base::Value>) { asker(); });
    PModule::LuaProtected(
        *Env().Core(),
        [&](lua_State* L) {
            PModule::LuaCore::Of(L)->binding->Push(L, base::Value(ask));
            lua_setglobal(L, "ask");
        },
        nullptr);
    auto signal = [] { PModule::LuaEnv::Interrupt(); };
    auto application = [this] { world.Engine().RequestQuit(); };
    // Errors caught by the script, in its coroutines too, do not keep it going. (The
    // application's request comes last: once made, it is not new to later calls.)
    struct Case {
        std::function<void()> ask;
        const char* loop;
    } cases[] = {
        {signal, "while true do end"},
        {signal, "while true do pcall(function() while true do end end) end"},
        {signal, "while true do coroutine.resume(coroutine.create(function() while true do end end)) end"},
        {application, "while true do pcall(function() while true do end end) end"},
    };
    for (const auto& c : cases) {
        asker = c.ask;
        std::string error;
        // ask() runs inside the script, so the request arrives while this call is under way. The
        // loops have no end of their own: without a working stop the test would hang here, not
        // fail.
        EXPECT_FALSE(Env().Run(std::string("ask() ") + c.loop, "=loop", &error)) << c.loop;
        EXPECT_THAT(error, HasSubstr("the script was stopped")) << c.loop;
        // Calls that begin after the request run: the quit itself may need scripts.
        Run("for i = 1, 100000 do done = i end");
        // done keeps the last i, so 100000 shows that the count ran to its end and was not cut
        // short by the earlier request.
        EXPECT_EQ(Eval("done").AsInt(), 100000) << c.loop;
    }
}

TEST_F(LuaState, OsExitAsksForAnOrderlyQuitAndEndsTheScript) {
    std::string error;
    // os.exit does not end the process: it surfaces as an error that ends this chunk, with code 3
    // kept for ExitRequested. The state stays usable, since Eval reads reached from it afterwards.
    EXPECT_FALSE(Env().Run("reached = false os.exit(3) reached = true", "=exit", &error));
    EXPECT_THAT(error, HasSubstr("os.exit"));
    EXPECT_TRUE(world.Engine().QuitRequested());
    EXPECT_EQ(Env().ExitRequested(), 3);
    EXPECT_FALSE(Eval("reached").AsBool());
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
    // Exactly one request, with .lua.txt appended and the dots not turned into folder separators.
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
    // Lua, not C++, reads the escapes in this raw string. Behind its byte-order mark the plain
    // module's literal holds the raw bytes C3 A9, the two characters \0 and the raw byte FF; Lua
    // turns the pair into a zero byte, which makes four bytes in all.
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
        // Without clearing, the message logged for the first module would satisfy the check for
        // the second.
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
    // The C++ exception has to be caught in the loader and turned into a Lua error, whose text
    // then carries the exception's message after a line break and a tab.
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
    // Pasted between the quotes of require('...'), this name would give require('x') injected =
    // true --') and run the assignment. Passed as a value, it is merely a module that does not
    // exist.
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
    // Level 2 in error blames the caller of require, which is the chunk, so the message starts
    // with the chunk's name.
    EXPECT_FALSE(Env().Require("m", "loginChunk", TableOf("envTable"), &error));
    EXPECT_THAT(error, HasSubstr("loginChunk"));
}

TEST_F(LuaState, AllocationPastTheCapIsALuaErrorAndTheStateGoesOn) {
    base::ApplyLimits(base::MakeDict({{"luaMemory", std::int64_t{16} * 1024 * 1024}}));
    // Each entry is a new string of over 64 bytes, so the cap of 16 MiB (16777216 bytes) is
    // reached long before the loop ends. The table is local to the failed chunk, which lets
    // Collect free it afterwards.
    std::string err = RunFails("local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(64) .. i end");
    EXPECT_THAT(err, HasSubstr("not enough memory"));
    Env().Collect();
    EXPECT_LT(Env().MemoryInUse(), std::size_t{16} * 1024 * 1024);
    EXPECT_EQ(Eval("#('ok'):rep(10)").AsInt(), 20);
}

TEST_F(LuaState, ErrorsInFinalizersBecomeWarnings) {
    // __gc is already in the metatable when it is set, which Lua needs to mark the table for
    // finalization. Nothing refers to the table, so the full collection runs its finalizer.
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
    // fn outlives the state here, so Invoke must notice the closed state and give null instead of
    // 6.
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
    // A weak pointer, so that the test itself does not keep the core alive. Env() has to come
    // first, because env is null until then.
    std::weak_ptr<PModule::LuaCore> core = env->Core();
    auto node = engine::Node::Create("retirer");
    auto r = node->AddComponent<Retirer>();
    r->target = env;
    auto fn = Eval("function() return 1 end").AsFunction();
    // fn has to be evaluated before this line: with env empty, Eval would make a new state through
    // Env().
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
        // This value lives on the worker's stack and is gone once the thread ends, so the queued
        // call needs its own copy of the argument.
        const base::Value two(2);
        EXPECT_TRUE(fn->Invoke({&two, 1}).IsNull());
    });
    // The join comes before the frame, so an Invoke that waited for the main thread would hang
    // here. bump adds its argument, so 0 and then 2 means one run with n = 2.
    worker.join();
    EXPECT_EQ(Eval("calls").AsInt(), 0);
    world.Step();
    EXPECT_EQ(Eval("calls").AsInt(), 2);
}

}  // namespace
