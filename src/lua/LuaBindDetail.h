#pragma once

// Inside the binding: how parameters take Lua values, method groups, members and the userdata
// boxes. Only the binding's own sources include this.

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "lua/LuaBind.h"
#include "lua/LuaCore.h"

namespace PModule::luabind {

// How a declared type takes a Lua value.
enum class Kind : std::uint8_t {
    Any,
    Void,
    Bool,
    Int32,    // exactly a 32-bit integer
    Integer,  // any other integer type or an enumeration
    Int64,
    Number,
    String,
    Bytes,
    List,        // the shared argument list
    TypedArray,  // an array of a declared element type
    Dict,
    Function,
    Table,    // a Lua table held by reference
    Routine,  // a routine: a Lua function runs as a coroutine
    Object,
};

struct Slot {
    base::TypeRef type;
    Kind kind = Kind::Any;
    std::string name;
    bool byRef = false;
    bool hasDefault = false;
    base::Value def;
};

Kind KindOf(const base::TypeRef& t);
Slot SlotOf(const base::TypeRef& t);
// The Lua-side name of what a slot expects ("integer", "table", "engine.Node").
std::string Expected(const Slot& s);
// True when the converted value may be passed for the slot.
bool Accepts(const Slot& s, const base::Value& v);

struct Plan {
    base::MethodPtr method;
    std::vector<Slot> params;
    Slot ret;
    std::size_t required = 0;
    bool byRef = false;
};

// The overloads of one name, as one Lua function.
struct Group {
    std::string label;  // "PResCtr.LoadRes" in messages
    bool instance = false;
    const base::TypeInfo* owner = nullptr;
    std::vector<Plan> plans;
    std::vector<base::MethodPtr> candidates;
};

struct Member {
    enum class What : std::uint8_t { None, Methods, Field, Event };
    What what = What::None;
    Group* group = nullptr;
    const base::FieldInfo* field = nullptr;
    Slot fieldSlot;
    const base::EventInfo* event = nullptr;
};

struct TypeBinding {
    const base::TypeInfo* type = nullptr;  // null: an object of no registered type
    bool metaMade = false;
    std::unordered_map<std::string, std::unique_ptr<Member>> instance;
    std::unordered_map<std::string, std::unique_ptr<Member>> statics;
};

// Userdata boxes. A box is known by its metatable's identity (one of the binding's own, listed in
// the registry), never by a mark a script could copy. Finalizing a box only drops what it holds,
// so one a script finalized by hand stays safe to touch.
struct ObjBox {
    base::ObjectPtr obj;  // null once released
    TypeBinding* tb;
};
struct ListBox {
    base::ListPtr list;  // null once released
};
struct FnBox {
    base::FunctionPtr fn;  // null once released
};
struct BytesBox {
    base::BytesPtr bytes;  // null once released
};
struct EvtBox {
    base::ObjectPtr self;          // null for an event of the class
    const base::EventInfo* event;  // null once released
    std::string Label() const;
};

// The kinds of box, as the values of the registry's table of binding metatables.
extern const char kObjTag;
extern const char kListTag;
extern const char kFnTag;
extern const char kEvtTag;
extern const char kBytesTag;
// Registry keys.
extern const char kCacheKey;
extern const char kMetaKindsKey;
extern const char kListMetaKey;
extern const char kFnMetaKey;
extern const char kEvtMetaKey;
extern const char kBytesMetaKey;
extern const char kJsonArrayKey;
extern const char kJsonObjectKey;
extern const char kNullKey;

// The box at `idx` when its metatable is one the binding made for that kind, else null.
void* TestBox(lua_State* L, int idx, const void* tag);
inline ObjBox* ToObj(lua_State* L, int idx) {
    return static_cast<ObjBox*>(TestBox(L, idx, &kObjTag));
}
inline ListBox* ToList(lua_State* L, int idx) {
    return static_cast<ListBox*>(TestBox(L, idx, &kListTag));
}
inline FnBox* ToFn(lua_State* L, int idx) {
    return static_cast<FnBox*>(TestBox(L, idx, &kFnTag));
}
inline EvtBox* ToEvt(lua_State* L, int idx) {
    return static_cast<EvtBox*>(TestBox(L, idx, &kEvtTag));
}
inline BytesBox* ToBytes(lua_State* L, int idx) {
    return static_cast<BytesBox*>(TestBox(L, idx, &kBytesTag));
}

// Lists the metatable on top of the stack as the binding's own for boxes of `tag` (null: a
// metatable of no box kind) and hides it from scripts (`__metatable`).
void OwnMetatable(lua_State* L, const void* tag);

// Pushes a byte array as the explicit bytes value scripts make with base.Bytes.
void PushBytesValue(lua_State* L, const base::BytesPtr& bytes);

// Lists the box on top of the stack, which no cache shares, under its own address (see the
// finalizers).
void CacheBox(lua_State* L, const void* box);

// A C function whose C++ exceptions become Lua errors, so that none crosses a Lua frame. Lua's own
// errors are no std::exception and pass through.
template <lua_CFunction F>
int Guarded(lua_State* L) {
    std::string failure;
    try {
        return F(L);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    return luaL_error(L, "%s", failure.c_str());
}

inline LuaBinding& BindingOf(lua_State* L) {
    return *LuaCore::Of(L)->binding;
}

// What Lua calls the value at `idx` in messages: its Lua type, or the class of an object.
std::string TypeNameAt(lua_State* L, int idx);

// Pushes the instance metatable of a type binding, making it on first use.
void PushInstanceMeta(lua_State* L, TypeBinding* tb);

// The defaults a method of a destroyed object gives: the default of its result type.
void PushDefault(lua_State* L, const Slot& ret);

// Pushes a null, boolean, number, string or byte array; false (nothing pushed) for others.
bool PushScalar(lua_State* L, const base::Value& v);

// The nesting bound of data read from and written to Lua (the luaDataDepth limit).
int DataDepthLimit();

// True when the value at `idx` has the metatable kept in the registry under `key`.
bool HasRegistryMeta(lua_State* L, int idx, const void* key);

// True when the table at `idx` has exactly the keys 1..n, n at least 1.
bool IsSequence(lua_State* L, int idx, lua_Unsigned& n);

// Sets t[field] = a closure of `fn` over one light userdata, t on top of the stack.
void SetClosure(lua_State* L, const char* field, lua_CFunction fn, void* up);

// Pushes the function (already on the stack) called with `args` after `fixed` arguments that
// are on the stack, leaving one result.
void CallWithArgs(lua_State* L, int fixed, std::span<const base::Value> args);

}  // namespace PModule::luabind
