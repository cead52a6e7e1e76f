#pragma once

// Inside the binding: how parameters take Lua values, method groups, members and the userdata
// boxes. Only the binding's own sources include this.

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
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

// True when a slot of this kind takes exactly the values its type's in-place read takes.
bool DirectSlot(const Slot& s);

// Self as a direct member's class expects it; the cast's offset is kept per dynamic class, which
// fixes it.
struct SelfCast {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool ok = false;
    void* Of(base::Object* obj, base::DirectSelf cast) {
        const std::type_info* t = &typeid(*obj);
        if (t != type) {
            void* p = cast(obj);
            type = t;
            ok = p != nullptr;
            offset = ok ? static_cast<char*>(p) - reinterpret_cast<char*>(obj) : 0;
        }
        return ok ? reinterpret_cast<char*>(obj) + offset : nullptr;
    }
};

struct Plan {
    base::MethodPtr method;
    std::vector<Slot> params;
    Slot ret;
    std::size_t required = 0;
    bool byRef = false;
    bool direct = false;  // arguments may be read in place (method->direct)
    mutable SelfCast self;
};

// The overloads of one name, as one Lua function.
struct Group {
    std::string label;  // "PResCtr.LoadRes" in messages
    bool instance = false;
    const base::TypeInfo* owner = nullptr;
    std::vector<Plan> plans;
    std::vector<base::MethodPtr> candidates;
    // The metatable of the last self found to be of the owner's class (the binding's metatables
    // live as long as the state, so their addresses are never reused).
    mutable const void* selfMeta = nullptr;
};

struct Member {
    enum class What : std::uint8_t { None, Methods, Field, Event };
    What what = What::None;
    Group* group = nullptr;
    const base::FieldInfo* field = nullptr;
    Slot fieldSlot;
    bool directSet = false;
    mutable SelfCast self;
    const base::EventInfo* event = nullptr;
};

struct TypeBinding {
    const base::TypeInfo* type = nullptr;  // null: an object of no registered type
    bool metaMade = false;
    const void* meta = nullptr;  // the instance metatable, once made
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
// True when the value at `idx` is a userdata whose metatable is `meta`.
inline bool HasMeta(lua_State* L, int idx, const void* meta) {
    if (!meta || lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return false;
    const bool same = lua_topointer(L, -1) == meta;
    lua_pop(L, 1);
    return same;
}
// The object box at `idx`, known at once when it has the instance metatable of `tb`.
inline ObjBox* ToObjOf(lua_State* L, int idx, const TypeBinding* tb) {
    if (HasMeta(L, idx, tb->meta)) return static_cast<ObjBox*>(lua_touserdata(L, idx));
    return ToObj(L, idx);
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

// A class table no script has reached yet gets its own metatable now, so that an argument
// check's message names its class; anything else is left as it is.
void CompleteClassArg(lua_State* L, int idx);

// Pushes the instance metatable of a type binding, making it on first use.
void PushInstanceMeta(lua_State* L, TypeBinding* tb);

// The defaults a method of a destroyed object gives: the default of its result type.
void PushDefault(lua_State* L, const Slot& ret);

// Arguments on the Lua stack from `first` on, read in place for direct calls.
class StackArgs final : public base::ArgReader {
public:
    StackArgs(lua_State* L, int first, std::size_t count) : L_(L), first_(first), count_(count) {}
    std::size_t Count() const override { return count_; }
    bool Int(std::size_t i, std::int64_t& out) override {
        const int idx = first_ + static_cast<int>(i);
        if (!lua_isinteger(L_, idx)) return false;
        out = static_cast<std::int64_t>(lua_tointeger(L_, idx));
        return true;
    }
    bool Number(std::size_t i, double& out) override {
        const int idx = first_ + static_cast<int>(i);
        if (lua_type(L_, idx) != LUA_TNUMBER) return false;
        out = static_cast<double>(lua_tonumber(L_, idx));
        return true;
    }
    bool Bool(std::size_t i, bool& out) override {
        const int idx = first_ + static_cast<int>(i);
        if (lua_type(L_, idx) != LUA_TBOOLEAN) return false;
        out = lua_toboolean(L_, idx) != 0;
        return true;
    }
    bool Text(std::size_t i, std::string_view& out) override {
        const int idx = first_ + static_cast<int>(i);
        if (lua_type(L_, idx) != LUA_TSTRING) return false;
        std::size_t len = 0;
        const char* s = lua_tolstring(L_, idx, &len);
        out = std::string_view(s, len);
        return true;
    }
    bool Members(std::size_t i, std::span<const char* const> names, float* out) override;

private:
    lua_State* L_;
    int first_;
    std::size_t count_;
};

// Pushes a direct call's result; values that are not scalars cross as their declared type.
class StackResult final : public base::ResultSink {
public:
    StackResult(lua_State* L, LuaBinding& b, const base::TypeRef& type) : L_(L), b_(b), type_(type) {}
    void Int(std::int64_t i) override {
        ++count_;
        lua_pushinteger(L_, static_cast<lua_Integer>(i));
    }
    void Number(double d) override {
        ++count_;
        lua_pushnumber(L_, static_cast<lua_Number>(d));
    }
    void Bool(bool v) override {
        ++count_;
        lua_pushboolean(L_, v);
    }
    void Text(std::string_view s) override {
        ++count_;
        lua_pushlstring(L_, s.data(), s.size());
    }
    void Put(const base::Value& v) override {
        ++count_;
        b_.PushAs(L_, v, type_);
    }
    int Count() const { return count_; }

private:
    lua_State* L_;
    LuaBinding& b_;
    const base::TypeRef& type_;
    int count_ = 0;
};

// Pushes a null, boolean, number, string or byte array; false (nothing pushed) for others.
bool PushScalar(lua_State* L, const base::Value& v);

// The nesting bound of data read from and written to Lua (the luaDataDepth limit).
int DataDepthLimit();

// True when the value at `idx` has the metatable kept in the registry under `key`.
bool HasRegistryMeta(lua_State* L, int idx, const void* key);

// True when the table at `idx` has exactly the keys 1..n, n at least 1.
bool IsSequence(lua_State* L, int idx, lua_Unsigned& n);

// Pushes the function (already on the stack) called with `args` after `fixed` arguments that
// are on the stack, leaving one result.
void CallWithArgs(lua_State* L, int fixed, std::span<const base::Value> args);

}  // namespace PModule::luabind
