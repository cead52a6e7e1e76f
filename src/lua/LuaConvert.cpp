/*
 * Converts values between base::Value and the Lua stack. Outgoing values enter through Push or
 * PushAs: scalars, dictionaries and typed arrays are copied, while other lists and objects become
 * userdata found again through cache tables in the registry. Incoming values enter through Read or
 * ReadFor, the latter turning the declared type into a Slot whose kind steers the conversion.
 * Nested containers recurse with a depth count, and pushPath_ and readPath_ hold the containers
 * being converted so that cycles are noticed. Lua functions and tables read by reference are
 * wrapped once and shared through weak maps.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <lua.hpp>

#include "base/Limits.h"
#include "core/PNodeScheduleBdl.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "lua/LuaBind.h"
#include "lua/LuaBindDetail.h"
#include "lua/LuaRef.h"
#include "lua/LuaRoutine.h"

namespace PModule {

using namespace luabind;

namespace luabind {

// Sorts a declared type into the few kinds the conversions switch on. The order of the tests
// matters: the special types are compared by pointer before the type's own kind is looked at, and
// anything not recognised ends as Any.
Kind KindOf(const base::TypeRef& t) {
    using F = base::TypeRef::Form;
    if (t.form == F::Array) return Kind::TypedArray;
    if (t.form != F::Named || !t.type) return Kind::Any;
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* ti = t.type;
    if (ti == reg.Object()) return Kind::Any;
    static const base::TypeInfo* luaTable = reg.Declare(typeid(LuaTable));
    static const base::TypeInfo* routine = reg.Declare(typeid(PRoutineObj));
    if (ti == luaTable) return Kind::Table;
    if (ti == routine) return Kind::Routine;
    // Tested before the line below, which would otherwise class enums as objects. Enums cross as
    // plain integers.
    if (ti->kind == base::TypeKind::Enum) return Kind::Integer;
    if (ti->kind != base::TypeKind::Builtin) return Kind::Object;
    // UInt64 shares Int64, the width of a Lua integer, while the other integer types except Int32
    // share Integer.
    static const std::pair<std::string_view, Kind> builtins[] = {
        {"base.Void", Kind::Void},     {"base.Bool", Kind::Bool},         {"base.Int32", Kind::Int32},
        {"base.Int64", Kind::Int64},   {"base.UInt64", Kind::Int64},      {"base.UInt32", Kind::Integer},
        {"base.Int16", Kind::Integer}, {"base.UInt16", Kind::Integer},    {"base.UInt8", Kind::Integer},
        {"base.Int8", Kind::Integer},  {"base.Float", Kind::Number},      {"base.Double", Kind::Number},
        {"base.String", Kind::String}, {"base.Bytes", Kind::Bytes},       {"base.List", Kind::List},
        {"base.Dict", Kind::Dict},     {"base.Function", Kind::Function}, {"base.ObjectRef", Kind::Object},
    };
    for (const auto& [name, kind] : builtins)
        if (ti->fullName == name) return kind;
    return Kind::Any;
}

Slot SlotOf(const base::TypeRef& t) {
    Slot s;
    s.type = t;
    s.kind = KindOf(t);
    s.byRef = t.byRef;
    return s;
}

// The names follow what a script writes, not the C++ type: Int32, Int64 and enum slots all give
// "integer", and an object slot without a type gives "object".
std::string Expected(const Slot& s) {
    switch (s.kind) {
        case Kind::Bool:
            return "boolean";
        case Kind::Int32:
        case Kind::Integer:
        case Kind::Int64:
            return "integer";
        case Kind::Number:
            return "number";
        case Kind::String:
        case Kind::Bytes:
            return "string";
        case Kind::List:
        case Kind::TypedArray:
        case Kind::Dict:
        case Kind::Table:
            return "table";
        case Kind::Function:
        case Kind::Routine:
            return "function";
        case Kind::Object:
            if (s.type.type && s.type.type->kind == base::TypeKind::Record && s.type.type->cpp &&
                s.type.type->module == "engine")
                return "table";  // engine value types cross as tables
            return s.type.type ? s.type.type->fullName : "object";
        default:
            return "value";
    }
}

// Exact matches are answered from the value's own kind. Everything else, including Integer slots
// and near misses such as an integer for a String slot, is left to FitScore, where a score above
// zero counts as accepted.
bool Accepts(const Slot& s, const base::Value& v) {
    switch (s.kind) {
        case Kind::Any:
        case Kind::Void:
            return true;
        case Kind::Bool:
            if (v.IsBool()) return true;
            break;
        case Kind::Int32:
            if (v.IsInt()) return true;
            break;
        case Kind::Int64:
            if (v.IsInteger()) return true;
            break;
        case Kind::Number:
            if (v.IsNumber()) return true;
            break;
        case Kind::String:
            if (v.IsString()) return true;
            break;
        case Kind::Bytes:
            if (v.IsBytes()) return true;
            break;
        case Kind::List:
            if (v.IsList()) return true;
            break;
        case Kind::Dict:
            if (v.IsDict()) return true;
            break;
        case Kind::Function:
            if (v.IsFunction()) return true;
            break;
        default:
            break;
    }
    return base::FitScore(s.type, v) > 0;
}

// By-reference slots are refused whatever their kind, and so are containers, functions and Any. An
// Object slot qualifies only when its named type is a record.
bool DirectSlot(const Slot& s) {
    switch (s.kind) {
        case Kind::Bool:
        case Kind::Int32:
        case Kind::Integer:
        case Kind::Int64:
        case Kind::Number:
        case Kind::String:
            return !s.byRef;
        case Kind::Object:
            // Records built from tables (vectors, colours): their types say whether they can.
            return !s.byRef && s.type.form == base::TypeRef::Form::Named && s.type.type &&
                   s.type.type->kind == base::TypeKind::Record;
        default:
            return false;
    }
}

// A plain table (no metatable) whose keys are all among the names, each with a number. Other
// tables take the general path, which reads them as lists or dictionaries.
bool StackArgs::Members(std::size_t i, std::span<const char* const> names, float* out) {
    // The index is used again after keys and values have been pushed, so it has to count from the
    // bottom of the stack.
    const int idx = first_ + static_cast<int>(i);
    if (lua_type(L_, idx) != LUA_TTABLE) return false;
    if (lua_getmetatable(L_, idx)) {
        lua_pop(L_, 1);
        return false;
    }
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        // The key's type is tested before lua_tolstring touches it, because that call turns a
        // number key into a string in place and lua_next would then lose its position.
        if (lua_type(L_, -2) != LUA_TSTRING || lua_type(L_, -1) != LUA_TNUMBER) {
            // Leaving in the middle of a traversal has to drop both key and value. Entries already
            // written to out stay written.
            lua_pop(L_, 2);
            return false;
        }
        std::size_t len = 0;
        const char* key = lua_tolstring(L_, -2, &len);
        const std::string_view k(key, len);
        std::size_t j = 0;
        while (j < names.size() && k != names[j]) ++j;
        if (j == names.size()) {
            lua_pop(L_, 2);
            return false;
        }
        // Names missing from the table leave their element of out untouched, so the caller sets
        // defaults first. With names x, y, z the table {x=1, z=3} writes out[0] and out[2] only;
        // an empty table writes nothing and still returns true.
        out[j] = static_cast<float>(static_cast<double>(lua_tonumber(L_, -1)));
        lua_pop(L_, 1);
    }
    return true;
}

// Pushes one value for every kind except Void, which pushes none, so a caller has to count results
// accordingly.
void PushDefault(lua_State* L, const Slot& ret) {
    switch (ret.kind) {
        case Kind::Void:
            return;
        case Kind::Bool:
            lua_pushboolean(L, 0);
            return;
        case Kind::Int32:
        case Kind::Integer:
        case Kind::Int64:
            lua_pushinteger(L, 0);
            return;
        case Kind::Number:
            lua_pushnumber(L, 0);
            return;
        default:
            lua_pushnil(L);
    }
}

// Returns false with the stack unchanged for lists, dictionaries, objects and functions; PushValue
// relies on that to go on with its own cases.
bool PushScalar(lua_State* L, const base::Value& v) {
    switch (v.Kind()) {
        case base::ValueKind::Null:
            lua_pushnil(L);
            return true;
        case base::ValueKind::Bool:
            lua_pushboolean(L, v.AsBool());
            return true;
        case base::ValueKind::Int:
        case base::ValueKind::Int64:
            lua_pushinteger(L, static_cast<lua_Integer>(v.AsInt64()));
            return true;
        case base::ValueKind::Double:
            lua_pushnumber(L, v.AsDouble());
            return true;
        case base::ValueKind::String: {
            const std::string& s = v.AsString();
            lua_pushlstring(L, s.data(), s.size());
            return true;
        }
        case base::ValueKind::Bytes: {
            const base::BytesPtr& b = v.AsBytes();
            // Bytes become an ordinary Lua string, copied with their length, so embedded zeros
            // survive.
            lua_pushlstring(L, reinterpret_cast<const char*>(b->data()), b->size());
            return true;
        }
        default:
            return false;
    }
}

int DataDepthLimit() {
    const std::int64_t d = base::GetLimits().luaDataDepth;
    // A limit of zero, below zero or from 100000 up gives 100000; a limit of 200 stays 200.
    return d > 0 && d < 100000 ? static_cast<int>(d) : 100000;
}

// Compares the value's metatable by identity with the one stored in the registry under the key's
// address. Raw access keeps metamethods out of it, and the stack ends as it began.
bool HasRegistryMeta(lua_State* L, int idx, const void* key) {
    if (!lua_getmetatable(L, idx)) return false;
    lua_rawgetp(L, LUA_REGISTRYINDEX, key);
    const bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

// True when the keys are exactly 1..n. Keys in a table are distinct, so n of them that all lie in
// 1..n must fill the range. For {1, 2, nil, 4} a length of 4 fails because only 3 keys are
// counted, and a length of 2 fails because key 4 lies outside. An empty table gives false with n
// at 0, so ReadTable handles that case itself.
bool IsSequence(lua_State* L, int idx, lua_Unsigned& n) {
    n = lua_rawlen(L, idx);
    if (n == 0) return false;
    lua_Unsigned count = 0;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        // Drops the value and leaves the key on top, where the test below and the next lua_next
        // need it.
        lua_pop(L, 1);
        ++count;
        const lua_Integer k = lua_isinteger(L, -1) ? lua_tointeger(L, -1) : 0;
        if (k < 1 || static_cast<lua_Unsigned>(k) > n) {
            lua_pop(L, 1);
            return false;
        }
    }
    return count == n;
}

// Expects the function on the stack with `fixed` arguments already above it, and replaces them all
// with exactly one result, nil if the function returns none. Errors pass through, so it belongs
// inside a protected call.
void CallWithArgs(lua_State* L, int fixed, std::span<const base::Value> args) {
    luaL_checkstack(L, static_cast<int>(args.size()) + 4, "too many arguments");
    LuaBinding& b = BindingOf(L);
    for (const base::Value& a : args) b.Push(L, a);
    lua_call(L, fixed + static_cast<int>(args.size()), 1);
}

}  // namespace luabind

namespace {

// Picks the narrowest integer form: 2147483647 becomes a 32-bit value, 2147483648 a 64-bit one.
// Accepts depends on this when it matches Int32 slots.
base::Value IntValue(lua_Integer i) {
    if (i >= INT32_MIN && i <= INT32_MAX) return base::Value(static_cast<std::int32_t>(i));
    return base::Value(static_cast<std::int64_t>(i));
}

// Removes the last entry of a path when the scope ends, however it ends.
template <class T>
struct PathGuard {
    std::vector<T>& path;
    explicit PathGuard(std::vector<T>& p, T v) : path(p) { path.push_back(v); }
    ~PathGuard() { path.pop_back(); }
};

// Formats the number by hand because lua_tolstring would change the key on the stack and break the
// traversal in ReadTable. Integer key 3 gives "3" and 2.5 gives "2.5".
std::string NumberKey(lua_State* L, int idx) {
    if (lua_isinteger(L, idx)) return std::to_string(lua_tointeger(L, idx));
    char buf[64];
    std::snprintf(buf, sizeof buf, LUA_NUMBER_FMT, static_cast<LUAI_UACNUMBER>(lua_tonumber(L, idx)));
    return buf;
}

}  // namespace

// ---- C++ to Lua ----

void LuaBinding::Push(lua_State* L, const base::Value& v) {
    PushValue(L, v, 0);
}

void LuaBinding::PushAs(lua_State* L, const base::Value& v, const base::TypeRef& type) {
    PushTyped(L, v, type, 0);
}

// Uses the declared type where the value alone says too little: a typed array is copied element by
// element, and an object carries its declared type along as a hint. Anything else, such as null
// for an array, goes to PushValue.
void LuaBinding::PushTyped(lua_State* L, const base::Value& v, const base::TypeRef& type, int depth) {
    using F = base::TypeRef::Form;
    if (type.form == F::Array && v.IsList() && !type.args.empty()) {
        // A typed array crosses as a table copy.
        if (depth > DataDepthLimit()) {
            lua_pushnil(L);
            return;
        }
        luaL_checkstack(L, 4, "nesting too deep");
        const base::List& l = *v.AsList();
        // The size only preallocates, and the clamp keeps it within the int that Lua takes.
        lua_createtable(L, static_cast<int>(std::min<std::size_t>(l.size(), INT32_MAX)), 0);
        for (std::size_t i = 0; i < l.size(); ++i) {
            // The element type goes down with each element, so an array of arrays becomes a table
            // of tables. C++ index 0 is stored at Lua index 1.
            PushTyped(L, l[i], type.args[0], depth + 1);
            lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        return;
    }
    if (v.IsObject() && type.form == F::Named) {
        PushObject(L, v.AsObject(), type.type);
        return;
    }
    PushValue(L, v, depth);
}

void LuaBinding::PushValue(lua_State* L, const base::Value& v, int depth) {
    // Scalars need one slot, which every caller has; containers check for themselves.
    if (PushScalar(L, v)) return;
    switch (v.Kind()) {
        case base::ValueKind::List:
            PushList(L, v.AsList());
            return;
        case base::ValueKind::Dict: {
            const base::Dict* d = v.AsDict().get();
            // A dictionary that holds itself, or one nested too deep, gives nil in its place.
            if (depth > DataDepthLimit() ||
                std::find(pushPath_.begin(), pushPath_.end(), d) != pushPath_.end()) {
                lua_pushnil(L);
                return;
            }
            PushDict(L, *d, depth);
            return;
        }
        case base::ValueKind::Object:
            PushObject(L, v.AsObject(), nullptr);
            return;
        case base::ValueKind::Function: {
            const base::FunctionPtr& f = v.AsFunction();
            // A function that came from Lua goes back as itself instead of being wrapped again. If
            // it cannot be pushed here but is still usable, it falls through and is boxed like a
            // C++ function.
            if (auto* lf = dynamic_cast<LuaFunction*>(f.get())) {
                if (lf->PushOnto(L)) return;
                if (!lf->Usable()) {
                    lua_pushnil(L);  // a function of a state that is gone
                    return;
                }
            }
            void* p = lua_newuserdatauv(L, sizeof(FnBox), 0);
            // The box is constructed before the metatable is attached, so no metamethod can see
            // raw memory.
            new (p) FnBox{f};
            lua_rawgetp(L, LUA_REGISTRYINDEX, &kFnMetaKey);
            lua_setmetatable(L, -2);
            CacheBox(L, p);
            return;
        }
        default:
            return;
    }
}

void LuaBinding::PushDict(lua_State* L, const base::Dict& d, int depth) {
    // Only dictionaries now being pushed are on the path. The same dictionary in two sibling
    // entries is copied twice, while one found inside itself gives nil.
    PathGuard<const base::Dict*> guard(pushPath_, &d);
    luaL_checkstack(L, 4, "nesting too deep");
    lua_createtable(L, 0, static_cast<int>(std::min<std::size_t>(d.Size(), INT32_MAX)));
    for (const auto& [k, e] : d) {
        lua_pushlstring(L, k.data(), k.size());
        PushValue(L, e, depth + 1);
        // Storing nil creates no entry, so a key whose value is null is absent from the Lua table.
        lua_rawset(L, -3);
    }
}

void LuaBinding::PushList(lua_State* L, const base::ListPtr& list) {
    if (!list) {
        lua_pushnil(L);
        return;
    }
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    // The cache is passed by absolute position because PushListVia pushes above it; the line after
    // removes it from under the result.
    PushListVia(L, list, lua_gettop(L));
    lua_remove(L, -2);
}

// Leaves one value on the stack and the cache table where it was, so a caller can push several
// lists with one registry lookup.
void LuaBinding::PushListVia(lua_State* L, const base::ListPtr& list, int cache) {
    if (!list) {
        lua_pushnil(L);
        return;
    }
    // The list's address is the key, so pushing one list again yields the same userdata, and
    // changes made through it reach the C++ list.
    if (lua_rawgetp(L, cache, list.get()) == LUA_TUSERDATA) return;
    lua_pop(L, 1);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kListMetaKey);
    void* p = lua_newuserdatauv(L, sizeof(ListBox), 0);
    new (p) ListBox{list};
    // The metatable was fetched before the box was made and lies beneath it: a copy is attached,
    // then the original is removed.
    lua_pushvalue(L, -2);
    lua_setmetatable(L, -2);
    lua_remove(L, -2);
    // lua_rawsetp pops what it stores, so a duplicate goes into the cache and the box stays as the
    // result.
    lua_pushvalue(L, -1);
    lua_rawsetp(L, cache, list.get());
}

// Null and destroyed objects become nil, and a LuaTable returns as the table it stands for. Other
// objects get one userdata each, shared through the cache.
void LuaBinding::PushObject(lua_State* L, const base::ObjectPtr& obj, const base::TypeInfo* hint) {
    if (!obj || !obj->IsLive()) {
        lua_pushnil(L);
        return;
    }
    if (auto* t = dynamic_cast<LuaTable*>(obj.get())) {
        if (!t->PushOnto(L)) lua_pushnil(L);
        return;
    }
    lua_rawgetp(L, LUA_REGISTRYINDEX, CacheKey());
    if (lua_rawgetp(L, -1, obj.get()) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    const base::TypeInfo* type = obj->Type();
    // The hint counts only when the object reports no type of its own, and only if it names a
    // registered type that is not a builtin.
    if (!type && hint && hint->registered && hint->kind != base::TypeKind::Builtin) type = hint;
    // A class nobody registered still has the members of the engine base it derives from.
    if (!type) {
        auto& reg = base::TypeRegistry::Instance();
        // The first cast that fits decides, with the general Object tried last. If none fits,
        // TypeOf receives null.
        if (dynamic_cast<engine::Component*>(obj.get()))
            type = reg.Find<engine::Component>();
        else if (dynamic_cast<engine::Node*>(obj.get()))
            type = reg.Find<engine::Node>();
        else if (dynamic_cast<engine::Object*>(obj.get()))
            type = reg.Find<engine::Object>();
    }
    TypeBinding* tb = TypeOf(type);
    PushInstanceMeta(L, tb);  // before the box, so that a box never lacks its finalizer
    void* p = lua_newuserdatauv(L, sizeof(ObjBox), 0);
    new (p) ObjBox{obj, tb};
    lua_pushvalue(L, -2);
    lua_setmetatable(L, -2);
    lua_remove(L, -2);
    lua_pushvalue(L, -1);
    // At this point the stack holds the cache, the box and its copy, which puts the cache at -3.
    lua_rawsetp(L, -3, obj.get());
    lua_remove(L, -2);
}

// ---- Lua to C++ ----

base::Value LuaBinding::Read(lua_State* L, int idx) {
    // Relative indices are made absolute first, since the readers push while they work and -1
    // would come to mean another value.
    return ReadValue(L, lua_absindex(L, idx), 0);
}

base::Value LuaBinding::ReadFor(lua_State* L, int idx, const base::TypeRef& type) {
    return ReadSlot(L, lua_absindex(L, idx), SlotOf(type));
}

// Reads by the Lua type alone. Scalars and tables are copied, functions are wrapped by reference,
// and boxed userdata gives back the C++ value inside. Nil, coroutines and unknown userdata become
// null.
base::Value LuaBinding::ReadValue(lua_State* L, int idx, int depth) {
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN:
            return base::Value(static_cast<bool>(lua_toboolean(L, idx)));
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return IntValue(lua_tointeger(L, idx));
            return base::Value(static_cast<double>(lua_tonumber(L, idx)));
        case LUA_TSTRING: {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            return base::Value(std::string(s, len));
        }
        case LUA_TTABLE:
            return ReadTable(L, idx, depth, false);
        case LUA_TFUNCTION:
            return base::Value(base::FunctionPtr(FunctionAt(L, idx)));
        case LUA_TUSERDATA:
            if (ObjBox* box = ToObj(L, idx)) {
                if (box->obj && box->obj->IsLive()) return base::Value(box->obj);
                return {};  // a destroyed object reaches C++ as null
            }
            if (ListBox* box = ToList(L, idx)) return base::Value(box->list);
            if (FnBox* box = ToFn(L, idx)) return base::Value(box->fn);
            if (BytesBox* box = ToBytes(L, idx)) return base::Value(box->bytes);
            return {};
        default:
            return {};
    }
}

// Turns a table into a list or a dictionary. With forceDict it is always a dictionary, and the
// markers in its metatable are not consulted.
base::Value LuaBinding::ReadTable(lua_State* L, int idx, int depth, bool forceDict) {
    if (depth > DataDepthLimit()) luaL_error(L, "table nested deeper than %d levels", DataDepthLimit());
    const void* p = lua_topointer(L, idx);
    // Only tables enclosing this one are on the path, so a table referenced twice side by side is
    // converted twice, and only a real cycle raises.
    if (std::find(readPath_.begin(), readPath_.end(), p) != readPath_.end())
        luaL_error(L, "cyclic table cannot be converted");
    PathGuard<const void*> guard(readPath_, p);
    luaL_checkstack(L, 6, "nesting too deep");

    bool asArray = false;
    bool asObject = forceDict;
    if (!forceDict && lua_getmetatable(L, idx)) {
        lua_pop(L, 1);
        asArray = HasRegistryMeta(L, idx, JsonArrayKey());
        asObject = HasRegistryMeta(L, idx, JsonObjectKey());
    }
    lua_Unsigned n = lua_rawlen(L, idx);
    // An empty table reads as an empty list; a marked array as its 1..n.
    bool sequence = !asObject && (asArray || n == 0 || IsSequence(L, idx, n));
    // A length of 0 does not mean the table is empty: {a=1} has length 0 too. If lua_next finds an
    // entry, the table is read as a dictionary, unless it is marked as an array, in which case it
    // gives an empty list.
    if (sequence && n == 0) {
        lua_pushnil(L);
        if (lua_next(L, idx)) {
            lua_pop(L, 2);
            sequence = asArray;
        }
    }
    if (sequence) {
        auto list = std::make_shared<base::List>();
        list->reserve(static_cast<std::size_t>(n));
        // A marked array may have holes; they come back as nil and become null elements, so
        // positions are kept.
        for (lua_Unsigned i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, static_cast<lua_Integer>(i));
            list->push_back(ReadValue(L, lua_gettop(L), depth + 1));
            lua_pop(L, 1);
        }
        return base::Value(std::move(list));
    }
    auto dict = std::make_shared<base::Dict>();
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        const int kt = lua_type(L, -2);
        std::string key;
        if (kt == LUA_TSTRING) {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, -2, &len);
            key.assign(s, len);
        } else if (kt == LUA_TNUMBER) {
            key = NumberKey(L, -2);
        } else {
            lua_pop(L, 1);
            continue;  // keys without a text form are left out
        }
        dict->Set(std::move(key), ReadValue(L, lua_gettop(L), depth + 1));
        // Only the value goes; the key stays for lua_next.
        lua_pop(L, 1);
    }
    return base::Value(std::move(dict));
}

// Applies the conversions that the slot's kind calls for. What does not match is read as in Read
// and returned as it is, so a table given for an integer slot raises nothing here and still needs
// checking with Accepts.
base::Value LuaBinding::ReadSlot(lua_State* L, int idx, const Slot& s) {
    if (s.kind == Kind::Int32 || s.kind == Kind::Integer || s.kind == Kind::Int64) {
        int isInt = 0;
        const lua_Integer i = lua_tointegerx(L, idx, &isInt);
        // lua_tointegerx also converts strings such as "5" and whole floats; the second test lets
        // only true integers take this short way.
        if (isInt && lua_isinteger(L, idx)) return IntValue(i);
    }
    const int t = lua_type(L, idx);
    switch (s.kind) {
        case Kind::Int32:
        case Kind::Integer:
        case Kind::Int64:
            if (t == LUA_TNUMBER) {
                if (lua_isinteger(L, idx)) return IntValue(lua_tointeger(L, idx));
                // A whole float (3.0, 10 / 2) is an integer argument.
                const lua_Number d = lua_tonumber(L, idx);
                lua_Integer i = 0;
                // 3.0 becomes the integer 3. Fractions such as 3.5 and whole values beyond the
                // 64-bit range such as 1e300 stay doubles instead of being rounded or wrapped.
                if (std::floor(d) == d && lua_numbertointeger(d, &i)) return IntValue(i);
                return base::Value(static_cast<double>(d));
            }
            break;
        case Kind::String:
            if (BytesBox* box = ToBytes(L, idx)) {  // the same bytes, as text
                if (!box->bytes) return base::Value(std::string());
                return base::Value(std::string(box->bytes->begin(), box->bytes->end()));
            }
            if (t == LUA_TNUMBER) {
                // lua_tolstring converts in place, so it works on a copy and the caller's argument
                // remains a number.
                lua_pushvalue(L, idx);
                std::size_t len = 0;
                const char* str = lua_tolstring(L, -1, &len);
                base::Value v(std::string(str, len));
                lua_pop(L, 1);
                return v;
            }
            break;
        case Kind::Bytes:
            if (t == LUA_TSTRING) {
                std::size_t len = 0;
                const auto* str = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, idx, &len));
                return base::Value(base::MakeBytes(base::Bytes(str, str + len)));
            }
            break;
        case Kind::Dict:
            // The declared type settles what the table's shape leaves open: {} gives an empty
            // dictionary instead of an empty list, and {10, 20} gives the keys "1" and "2".
            if (t == LUA_TTABLE) return ReadTable(L, idx, 0, true);
            break;
        case Kind::Table:
            // Passed by reference: C++ gets a handle on the script's own table, not a converted
            // copy.
            if (t == LUA_TTABLE) return base::Value(TableAt(L, idx));
            break;
        case Kind::Routine:
            if (t == LUA_TFUNCTION) return base::Value(MakeLuaRoutine(L, idx));
            break;
        default:
            break;
    }
    return ReadValue(L, idx, 0);
}

// Returns the same wrapper for the same Lua function as long as some C++ holder keeps it alive.
// The map holds weak pointers, so it does not itself prolong that life.
std::shared_ptr<LuaFunction> LuaBinding::FunctionAt(lua_State* L, int idx) {
    const void* p = lua_topointer(L, idx);
    auto it = functions_.find(p);
    if (it != functions_.end())
        if (auto f = it->second.lock()) return f;
    // Expired entries are swept only when the map holds a larger multiple of 64, such as 128 or
    // 192, which spares most calls the scan.
    if (functions_.size() > 64 && functions_.size() % 64 == 0)
        std::erase_if(functions_, [](const auto& e) { return e.second.expired(); });
    lua_pushvalue(L, idx);
    // The registry reference keeps the function from being collected while C++ holds the wrapper.
    // luaL_ref pops the copy pushed above, leaving the stack as it was.
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    auto f = std::make_shared<LuaFunction>(core_.shared_from_this(), ref);
    functions_[p] = f;
    return f;
}

// Follows the scheme of FunctionAt with its own map, so C++ code that reads one table twice shares
// a single handle while any holder remains.
std::shared_ptr<LuaTable> LuaBinding::TableAt(lua_State* L, int idx) {
    const void* p = lua_topointer(L, idx);
    auto it = tables_.find(p);
    if (it != tables_.end())
        if (auto t = it->second.lock()) return t;
    if (tables_.size() > 64 && tables_.size() % 64 == 0)
        std::erase_if(tables_, [](const auto& e) { return e.second.expired(); });
    lua_pushvalue(L, idx);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    auto t = std::make_shared<LuaTable>(core_.shared_from_this(), ref);
    tables_[p] = t;
    return t;
}

}  // namespace PModule
