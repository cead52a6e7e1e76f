/*
 * Lets C++ call Lua functions and read or write Lua tables through registry references. An entry
 * into the state follows one pattern: check that the state is usable and the thread is the main
 * one, enter through LuaProtected, push the referenced value by its number, then convert results
 * with the state's binding. Results go into locals outside the lambda, so they outlive the
 * protected call. Calls and writes log an error, while the plain field reads drop it.
 */
#include "lua/LuaRef.h"

#include <algorithm>
#include <lua.hpp>
#include <vector>

#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "lua/LuaBind.h"
#include "lua/LuaBindDetail.h"

namespace PModule {

// The reference is only queued here, since the last holder may let go on a thread that must not
// enter the state.
LuaRefBase::~LuaRefBase() {
    if (core_) core_->QueueUnref(ref_);
}

bool LuaRefBase::PushOnto(lua_State* L) const {
    // A reference number means something only in the registry that issued it, so a state with
    // another core is refused.
    if (!Usable() || LuaCore::Of(L) != core_.get()) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    return true;
}

base::Value LuaFunction::Invoke(std::span<const base::Value> args) {
    if (!Usable()) return {};
    if (!core_->OnMainThread()) {
        // A state is entered from its main thread only.
        std::vector<base::Value> copy(args.begin(), args.end());
        // The span points at the caller's arguments, which may be gone when the queued task runs,
        // hence the copy; self keeps the function alive until then.
        auto self = shared_from_this();
        PMTDispatcher::Enqueue([self, copy = std::move(copy)] { self->Invoke(copy); });
        return {};
    }
    base::Value result;
    std::string error;
    bool ok = LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            luabind::CallWithArgs(L, 0, args);
            result = luabind::BindingOf(L).Read(L, -1);
        },
        &error);
    if (!ok) PDebug::LogError("Lua error: " + error);
    return result;
}

// Unlike Invoke, a call from another thread is dropped, not queued. A first result that is not a
// table gives null.
std::shared_ptr<LuaTable> LuaFunction::InvokeForTable(std::span<const base::Value> args) {
    std::shared_ptr<LuaTable> result;
    if (!Usable() || !core_->OnMainThread()) return result;
    std::string error;
    bool ok = LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            luabind::CallWithArgs(L, 0, args);
            if (lua_istable(L, -1)) result = luabind::BindingOf(L).TableAt(L, -1);
        },
        &error);
    if (!ok) PDebug::LogError("Lua error: " + error);
    return result;
}

base::Value LuaTable::Get(const std::string& key) const {
    base::Value out;
    if (!Usable() || !core_->OnMainThread()) return out;
    LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            // This may run an __index metamethod, so an inherited field is found too, and an error
            // raised there ends as null.
            lua_getfield(L, -1, key.c_str());
            out = LuaCore::Of(L)->binding->Read(L, -1);
        },
        nullptr);
    return out;
}

bool LuaTable::Set(const std::string& key, const base::Value& value, const base::TypeRef* type) {
    if (!Usable() || !core_->OnMainThread()) return false;
    std::string error;
    bool ok = LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            if (type)
                LuaCore::Of(L)->binding->PushAs(L, value, *type);
            else
                LuaCore::Of(L)->binding->Push(L, value);
            // This may run a __newindex metamethod, so Lua code can run and raise here, unlike
            // with the raw write in SetEntry.
            lua_setfield(L, -2, key.c_str());
        },
        &error);
    if (!ok) PDebug::LogError("Lua error: " + error);
    return ok;
}

bool LuaTable::SetEntry(const base::Value& key, const base::TypeRef* keyType, const base::Value& value,
                        const base::TypeRef* valueType) {
    if (!Usable() || !core_->OnMainThread() || key.IsNull()) return false;
    std::string error;
    bool ok = LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            LuaBinding& b = *LuaCore::Of(L)->binding;
            keyType ? b.PushAs(L, key, *keyType) : b.Push(L, key);
            valueType ? b.PushAs(L, value, *valueType) : b.Push(L, value);
            // A raw write skips __newindex. A NaN key still raises, which ends as a logged error
            // and false.
            lua_rawset(L, -3);
        },
        &error);
    if (!ok) PDebug::LogError("Lua error: " + error);
    return ok;
}

std::vector<base::Value> LuaTable::GetFields(std::span<const char* const> keys) const {
    // Sized before the checks, so the result lines up with keys even on failure. If one read
    // raises, the fields before it keep their values and the rest stay null.
    std::vector<base::Value> out(keys.size());
    if (!Usable() || !core_->OnMainThread()) return out;
    LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                lua_getfield(L, -1, keys[i]);
                out[i] = LuaCore::Of(L)->binding->Read(L, -1);
                lua_pop(L, 1);
            }
        },
        nullptr);
    return out;
}

