#include "lua/LuaLeakCheck.h"

#include <cctype>
#include <lua.hpp>

#include "lua/LuaEnv.h"

namespace PModule {

namespace {

bool IsIdentifier(const char* s, std::size_t n) {
    if (n == 0 || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (std::size_t i = 1; i < n; ++i)
        if (!(std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) return false;
    return true;
}

std::string KeyText(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TSTRING: {
            std::size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            if (IsIdentifier(s, n)) return "." + std::string(s, n);
            return "[\"" + std::string(s, std::min<std::size_t>(n, 40)) + "\"]";
        }
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return "[" + std::to_string(lua_tointeger(L, idx)) + "]";
            return "[" + std::to_string(lua_tonumber(L, idx)) + "]";
        default:
            return std::string("[") + luaL_typename(L, idx) + "]";
    }
}

// Walks everything the globals and the registry reach, breadth first, without recursion: a
// work table on the Lua side holds the values still to visit.
void Walk(lua_State* L, LuaLeakData& out, const LuaLeakData* before) {
    std::unordered_set<const void*> seen;
    std::vector<std::pair<std::string, int>> paths;  // per work item
    lua_newtable(L);
    const int work = lua_gettop(L);
    lua_Integer n = 0;

    auto add = [&](int valueIdx, std::string path, int level) {
        const int t = lua_type(L, valueIdx);
        if (t != LUA_TTABLE && t != LUA_TFUNCTION) return;
        const void* p = lua_topointer(L, valueIdx);
        if (!seen.insert(p).second) return;
        if (t == LUA_TTABLE) {
            out.known.insert(p);
            if (before && !before->known.count(p)) out.added.push_back({path, level});
        }
        lua_pushvalue(L, valueIdx);
        lua_rawseti(L, work, ++n);
        paths.emplace_back(std::move(path), level);
    };

    lua_pushglobaltable(L);
    add(lua_gettop(L), "_G", 0);
    lua_pop(L, 1);
    // The registry itself is no table of the scripts; its entries are, except the binding's
    // own (kept under light userdata keys).
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) != LUA_TLIGHTUSERDATA) add(lua_gettop(L), "registry" + KeyText(L, -2), 1);
        lua_pop(L, 1);
    }

    for (lua_Integer i = 1; i <= n; ++i) {
        luaL_checkstack(L, 6, "leak check");
        lua_rawgeti(L, work, i);
        const int v = lua_gettop(L);
        const std::string path = paths[static_cast<std::size_t>(i - 1)].first;
        const int level = paths[static_cast<std::size_t>(i - 1)].second;
        if (lua_type(L, v) == LUA_TTABLE) {
            lua_pushnil(L);
            while (lua_next(L, v)) {
                const int val = lua_gettop(L);
                const int key = val - 1;
                add(val, path + KeyText(L, key), level + 1);
                add(key, path + "<key>", level + 1);
                lua_pop(L, 1);
            }
            if (lua_getmetatable(L, v)) {
                add(lua_gettop(L), path + "<metatable>", level + 1);
                lua_pop(L, 1);
            }
        } else {
            for (int u = 1;; ++u) {
                const char* name = lua_getupvalue(L, v, u);
                if (!name) break;
                add(lua_gettop(L), path + "<upvalue " + (*name ? name : std::to_string(u)) + ">", level + 1);
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

}  // namespace

std::shared_ptr<LuaLeakData> LuaLeakCheck::Snapshot(LuaEnv& env) {
    if (!env.IsLive()) return nullptr;
    auto data = std::make_shared<LuaLeakData>();
    data->generation = env.Generation();
    if (!LuaProtected(
            *env.Core(), [&](lua_State* L) { Walk(L, *data, nullptr); }, nullptr))
        return nullptr;
    return data;
}

std::shared_ptr<LuaLeakData> LuaLeakCheck::Compare(LuaEnv& env, const LuaLeakData& before) {
    if (!env.IsLive()) return nullptr;
    auto data = std::make_shared<LuaLeakData>();
    data->generation = env.Generation();
    // A snapshot of another state knows none of this one's tables.
    const LuaLeakData empty;
    const LuaLeakData& base = before.generation == env.Generation() ? before : empty;
    if (!LuaProtected(
            *env.Core(), [&](lua_State* L) { Walk(L, *data, &base); }, nullptr))
        return nullptr;
    return data;
}

std::string LuaLeakCheck::Report(const LuaLeakData& data, int maxLevel) {
    std::string out = std::to_string(data.added.size()) + " new tables";
    std::size_t deeper = 0;
    for (const auto& f : data.added) {
        if (f.level > maxLevel) {
            ++deeper;
            continue;
        }
        out += "\n  " + f.path;
    }
    if (deeper)
        out += "\n  (" + std::to_string(deeper) + " more below level " + std::to_string(maxLevel) + ")";
    return out;
}

}  // namespace PModule
