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

// The console lines written while `f` runs, at the full log level: the framework's log and the
// scripts' print.
template <class F>
std::vector<std::string> LinesDuring(F&& f) {
    using PModule::PDebuger::PDebug;
    std::vector<std::string> lines;
    auto previous = engine::Console::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    const auto level = PDebug::GetDebugLevel();
    PDebug::SetDebugLevel(PModule::PDebuger::DebugLevel::Log);
    f();
    PDebug::SetDebugLevel(level);
    engine::Console::SetSink(std::move(previous));
    return lines;
}

// A log line without its time stamp and colour tags.
std::string Plain(std::string line) {
    const auto stamp = line.find("] ");
    if (line.rfind("[", 0) == 0 || line.rfind("<color", 0) == 0)
        if (stamp != std::string::npos) line = line.substr(stamp + 2);
    return line;
}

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
