#include "lua/LuaEnv.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <stdexcept>

#include "base/Limits.h"
#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "lua/LuaBind.h"
#include "lua/LuaBindDetail.h"
#include "lua/LuaModules.h"
#include "lua/LuaRef.h"
#include "res/codec/PEncode.h"

namespace PModule {

namespace {

std::atomic<std::uint64_t> g_generation{0};
std::atomic<unsigned> g_stops{0};  // interrupts so far; lock-free, so a signal handler may count
static_assert(std::atomic<unsigned>::is_always_lock_free);

void* Alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* core = static_cast<LuaCore*>(ud);
    const std::size_t old = ptr ? osize : 0;  // without a block, osize names the kind of object
    if (nsize == 0) {
        std::free(ptr);
        core->used -= old;
        return nullptr;
    }
    // Only growth can fail: the state relies on shrinking never failing.
    if (nsize > old && core->cap && core->used - old + nsize > core->cap) return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (!p) return nullptr;
    core->used = core->used - old + nsize;
    return p;
}

// Warnings arrive in pieces; errors in finalizers are among them.
void Warn(void* ud, const char* msg, int tocont) {
    auto* core = static_cast<LuaCore*>(ud);
    if (!tocont && core->warning.empty() && msg[0] == '@') return;  // control messages
    core->warning += msg;
    if (tocont) return;
    PDebug::LogWarning("Lua warning: " + core->warning);
    core->warning.clear();
}

int Traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            msg = lua_tostring(L, -1);
        else
            msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, msg, 1);
    return 1;
}

struct Job {
    LuaProtectedFn fn;
    void* ctx;
};

int RunJob(lua_State* L) {
    auto* job = static_cast<Job*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    std::string failure;
    try {
        job->fn(job->ctx, L);
        return 0;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    lua_pushlstring(L, failure.data(), failure.size());
    return lua_error(L);
}

void CloseNow(LuaCore& core) {
    lua_State* L = core.L;
    if (!L) return;
    core.retired = true;  // finalizers that reach C++ find nothing to call
    core.closePending = false;
    core.closing = true;
    lua_close(L);
    core.L = nullptr;
    core.binding.reset();
    core.DrainUnrefs();
}

int Print(lua_State* L) {
    int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&b, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    std::size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string line(s, len);
    LuaCore* core = LuaCore::Of(L);
    if (core && core->print)
        core->print(line);
    else
        PDebug::Log(line);
    return 0;
}

// The framework's searcher: the module's text asset, unscrambled, compiled as text. A module
// that is there but cannot be read or compiled is an error of its own, never "not found".
int CustomLoader(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    std::string asset = name + ".lua.txt";
    LuaCore* core = LuaCore::Of(L);
    base::BytesPtr bytes;
    std::string failure;
    try {
        if (core && core->source) bytes = core->source(asset);
        if (bytes) bytes = PEncode::Decrypt(bytes);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        PDebug::LogError("PLuaCtr.CustomLoader error:" + failure);
        throw std::runtime_error("error loading module '" + name + "' from " + asset + ":\n\t" + failure);
    }
    if (!bytes) {
        PDebug::LogWarning("CustomLoader null:" + name);
        std::string where;
        if (core && core->where) where = core->where(asset);
        lua_pushstring(L, ("no asset '" + asset + "'" + (where.empty() ? "" : ": " + where)).c_str());
        return 1;
    }
    const char* data = reinterpret_cast<const char*>(bytes->data());
    std::size_t size = bytes->size();
    // Editors may save a byte-order mark in front of the text.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        size -= 3;
    }
    std::string chunkName = "@" + asset;
    if (luaL_loadbufferx(L, data, size, chunkName.c_str(), "t") != LUA_OK) {
        std::string msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "load failed";
        lua_pop(L, 1);
        PDebug::LogError("PLuaCtr.CustomLoader error:" + msg);
        throw std::runtime_error("error loading module '" + name + "' from " + asset + ":\n\t" + msg);
    }
    lua_pushstring(L, asset.c_str());
    return 2;
}

