#include "lua/LuaBind.h"

#include <algorithm>
#include <cstdio>
#include <lua.hpp>

#include "engine/object/Object.h"
#include "lua/LuaBindDetail.h"
#include "lua/LuaRef.h"

namespace PModule {

using namespace luabind;

namespace luabind {

const char kObjTag = 0;
const char kListTag = 0;
const char kFnTag = 0;
const char kEvtTag = 0;
const char kBytesTag = 0;
const char kCacheKey = 0;
const char kMetaKindsKey = 0;
const char kListMetaKey = 0;
const char kFnMetaKey = 0;
const char kEvtMetaKey = 0;
const char kBytesMetaKey = 0;
const char kJsonArrayKey = 0;
const char kJsonObjectKey = 0;
const char kNullKey = 0;
const char kClassTbKey = 0;
const char kLazyClassMetaKey = 0;
const char kLazyEnumMetaKey = 0;
const char kPendingClassesKey = 0;

namespace {

TypeBinding* UpTb(lua_State* L) {
    return static_cast<TypeBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The binding of the class table at 1, kept in its metatable: one metatable per class, with
// plain C functions, costs far less to make than closures per class.
TypeBinding* ClassTb(lua_State* L) {
    TypeBinding* tb = nullptr;
    if (lua_getmetatable(L, 1)) {
        lua_rawgetp(L, -1, &kClassTbKey);
        tb = static_cast<TypeBinding*>(lua_touserdata(L, -1));
        lua_pop(L, 2);
    }
    if (!tb) luaL_error(L, "not a class table");
    return tb;
}

const char* ClassName(const TypeBinding* tb) {
    return tb->type ? tb->type->fullName.c_str() : "object";
}

// ---- objects ----

// The body of every bound method: the group is the closure's upvalue.
int CallGroup(lua_State* L) {
    return BindingOf(L).Call(L, *static_cast<Group*>(lua_touserdata(L, lua_upvalueindex(1))));
}

// The collector takes a box out of the weak cache before it finalizes it, and a closing state
// finalizes everything: a box still cached is alive, so a script called its finalizer.
bool StillCached(lua_State* L, const void* key) {
    if (!key || LuaCore::Of(L)->closing) return false;
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        return false;
    }
    lua_rawgetp(L, -1, key);
    const bool same = lua_rawequal(L, -1, 1);
    lua_pop(L, 2);
    return same;
}

// Finalizers drop what a box holds and nothing else; the box itself stays valid memory.
int ObjGc(lua_State* L) {
    if (ObjBox* box = ToObj(L, 1); box && !StillCached(L, box->obj.get())) box->obj.reset();
    return 0;
}
int ListGc(lua_State* L) {
    if (ListBox* box = ToList(L, 1); box && !StillCached(L, box->list.get())) box->list.reset();
    return 0;
}
int FnGc(lua_State* L) {
    if (FnBox* box = ToFn(L, 1); box && !StillCached(L, box)) box->fn.reset();
    return 0;
}
int BytesGc(lua_State* L) {
    if (BytesBox* box = ToBytes(L, 1); box && !StillCached(L, box)) box->bytes.reset();
    return 0;
}
int EvtGc(lua_State* L) {
    if (EvtBox* box = ToEvt(L, 1); box && !StillCached(L, box)) {
        box->self.reset();
        box->event = nullptr;
    }
    return 0;
}

// The equality of a kind of box.
template <class B, B* (*To)(lua_State*, int), auto Held>
int BoxEq(lua_State* L) {
    B* a = To(L, 1);
    B* b = To(L, 2);
    lua_pushboolean(L, a && b && a->*Held == b->*Held);
    return 1;
}

int ObjToString(lua_State* L) {
    ObjBox* box = ToObj(L, 1);
    if (!box || !box->obj) {
        lua_pushliteral(L, "object");
        return 1;
    }
    std::string s = ClassName(box->tb);
    if (auto* eo = dynamic_cast<engine::Object*>(box->obj.get()))
        s += "(" + std::to_string(eo->GetObjectId()) + ") " + eo->GetName();
    else {
        char buf[32];
        std::snprintf(buf, sizeof buf, ": %p", static_cast<void*>(box->obj.get()));
        s += buf;
    }
    if (!box->obj->IsLive()) s += " (destroyed)";
    lua_pushlstring(L, s.data(), s.size());
    return 1;
}

void PushMember(lua_State* L, LuaBinding& b, const Member& m, const base::ObjectPtr& self, int cacheIdx,
                int keyIdx);
void CompleteClass(lua_State* L, int idx);

// (object, key): methods from the cache of the type, fields and events by name.
int InstanceIndex(lua_State* L) {
    // Upvalues: the type binding, the cache of members found.
    lua_pushvalue(L, 2);
    int t = lua_rawget(L, lua_upvalueindex(2));
    if (t == LUA_TFUNCTION) return 1;
    if (t == LUA_TBOOLEAN) {  // known to be no member
        lua_pushnil(L);
        return 1;
    }
    ObjBox* box = ToObjOf(L, 1, UpTb(L));
    if (!box) return 0;
    if (!box->obj) {  // released by a hand-called finalizer: reads as destroyed
        lua_pushnil(L);
        return 1;
    }
    if (t == LUA_TLIGHTUSERDATA) {
        const auto* m = static_cast<const Member*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        PushMember(L, BindingOf(L), *m, box->obj, 0, 2);
        return 1;
    }
    lua_pop(L, 1);
    if (lua_type(L, 2) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    std::size_t len = 0;
    const char* key = lua_tolstring(L, 2, &len);
    LuaBinding& b = BindingOf(L);
    const Member* m = b.InstanceMember(*UpTb(L), std::string_view(key, len));
    PushMember(L, b, *m, box->obj, lua_upvalueindex(2), 2);
    return 1;
}

// Sets a writable field from the value at 3, converted for its type.
int WriteField(lua_State* L, LuaBinding& b, TypeBinding* tb, const char* key, const Member& m,
               const base::ObjectPtr* self) {
    void* target = m.directSet && self ? m.self.Of(self->get(), m.field->directSelf) : nullptr;
    if (m.directSet && (target || !self)) {
        std::string failure;
        try {
            StackArgs value(L, 3, 1);
            if (m.field->directSet(target, value)) return 0;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) return luaL_error(L, "%s.%s: %s", ClassName(tb), key, failure.c_str());
    }
    base::Value v = b.ReadFor(L, 3, m.fieldSlot.type);
    if (!Accepts(m.fieldSlot, v))
        return luaL_error(L, "bad value for field '%s' of '%s' (%s expected, got %s)", key, ClassName(tb),
                          Expected(m.fieldSlot).c_str(), TypeNameAt(L, 3).c_str());
    std::string failure;
    try {
        m.field->set(self ? base::Value(*self) : base::Value(), v);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) return luaL_error(L, "%s.%s: %s", ClassName(tb), key, failure.c_str());
    return 0;
}

// obj.key = v and Class.key = v: fields only, and only writable ones.
int NewIndex(lua_State* L, bool instance) {
    TypeBinding* tb = instance ? UpTb(L) : ClassTb(L);
    ObjBox* box = instance ? ToObjOf(L, 1, tb) : nullptr;
    if (instance && !box) return 0;
    const char* kind = instance ? "" : "static ";
    if (lua_type(L, 2) != LUA_TSTRING)
        return luaL_error(L, "'%s' has no %smember %s", ClassName(tb), kind, luaL_typename(L, 2));
    std::size_t len = 0;
    const char* key = lua_tolstring(L, 2, &len);
    LuaBinding& b = BindingOf(L);
    const std::string_view name(key, len);
    const Member* m = nullptr;
    if (instance) {
        // The members found by reads and writes, as __index keeps them.
        lua_pushvalue(L, 2);
        if (lua_rawget(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA)
            m = static_cast<const Member*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (!m) {
            m = b.InstanceMember(*tb, name);
            if (m->what == Member::What::Field) {
                lua_pushvalue(L, 2);
                lua_pushlightuserdata(L, const_cast<Member*>(m));
                lua_rawset(L, lua_upvalueindex(2));
            }
        }
    } else {
        m = b.StaticMember(*tb, name);
    }
    if (m->what != Member::What::Field || m->field->isStatic == instance)
        return luaL_error(L, "'%s' has no %sfield '%s'", ClassName(tb), kind, key);
    if (!m->field->set) return luaL_error(L, "field '%s' of '%s' is read-only", key, ClassName(tb));
    if (box && (!box->obj || !box->obj->IsLive())) return 0;  // writes to a destroyed object go nowhere
    return WriteField(L, b, tb, key, *m, box ? &box->obj : nullptr);
}

int InstanceNewIndex(lua_State* L) {
    return NewIndex(L, true);
}
int ClassNewIndex(lua_State* L) {
    return NewIndex(L, false);
}

// ---- class tables ----

int ClassIndex(lua_State* L) {
    TypeBinding* tb = ClassTb(L);
    luaL_checktype(L, 1, LUA_TTABLE);  // the class table, which caches what was found
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    std::size_t len = 0;
    const char* key = lua_tolstring(L, 2, &len);
    LuaBinding& b = BindingOf(L);
    const Member* m = b.StaticMember(*tb, std::string_view(key, len));
    if (m->what == Member::What::Methods) {
        PushMember(L, b, *m, nullptr, 0, 2);
        // Cached in the class table itself: the next look-up is a plain read.
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, 1);
        return 1;
    }
    PushMember(L, b, *m, nullptr, 0, 2);
    return 1;
}

bool Constructible(const base::TypeInfo* t) {
    return t && t->factory && (t->kind == base::TypeKind::Plain || t->kind == base::TypeKind::Record);
}

// Class(init): a new object, its fields set from the optional table.
int ClassCall(lua_State* L) {
    TypeBinding* tb = ClassTb(L);
    if (!Constructible(tb->type)) {
        if (tb->type &&
            (tb->type->kind == base::TypeKind::Singleton || tb->type->kind == base::TypeKind::NodeSingleton))
            return luaL_error(L, "'%s' is a singleton: use PSltCtr.Slt(\"%s\")", ClassName(tb),
                              tb->type->shortName.c_str());
        return luaL_error(L, "'%s' cannot be constructed from Lua", ClassName(tb));
    }
    const bool init = lua_gettop(L) >= 2 && !lua_isnil(L, 2);
    if (init) luaL_checktype(L, 2, LUA_TTABLE);
    base::ObjectPtr obj;
    std::string failure;
    try {
        obj = tb->type->Create();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) return luaL_error(L, "%s: %s", ClassName(tb), failure.c_str());
    if (!obj) return luaL_error(L, "'%s' could not be constructed", ClassName(tb));
    LuaBinding& b = BindingOf(L);
    b.Push(L, base::Value(obj));
    if (init) {
        const int objIdx = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, 2)) {
            lua_pushvalue(L, objIdx);
            lua_pushvalue(L, -3);
            lua_pushvalue(L, -3);
            lua_settable(L, -3);  // through the object's own field setter
            lua_pop(L, 2);
        }
    }
    return 1;
}

// pairs(Class): what indexing the class gives, by name (static methods, fields and events, the
// instance methods called with the object first), and the classes nested in it.
int ClassPairs(lua_State* L) {
    TypeBinding* tb = ClassTb(L);
    luaL_checktype(L, 1, LUA_TTABLE);
    std::vector<std::string> names;
    auto add = [&names](const std::string& n) {
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    for (const base::TypeInfo* t = tb->type; t; t = t->base) {
        for (const base::MethodPtr& m : t->methods)
            if (m->isPublic) add(m->name);
        for (const base::FieldInfo& f : t->fields)
            if (f.isPublic && f.isStatic) add(f.name);
        for (const base::EventInfo& e : t->events) add(e.name);
    }
    lua_newtable(L);
    const int snapshot = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, 1)) {  // nested classes and the methods looked up so far
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, snapshot);
    }
    // Each through indexing, protected: a property whose getter fails is left out, not the list.
    for (const std::string& n : names) {
        lua_pushcfunction(L, [](lua_State* S) -> int {
            lua_gettable(S, 1);
            return 1;
        });
        lua_pushvalue(L, 1);
        lua_pushstring(L, n.c_str());
        if (lua_pcall(L, 2, 1, 0) != LUA_OK || lua_isnil(L, -1))
            lua_pop(L, 1);
        else
            lua_setfield(L, snapshot, n.c_str());
    }
    lua_pushcfunction(L, [](lua_State* S) -> int {
        luaL_checktype(S, 1, LUA_TTABLE);
        lua_settop(S, 2);
        return lua_next(S, 1) ? 2 : 0;
    });
    lua_pushvalue(L, snapshot);
    lua_pushnil(L);
    return 3;
}

