/*
 * Runs a Lua function as a coroutine driven by an engine routine. LuaFunctionRoutine makes the Lua
 * thread, anchors it and puts the function on its stack. Drive then resumes it, waits as the yield
 * asks, and repeats until it returns or raises, when onEnd gets the outcome.
 */
#include "lua/LuaRoutine.h"

#include <lua.hpp>

#include "core/PDebug.h"
#include "core/PNodeScheduleBdl.h"
#include "lua/LuaBind.h"
#include "lua/LuaCore.h"

namespace PModule {

namespace {

// Keeps the coroutine's thread anchored in the registry while the routine exists.
struct ThreadAnchor {
    std::shared_ptr<LuaCore> core;
    int ref;
    ~ThreadAnchor() { core->QueueUnref(ref); }
};

engine::Routine Drive(std::shared_ptr<ThreadAnchor> anchor, lua_State* co,
                      std::function<void(const LuaThreadEnd&)> onEnd) {
    LuaCore& core = *anchor->core;
    while (true) {
        // Checked before each resume, as the state may have been retired during the wait; onEnd is
        // not called then.
        if (!core.Usable()) co_return;
        int status = LUA_OK;
        double wait = 0;
        LuaThreadEnd end;
        std::string failure;
        const bool entered = LuaProtected(
            core,
            [&](lua_State* L) {
                int nres = 0;
                status = lua_resume(co, L, 0, &nres);
                if (status == LUA_YIELD) {
                    // The yielded values are the top nres of the coroutine's stack, so -nres is
                    // the first: yield(0.5, "x") gives nres 2, and index -2 holds 0.5.
                    if (nres > 0 && lua_type(co, -nres) == LUA_TNUMBER) wait = lua_tonumber(co, -nres);
                    lua_pop(co, nres);
                } else if (status == LUA_OK) {
                    end.ok = true;
                    end.returned = nres > 0;
                    if (nres > 0) {
                        // Only the first result is read: the others never cross (there may be
                        // more than this stack has room for).
                        lua_pop(co, nres - 1);
                        lua_xmove(co, L, 1);
                        end.first = core.binding->Read(L, -1);
                    }
                } else {
                    const char* msg = lua_tostring(co, -1);
                    // A failed coroutine keeps its stack, so the traceback can still be taken from
                    // it.
                    luaL_traceback(L, co, msg ? msg : "(error object is not a string)", 0);
                    end.error = lua_tostring(L, -1);
                }
            },
            &failure);
        if (!entered) {
            // The error may have come after the resume, with status still at OK or yield, so it is
            // set here to make the loop end.
            end.ok = false;
            end.error = failure;
            status = LUA_ERRRUN;
        }
        if (status == LUA_YIELD) {
            if (wait > 0)
                co_await engine::WaitForSeconds(wait);
            else
                co_await engine::NextFrame{};
            continue;
        }
        if (onEnd)
            onEnd(end);
        else if (!end.ok)
            PDebug::LogError("Lua routine error: " + end.error);
        co_return;
    }
}

}  // namespace

engine::Routine LuaFunctionRoutine(lua_State* L, int idx, std::function<void(const LuaThreadEnd&)> onEnd) {
    // Made absolute first, because pushing the new thread would shift a relative index.
    idx = lua_absindex(L, idx);
    LuaCore* core = LuaCore::Of(L);
    lua_State* co = lua_newthread(L);
    auto anchor = std::make_shared<ThreadAnchor>(ThreadAnchor{core->shared_from_this(), LUA_NOREF});
    anchor->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    // The first lua_resume takes the function on the new thread's stack as its body, so a copy is
    // moved there and the caller's stack stays as it was.
    lua_pushvalue(L, idx);
    lua_xmove(L, co, 1);
    return Drive(std::move(anchor), co, std::move(onEnd));
}

base::ObjectPtr MakeLuaRoutine(lua_State* L, int idx) {
    return std::make_shared<PRoutineObj>(LuaFunctionRoutine(L, idx));
}

}  // namespace PModule
