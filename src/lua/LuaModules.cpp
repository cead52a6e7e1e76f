/*
 * Registers openers in package.preload, so that require finds these modules without searching for
 * files; an opener runs only when its module is required. OpenRefused gives an empty table whose
 * metatable answers member reads with a raising function and raises when the table itself is
 * called.
 */
#include "lua/LuaModules.h"

#include <lua.hpp>
#include <string>

#include "lua/LuaBindDetail.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace PModule {

namespace {

int Refuse(lua_State* L) {
    return luaL_error(L, "%s not available", lua_tostring(L, lua_upvalueindex(1)));
}

// Any member of a refused module is a function that raises "<module>.<name> not available".
int RefusedIndex(lua_State* L) {
    std::string name = lua_tostring(L, lua_upvalueindex(1));
    // A key that is neither a string nor a number gives null here, and the message then names the
    // module alone.
    if (const char* key = lua_tostring(L, 2)) name += std::string(".") + key;
    lua_pushstring(L, name.c_str());
    lua_pushcclosure(L, Refuse, 1);
    return 1;
}

int OpenRefused(lua_State* L) {
    // require passes the module name as the first argument, so one opener serves both pb and ffi.
    const char* name = luaL_checkstring(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 2);
    lua_pushstring(L, name);
    lua_pushcclosure(L, luabind::Guarded<RefusedIndex>, 1);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, name);
    lua_pushcclosure(L, Refuse, 1);
    lua_setfield(L, -2, "__call");
    luabind::OwnMetatable(L, nullptr);
    lua_setmetatable(L, -2);
    return 1;
}

}  // namespace

void OpenModules(lua_State* L) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    const std::pair<const char*, lua_CFunction> modules[] = {
        {"lpeg", luaopen_lpeg},  {"mime.core", luaopen_mime_core},
        {"rapidjson", OpenJson}, {"pb", OpenRefused},
        {"ffi", OpenRefused},
    };
    for (const auto& [name, open] : modules) {
        lua_pushcfunction(L, open);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

}  // namespace PModule