int ClassToString(lua_State* L) {
    lua_pushfstring(L, "class %s", ClassName(ClassTb(L)));
    return 1;
}

int EnumNewIndex(lua_State* L) {
    return luaL_error(L, "enumeration '%s' is read-only", ClassName(ClassTb(L)));
}

int EnumPairs(lua_State* L) {
    lua_pushcfunction(L, [](lua_State* S) -> int {
        luaL_checktype(S, 1, LUA_TTABLE);
        lua_settop(S, 2);
        return lua_next(S, 1) ? 2 : 0;
    });
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushnil(L);
    return 3;
}

// ---- events ----

int EvtChange(lua_State* L, bool add) {
    EvtBox* box = ToEvt(L, 1);
    const char* verb = add ? "Add" : "Remove";
    if (!box || !box->event)
        return luaL_error(L, "calling '%s' on bad self (event expected, got %s)", verb, luaL_typename(L, 1));
    const std::string label = box->Label();
    LuaBinding& b = BindingOf(L);
    base::FunctionPtr fn;
    if (lua_isfunction(L, 2))
        fn = b.FunctionAt(L, 2);
    else if (FnBox* f = ToFn(L, 2))
        fn = f->fn;
    if (!fn)
        return luaL_error(L, "bad argument #1 to '%s:%s' (function expected, got %s)", label.c_str(), verb,
                          TypeNameAt(L, 2).c_str());
    if (box->self && !box->self->IsLive()) return 0;
    const auto& op = add ? box->event->add : box->event->remove;
    if (!op) return luaL_error(L, "event '%s' cannot %s handlers", label.c_str(), add ? "add" : "remove");
    std::string failure;
    try {
        op(box->self ? base::Value(box->self) : base::Value(), base::Value(fn));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) return luaL_error(L, "%s:%s: %s", label.c_str(), verb, failure.c_str());
    return 0;
}

