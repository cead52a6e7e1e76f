#pragma once

// Lua functions run as routines: the function runs as a Lua coroutine, resumed by the frame
// loop. `coroutine.yield()` waits for the next frame, `coroutine.yield(s)` for s seconds of
// scaled time.

#include <functional>
#include <memory>
#include <string>

#include "base/Value.h"
#include "engine/object/Routine.h"

struct lua_State;

namespace PModule {

struct LuaThreadEnd {
    bool ok = false;        // returned without an error
    bool returned = false;  // returned at least one value
    base::Value first;      // its first result
    std::string error;      // with its traceback
};

// A routine that runs the function at `idx` of `L`; `onEnd` (optional) learns how it ended,
// otherwise an error is logged. The routine ends without resuming when the state is retired.
engine::Routine LuaFunctionRoutine(lua_State* L, int idx,
                                   std::function<void(const LuaThreadEnd&)> onEnd = {});

// The same wrapped for the type registry (a PRoutineObj).
base::ObjectPtr MakeLuaRoutine(lua_State* L, int idx);

}  // namespace PModule
