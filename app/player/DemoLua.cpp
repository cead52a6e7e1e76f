// The demo's Lua step: the game's state starts and runs "Main" (shipped scrambled), a node gets
// its Lua object, and the framework asks Lua through its singleton module and the bus.

#include <string>
#include <vector>

#include "Demo.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "lua/PLuaCtr.h"

namespace player::demo {

namespace {

class DemoHero : public engine::Component {};

}  // namespace

engine::Routine LuaStep(Context& ctx) {
    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>();
    if (!lua) {
        ctx.Fail("no Lua controller");
        co_return;
    }
    bool ok = false;
    for (const std::string& line : LinesDuring([&] { ok = lua->InitPLuaCtr(); })) ctx.Say(Plain(line));
    if (!ok) {
        ctx.Fail("the Lua state did not start");
        co_return;
    }
    co_await engine::NextFrame{};

    auto node = engine::Node::Create("Hero");
    auto hero = node->AddComponent<DemoHero>();
    auto object = lua->ComponentBindSrc(engine::Ref<engine::Component>(hero), "demo.Hero");
    if (!object) {
        ctx.Fail("the hero has no Lua object");
        co_return;
    }
    ctx.Say("Bound to demo.Hero: " + object->CallMethod("greet").AsString());

    const int price = lua->CallLuaFunction_Slt<int>("demo.Shop", "Price", base::MakeList({"sword"}));
    ctx.Say("The Lua shop prices a sword at " + std::to_string(price));

    base::ListPtr answer;
    lua->CallLuaFunction_Notify("gold", answer);
    ctx.Say("Lua answered through the bus: gold = " +
            std::to_string(answer && !answer->empty() ? (*answer)[0].AsInt() : -1));
    if (price != 120 || !answer || (*answer)[0].AsInt() != 250) ctx.Fail("Lua gave unexpected answers");
    engine::Engine::Current().DestroyImmediate(node.get());
}

}  // namespace player::demo
