/*
 * Makes, runs and tears down the game's Lua state and carries calls from C++ into it. InitPLuaCtr
 * goes through CreateState and then requires "Main"; the calling methods work on luaState and give
 * an empty answer while there is none. Script code may replace the state in the middle of a call,
 * so Require, ComponentBindSrc and CallLuaFunctionValue first take their own shared_ptr to it.
 * classNew and leakData belong to one state, and DestroyState drops them with it.
 */
#include "lua/PLuaCtr.h"

#include "res/manager/PResHooks.h"

#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    bool& flag;
    // Keeps a reference, so the flag must outlive the scope. Two nested scopes on one flag would
    // clear it when the inner one ends.
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

bool PLuaCtr::CreateState(LuaEnvOptions options) {
    // The old state's notification and the reset of classNew come before the new state exists, so
    // nothing cached from the old one is used with the new.
    if (luaState) DestroyState();
    luaState = LuaEnv::Create(std::move(options));
    return luaState != nullptr;
}

bool PLuaCtr::InitPLuaCtr() {
    std::lock_guard lock(initLock);
    // initLock is recursive, so a nested call from "Main" on the same thread gets past it and only
    // this flag stops it. Another thread waits at the lock instead, and then makes a new state in
    // its turn.
    if (initializing_) {
        // "Main" asking for a new state while the first is being made would never end.
        PDebug::LogWarning("PLuaCtr.InitPLuaCtr: the state is being created");
        return false;
    }
    FlagScope scope(initializing_);
    if (!CreateState()) {
        PDebug::LogError("PLuaCtr Init Fail");
        return false;
    }
    // "Main" may put another state in luaState while it runs. This copy names the one made here,
    // so a failure closes that one and resets the members only if they still belong to it.
    std::shared_ptr<LuaEnv> env = luaState;
    if (!Require("Main", "chunk")) {
        env->Close();
        if (luaState == env) {
            luaState = nullptr;
            classNew = nullptr;
        }
        PDebug::LogError("PLuaCtr Init Fail");
        return false;
    }
    PDebug::Log("PLuaCtr Init Success");
    return true;
}

bool PLuaCtr::Require(const std::string& l, const std::string& chunkName,
                      const std::shared_ptr<LuaTable>& env) {
    std::shared_ptr<LuaEnv> state = luaState;  // the call may replace the state
    if (!state) return false;
    std::string error;
    if (state->Require(l, chunkName, env, &error)) return true;
    PDebug::LogWarning("PLuaCtr.Require   err:" + error + " lua:" + l);
    return false;
}

std::shared_ptr<LuaTable> PLuaCtr::ComponentBindSrc(
    const engine::Ref<engine::Component>& component, const std::string& srcName,
    const std::vector<std::shared_ptr<Injection>>* injections) {
    if (srcName.empty()) return nullptr;
    std::shared_ptr<LuaEnv> state = luaState;
    if (!state || !state->IsLive()) return nullptr;
    // Looked up once per state and then cached. A failed lookup leaves classNew empty, so a later
    // call tries again, for example once the scripts have defined the function.
    if (!classNew) {
        base::Value fn = state->GetPath("ClassExt.new");
        auto lf = std::dynamic_pointer_cast<LuaFunction>(fn.AsFunction());
        if (!lf) return nullptr;
        // The lambda holds a function of the present state, which is why classNew must be emptied
        // whenever that state goes.
        classNew = [lf](const std::string& moduleName) {
            const base::Value arg(moduleName);
            return lf->InvokeForTable(std::span<const base::Value>(&arg, 1));
        };
    }
    std::shared_ptr<LuaTable> table = classNew(srcName);
    if (!table) return nullptr;
    table->Set("node", component.Shared() ? base::Value(component.Shared()) : base::Value());
    engine::Component* c = component.Raw();
    // Either the component or its node may be missing; the key is then set to null.
    table->Set("instanceId", c && c->GetNode() ? base::Value(c->GetNode()->GetObjectId()) : base::Value());
    // A null pointer leaves the key alone, while an empty list is still set, as a list with no
    // items.
    if (injections) {
        static const base::TypeRef type = base::Conv<std::vector<std::shared_ptr<Injection>>>::Type();
        table->Set("injections", base::ToValue(*injections), &type);
    }
    return table;
}

