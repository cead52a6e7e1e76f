#pragma once

#include <cstdint>
#include <memory>

#include "engine/object/Component.h"

namespace PModule {

class LuaEnv;

// A Lua round trip: its own sandboxed state loads the bridge's utility module under the chunk
// name "chunk", and Lua can call back into Foo. The state closes with the component.
class Test_LuaCSLink : public engine::Component {
public:
    static constexpr const char* kChunk = "require 'LuaUtil'";

    static void Foo(std::int32_t a);
    const std::shared_ptr<LuaEnv>& Env() const { return luaEnv_; }

    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<LuaEnv> luaEnv_;
};

}  // namespace PModule
