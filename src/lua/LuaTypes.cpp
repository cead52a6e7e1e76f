#include "lua/LuaTypes.h"

#include "lua/PLuaCtr.h"

namespace PModule {

void RegisterLuaTypes() {
    PLuaCtr::RegisterTypes();
}

}  // namespace PModule
