// The debug console step: a scripted click on the bar opens it, a typed command goes to Lua,
// which prints it and answers in the console.

#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/ui/ImmediateGui.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/PTipCtr.h"

namespace player::demo {

namespace {

// Drives the console as a user would, by posting pointer and text events to the immediate-mode GUI
// and letting a pass handle them. A Lua handler is registered first, so that it is there when the
// command is sent; its reply goes into the console text, which the step then checks. Waiting a
// frame between actions lets each take effect before the next.
void Click(engine::ImmediateGui& gui, engine::Vector2 at) {
    gui.PostPointer(engine::GuiEvent::Kind::PointerDown, at);
    gui.PostPointer(engine::GuiEvent::Kind::PointerUp, at);
}

}  // namespace

engine::Routine ConsoleStep(Context& ctx) {
    using namespace PModule;
    auto lua = PSltCtr::Slt<PLuaCtr>();
    // This step uses the existing Lua state and does not create one.
    if (!lua || !lua->luaState) {
        ctx.Fail("no Lua state for the console");
        co_return;
    }
    std::string error;
    if (!lua->luaState->Run(R"(
        local tip = PSltCtr.Slt("PTipCtr")
        PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_tipctr_consoleoutput", function(name, id, args)
          if args[1] == "" then return end
          print("Lua got the command: " .. args[1])
          tip:SetTipsConsole("> " .. args[1] .. ": done", 1)
        end))",
                            "=demo.console", &error)) {
        ctx.Fail("the console script failed: " + error);
        co_return;
    }
    // Comes after the script, which asks for the same controller by name.
    auto tip = PSltCtr::Slt<PTipCtr>(false);
    if (!tip) {
        ctx.Fail("no console");
        co_return;
    }
    co_await engine::NextFrame{};
    auto& gui = ctx.Engine().Service<engine::ImmediateGui>();
    Click(gui, {675, 50});  // the bar's open button
    co_await engine::NextFrame{};
    ctx.Say(std::string("a click on the bar opens the console: ") + (tip->isOpen ? "open" : "still closed"));
    // The click comes before the text so that the command line receives it.
    Click(gui, {300, 120});  // the command line
    gui.PostText("give gold 100");
    co_await engine::NextFrame{};
    ctx.Say("typed: \"" + tip->inputText + "\"");
    co_await engine::NextFrame{};
    Click(gui, {325, 50});  // the send button
    // The pass is run by hand inside LinesDuring, so the line Lua prints is caught; a plain lambda
    // could not wait for a frame.
    for (const std::string& line : LinesDuring([&] { gui.RunPass(true); })) ctx.Say(Plain(line));
    // Shows the text up to the first '\r', or all of it when there is none.
    ctx.Say("the console shows: " + tip->consoleText.substr(0, tip->consoleText.find('\r')));
    if (tip->consoleText.find("give gold 100: done") == std::string::npos || !tip->inputText.empty())
        ctx.Fail("the command did not reach Lua and back");
    PSltCtr::DestroySlt<PTipCtr>();
}

}  // namespace player::demo
