// The demo's start-up step: the demo content's game run (a localised panel, a language switch,
// the login tips and a masked chat line) asks for a restart; the login scene loads again and its
// entry node's start-up opens the login panel with a fresh set of controllers.

#include <memory>
#include <string>

#include "Demo.h"
#include "boot/PGameCtr.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/PPnlCtr.h"

namespace player::demo {

engine::Routine StartupStep(Context& ctx) {
    using namespace PModule;
    std::weak_ptr<PGameCtr> game = PSltCtr::Slt<PGameCtr>(false);
    auto lua = PSltCtr::Slt<PLuaCtr>(false);
    if (game.expired() || !lua || !lua->luaState) {
        ctx.Fail("start-up or the Lua step did not run");
        co_return;
    }
    // A mark left by an interrupted game run would make this its second run.
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
    if (prefs) prefs->DeleteKey("demo_restarted");
    prefs.reset();
    bool ran = false;
    for (const std::string& line : LinesDuring([&] { ran = lua->Require("GameRun", "GameRun"); }))
        ctx.Say(Plain(line));
    lua.reset();
    if (!ran) {
        ctx.Fail("the game run did not run");
        co_return;
    }
    auto again = [game] {
        auto pnl = PSltCtr::Slt<PPnlCtr>(false);
        return game.expired() && PSltCtr::Slt<PGameCtr>(false) && pnl &&
               pnl->CheckExistByName("LoginLayerInner");
    };
    for (int i = 0; i < 600 && !again(); ++i) co_await engine::NextFrame{};
    // The mark the game run leaves for its second run; the demo goes on instead.
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true)) prefs->DeleteKey("demo_restarted");
    PDebuger::PDebug::SetDebugLevel(PDebuger::DebugLevel::Warning);
    if (again())
        ctx.Say(
            "restarted: the login scene loaded again and start-up opened \"LoginLayerInner\" with new "
            "controllers");
    else
        ctx.Fail("the restart did not bring the login panel back");
}

}  // namespace player::demo