// Works in three stages: check the shape, read the fields and take references, then call the
// visitor once the protected call has ended. A failure in either of the first two means no visit
// is made, and the tables already referenced are let go with the local vector.
bool LuaTable::ReadTableSequence(std::span<const char* const> fields, const SequenceVisitor& each,
                                 std::string& error) const {
    if (!Usable() || !core_->OnMainThread()) {
        error = "the Lua state is gone";
        return false;
    }
    std::vector<std::shared_ptr<LuaTable>> tables;
    std::vector<base::Value> values;
    std::string problem;
    const bool ok = LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            const int t = lua_gettop(L);
            // First the shape: number keys exactly 1..n, each holding a table.
            lua_Integer count = 0, highest = 0;
            lua_pushnil(L);
            while (lua_next(L, t)) {
                if (lua_type(L, -2) == LUA_TNUMBER) {
                    lua_Integer k = 0;
                    // Lua stores a float key such as 2.0 as the integer 2, so it is keys like 1.5,
                    // 0 or -1 that fail here.
                    if (!lua_isinteger(L, -2) || (k = lua_tointeger(L, -2)) < 1) {
                        problem = "a number key that is not 1..n";
                    } else if (!lua_istable(L, -1)) {
                        problem = "element " + std::to_string(k) + " is not a table";
                    } else {
                        ++count;
                        highest = std::max(highest, k);
                    }
                }
                lua_pop(L, 1);
                if (!problem.empty()) {
                    lua_pop(L, 1);
                    return;
                }
            }
            // The counted keys are distinct integers from 1 up, so they run 1..n exactly when the
            // largest equals their number, whatever order lua_next gives. Keys 1, 2 and 4 give a
            // count of 3 and a highest of 4: a hole. An empty table gives 0 and 0 and passes.
            if (highest != count) {
                problem = "the sequence has a hole";
                return;
            }
            auto core = core_;
            tables.reserve(static_cast<std::size_t>(count));
            values.reserve(static_cast<std::size_t>(count) * fields.size());
            luaL_checkstack(L, 4, "reading a sequence");
            for (lua_Integer i = 1; i <= count; ++i) {
                lua_rawgeti(L, t, i);
                for (const char* f : fields) {
                    lua_getfield(L, -1, f);
                    values.push_back(core->binding->Read(L, -1));
                    lua_pop(L, 1);
                }
                tables.push_back(std::make_shared<LuaTable>(core, luaL_ref(L, LUA_REGISTRYINDEX)));
            }
        },
        &error);
    if (!ok) return false;
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    // The values lie in one flat row, fields.size() per table: with 2 fields, the table at i = 1
    // gets values 2 and 3. The spans point into a local vector, so a visitor must copy what it
    // wants to keep.
    for (std::size_t i = 0; i < tables.size(); ++i)
        each(std::move(tables[i]),
             std::span<const base::Value>(values.data() + i * fields.size(), fields.size()));
    return true;
}

std::vector<base::FunctionPtr> LuaTable::GetFunctions(std::span<const char* const> keys) const {
    std::vector<base::FunctionPtr> out(keys.size());
    if (!Usable() || !core_->OnMainThread()) return out;
    LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                lua_getfield(L, -1, keys[i]);
                // Other kinds of value, callable tables included, are left as null.
                if (lua_isfunction(L, -1)) out[i] = LuaCore::Of(L)->binding->Read(L, -1).AsFunction();
                lua_pop(L, 1);
            }
        },
        nullptr);
    return out;
}

bool LuaTable::HasFunction(const std::string& key) const {
    bool found = false;
    if (!Usable() || !core_->OnMainThread()) return false;
    LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            lua_getfield(L, -1, key.c_str());
            found = lua_isfunction(L, -1);
        },
        nullptr);
    return found;
}

base::Value LuaTable::CallMethod(const std::string& key, std::span<const base::Value> args) {
    base::Value result;
    if (!Usable() || !core_->OnMainThread()) return result;
    std::string error;
    bool ok = LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
            lua_getfield(L, -1, key.c_str());
            // A missing field or one that is no function is not an error: the result stays null
            // and nothing is logged.
            if (!lua_isfunction(L, -1)) return;
            lua_insert(L, -2);  // the function, then the table as its first argument
            luabind::CallWithArgs(L, 1, args);
            result = luabind::BindingOf(L).Read(L, -1);
        },
        &error);
    if (!ok) PDebug::LogError("Lua error in " + key + ": " + error);
    return result;
}

}  // namespace PModule
