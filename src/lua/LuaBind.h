#pragma once

// The binding of the type registry into a Lua state: every registered class becomes a class
// table (static members, enumeration values, construction by calling it), objects become
// userdata (one per object per state) whose members are the registered methods, fields,
// properties and events. Values cross by the rules in docs/architecture.md ("Lua binding").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"

struct lua_State;

namespace PModule {

struct LuaCore;
class LuaFunction;
class LuaTable;

namespace luabind {
struct TypeBinding;
struct Group;
struct Member;
struct Slot;
}  // namespace luabind

class LuaBinding {
public:
    // Whether a registered type gets a class table (the API reference lists exactly these).
    static bool Binds(const base::TypeInfo* type);

    explicit LuaBinding(LuaCore& core);
    ~LuaBinding();
    LuaBinding(const LuaBinding&) = delete;
    LuaBinding& operator=(const LuaBinding&) = delete;

    // Class tables under their full names and unique short names, the object metatables and
    // the global `IsLive`.
    void Install(lua_State* L);
    // Class tables get their own metatables when a script first reaches them; this gives every
    // one of them its own now (for walks that must see the state as scripts would reach it).
    void CompleteClasses(lua_State* L);

    // C++ to Lua. Lists cross as shared arrays, dictionaries as table copies, objects as
    // userdata, bytes as strings, functions of this state as themselves.
    void Push(lua_State* L, const base::Value& v);
    // As Push, for a value of a declared type: typed arrays become table copies.
    void PushAs(lua_State* L, const base::Value& v, const base::TypeRef& type);
    // A shared array, with the box cache already at `cache` (an absolute or upvalue index).
    void PushListVia(lua_State* L, const base::ListPtr& list, int cache);
    // Lua to C++: tables become copies (a sequence a list, anything else a dictionary).
    base::Value Read(lua_State* L, int idx);
    // Lua to C++ for a declared parameter type (strings for byte arrays, tables held by
    // reference, functions run as routines, whole floats for integers).
    base::Value ReadFor(lua_State* L, int idx, const base::TypeRef& type);

    // The one callable of a Lua function, the one holder of a Lua table.
    std::shared_ptr<LuaFunction> FunctionAt(lua_State* L, int idx);
    std::shared_ptr<LuaTable> TableAt(lua_State* L, int idx);

    // Calls a method group from Lua (the body of every bound method).
    int Call(lua_State* L, const luabind::Group& g);

    luabind::TypeBinding* TypeOf(const base::TypeInfo* type);
    const luabind::Member* InstanceMember(luabind::TypeBinding& tb, std::string_view name);
    const luabind::Member* StaticMember(luabind::TypeBinding& tb, std::string_view name);

    LuaCore& Core() const { return core_; }

    // Registry keys of the binding's own tables (the leak checker leaves them out).
    // The one metatable of the boxes of a fixed kind (arrays, callables, events, byte arrays),
    // null before Install and for object boxes, whose metatables are per class.
    const void* KindMeta(const void* tag) const {
        for (const auto& [t, meta] : kindMetas_)
            if (t == tag) return meta;
        return nullptr;
    }

    static const void* CacheKey();
    static const void* JsonArrayKey();
    static const void* JsonObjectKey();
    static const void* NullKey();

private:
    friend struct LuaBindingAccess;
    const luabind::Member* FindMember(luabind::TypeBinding& tb, std::string_view name, bool instance);
    luabind::Group* MakeGroup(const base::TypeInfo* owner, std::string_view name,
                              std::vector<base::MethodPtr> methods, bool instance);
    void PushObject(lua_State* L, const base::ObjectPtr& obj, const base::TypeInfo* hint);
    void PushList(lua_State* L, const base::ListPtr& list);
    void PushDict(lua_State* L, const base::Dict& d, int depth);
    void PushTyped(lua_State* L, const base::Value& v, const base::TypeRef& type, int depth);
    void PushValue(lua_State* L, const base::Value& v, int depth);
    base::Value ReadTable(lua_State* L, int idx, int depth, bool forceDict);
    base::Value ReadValue(lua_State* L, int idx, int depth);
    base::Value ReadSlot(lua_State* L, int idx, const luabind::Slot& s);

    LuaCore& core_;
    std::unordered_map<const base::TypeInfo*, std::unique_ptr<luabind::TypeBinding>> types_;
    std::vector<std::unique_ptr<luabind::Group>> groups_;
    std::unordered_map<const void*, std::weak_ptr<LuaFunction>> functions_;
    std::unordered_map<const void*, std::weak_ptr<LuaTable>> tables_;
    std::vector<const void*> readPath_;  // tables being read, for cycles
    std::vector<const base::Dict*> pushPath_;
    std::pair<const void*, const void*> kindMetas_[4] = {};  // tag, metatable
};

}  // namespace PModule
