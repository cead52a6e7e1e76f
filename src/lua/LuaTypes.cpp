#include "lua/LuaTypes.h"

#include "lua/PLuaCtr.h"

namespace PModule {

void RegisterLuaTypes() {
    // Registering twice would add every method a second time.
    static bool done = false;
    if (done) return;
    done = true;
    PLuaCtr::RegisterTypes();
}

}  // namespace PModule
