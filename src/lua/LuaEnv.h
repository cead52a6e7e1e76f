#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "lua/LuaCore.h"
#include "lua/LuaSource.h"

struct lua_State;

namespace PModule {

class LuaTable;

struct LuaEnvOptions {
    // Where the scripts' print goes; empty: the framework log.
    std::function<void(std::string_view line)> print;
    // Where require finds module text; empty: LuaSources::Current().
    LuaSource source;
    // What a module not found says about where it was looked for; with `source` empty,
    // LuaSources::CurrentWhere().
    LuaWhere where;
};

// One sandboxed Lua state with the framework's loader, native modules and bindings: sources load
// as text only, `require` finds modules through the preload table and then the framework's
// loader only, and every registered class is reachable from Lua. Used on the main thread only.
class LuaEnv : public base::Object {
public:
    // A new environment; null when the state could not be made (logged).
    static std::shared_ptr<LuaEnv> Create(LuaEnvOptions options = {});
    ~LuaEnv() override;

    // The state, null once closed.
    lua_State* State() const { return core_->L; }
    // Distinguishes the states of one run.
    std::uint64_t Generation() const { return core_->generation; }
    // False once retired or closed: calls from C++ then do nothing.
    bool IsLive() const override { return core_->Usable(); }
    bool IsOpen() const { return core_->L != nullptr; }
    const std::shared_ptr<LuaCore>& Core() const { return core_; }
    std::size_t MemoryInUse() const { return core_->used; }

    // Calls `require(name)` from a chunk named `chunkName` whose globals are `env` (null: the
    // state's). The name is passed as a value, never spliced into code. False with the error
    // text (and its traceback) when Lua raised.
    bool Require(const std::string& name, const std::string& chunkName,
                 const std::shared_ptr<LuaTable>& env = nullptr, std::string* error = nullptr);
    // Compiles `source` as text and runs it; its results are dropped.
    bool Run(std::string_view source, const std::string& chunkName, std::string* error = nullptr);
    // Calls the function found by walking `path` ("a", "a.b", "a.b.c") from the globals, with
    // the arguments, and converts its first result. False with the error text when it raised.
    bool CallPath(std::string_view path, std::span<const base::Value> args, base::Value* result,
                  std::string* error = nullptr);
    // The value at `path` from the globals, converted (functions become callables); null when
    // a step is missing.
    base::Value GetPath(std::string_view path);
    // A new empty table held by reference; null when the state is gone.
    std::shared_ptr<LuaTable> NewTable();
    // A full garbage collection.
    void Collect();

    // No call from C++ enters the state any more; it closes at the end of the current frame, or
    // at once when no frame runs and nothing runs in it.
    void Retire();
    // Closes the state now. Inside a call into it, the close waits until that call returns.
    void Close();

    // Stops whatever script runs now in any state, as a quit request does; later calls run. Safe
    // in a signal handler.
    static void Interrupt() noexcept;
    // The status a script asked for with `os.exit`, if it did.
    std::optional<int> ExitRequested() const { return core_->exitCode; }

private:
    explicit LuaEnv(std::shared_ptr<LuaCore> core) : core_(std::move(core)) {}
    bool Setup(const LuaEnvOptions& options);
    std::shared_ptr<LuaCore> core_;
};

// How many calls into Lua on this thread ended in an error (logged where they were made), so that
// a caller can tell whether the scripts it ran raised.
std::uint64_t LuaFailedCalls();

}  // namespace PModule
