#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Bind.h"
#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "lua/LuaEnv.h"
#include "lua/LuaLeakCheck.h"
#include "lua/LuaRef.h"

namespace PModule {

// What a node template hands to the Lua object of its node bundle, unchanged.
class Injection : public base::Object {
public:
    engine::Ref<engine::Node> obj;
    std::string name;
    std::string type;
    std::string arg1;
    std::string arg2;
    std::string arg3;
    std::vector<std::string> arg4;
    std::vector<engine::Ref<engine::Node>> arg5;
};

// Makes the Lua object of a class module: the module name in, the new instance out.
using LuaClassNew = std::function<std::shared_ptr<LuaTable>(const std::string& moduleName)>;

// Owner of the one Lua state of the game. Scripts are modules found through the framework's
// loader; "Main" runs when the state is made.
class PLuaCtr : public PSlt {
public:
    std::shared_ptr<LuaEnv> luaState;
    std::recursive_mutex initLock;
    LuaClassNew classNew;
    std::shared_ptr<LuaLeakData> leakData;

    // Makes the state (a state already there is destroyed first) and runs "Main". Logs
    // "PLuaCtr Init Success", or "PLuaCtr Init Fail" and leaves no state.
    bool InitPLuaCtr();
    // Makes the state as InitPLuaCtr does without running anything (a state already there is
    // destroyed first); for hosts that run their own entry script.
    bool CreateState(LuaEnvOptions options = {});
    std::shared_ptr<LuaEnv> GetLuaState() const { return luaState; }
    bool Require(const std::string& l, const std::string& chunkName = "chunk",
                 const std::shared_ptr<LuaTable>& env = nullptr);
    // The Lua object of a node bundle: "ClassExt.new"(srcName) with "node", "instanceId" and
    // "injections" (when given) set on it; null for an empty name, without a state or without
    // that function.
    std::shared_ptr<LuaTable> ComponentBindSrc(
        const engine::Ref<engine::Component>& component, const std::string& srcName,
        const std::vector<std::shared_ptr<Injection>>* injections = nullptr);

    // Calls the global function `funcName` ("f", "t.f", "a.b.f"), after requiring
    // `luaFileName` when it is not empty. T's default when there is no state, the module fails
    // or the call raises (logged with its traceback).
    template <class T>
    T CallLuaFunction(const std::string& luaFileName, const std::string& funcName,
                      const base::ListPtr& args = nullptr) {
        base::Value v;
        if (!CallLuaFunctionValue(luaFileName, funcName, args, v) || v.IsNull()) return T{};
        return base::FromValue<T>(v);
    }
    template <class T>
    T CallLuaFunction_Slt(const std::string& className, const std::string& methodName,
                          const base::ListPtr& args = nullptr) {
        if (!luaState) return T{};
        return CallLuaFunction<T>("Slt", "sltFunc", base::MakeList({className, true, methodName, args}));
    }
    bool CallLuaFunctionValue(const std::string& luaFileName, const std::string& funcName,
                              const base::ListPtr& args, base::Value& result);
    // Asks the scripts through "sys_appctr_c2lua" with [key, ret, args]; the listener fills
    // `ret` (retNum slots, null when retNum is 0 or less). Without a state `ret` is null and
    // nothing is sent.
    void CallLuaFunction_Notify(const std::string& key, base::ListPtr& ret, int retNum = 1,
                                const base::ListPtr& args = nullptr);

    void LuaGC();
    int StartMemoryLeakCheck();
    int MemoryLeakCheck();
    std::string MemoryLeakReport(int maxLevel = 10);

    void OnInitSlt() override { PSlt::OnInitSlt(); }
    void OnDestroySlt() override;

    static void RegisterTypes();

private:
    void DestroyState();
    bool initializing_ = false;
};

}  // namespace PModule
