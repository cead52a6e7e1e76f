#include "lua/LuaTypes.h"

namespace PModule {

void RegisterLuaTypes() {}

}  // namespace PModule
