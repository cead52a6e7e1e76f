#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/assets/AssetSystem.h"
#include "lua/LuaSource.h"
#include "lua/PLuaCtr.h"
#include "scene/node/PNodeEvent.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace scenetest {

// The scripts a game ships to make node objects: "ClassExt.new"(name) makes an instance of the
// class module `name`. "Rec" records each lifecycle call into the global list `calls`.
inline constexpr const char* kClassExt = R"(
local ClassExt = {}
function ClassExt.new(name)
  local class = require(name)
  return setmetatable({className = name}, {__index = class})
end
_G.ClassExt = ClassExt
calls = {}
return ClassExt
)";

inline constexpr const char* kRec = R"(
local Rec = {}
for _, f in ipairs({"awake", "onEnable", "start", "onDisable", "onDestroy", "_nativeOnDestroy",
                    "onPause", "onResume", "onPanelOff"}) do
  Rec[f] = function(self) table.insert(calls, f) end
end
return Rec
)";

// An engine on a manual clock, every layer registered, a fresh singleton registry, the console
// captured, a packaged folder and scripts in a temporary folder.
struct SceneFixture : ::testing::Test {
    test::ConsoleCapture console;
    test::World world;
    test::TempDir dir;

    explicit SceneFixture(bool stillIo = false) : world(stillIo) {
        PModule::RegisterAllTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
        PModule::PSltCtr::Slt<PModule::PlayerPrefsCtr>()->DeleteKeyAll();
        PModule::PNodeEvent::pendingEventArgs = {};
        world.Engine().Application().persistentDir = dir / "data/persistent";
        world.Engine().Application().cacheDir = dir / "data/cache";
        test::WriteFile(dir / "packaged/MResInner.txt", "{}");
        world.Engine().Assets().SetPackagedRoot(dir / "packaged");
        PModule::LuaSources::Set(PModule::LuaSources::Folder(dir / "lua"));
        Module("ClassExt", kClassExt);
        Module("Rec", kRec);
    }
    ~SceneFixture() override {
        PModule::PSltCtr::DestroySltAll();
        PModule::PSltCtr::RunOnStart();
        PModule::LuaSources::Set({});
    }

    void Module(const std::string& name, const std::string& text) {
        test::WriteFile(dir / ("lua/" + name + ".lua.txt"), text);
    }
    // The packaged resources by name ("name": "path without extension"), with their files.
    void Packaged(const std::vector<std::pair<std::string, std::string>>& names,
                  const std::vector<std::pair<std::string, std::string>>& files) {
        std::string index = "{";
        for (const auto& [name, path] : names)
            index += (index.size() > 1 ? ", \"" : "\"") + name + "\": \"" + path + "\"";
        test::WriteFile(dir / "packaged/MResInner.txt", index + "}");
        for (const auto& [path, bytes] : files) test::WriteFile(dir / ("packaged/" + path), bytes);
    }
    // The Lua controller with its state made and "ClassExt" loaded.
    std::shared_ptr<PModule::PLuaCtr> Lua() {
        auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>();
        if (!lua->luaState) {
            EXPECT_TRUE(lua->CreateState());
            EXPECT_TRUE(lua->Require("ClassExt"));
        }
        return lua;
    }
    void Run(const std::string& code) {
        std::string error;
        EXPECT_TRUE(Lua()->luaState->Run(code, "=test", &error)) << error;
    }
    base::Value Eval(const std::string& expr) {
        Run("__eval = " + expr);
        return Lua()->luaState->GetPath("__eval");
    }
    // The lifecycle calls recorded since the last look, comma-separated.
    std::string Calls() {
        Run("__calls = table.concat(calls, ',') calls = {}");
        return Lua()->luaState->GetPath("__calls").AsString();
    }
    bool Logged(const std::string& part) const { return console.Text().find(part) != std::string::npos; }
};

}  // namespace scenetest