// Chunks compile from text only, whatever mode is asked for: `load(chunk [, name [, mode
// [, env]]])`, the chunk a string or a function giving its pieces.
int TextLoad(lua_State* L) {
    std::size_t len = 0;
    const char* text = lua_tolstring(L, 1, &len);
    const bool withEnv = !lua_isnone(L, 4);
    int status;
    if (text) {
        const char* name = luaL_optstring(L, 2, text);
        status = luaL_loadbufferx(L, text, len, name, "t");
    } else {
        const char* name = luaL_optstring(L, 2, "=(load)");
        luabind::CompleteClassArg(L, 1);
        luaL_checktype(L, 1, LUA_TFUNCTION);
        luaL_Buffer b;
        luaL_buffinit(L, &b);
        for (;;) {
            lua_pushvalue(L, 1);
            lua_call(L, 0, 1);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "reader function must return a string");
            if (lua_rawlen(L, -1) == 0) {
                lua_pop(L, 1);
                break;
            }
            luaL_addvalue(&b);
        }
        luaL_pushresult(&b);
        std::size_t n = 0;
        const char* pieces = lua_tolstring(L, -1, &n);
        status = luaL_loadbufferx(L, pieces, n, name, "t");
    }
    if (status != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;  // nil and the message
    }
    if (withEnv) {
        lua_pushvalue(L, 4);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

// `os.exit([code])` asks the application to quit in order (its quit event, preferences saved)
// and ends the running script; the code is the player's exit status.
int Exit(lua_State* L) {
    int code = EXIT_SUCCESS;
    if (lua_isboolean(L, 1)) {
        code = lua_toboolean(L, 1) ? EXIT_SUCCESS : EXIT_FAILURE;
    } else {
        luabind::CompleteClassArg(L, 1);
        code = static_cast<int>(luaL_optinteger(L, 1, EXIT_SUCCESS));
    }
    LuaCore* core = LuaCore::Of(L);
    if (core && !core->exitCode) core->exitCode = code;
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RequestQuit();
    return luaL_error(L, "os.exit: the application quits");
}

constexpr int kHookInstructions = 10000;

// Every few thousand instructions: a quit asked for while the call from C++ runs stops it, so a
// script that never returns cannot hang the frame. Once stopping, the hook runs at every
// instruction, so an error caught by the script is raised again at the first instruction after
// its `pcall`, up to the outermost call.
void StopHook(lua_State* L, lua_Debug*) {
    LuaCore* core = LuaCore::Of(L);
    if (!core || !core->StopAsked()) return;
    if (!core->stopping) {
        core->stopping = true;
        if (core->L && core->L != L) lua_sethook(core->L, StopHook, LUA_MASKCOUNT, 1);
    }
    lua_sethook(L, StopHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "the script was stopped: the application quits");
}

// The fields of `lib` named in `keep`, as a new table on the stack.
void PushSubset(lua_State* L, lua_CFunction open, std::initializer_list<const char*> keep) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 1);
    lua_createtable(L, 0, static_cast<int>(keep.size()));
    for (const char* name : keep) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_remove(L, -2);
}

// The global `name` and package.loaded[name], the table on top of the stack (popped).
void SetLibrary(lua_State* L, const char* name) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    lua_setglobal(L, name);
}

// A whitelist: the base, coroutine, table, string, math and utf8 libraries and `require`; of
// `os` only the clock and dates (and an orderly exit); of `debug` only tracebacks. No files, no
// processes, no environment, no binary chunks, nothing that reaches into other functions.
void Sandbox(lua_State* L) {
    const std::pair<const char*, lua_CFunction> libs[] = {
        {LUA_GNAME, luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},
    };
    for (const auto& [name, open] : libs) {
        luaL_requiref(L, name, open, 1);
        lua_pop(L, 1);
    }
    lua_pushcfunction(L, TextLoad);
    lua_setglobal(L, "load");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, luabind::Guarded<Print>);
    lua_setglobal(L, "print");

    lua_getglobal(L, "package");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushnil(L);
    lua_setfield(L, -2, "searchpath");
    // Searchers: the preload table, then the framework's loader; no files, no native libraries.
    lua_getfield(L, -1, "searchers");
    lua_createtable(L, 2, 0);
    lua_rawgeti(L, -2, 1);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, luabind::Guarded<CustomLoader>);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "searchers");
    lua_pop(L, 2);

    PushSubset(L, luaopen_os, {"time", "clock", "date", "difftime"});
    lua_pushcfunction(L, Exit);
    lua_setfield(L, -2, "exit");
    SetLibrary(L, LUA_OSLIBNAME);
    PushSubset(L, luaopen_debug, {"traceback"});
    SetLibrary(L, LUA_DBLIBNAME);

    lua_sethook(L, StopHook, LUA_MASKCOUNT, kHookInstructions);
}

