#include "tools/Test_LuaCSLink.h"

#include <string>

#include "engine/device/Console.h"
#include "lua/LuaEnv.h"

namespace PModule {

void Test_LuaCSLink::Foo(std::int32_t a) {
    engine::Console::Write("Foo:" + std::to_string(a));
}

void Test_LuaCSLink::Start() {
    luaEnv_ = LuaEnv::Create();
    if (!luaEnv_) return;
    std::string error;
    if (!luaEnv_->Run(kChunk, "chunk", &error)) engine::Console::Write("exp:" + error);
}

void Test_LuaCSLink::OnDestroy() {
    if (luaEnv_) luaEnv_->Close();
    luaEnv_.reset();
}

}  // namespace PModule
