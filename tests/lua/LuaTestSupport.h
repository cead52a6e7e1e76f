#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "base/Limits.h"
#include "core/CoreTypes.h"
#include "core/PSltCtr.h"
#include "lua/LuaBind.h"
#include "lua/LuaEnv.h"
#include "lua/LuaRef.h"
#include "lua/LuaSource.h"
#include "lua/LuaTypes.h"
#include "res/codec/PEncode.h"
#include "res/files/PFileCtr.h"
#include "support/World.h"

namespace luatest {

// A 1024-character scramble key for the tests' settings.
inline std::string TestScrambleKey() {
    std::string k;
    for (int i = 0; i < 1024; ++i) k += static_cast<char>('!' + (i * 37) % 90);
    return k;
}

// An engine on a manual clock, scripts in a temporary folder (the loader's source), the
// console captured. A state made with Env() runs over that folder.
struct LuaFixture : ::testing::Test {
    test::ConsoleCapture console;
    test::World world;
    test::TempDir dir;
    std::shared_ptr<PModule::LuaEnv> env;

    LuaFixture() {
        PModule::RegisterCoreTypes();
        PModule::RegisterCodecTypes();
        PModule::RegisterFileTypes();
        PModule::RegisterLuaTypes();
        PModule::PSltCtr::RunOnStart();
        auto settings = base::MakeDict({{"scrambleKey", TestScrambleKey()}});
        world.Engine().SetSettings(settings);
        world.Engine().Application().persistentDir = dir / "data/persistent";
        world.Engine().Application().cacheDir = dir / "data/cache";
        PModule::LuaSources::Set(PModule::LuaSources::Folder(dir / "lua"));
    }
    ~LuaFixture() override {
        env.reset();
        PModule::PSltCtr::DestroySltAll();
        PModule::PSltCtr::RunOnStart();
        PModule::LuaSources::Set({});
        base::ApplyLimits(nullptr);
    }

    // A module file "<name>.lua.txt" of the loader's folder.
    void Module(const std::string& name, const std::string& text) {
        test::WriteFile(dir / ("lua/" + name + ".lua.txt"), text);
    }
    // The same, scrambled as shipped content is.
    void ScrambledModule(const std::string& name, const std::string& text) {
        auto bytes = PModule::PEncode::Encrypt(base::MakeBytes(base::Bytes(text.begin(), text.end())));
        test::WriteFile(dir / ("lua/" + name + ".lua.txt"), std::string(bytes->begin(), bytes->end()));
    }

    PModule::LuaEnv& Env() {
        if (!env) env = PModule::LuaEnv::Create();
        if (!env) throw std::runtime_error("no Lua state: " + console.Text());
        return *env;
    }
    // Runs Lua text; fails the test with the error when it raises.
    void Run(const std::string& code) {
        std::string error;
        EXPECT_TRUE(Env().Run(code, "=test", &error)) << error;
    }
    // Runs Lua text that must raise; the error text.
    std::string RunFails(const std::string& code) {
        std::string error;
        EXPECT_FALSE(Env().Run(code, "=test", &error)) << code;
        return error;
    }
    // The value of a Lua expression.
    base::Value Eval(const std::string& expr) {
        base::Value v;
        std::string error;
        EXPECT_TRUE(Env().Run("__eval = function() return " + expr + " end", "=eval", &error)) << error;
        EXPECT_TRUE(Env().CallPath("__eval", {}, &v, &error)) << error;
        return v;
    }
    // The table a Lua expression gives, held by reference.
    std::shared_ptr<PModule::LuaTable> TableOf(const std::string& expr) {
        std::shared_ptr<PModule::LuaTable> t;
        Run("__eval = function() return " + expr + " end");
        PModule::LuaProtected(
            *Env().Core(),
            [&](lua_State* L) {
                lua_getglobal(L, "__eval");
                lua_call(L, 0, 1);
                if (lua_istable(L, -1)) t = PModule::LuaCore::Of(L)->binding->TableAt(L, -1);
            },
            nullptr);
        return t;
    }
    bool Logged(const std::string& part) const { return console.Text().find(part) != std::string::npos; }
};

}  // namespace luatest