int EvtAdd(lua_State* L) {
    return EvtChange(L, true);
}
int EvtRemove(lua_State* L) {
    return EvtChange(L, false);
}

int EvtIndex(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    if (key && std::string_view(key) == "Add")
        lua_pushcfunction(L, Guarded<EvtAdd>);
    else if (key && std::string_view(key) == "Remove")
        lua_pushcfunction(L, Guarded<EvtRemove>);
    else
        lua_pushnil(L);
    return 1;
}

int EvtToString(lua_State* L) {
    EvtBox* box = ToEvt(L, 1);
    const std::string label = box && box->event ? box->Label() : "?";
    lua_pushfstring(L, "event %s", label.c_str());
    return 1;
}

// ---- shared lists ----

int ListIndex(lua_State* L) {
    ListBox* box = ToList(L, 1);
    int isInt = 0;
    lua_Integer i = lua_tointegerx(L, 2, &isInt);
    if (!box || !box->list || !isInt || i < 1 || static_cast<std::size_t>(i) > box->list->size()) {
        lua_pushnil(L);
        return 1;
    }
    const base::Value& v = (*box->list)[static_cast<std::size_t>(i - 1)];
    // An array inside an array (a reply list) is found in the box cache, upvalue 1.
    if (v.IsList())
        BindingOf(L).PushListVia(L, v.AsList(), lua_upvalueindex(1));
    else
        BindingOf(L).Push(L, v);
    return 1;
}

