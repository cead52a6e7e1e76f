/*
 * Gives the hot-fix tests a complete small world: a local update server, an engine working in
 * temporary folders, a registry of singletons and an optional Lua state. A test writes files below
 * the served, data or cache folder, starts a routine and steps the engine until it ends, then
 * looks at files, request counts and console lines. Singletons and some static values outlive a
 * test object, so the constructor and destructor bring them to a known state.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HotFixTrees.h"
#include "base/Limits.h"
#include "core/CoreTypes.h"
#include "core/MConfig.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "hotfix/HotfixTypes.h"
#include "hotfix/PHotFixCtr.h"
#include "lua/LuaEnv.h"
#include "lua/LuaTypes.h"
#include "net/http/HttpTypes.h"
#include "res/codec/PEncode.h"
#include "res/files/PFileCtr.h"
#include "support/HttpFixture.h"
#include "support/World.h"

namespace hftest {

inline std::string ScrambleKey() {
    // Builds a repeatable key of 1024 printable characters. As 37 and 90 share no factor, the
    // sequence runs through 90 different characters before it repeats: i = 0, 1, 2 give codes 33,
    // 70 and 107.
    std::string k;
    for (int i = 0; i < 1024; ++i) k += static_cast<char>('!' + (i * 37) % 90);
    return k;
}

// Every file below a folder with its content, by relative path.
inline std::map<std::string, std::string> Contents(const std::string& root) {
    std::map<std::string, std::string> out;
    // The recursive iterator throws on a missing folder, so a missing root yields an empty map,
    // the same as an empty folder.
    if (!std::filesystem::exists(root)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), root).string()] = test::ReadFile(e.path().string());
    return out;
}

// The update server on 127.0.0.1 serving `<tmp>/server` under "/hf", an engine on a manual
// clock whose persistent, cache and packaged folders are temporary, and a fresh registry.
// The server comes first so that the engine's connections close before it stops.
class HotFixTest : public ::testing::Test {
public:
    // The types are registered before the registry starts. Folders and settings are in place
    // before a test body can create the controller, which reads its manifest as it starts.
    HotFixTest() {
        PModule::RegisterCoreTypes();
        PModule::RegisterCodecTypes();
        PModule::RegisterFileTypes();
        PModule::RegisterHttpTypes();
        PModule::RegisterLuaTypes();
        PModule::RegisterHotfixTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
        auto& app = world.Engine().Application();
        app.persistentDir = tmp / "data";
        app.cacheDir = tmp / "cache";
        app.contentDir = tmp / "pkg";
        server.Server().ServeFolder("/hf", tmp / "server");
        settings = base::MakeDict({{"scrambleKey", ScrambleKey()}, {"hotFixBaseUrl", server.Url("/hf")}});
        world.Engine().SetSettings(settings);
        savedRes = PModule::MConfig::VERSION_RES;
    }
    ~HotFixTest() override {
        // The Lua state goes before the singletons that scripts may have reached. The registry is
        // then started again and the resource version put back, so the next test does not inherit
        // this one's version.
        env.reset();
        PModule::PSltCtr::DestroySltAll();
        PModule::PSltCtr::RunOnStart();
        PModule::MConfig::VERSION_RES = savedRes;
        base::ApplyLimits(nullptr);
    }

    // Fetch the controller anew after the registry is restarted. A pointer kept from before still
    // holds the old instance.
    std::shared_ptr<PModule::PHotFixCtr> Ctr() { return PModule::PSltCtr::Slt<PModule::PHotFixCtr>(); }
    engine::RoutineHandle Run(engine::Routine r) {
        return PModule::PSltCtr::Slt<PModule::PCoroutineCtr>()->StartRoutine(std::move(r));
    }
    bool Until(const std::function<bool()>& done) { return test::StepUntil(world, done); }
    // Runs a routine to its end.
    void RunToEnd(engine::Routine r) {
        auto h = Run(std::move(r));
        ASSERT_TRUE(Until([&] { return !h.IsRunning(); })) << console.Text();
    }
    void Setting(const std::string& key, base::Value v) {
        // The dictionary is changed in place and handed to the engine again, so earlier settings
        // such as the scramble key stay.
        settings->Set(key, std::move(v));
        world.Engine().SetSettings(settings);
    }

    std::string Data(const std::string& rel = {}) const {
        // Without an argument this is the folder itself, with no trailing slash.
        return rel.empty() ? tmp / "data/PModule" : tmp / ("data/PModule/" + rel);
    }
    std::string Cache(const std::string& rel) const { return tmp / ("cache/PModule/" + rel); }
    std::string Served(const std::string& rel) const { return tmp / ("server/" + rel); }
    // The configuration the server answers.
    void Config(const std::string& clientf, const std::string& client, const std::string& force,
                const std::string& normal, const std::string& preload) {
        test::WriteFile(Served("HotFixConfig.txt"),
                        servers::hotfix::Config(clientf, client, force, normal, preload));
    }
    int Fetches(const std::string& rel) { return server.Server().Count("/hf/" + rel); }

    // Returns the matching lines in console order. The match is a plain substring search, so an
    // empty part would match every line.
    std::vector<std::string> LinesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : console.Lines())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    bool Logged(const std::string& part) const { return !LinesWith(part).empty(); }

    PModule::LuaEnv& Lua() {
        // Created on first use and then shared, so globals set by one RunLua are visible to later
        // calls and to Eval. It throws because a function that returns a reference cannot use
        // ASSERT.
        if (!env) env = PModule::LuaEnv::Create();
        if (!env) throw std::runtime_error("no Lua state: " + console.Text());
        return *env;
    }
    void RunLua(const std::string& code) {
        std::string error;
        EXPECT_TRUE(Lua().Run(code, "=test", &error)) << error;
    }
    base::Value Eval(const std::string& expr) {
        base::Value v;
        std::string error;
        // Wraps the expression in a global function and calls it to get the value back: "got.n"
        // becomes a function returning got.n. Each call replaces the previous __eval, and a script
        // error fails the test and yields a default value.
        EXPECT_TRUE(Lua().Run("__eval = function() return " + expr + " end", "=eval", &error)) << error;
        EXPECT_TRUE(Lua().CallPath("__eval", {}, &v, &error)) << error;
        return v;
    }

    // Declared first and so destroyed last: the folders outlive the server and the engine that use
    // them.
    test::TempDir tmp;
    test::HttpFixture server;
    test::World world;
    test::ConsoleCapture console;
    base::DictPtr settings;
    std::string savedRes;
    std::shared_ptr<PModule::LuaEnv> env;
};

}  // namespace hftest