bool PLuaCtr::CallLuaFunctionValue(const std::string& luaFileName, const std::string& funcName,
                                   const base::ListPtr& args, base::Value& result) {
    std::shared_ptr<LuaEnv> state = luaState;
    if (!state) return false;
    // The module goes through Require on each call, and a failure there ends the call before
    // funcName is looked up. With an empty luaFileName, "a.b.f" is searched for straight away.
    if (!luaFileName.empty() && !Require(luaFileName, "chunk")) return false;
    std::span<const base::Value> argv;
    // argv is a view of the list's own storage, so the list must not be resized while the call
    // runs. Null args mean a call without arguments.
    if (args) argv = std::span<const base::Value>(args->data(), args->size());
    std::string error;
    if (state->CallPath(funcName, argv, &result, &error)) return true;
    // The error text is never taken for the function's answer.
    PDebug::LogWarning("PLuaCtr.CallLuaFunction err:" + error + " func:" + funcName);
    result = {};
    return false;
}

void PLuaCtr::CallLuaFunction_Notify(const std::string& key, base::ListPtr& ret, int retNum,
                                     const base::ListPtr& args) {
    if (!luaState) {
        ret = nullptr;
        return;
    }
    // A retNum of 2 gives two slots; 0 or -1 gives null, and the test also keeps a negative number
    // from becoming a huge size in the cast. The list goes out with the message, so the listener's
    // values come back through it.
    ret = retNum > 0 ? std::make_shared<base::List>(static_cast<std::size_t>(retNum)) : nullptr;
    auto notify = PSltCtr::Slt<PNotifyCtr>();
    if (!notify) return;
    notify->SendNotifyByArgs("sys_appctr_c2lua", base::MakeArgs({key, ret, args}));
}

void PLuaCtr::LuaGC() {
    if (luaState) luaState->Collect();
}

int PLuaCtr::StartMemoryLeakCheck() {
    if (!luaState) return 0;
    leakData = LuaLeakCheck::Snapshot(*luaState);
    return leakData ? static_cast<int>(leakData->known.size()) : 0;
}

int PLuaCtr::MemoryLeakCheck() {
    if (!luaState) return 0;
    // The first check has nothing to compare with: it takes the snapshot and reports 0 additions.
    if (!leakData) {
        StartMemoryLeakCheck();
        return 0;
    }
    auto result = LuaLeakCheck::Compare(*luaState, *leakData);
    if (!result) return 0;
    // The result becomes the next baseline, so each check counts what was added since the one
    // before, not since the first snapshot. When Compare gives nothing, the older baseline stays.
    leakData = result;
    return static_cast<int>(leakData->added.size());
}

std::string PLuaCtr::MemoryLeakReport(int maxLevel) {
    if (!leakData) return {};
    return LuaLeakCheck::Report(*leakData, maxLevel);
}

void PLuaCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    if (!luaState) return;
    DestroyState();
}

void PLuaCtr::DestroyState() {
    std::shared_ptr<LuaEnv> env = luaState;
    // luaState is still set at this point, so listeners to the message can reach the state one
    // last time.
    if (auto notify = PSltCtr::Slt<PNotifyCtr>(false)) {
        notify->SendNotify("sys_luactr_destroyluaslt");
        // No Lua listener is called into a dying state.
        notify->OnDestroySlt();
    }
    classNew = nullptr;
    leakData = nullptr;
    // The members are emptied before Retire, so code that looks at luaState from here on finds
    // none; the local env keeps the object alive until then.
    luaState = nullptr;
    // Closed by the engine at the end of the frame (or at once when nothing runs), never by
    // a routine controller that a restart may already have torn down.
    if (env) env->Retire();
}