// Writes within the list or one past its end (which appends); nil stores null. The list never
// shrinks from Lua, so an answer slot the sender sized stays in place.
int ListNewIndex(lua_State* L) {
    ListBox* box = ToList(L, 1);
    if (!box || !box->list) return 0;
    int isInt = 0;
    lua_Integer i = lua_tointegerx(L, 2, &isInt);
    const std::size_t n = box->list->size();
    if (!isInt || i < 1 || static_cast<std::size_t>(i) > n + 1)
        return luaL_error(L, "index %s out of range 1..%d of a shared array", luaL_tolstring(L, 2, nullptr),
                          static_cast<int>(n + 1));
    if (static_cast<std::size_t>(i) <= n && lua_type(L, 3) == LUA_TSTRING) {
        // Text over text (an answer slot filled again and again) keeps the slot's room.
        base::Value& slot = (*box->list)[static_cast<std::size_t>(i - 1)];
        if (slot.IsString()) {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, 3, &len);
            slot.AssignString(std::string_view(s, len));
            return 0;
        }
    }
    base::Value v = BindingOf(L).Read(L, 3);
    if (static_cast<std::size_t>(i) == n + 1)
        box->list->push_back(std::move(v));
    else
        (*box->list)[static_cast<std::size_t>(i - 1)] = std::move(v);
    return 0;
}

int ListLen(lua_State* L) {
    ListBox* box = ToList(L, 1);
    lua_pushinteger(L, box && box->list ? static_cast<lua_Integer>(box->list->size()) : 0);
    return 1;
}

int ListNext(lua_State* L) {
    ListBox* box = ToList(L, 1);
    if (!box || !box->list) return 0;
    lua_Integer i = lua_isnil(L, 2) ? 0 : lua_tointeger(L, 2);
    if (i < 0) return 0;
    while (static_cast<std::size_t>(i) < box->list->size()) {
        const base::Value& v = (*box->list)[static_cast<std::size_t>(i)];
        ++i;
        if (v.IsNull()) continue;
        lua_pushinteger(L, i);
        BindingOf(L).Push(L, v);
        return 2;
    }
    return 0;
}

int ListPairs(lua_State* L) {
    lua_pushcfunction(L, Guarded<ListNext>);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

int ListToString(lua_State* L) {
    ListBox* box = ToList(L, 1);
    lua_pushfstring(L, "array(%d)", box && box->list ? static_cast<int>(box->list->size()) : 0);
    return 1;
}

// ---- explicit byte arrays ----

// base.Bytes(s): the bytes of a string (or a copy of another byte array) as a value that
// always takes a parameter's byte-array form.
int BytesNew(lua_State* L) {
    base::BytesPtr bytes;
    if (BytesBox* other = ToBytes(L, 1)) {
        bytes = base::MakeBytes(other->bytes ? *other->bytes : base::Bytes());
    } else {
        CompleteClassArg(L, 1);
        std::size_t len = 0;
        const auto* s = reinterpret_cast<const std::uint8_t*>(luaL_checklstring(L, 1, &len));
        bytes = base::MakeBytes(base::Bytes(s, s + len));
    }
    PushBytesValue(L, bytes);
    return 1;
}

// tostring(b): the bytes themselves, as a Lua string.
int BytesToString(lua_State* L) {
    BytesBox* box = ToBytes(L, 1);
    if (!box || !box->bytes) {
        lua_pushliteral(L, "");
        return 1;
    }
    lua_pushlstring(L, reinterpret_cast<const char*>(box->bytes->data()), box->bytes->size());
    return 1;
}

int BytesLen(lua_State* L) {
    BytesBox* box = ToBytes(L, 1);
    lua_pushinteger(L, box && box->bytes ? static_cast<lua_Integer>(box->bytes->size()) : 0);
    return 1;
}

int BytesEq(lua_State* L) {
    BytesBox* a = ToBytes(L, 1);
    BytesBox* b = ToBytes(L, 2);
    lua_pushboolean(L, a && b && a->bytes && b->bytes && *a->bytes == *b->bytes);
    return 1;
}

// ---- callables from C++ ----

int FnCall(lua_State* L) {
    FnBox* box = ToFn(L, 1);
    if (!box) return 0;
    LuaBinding& b = BindingOf(L);
    const int n = lua_gettop(L) - 1;
    std::vector<base::Value> args;
    args.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) args.push_back(b.Read(L, i + 2));
    base::Value r;
    std::string failure;
    try {
        r = base::Call(box->fn, args);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) return luaL_error(L, "%s", failure.c_str());
    b.Push(L, r);
    return 1;
}

int IsLiveFn(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 0);
    } else if (ObjBox* box = ToObj(L, 1)) {
        lua_pushboolean(L, box->obj && box->obj->IsLive());
    } else {
        lua_pushboolean(L, 1);
    }
    return 1;
}

