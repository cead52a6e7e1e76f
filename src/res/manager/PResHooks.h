#pragma once

#include <functional>
#include <vector>

#include "base/Value.h"

namespace PModule {

// What the resource manager needs of the layers above it. Each upper layer fills its hook when
// it registers its types; an empty hook is skipped.
struct PResHooks {
    // The sound layer empties its pool of idle pooled sounds (PAudioCtr.ClearCache).
    static inline std::function<void()> clearAudioCache;
    // A full garbage collection of the Lua state, when one exists (PLuaCtr.LuaGC).
    static inline std::function<void()> luaGC;
    // The panel records that exist before any catalog (MPnlDataInner.PanelDataInner), in order;
    // each is read through its registered "panelName" field. Until the UI layer fills it, the
    // manager serves placeholder records of the built-in panels' names.
    static inline std::function<std::vector<base::ObjectPtr>()> panelDataInner;
};

// The placeholder record of a built-in panel, until the UI layer provides its own.
class InnerPanelRecord : public base::Object {
public:
    std::string panelName;
    int resType = 2;
};

}  // namespace PModule
