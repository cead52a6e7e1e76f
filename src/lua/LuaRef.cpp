#include "lua/LuaRef.h"

#include <lua.hpp>
#include <vector>

#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "lua/LuaBind.h"
#include "lua/LuaBindDetail.h"

namespace PModule {

LuaRefBase::~LuaRefBase() {
    if (core_) core_->QueueUnref(ref_);
}

bool LuaRefBase::PushOnto(lua_State* L) const {
    if (!Usable() || LuaCore::Of(L) != core_.get()) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    return true;
}

base::Value LuaFunction::Invoke(std::span<const base::Value> args) {
    if (!Usable()) return {};
    if (!core_->OnMainThread()) {
        // A state is entered from its main thread only.
        std::vector<base::Value> copy(args.begin(), args.end());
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
            lua_setfield(L, -2, key.c_str());
        },
        &error);
    if (!ok) PDebug::LogError("Lua error: " + error);
    return ok;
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