std::pair<const void*, const void*> MakeMeta(
    lua_State* L, const void* key, const void* tag, const char* name,
    std::initializer_list<std::pair<const char*, lua_CFunction>> fns) {
    lua_createtable(L, 0, static_cast<int>(fns.size()) + 2);
    OwnMetatable(L, tag);
    lua_pushstring(L, name);
    lua_setfield(L, -2, "__name");
    for (const auto& [n, f] : fns) {
        lua_pushcfunction(L, f);
        lua_setfield(L, -2, n);
    }
    const void* meta = lua_topointer(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);  // anchored for the state's life
    return {tag, meta};
}

bool Bindable(const base::TypeInfo* t) {
    if (!t || !t->registered || t->kind == base::TypeKind::Builtin) return false;
    if (t->genericDefinition || t->elementType || t->genericArity > 0) return false;
    for (char c : t->fullName)
        if (c == '[' || c == '<' || c == ' ') return false;
    return true;
}

// The table at the dotted path of the globals, made where missing; false when something else
// holds a step.
bool PushNamespace(lua_State* L, const std::string& path) {
    lua_pushglobaltable(L);
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Raw access: a class table holds the classes nested in it.
        lua_pushstring(L, part.c_str());
        int t = lua_rawget(L, -2);
        if (t == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, part.c_str());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (t != LUA_TTABLE) {
            lua_pop(L, 2);
            return false;
        }
        lua_remove(L, -2);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return true;
}

// The own metatable of a class table, on top of the stack.
void PushClassMeta(lua_State* L, TypeBinding* tb) {
    const base::TypeInfo* t = tb->type;
    lua_createtable(L, 0, 8);
    if (t->kind == base::TypeKind::Enum) {
        lua_createtable(L, 0, static_cast<int>(t->enumValues.size()));
        for (const auto& [name, value] : t->enumValues) {
            lua_pushinteger(L, static_cast<lua_Integer>(value));
            lua_setfield(L, -2, name.c_str());
        }
        const int values = lua_gettop(L);
        lua_pushvalue(L, values);
        lua_setfield(L, -3, "__index");
        lua_pushcfunction(L, EnumNewIndex);
        lua_setfield(L, -3, "__newindex");
        lua_pushlightuserdata(L, tb);
        lua_pushvalue(L, values);
        lua_pushcclosure(L, EnumPairs, 2);
        lua_setfield(L, -3, "__pairs");
        lua_pop(L, 1);
    } else {
        const std::pair<const char*, lua_CFunction> fns[] = {{"__index", Guarded<ClassIndex>},
                                                             {"__newindex", Guarded<ClassNewIndex>},
                                                             {"__call", Guarded<ClassCall>},
                                                             {"__pairs", Guarded<ClassPairs>}};
        for (const auto& [name, fn] : fns) {
            lua_pushcfunction(L, fn);
            lua_setfield(L, -2, name);
        }
    }
    lua_pushcfunction(L, ClassToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushlightuserdata(L, tb);
    lua_rawsetp(L, -2, &kClassTbKey);
    lua_pushstring(L, t->fullName.c_str());
    lua_setfield(L, -2, "__name");
    OwnMetatable(L, nullptr);
}

// A class table starts with a stand-in metatable shared by all classes (and one by all
// enumerations), and its class listed in the registry; the first metamethod that reaches it
// gives it its own metatable. Keys and values of the globals and the namespaces are the class
// tables themselves from the start, so raw reads and iteration see them as ever.
void CompleteClass(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kPendingClassesKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    lua_pushvalue(L, idx);
    lua_rawget(L, -2);
    const auto* t = static_cast<const base::TypeInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (t) {
        PushClassMeta(L, BindingOf(L).TypeOf(t));
        lua_setmetatable(L, idx);
        lua_pushvalue(L, idx);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

bool IsEnumClass(lua_State* L) {
    const TypeBinding* tb = ClassTb(L);
    return tb->type && tb->type->kind == base::TypeKind::Enum;
}

// Each stand-in metamethod completes the class, then does what the own one does, in the same
// call (so messages and tracebacks are those of the own metamethod).
int LazyIndex(lua_State* L) {
    CompleteClass(L, 1);
    if (!IsEnumClass(L)) return ClassIndex(L);
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "__index");  // the values
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    return 1;
}

int LazyNewIndex(lua_State* L) {
    CompleteClass(L, 1);
    return IsEnumClass(L) ? EnumNewIndex(L) : ClassNewIndex(L);
}

int LazyCall(lua_State* L) {
    CompleteClass(L, 1);
    return ClassCall(L);
}

int LazyPairs(lua_State* L) {
    CompleteClass(L, 1);
    if (!IsEnumClass(L)) return ClassPairs(L);
    lua_settop(L, 1);
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "__pairs");
    lua_pushvalue(L, 1);
    lua_call(L, 1, 3);
    return 3;
}

int LazyToString(lua_State* L) {
    CompleteClass(L, 1);
    return ClassToString(L);
}

// The stand-in metatables, anchored in the registry; an enumeration is not callable.
void MakeLazyMetas(lua_State* L) {
    const std::pair<const char*, lua_CFunction> fns[] = {{"__index", Guarded<LazyIndex>},
                                                         {"__newindex", Guarded<LazyNewIndex>},
                                                         {"__pairs", Guarded<LazyPairs>},
                                                         {"__tostring", Guarded<LazyToString>},
                                                         {"__call", Guarded<LazyCall>}};
    for (const void* key :
         {static_cast<const void*>(&kLazyClassMetaKey), static_cast<const void*>(&kLazyEnumMetaKey)}) {
        lua_createtable(L, 0, 6);
        OwnMetatable(L, nullptr);
        for (const auto& [name, fn] : fns) {
            if (key == &kLazyEnumMetaKey && fn == Guarded<LazyCall>) continue;
            lua_pushcfunction(L, fn);
            lua_setfield(L, -2, name);
        }
        lua_rawsetp(L, LUA_REGISTRYINDEX, key);
    }
}

void PushMember(lua_State* L, LuaBinding& b, const Member& m, const base::ObjectPtr& self, int cacheIdx,
                int keyIdx) {
    const bool ofObject = m.what == Member::What::Field || m.what == Member::What::Event;
    if (ofObject) {
        // Fields and events are read anew each time; the cache keeps what the name is.
        if (cacheIdx) {
            lua_pushvalue(L, keyIdx);
            lua_pushlightuserdata(L, const_cast<Member*>(&m));
            lua_rawset(L, cacheIdx);
        }
        if (self && !self->IsLive()) {
            lua_pushnil(L);
            return;
        }
    }
    switch (m.what) {
        case Member::What::None:
            if (cacheIdx) {
                lua_pushvalue(L, keyIdx);
                lua_pushboolean(L, 0);
                lua_rawset(L, cacheIdx);
            }
            lua_pushnil(L);
            return;
        case Member::What::Methods:
            lua_pushlightuserdata(L, m.group);
            lua_pushcclosure(L, Guarded<CallGroup>, 1);
            if (cacheIdx) {
                lua_pushvalue(L, keyIdx);
                lua_pushvalue(L, -2);
                lua_rawset(L, cacheIdx);
            }
            return;
        case Member::What::Field: {
            base::Value v;
            std::string failure;
            try {
                if (m.field->directGet) {
                    StackResult out(L, b, m.fieldSlot.type);
                    m.field->directGet(self ? m.self.Of(self.get(), m.field->directSelf) : nullptr, out);
                    if (out.Count() == 1) return;
                    lua_pop(L, out.Count());
                    failure = "no value";  // a getter hands over exactly one
                } else {
                    v = m.field->Get(self ? base::Value(self) : base::Value());
                }
            } catch (const std::exception& e) {
                failure = e.what();
            }
            if (!failure.empty()) luaL_error(L, "%s: %s", m.field->name.c_str(), failure.c_str());
            b.PushAs(L, v, m.fieldSlot.type);
            return;
        }
        case Member::What::Event: {
            void* p = lua_newuserdatauv(L, sizeof(EvtBox), 0);
            new (p) EvtBox{self, m.event};
            lua_rawgetp(L, LUA_REGISTRYINDEX, &kEvtMetaKey);
            lua_setmetatable(L, -2);
            CacheBox(L, p);
            return;
        }
    }
}

}  // namespace

