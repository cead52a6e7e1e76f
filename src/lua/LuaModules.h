#pragma once

struct lua_State;

namespace PModule {

// Puts the native modules into package.preload: "lpeg" and "mime.core" (Debian's), "rapidjson"
// (over the framework's JSON), and "pb" and "ffi", which load but refuse every call.
void OpenModules(lua_State* L);

// The "rapidjson" module's opener.
int OpenJson(lua_State* L);

}  // namespace PModule
