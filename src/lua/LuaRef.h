#pragma once

// Lua functions and tables held by C++. Each keeps a registry reference and the core of its
// state: once that state is retired or closed, calls do nothing and reads give null. Dropping
// the last holder releases the reference on the main thread, at the next call into the state.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "lua/LuaCore.h"

struct lua_State;

namespace PModule {

class LuaTable;

class LuaRefBase {
public:
    LuaRefBase(std::shared_ptr<LuaCore> core, int ref) : core_(std::move(core)), ref_(ref) {}
    ~LuaRefBase();
    LuaRefBase(const LuaRefBase&) = delete;
    LuaRefBase& operator=(const LuaRefBase&) = delete;

    bool Usable() const { return core_ && core_->Usable(); }
    // Pushes the referenced value onto `L` when it belongs to that state and the state is
    // usable; false (nothing pushed) otherwise.
    bool PushOnto(lua_State* L) const;
    const std::shared_ptr<LuaCore>& Core() const { return core_; }

protected:
    std::shared_ptr<LuaCore> core_;
    int ref_;
};

// A Lua function as a callable value. Called on the main thread it runs at once, protected (an
// error is logged with its traceback and gives null); called on another thread it is handed to
// the main thread's dispatcher and gives null at once.
class LuaFunction final : public base::Callable,
                          public LuaRefBase,
                          public std::enable_shared_from_this<LuaFunction> {
public:
    using LuaRefBase::LuaRefBase;
    base::Value Invoke(std::span<const base::Value> args) override;
    bool IsCallable() const override { return Usable(); }
    // Calls on the main thread; the first result when it is a table, held by reference.
    std::shared_ptr<LuaTable> InvokeForTable(std::span<const base::Value> args);
};

// A Lua table held by C++ (the object a node bundle is bound to, an environment table).
class LuaTable final : public base::Object, public LuaRefBase {
public:
    using LuaRefBase::LuaRefBase;
    bool IsLive() const override { return Usable(); }

    // The field, converted; null when absent or when the state is gone.
    base::Value Get(const std::string& key) const;
    // False when the state is gone or the write raised.
    // A value of a declared type (typed arrays become table copies).
    bool Set(const std::string& key, const base::Value& value, const base::TypeRef* type = nullptr);
    // table[key] = value, each pushed as its declared type when one is given (so a typed array
    // key becomes a table of its own). False when the state is gone or the write raised.
    bool SetEntry(const base::Value& key, const base::TypeRef* keyType, const base::Value& value,
                  const base::TypeRef* valueType = nullptr);
    // True when the field holds a function.
    bool HasFunction(const std::string& key) const;
    // Several fields in one entry into the state, converted; null for an absent field (or when
    // the state is gone).
    std::vector<base::Value> GetFields(std::span<const char* const> keys) const;
    // The elements 1..n of a sequence of tables, each held by reference, with the named fields
    // of each read on the way, all in one entry into the state. Keys that are not numbers are
    // left alone. False, with the reason and without calling `each`, when the table has a hole,
    // a number key that is not 1..n, or an element that is not a table (or the state is gone).
    using SequenceVisitor = std::function<void(std::shared_ptr<LuaTable>, std::span<const base::Value>)>;
    bool ReadTableSequence(std::span<const char* const> fields, const SequenceVisitor& each,
                           std::string& error) const;
    // The functions of several fields in one entry into the state; null for a field that holds
    // no function (or when the state is gone).
    std::vector<base::FunctionPtr> GetFunctions(std::span<const char* const> keys) const;
    // Calls the table's function `key` with the table as its first argument, then `args`; the
    // first result, or null when there is no such function or it raised (logged).
    base::Value CallMethod(const std::string& key, std::span<const base::Value> args = {});
};

}  // namespace PModule