void* TestBox(lua_State* L, int idx, const void* tag) {
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
    // Boxes of a fixed kind share one metatable: a pointer to compare.
    if (tag != &kObjTag) {
        const LuaCore* core = LuaCore::Of(L);
        if (const void* meta = core && core->binding ? core->binding->KindMeta(tag) : nullptr) {
            const bool ok = lua_topointer(L, -1) == meta;
            lua_pop(L, 1);
            return ok ? lua_touserdata(L, idx) : nullptr;
        }
    }
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kMetaKindsKey) != LUA_TTABLE) {
        lua_pop(L, 2);
        return nullptr;
    }
    lua_insert(L, -2);
    lua_rawget(L, -2);
    const bool ok = lua_touserdata(L, -1) == tag;
    lua_pop(L, 2);
    return ok ? lua_touserdata(L, idx) : nullptr;
}

void OwnMetatable(lua_State* L, const void* tag) {
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    if (!tag) return;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kMetaKindsKey);
    lua_pushvalue(L, -2);
    lua_pushlightuserdata(L, const_cast<void*>(tag));
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Boxes that no cache shares are listed under their own address, so that their finalizer can
// tell the collector from a script. The new box is on top of the stack.
void CacheBox(lua_State* L, const void* box) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    lua_pushvalue(L, -2);
    lua_rawsetp(L, -2, box);
    lua_pop(L, 1);
}

void PushBytesValue(lua_State* L, const base::BytesPtr& bytes) {
    void* p = lua_newuserdatauv(L, sizeof(BytesBox), 0);
    new (p) BytesBox{bytes ? bytes : base::MakeBytes()};
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kBytesMetaKey);
    lua_setmetatable(L, -2);
    CacheBox(L, p);
}

std::string EvtBox::Label() const {
    if (!event) return "?";
    return (event->owner ? event->owner->shortName + "." : "") + event->name;
}

std::string TypeNameAt(lua_State* L, int idx) {
    if (lua_isnone(L, idx)) return "no value";
    if (ObjBox* box = ToObj(L, idx)) {
        std::string n = ClassName(box->tb);
        return box->obj && box->obj->IsLive() ? n : "destroyed " + n;
    }
    if (ToList(L, idx)) return "array";
    if (ToBytes(L, idx)) return "base.Bytes";
    return luaL_typename(L, idx);
}