// Walks `path` from the globals and leaves the value on the stack (nil when a step is missing).
void PushPath(lua_State* L, std::string_view path) {
    std::size_t start = 0;
    bool first = true;
    while (true) {
        std::size_t dot = path.find('.', start);
        std::string part(
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (first) {
            lua_getglobal(L, part.c_str());
            first = false;
        } else {
            int t = lua_type(L, -1);
            if (t != LUA_TTABLE && t != LUA_TUSERDATA) {
                lua_pop(L, 1);
                lua_pushnil(L);
                return;
            }
            lua_getfield(L, -1, part.c_str());
            lua_remove(L, -2);
        }
        if (dot == std::string_view::npos) return;
        start = dot + 1;
    }
}

}  // namespace

// ---- core ----

LuaCore::LuaCore() = default;
LuaCore::~LuaCore() = default;

void LuaCore::MarkEntry() {
    if (stopping && L) {
        stopping = false;
        lua_sethook(L, StopHook, LUA_MASKCOUNT, kHookInstructions);
    }
    entryStops = g_stops.load(std::memory_order_relaxed);
    engine::Engine* e = engine::Engine::CurrentOrNull();
    entryQuit = e && e->QuitRequested();
}

bool LuaCore::StopAsked() const {
    if (g_stops.load(std::memory_order_relaxed) != entryStops) return true;
    if (entryQuit) return false;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e && e->QuitRequested();
}

// LuaCore::Of reads the extra space without the Lua headers.
static_assert(LUA_EXTRASPACE == sizeof(LuaCore*), "the extra space holds exactly the core pointer");

void LuaCore::QueueUnref(int ref) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    std::lock_guard lock(pendingMu_);
    pending_.push_back(ref);
    anyPending_.store(true, std::memory_order_release);
}

void LuaCore::DrainUnrefs() {
    if (!anyPending_.load(std::memory_order_acquire)) return;
    std::vector<int> refs;
    {
        std::lock_guard lock(pendingMu_);
        refs.swap(pending_);
        anyPending_.store(false, std::memory_order_relaxed);
    }
    if (!L) return;
    // Releasing a reference writes into slots that exist: it never allocates, so never raises.
    for (int r : refs) luaL_unref(L, LUA_REGISTRYINDEX, r);
}

namespace {
thread_local std::uint64_t t_failedCalls = 0;
}  // namespace

bool LuaProtectedCall(LuaCore& core, LuaProtectedFn fn, void* ctx, std::string* error) {
    lua_State* L = core.L;
    if (!L) {
        if (error) *error = "the Lua state is closed";
        return false;
    }
    if (!lua_checkstack(L, 8)) {
        if (error) *error = "Lua stack overflow";
        return false;
    }
    // The call may drop the last owner of the environment; the core stays until it returns.
    std::shared_ptr<LuaCore> keep = core.shared_from_this();
    const int base = lua_gettop(L);
    if (core.depth == 0) core.MarkEntry();
    ++core.depth;
    core.DrainUnrefs();
    Job job{fn, ctx};
    lua_pushcfunction(L, Traceback);
    lua_pushcfunction(L, RunJob);
    lua_pushlightuserdata(L, &job);
    const int status = lua_pcall(L, 1, 0, base + 1);
    if (status != LUA_OK && error) {
        if (lua_type(L, -1) == LUA_TSTRING) {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, -1, &len);
            error->assign(s, len);
        } else {
            *error = status == LUA_ERRMEM ? "not enough memory" : "error in error handling";
        }
    }
    lua_settop(L, base);
    --core.depth;
    if (status != LUA_OK) ++t_failedCalls;
    if (core.depth == 0 && core.closePending) CloseNow(core);
    return status == LUA_OK;
}

std::uint64_t LuaFailedCalls() {
    return t_failedCalls;
}

// ---- environment ----

std::shared_ptr<LuaEnv> LuaEnv::Create(LuaEnvOptions options) {
    auto core = std::make_shared<LuaCore>();
    core->generation = ++g_generation;
    core->mainThread = std::this_thread::get_id();
    const std::int64_t cap = base::GetLimits().luaMemory;
    core->cap = cap > 0 ? static_cast<std::size_t>(cap) : 0;
    core->L = lua_newstate(Alloc, core.get());
    if (!core->L) {
        PDebug::LogError("Lua: the state could not be created");
        return nullptr;
    }
    *static_cast<LuaCore**>(lua_getextraspace(core->L)) = core.get();
    lua_setwarnf(core->L, Warn, core.get());
    std::shared_ptr<LuaEnv> env(new LuaEnv(core));
    if (!env->Setup(options)) {
        env->Close();
        return nullptr;
    }
    return env;
}

LuaEnv::~LuaEnv() {
    // A state nobody can reach any more closes with its last owner, or when the call running in
    // it returns.
    if (!core_->L) return;
    core_->retired = true;
    if (core_->depth == 0)
        CloseNow(*core_);
    else
        core_->closePending = true;
}

