/*
 * Finds the tables a Lua state has gained between two moments. Walk visits the tables and
 * functions reachable from the globals and the registry, and records for each the link by which it
 * was first reached, plus the addresses of the tables. Snapshot stores one such walk; Compare
 * makes another and lists the tables whose addresses the earlier one lacks. Report turns those
 * into paths by following the links back to a root. A result of either walk can be the base of the
 * next comparison.
 */
#include "lua/LuaLeakCheck.h"

#include <algorithm>
#include <cctype>
#include <lua.hpp>

#include "lua/LuaBind.h"
#include "lua/LuaEnv.h"

namespace PModule {

namespace {

bool IsIdentifier(const char* s, std::size_t n) {
    if (n == 0 || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (std::size_t i = 1; i < n; ++i)
        if (!(std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) return false;
    return true;
}

// Keys are cut short: a step names a key, it does not copy it.
constexpr std::size_t kKeyText = 40;

std::string KeyText(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TSTRING: {
            std::size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            std::string text(s, std::min(n, kKeyText));
            if (n > kKeyText) text += "...";
            // The test looks at the whole key, not the shortened text: a 50-letter name still
            // gives a dot, 40 letters and three dots.
            if (IsIdentifier(s, n)) return "." + text;
            return "[\"" + text + "\"]";
        }
        // Number keys are read without lua_tolstring, which would turn the key on the stack into a
        // string and confuse the lua_next loop it came from. Key 3 gives [3], key 1.5 gives
        // [1.500000].
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return "[" + std::to_string(lua_tointeger(L, idx)) + "]";
            return "[" + std::to_string(lua_tonumber(L, idx)) + "]";
        default:
            return std::string("[") + luaL_typename(L, idx) + "]";
    }
}

// Walks everything the globals and the registry reach, breadth first, without recursion: a
// work table on the Lua side holds the values still to visit, in the order of their links.
void Walk(lua_State* L, LuaLeakData& out, const LuaLeakData* before) {
    // A class first reached between two walks would otherwise count as new tables.
    if (LuaCore* core = LuaCore::Of(L); core && core->binding) core->binding->CompleteClasses(L);
    std::unordered_set<const void*> seen;
    lua_newtable(L);
    const int work = lua_gettop(L);

    auto add = [&](int valueIdx, std::int32_t parent, auto&& step) {
        const int t = lua_type(L, valueIdx);
        // Values of other types are not entered, so what only a userdata or a coroutine holds is
        // not found.
        if (t != LUA_TTABLE && t != LUA_TFUNCTION) return;
        const void* p = lua_topointer(L, valueIdx);
        // The first link to a value wins and later ones are dropped, which also ends cycles.
        if (!seen.insert(p).second) return;
        const auto index = static_cast<std::int32_t>(out.links.size());
        const std::int32_t level = parent < 0 ? 0 : out.links[static_cast<std::size_t>(parent)].level + 1;
        out.links.push_back({parent, level, step()});
        if (t == LUA_TTABLE) {
            out.known.insert(p);
            if (before && !before->known.count(p)) out.added.push_back(index);
        }
        // The work table keeps the value alive, so its address cannot be reused during the walk.
        // Link i sits in slot i + 1.
        lua_pushvalue(L, valueIdx);
        lua_rawseti(L, work, index + 1);
    };

    // The globals table also sits in the registry; adding it first gives it the name _G.
    lua_pushglobaltable(L);
    add(lua_gettop(L), -1, [] { return std::string("_G"); });
    lua_pop(L, 1);
    // The registry itself is no table of the scripts; its entries are, except the binding's
    // own (kept under light userdata keys).
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) != LUA_TLIGHTUSERDATA)
            add(lua_gettop(L), -1, [&] { return "registry" + KeyText(L, -2); });
        lua_pop(L, 1);
    }

    // The add lambda appends to links while this loop runs, so the size is read afresh on each
    // pass; the walk ends when no value brings a new link.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(out.links.size()); ++i) {
        luaL_checkstack(L, 6, "leak check");
        lua_rawgeti(L, work, i + 1);
        const int v = lua_gettop(L);
        if (lua_type(L, v) == LUA_TTABLE) {
            lua_pushnil(L);
            while (lua_next(L, v)) {
                const int val = lua_gettop(L);
                const int key = val - 1;
                add(val, i, [&] { return KeyText(L, key); });
                add(key, i, [] { return std::string("<key>"); });
                lua_pop(L, 1);
            }
            if (lua_getmetatable(L, v)) {
                add(lua_gettop(L), i, [] { return std::string("<metatable>"); });
                lua_pop(L, 1);
            }
        } else {
            for (int u = 1;; ++u) {
                // C functions give an empty upvalue name, so the number is used, as in <upvalue
                // 1>.
                const char* name = lua_getupvalue(L, v, u);
                if (!name) break;
                add(lua_gettop(L), i,
                    [&] { return "<upvalue " + (*name ? std::string(name) : std::to_string(u)) + ">"; });
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

}  // namespace

// Steps are gathered from the value up to its root and then joined in reverse. An index outside
// links gives an empty path.
std::string LuaLeakData::PathOf(std::int32_t index) const {
    std::vector<const std::string*> steps;
    for (std::int32_t i = index; i >= 0 && i < static_cast<std::int32_t>(links.size());
         i = links[static_cast<std::size_t>(i)].parent)
        steps.push_back(&links[static_cast<std::size_t>(i)].step);
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += **it;
    return path;
}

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

// The count includes the tables too deep to list: with new tables at levels 1, 2 and 5 and a
// maxLevel of 3, it says 3 new tables, lists two paths and notes 1 more.
std::string LuaLeakCheck::Report(const LuaLeakData& data, int maxLevel) {
    std::string out = std::to_string(data.added.size()) + " new tables";
    std::size_t deeper = 0;
    for (std::int32_t index : data.added) {
        if (data.links[static_cast<std::size_t>(index)].level > maxLevel) {
            ++deeper;
            continue;
        }
        out += "\n  " + data.PathOf(index);
    }
    if (deeper)
        out += "\n  (" + std::to_string(deeper) + " more below level " + std::to_string(maxLevel) + ")";
    return out;
}

}  // namespace PModule