void CompleteClassArg(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TTABLE) CompleteClass(L, idx);
}

void PushInstanceMeta(lua_State* L, TypeBinding* tb) {
    if (tb->metaMade) {
        lua_rawgetp(L, LUA_REGISTRYINDEX, tb);
        return;
    }
    lua_createtable(L, 0, 8);
    OwnMetatable(L, &kObjTag);
    lua_pushstring(L, ClassName(tb));
    lua_setfield(L, -2, "__name");
    lua_newtable(L);  // members found so far, shared by reads and writes
    lua_pushlightuserdata(L, tb);
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, Guarded<InstanceIndex>, 2);
    lua_setfield(L, -3, "__index");
    lua_pushlightuserdata(L, tb);
    lua_insert(L, -2);
    lua_pushcclosure(L, Guarded<InstanceNewIndex>, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, ObjGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, (BoxEq<ObjBox, ToObj, &ObjBox::obj>));
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, Guarded<ObjToString>);
    lua_setfield(L, -2, "__tostring");
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, tb);
    tb->metaMade = true;
    tb->meta = lua_topointer(L, -1);
}

}  // namespace luabind

// ---- LuaBinding ----

LuaBinding::LuaBinding(LuaCore& core) : core_(core) {}

bool LuaBinding::Binds(const base::TypeInfo* type) {
    return type && type->module != "base" && Bindable(type);
}
LuaBinding::~LuaBinding() = default;

const void* LuaBinding::CacheKey() {
    return &kCacheKey;
}
const void* LuaBinding::JsonArrayKey() {
    return &kJsonArrayKey;
}
const void* LuaBinding::JsonObjectKey() {
    return &kJsonObjectKey;
}
const void* LuaBinding::NullKey() {
    return &kNullKey;
}

TypeBinding* LuaBinding::TypeOf(const base::TypeInfo* type) {
    auto& slot = types_[type];
    if (!slot) {
        slot = std::make_unique<TypeBinding>();
        slot->type = type;
    }
    return slot.get();
}

Group* LuaBinding::MakeGroup(const base::TypeInfo* owner, std::string_view name,
                             std::vector<base::MethodPtr> methods, bool instance) {
    auto g = std::make_unique<Group>();
    g->label = (owner ? owner->shortName + "." : std::string()) + std::string(name);
    g->instance = instance;
    g->owner = owner;
    for (auto& m : methods) {
        if (m->IsGenericDefinition()) continue;
        Plan p;
        p.method = m;
        for (const base::ParamInfo& pi : m->params) {
            Slot s = SlotOf(pi.type);
            s.name = pi.name;
            s.hasDefault = pi.hasDefault;
            s.def = pi.defaultValue;
            p.byRef = p.byRef || s.byRef;
            p.params.push_back(std::move(s));
        }
        p.ret = SlotOf(m->ret);
        p.direct = m->direct && m->genericArgs.empty() && m->invoke &&
                   std::all_of(p.params.begin(), p.params.end(), DirectSlot);
        // Trailing parameters with defaults and trailing by-reference ones may be left out.
        p.required = p.params.size();
        while (p.required > 0 && (p.params[p.required - 1].hasDefault || p.params[p.required - 1].byRef))
            --p.required;
        g->plans.push_back(std::move(p));
        g->candidates.push_back(m);
    }
    groups_.push_back(std::move(g));
    return groups_.back().get();
}

const Member* LuaBinding::InstanceMember(TypeBinding& tb, std::string_view name) {
    return FindMember(tb, name, true);
}

const Member* LuaBinding::StaticMember(TypeBinding& tb, std::string_view name) {
    return FindMember(tb, name, false);
}

const Member* LuaBinding::FindMember(TypeBinding& tb, std::string_view name, bool instance) {
    auto& members = instance ? tb.instance : tb.statics;
    auto it = members.find(std::string(name));
    if (it != members.end()) return it->second.get();
    auto m = std::make_unique<Member>();
    if (tb.type) {
        constexpr unsigned kInstance = base::Bind::Instance | base::Bind::Public;
        const unsigned flags =
            instance ? kInstance : base::Bind::Static | base::Bind::Public | base::Bind::FlattenHierarchy;
        auto methods = tb.type->FindMethods(name, flags);
        const base::FieldInfo* field = methods.empty() ? tb.type->FindField(name, flags) : nullptr;
        const base::EventInfo* event = methods.empty() && !field ? tb.type->FindEvent(name) : nullptr;
        bool withObject = instance;
        if (!instance && methods.empty() && !field && !event) {
            // Instance methods through the class, called with the object first.
            methods = tb.type->FindMethods(name, kInstance);
            withObject = true;
        }
        if (!methods.empty()) {
            m->group = MakeGroup(tb.type, name, std::move(methods), withObject);
            if (!m->group->plans.empty()) m->what = Member::What::Methods;
        } else if (field) {
            m->what = Member::What::Field;
            m->field = field;
            m->fieldSlot = SlotOf(field->type);
            m->directSet = field->directSet && DirectSlot(m->fieldSlot);
        } else if (event) {
            m->what = Member::What::Event;
            m->event = event;
        }
    }
    return members.emplace(std::string(name), std::move(m)).first->second.get();
}

