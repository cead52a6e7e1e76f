#pragma once

// What a Lua environment shares with everything that refers into it. Function and table
// references held by C++ keep the core, not the state: once the state is retired or closed
// they find it unusable and do nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Value.h"
#include "lua/LuaSource.h"

struct lua_State;

namespace PModule {

class LuaBinding;

struct LuaCore : std::enable_shared_from_this<LuaCore> {
    LuaCore();
    ~LuaCore();
    LuaCore(const LuaCore&) = delete;
    LuaCore& operator=(const LuaCore&) = delete;

    lua_State* L = nullptr;  // null once closed
    std::uint64_t generation = 0;
    bool retired = false;  // destroyed: no call from C++ enters it any more
    bool closing = false;  // lua_close is finalizing everything
    int depth = 0;         // calls from C++ into the state now on the stack
    bool closePending = false;
    std::thread::id mainThread;

    // Allocation accounting against the cap.
    std::size_t used = 0;
    std::size_t cap = 0;

    std::function<void(std::string_view)> print;
    LuaSource source;
    LuaWhere where;  // for the message of a module not found; may be empty
    std::unique_ptr<LuaBinding> binding;
    std::string warning;  // a warning being assembled from its pieces

    // What the outermost call from C++ found when it entered: a quit asked for later stops it.
    unsigned entryStops = 0;
    bool entryQuit = false;
    bool stopping = false;  // the stop hook raised in this call
    // The status a script gave to `os.exit`.
    std::optional<int> exitCode;

    bool Usable() const { return L && !retired; }
    // True when a quit was asked for (by the application or a signal) since the outermost call
    // from C++ into the state began.
    bool StopAsked() const;
    // Records the quit requests as the outermost call enters.
    void MarkEntry();
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread; }

    // Registry references released by C++ holders; any thread may queue one, the main thread
    // releases them the next time it enters the state.
    void QueueUnref(int ref);
    void DrainUnrefs();

    // The core of the state a Lua function runs in (kept in the state's extra space, the
    // pointer-sized block just below the state).
    static LuaCore* Of(lua_State* L) {
        return *reinterpret_cast<LuaCore**>(reinterpret_cast<char*>(L) - sizeof(LuaCore*));
    }

private:
    std::mutex pendingMu_;
    std::vector<int> pending_;
    // Set while pending_ holds references, so that a call with none to release takes no lock.
    std::atomic<bool> anyPending_{false};
};

// Runs `fn` inside a protected call on the core's state, with a traceback handler. A C++
// exception thrown by `fn` becomes a Lua error. False, with the error text and its traceback,
// when the call raised. Must be called on the main thread with the state usable or open.
using LuaProtectedFn = void (*)(void* ctx, lua_State* L);
bool LuaProtectedCall(LuaCore& core, LuaProtectedFn fn, void* ctx, std::string* error);

template <class F>
bool LuaProtected(LuaCore& core, F&& f, std::string* error) {
    using Fn = std::remove_reference_t<F>;
    return LuaProtectedCall(
        core, [](void* c, lua_State* L) { (*static_cast<Fn*>(c))(L); }, &f, error);
}

}  // namespace PModule