bool LuaEnv::Setup(const LuaEnvOptions& options) {
    core_->print = options.print;
    core_->source = options.source ? options.source : LuaSources::Current();
    core_->where = options.source ? options.where : LuaSources::CurrentWhere();
    core_->binding = std::make_unique<LuaBinding>(*core_);
    std::string error;
    bool ok = LuaProtected(
        *core_,
        [](lua_State* L) {
            // Nothing made here is garbage: collecting while the state grows is wasted work.
            lua_gc(L, LUA_GCSTOP);
            Sandbox(L);
            OpenModules(L);
            LuaCore::Of(L)->binding->Install(L);
            lua_gc(L, LUA_GCRESTART);
        },
        &error);
    if (!ok) PDebug::LogError("Lua: the state could not be set up: " + error);
    return ok;
}

bool LuaEnv::Require(const std::string& name, const std::string& chunkName,
                     const std::shared_ptr<LuaTable>& env, std::string* error) {
    if (!IsLive()) {
        if (error) *error = "the Lua state is closed";
        return false;
    }
    // Not a tail call: the chunk stays in tracebacks under its name.
    static constexpr std::string_view kRequire = "local m = require(...) return m";
    return LuaProtected(
        *core_,
        [&](lua_State* L) {
            if (luaL_loadbufferx(L, kRequire.data(), kRequire.size(), chunkName.c_str(), "t") != LUA_OK)
                lua_error(L);
            if (env && env->PushOnto(L)) {
                if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
            }
            lua_pushlstring(L, name.data(), name.size());
            lua_call(L, 1, 0);
        },
        error);
}

bool LuaEnv::Run(std::string_view source, const std::string& chunkName, std::string* error) {
    if (!IsLive()) {
        if (error) *error = "the Lua state is closed";
        return false;
    }
    return LuaProtected(
        *core_,
        [&](lua_State* L) {
            if (luaL_loadbufferx(L, source.data(), source.size(), chunkName.c_str(), "t") != LUA_OK)
                lua_error(L);
            lua_call(L, 0, 0);
        },
        error);
}

bool LuaEnv::CallPath(std::string_view path, std::span<const base::Value> args, base::Value* result,
                      std::string* error) {
    if (!IsLive()) {
        if (error) *error = "the Lua state is closed";
        return false;
    }
    return LuaProtected(
        *core_,
        [&](lua_State* L) {
            PushPath(L, path);
            luabind::CallWithArgs(L, 0, args);
            if (result) *result = luabind::BindingOf(L).Read(L, -1);
        },
        error);
}

base::Value LuaEnv::GetPath(std::string_view path) {
    base::Value out;
    if (!IsLive()) return out;
    std::string error;
    LuaProtected(
        *core_,
        [&](lua_State* L) {
            PushPath(L, path);
            out = LuaCore::Of(L)->binding->Read(L, -1);
        },
        &error);
    return out;
}

std::shared_ptr<LuaTable> LuaEnv::NewTable() {
    std::shared_ptr<LuaTable> out;
    if (!IsLive()) return out;
    LuaProtected(
        *core_,
        [&](lua_State* L) {
            lua_newtable(L);
            out = LuaCore::Of(L)->binding->TableAt(L, -1);
        },
        nullptr);
    return out;
}

void LuaEnv::Collect() {
    if (!IsLive()) return;
    LuaProtected(
        *core_, [](lua_State* L) { lua_gc(L, LUA_GCCOLLECT); }, nullptr);
}

void LuaEnv::Retire() {
    if (!core_->L || core_->retired) return;
    core_->retired = true;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (core_->depth == 0 && (!e || e->IsShutDown() || !e->InFrame())) {
        CloseNow(*core_);
        return;
    }
    core_->closePending = true;
    if (!e || e->IsShutDown()) return;  // closes when the running call returns
    // The hook owns the environment until it has closed it.
    auto self = std::static_pointer_cast<LuaEnv>(shared_from_this());
    auto hookId = std::make_shared<std::uint32_t>(0);
    *hookId = e->AddFrameHook(engine::FramePhase::EndOfFrame, [self, e, hookId] {
        e->RemoveFrameHook(*hookId);
        if (self->core_->depth == 0) CloseNow(*self->core_);
    });
}

void LuaEnv::Interrupt() noexcept {
    g_stops.fetch_add(1, std::memory_order_relaxed);
}

void LuaEnv::Close() {
    if (!core_->L) return;
    core_->retired = true;
    if (core_->depth > 0) {
        core_->closePending = true;
        return;
    }
    CloseNow(*core_);
}

}  // namespace PModule