void PLuaCtr::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The resource manager's memory clearing collects the scripts' garbage too.
    PResHooks::luaGC = [] {
        // The singleton is found anew at each collection instead of being captured, so the hook
        // holds no pointer to one that has been destroyed or replaced.
        if (auto lua = PSltCtr::Slt<PLuaCtr>(false)) lua->LuaGC();
    };
    base::ClassBuilder<LuaEnv>("PModule.LuaEnv", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Property("generation", [](LuaEnv& e) { return static_cast<std::int64_t>(e.Generation()); })
        .Property("memoryInUse", [](LuaEnv& e) { return static_cast<std::int64_t>(e.MemoryInUse()); });
    base::ClassBuilder<LuaTable>("PModule.LuaTable", base::TypeKind::Plain).Base<base::Object>().NoFactory();
    base::ClassBuilder<Injection>("PModule.Injection", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("obj", &Injection::obj)
        .Field("name", &Injection::name)
        .Field("type", &Injection::type)
        .Field("arg1", &Injection::arg1)
        .Field("arg2", &Injection::arg2)
        .Field("arg3", &Injection::arg3)
        .Field("arg4", &Injection::arg4)
        .Field("arg5", &Injection::arg5);
    base::ClassBuilder<PLuaCtr>("PModule.PLuaCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Property("luaState", [](PLuaCtr& c) { return c.luaState; })
        .Method("InitPLuaCtr", &PLuaCtr::InitPLuaCtr)
        .Params({})
        .Method("GetLuaState", &PLuaCtr::GetLuaState)
        .Params({})
        .Method("Require",
                [](PLuaCtr& c, std::string l, std::string chunkName, std::shared_ptr<LuaTable> env) {
                    return c.Require(l, chunkName, env);
                },
                {std::string("chunk"), base::Value()})
        .Params({"l", "chunkName", "env"})
        .Method("ComponentBindSrc",
                [](PLuaCtr& c, engine::Ref<engine::Component> component, std::string srcName,
                   base::Value injections) {
                    if (injections.IsNull()) return c.ComponentBindSrc(component, srcName);
                    auto list = base::FromValue<std::vector<std::shared_ptr<Injection>>>(injections);
                    return c.ComponentBindSrc(component, srcName, &list);
                },
                {base::Value()})
        .Params({"component", "srcName", "injections"})
        .Method("CallLuaFunction",
                [](PLuaCtr& c, std::string luaFileName, std::string funcName, base::ListPtr args) {
                    // With base::Value as T, a failed call reaches the script as null, the same as
                    // a function that returned nothing.
                    return c.CallLuaFunction<base::Value>(luaFileName, funcName, args);
                })
        .Params({"luaFileName", "funcName", "args"})
        .Method("CallLuaFunction_Slt",
                [](PLuaCtr& c, std::string className, std::string methodName, base::ListPtr args) {
                    return c.CallLuaFunction_Slt<base::Value>(className, methodName, args);
                })
        .Params({"className", "methodName", "args"})
        .Method("CallLuaFunction_Notify",
                [](PLuaCtr& c, std::string key, base::ListPtr& ret, int retNum, base::ListPtr args) {
                    // ret is taken by reference because the method replaces the caller's list
                    // instead of filling the one passed in.
                    c.CallLuaFunction_Notify(key, ret, retNum, args);
                },
                {std::int32_t{1}, base::Value()})
        .Params({"key", "ret", "retNum", "args"})
        .Method("LuaGC", &PLuaCtr::LuaGC)
        .Params({})
        .Method("StartMemoryLeakCheck", &PLuaCtr::StartMemoryLeakCheck)
        .Params({})
        .Method("MemoryLeakCheck", &PLuaCtr::MemoryLeakCheck)
        .Params({})
        .Method("MemoryLeakReport", &PLuaCtr::MemoryLeakReport, {std::int32_t{10}})
        .Params({"maxLevel"});
}

}  // namespace PModule
