#pragma once

namespace PModule {

// Registers the classes of the Lua environment with the type registry.
void RegisterLuaTypes();

}  // namespace PModule
