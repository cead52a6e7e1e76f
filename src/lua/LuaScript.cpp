/*
 * Runs a script file in a new Lua state as a routine. Start reads the file, makes the state,
 * compiles the text and starts the chunk on a node kept across scenes. The end callback writes the
 * outcome into state_, where ExitCode finds it unless the script asked to exit through its
 * environment.
 */
#include "lua/LuaScript.h"

#include <lua.hpp>

#include "core/PSltCtr.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Component.h"
#include "lua/LuaRoutine.h"
#include "lua/PLuaCtr.h"

namespace PModule {

namespace {

// The component that carries the script's routine.
class LuaScriptHost : public engine::Component {};

}  // namespace

bool LuaScript::Start(const std::string& path, std::function<void(std::string_view)> print,
                      std::string& error) {
    std::string text;
    if (!engine::ReadWholeFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    auto ctr = PSltCtr::Slt<PLuaCtr>();
    LuaEnvOptions options;
    options.print = std::move(print);
    if (!ctr || !ctr->CreateState(std::move(options))) {
        error = "the Lua state could not be made";
        return false;
    }
    std::shared_ptr<LuaEnv> env = ctr->luaState;
    env_ = env;
    host_ = engine::Node::Create("LuaScript");
    host_->KeepAcrossScenes();
    auto host = host_->AddComponent<LuaScriptHost>();
    auto state = state_;
    engine::Routine routine;
    const std::string chunkName = "@" + path;
    bool ok = LuaProtected(
        *env->Core(),
        [&](lua_State* L) {
            // Mode "t" accepts source text only, and the @ in the chunk name makes Lua's messages
            // show it as a file name. lua_error passes the loader's message on, so it ends up in
            // error.
            if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK) lua_error(L);
            // The callback captures the state and not this, so it does not need the LuaScript
            // itself when the routine ends.
            routine = LuaFunctionRoutine(L, -1, [state](const LuaThreadEnd& end) {
                state->finished = true;
                // A script that returns true gives 0 and false gives kFailed; an integer 3 gives
                // 3, and other or missing results give 0.
                if (!end.ok) {
                    state->exitCode = kFailed;
                    state->error = end.error;
                } else if (end.first.IsBool()) {
                    state->exitCode = end.first.AsBool() ? 0 : kFailed;
                } else if (end.first.IsInteger()) {
                    state->exitCode = static_cast<int>(end.first.AsInt64());
                } else {
                    state->exitCode = 0;
                }
            });
        },
        &error);
    if (!ok) return false;
    host->StartRoutine(std::move(routine));
    return true;
}

bool LuaScript::ExitRequested() const {
    auto env = env_.lock();
    return env && env->ExitRequested();
}

int LuaScript::ExitCode() const {
    // A requested exit wins over what the script returned; once the environment is gone, the
    // recorded code is used.
    if (auto env = env_.lock(); env && env->ExitRequested()) return *env->ExitRequested();
    return state_->exitCode;
}

}  // namespace PModule