void LuaBinding::CompleteClasses(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kPendingClassesKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pop(L, 1);
        CompleteClass(L, -1);  // clears the visited field, which keeps the traversal valid
    }
    lua_pop(L, 1);
}

void LuaBinding::Install(lua_State* L) {
    // The binding's metatables, each with the kind of box it makes; never reachable from Lua.
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kMetaKindsKey);
    // One userdata per object or list: a cache with weak values, keyed by the C++ address.
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCacheKey);

    kindMetas_[0] = MakeMeta(L, &kListMetaKey, &kListTag, "array",
                             {{"__newindex", Guarded<ListNewIndex>},
                              {"__len", ListLen},
                              {"__pairs", ListPairs},
                              {"__eq", BoxEq<ListBox, ToList, &ListBox::list>},
                              {"__gc", ListGc},
                              {"__tostring", ListToString}});
    // The element reader keeps the box cache as its upvalue.
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kListMetaKey);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    lua_pushcclosure(L, Guarded<ListIndex>, 1);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    kindMetas_[1] =
        MakeMeta(L, &kFnMetaKey, &kFnTag, "function", {{"__call", Guarded<FnCall>}, {"__gc", FnGc}});
    kindMetas_[2] = MakeMeta(L, &kEvtMetaKey, &kEvtTag, "event",
                             {{"__index", Guarded<EvtIndex>}, {"__gc", EvtGc}, {"__tostring", EvtToString}});

    kindMetas_[3] =
        MakeMeta(L, &kBytesMetaKey, &kBytesTag, "base.Bytes",
                 {{"__tostring", BytesToString}, {"__len", BytesLen}, {"__eq", BytesEq}, {"__gc", BytesGc}});

    lua_pushlightuserdata(L, const_cast<char*>(&kNullKey));
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kNullKey);

    auto& reg = base::TypeRegistry::Instance();
    // Outer names first, so that a nested class lands in its owner's class table: by the number
    // of dots, in registration order within each.
    std::vector<std::pair<std::ptrdiff_t, const base::TypeInfo*>> all;
    for (const std::string& module : reg.Modules()) {
        if (module == "base") continue;
        for (const base::TypeInfo* t : reg.TypesOf(module))
            if (Bindable(t)) all.emplace_back(std::count(t->fullName.begin(), t->fullName.end(), '.'), t);
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    MakeLazyMetas(L);
    // The classes still to complete, by class table; weak keys, so a class table nothing else
    // holds goes as before.
    lua_createtable(L, 0, static_cast<int>(all.size()));
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kPendingClassesKey);
    const int pending = lua_gettop(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kLazyClassMetaKey);
    const int classMeta = lua_gettop(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kLazyEnumMetaKey);
    const int enumMeta = lua_gettop(L);
    lua_pushglobaltable(L);
    const int globals = lua_gettop(L);
    // Consecutive classes mostly share a namespace: the last one found stays on the stack.
    lua_pushnil(L);
    const int nsTable = lua_gettop(L);
    std::string_view lastNs;
    bool lastNsOk = false;
    for (const auto& entry : all) {
        const base::TypeInfo* t = entry.second;
        const std::string_view full = t->fullName;
        const auto dot = full.rfind('.');
        const std::string_view ns = dot == std::string_view::npos ? std::string_view() : full.substr(0, dot);
        const std::string_view leaf = dot == std::string_view::npos ? full : full.substr(dot + 1);
        lua_createtable(L, 0, 0);
        const int cls = lua_gettop(L);
        lua_pushvalue(L, t->kind == base::TypeKind::Enum ? enumMeta : classMeta);
        lua_setmetatable(L, cls);
        lua_pushvalue(L, cls);
        lua_pushlightuserdata(L, const_cast<base::TypeInfo*>(t));
        lua_rawset(L, pending);
        if (!ns.empty()) {
            if (ns != lastNs || lastNs.empty()) {
                lastNs = ns;
                lastNsOk = PushNamespace(L, std::string(ns));
                if (!lastNsOk) lua_pushnil(L);
                lua_replace(L, nsTable);
            }
            if (lastNsOk) {
                lua_pushlstring(L, leaf.data(), leaf.size());
                lua_pushvalue(L, cls);
                lua_rawset(L, nsTable);
            }
        }
        // The short name too, when it is unique and free.
        if (reg.Find(t->shortName) == t) {
            lua_pushlstring(L, t->shortName.data(), t->shortName.size());
            lua_pushvalue(L, -1);
            if (lua_gettable(L, globals) == LUA_TNIL) {
                lua_pop(L, 1);
                lua_pushvalue(L, cls);
                lua_settable(L, globals);
            } else {
                lua_pop(L, 2);
            }
        }
        lua_settop(L, cls - 1);
    }
    lua_settop(L, pending - 1);
    lua_pushcfunction(L, IsLiveFn);
    lua_setglobal(L, "IsLive");
    // The built-in types' table holds the maker of explicit byte arrays.
    if (PushNamespace(L, "base")) {
        lua_pushcfunction(L, Guarded<BytesNew>);
        lua_setfield(L, -2, "Bytes");
        lua_pop(L, 1);
    }
}

}  // namespace PModule
