// The frame animation step: a pack line reports "hero_walk"; the script that hears it plays the
// "walk" sequence of the frame asset "DemoWalk" on the hero's image for 0.8 s, then queues the
// one-shot "wave". Each shown frame is printed with its time, then each end with its flag.

#include <cstdio>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/ui/Graphic.h"
#include "lua/PLuaCtr.h"
#include "scene/anim/PAnimFrame.h"
#include "scene/anim/kinds/PNodeAnimPack.h"

namespace player::demo {

namespace {

constexpr const char* kScript = R"(
frameEnds = {}
function demoSetHero(h) demoFrameHero = h end
PSltCtr.Slt("PNotifyCtr", true):AddNotify("ui_animpack_event", function(_, _, args)
  if args[1] ~= "hero_walk" then return end
  local hero = demoFrameHero
  PAnimFrameCtr.PlayAnimImage(hero, "", "DemoWalk", "walk",
                              function(flag) table.insert(frameEnds, "walk " .. flag) end, 0.8)
  PAnimFrameCtr.AddAnimImage(hero, "", "wave", function(flag) table.insert(frameEnds, "wave " .. flag) end)
end, 0, 0)
)";

}  // namespace

engine::Routine FrameStep(Context& ctx) {
    using namespace PModule;
    auto lua = PSltCtr::Slt<PLuaCtr>();
    if (!lua || !lua->luaState) {
        ctx.Fail("no Lua state");
        co_return;
    }
    auto hero = engine::Node::Create("DemoFrameHero");
    auto image = hero->AddComponent<engine::Image>();
    auto player = hero->AddComponent<PAnimFrameImage>();
    auto pack = hero->AddComponent<PNodeAnimPack>();
    std::string error;
    const base::Value heroValue{base::ObjectPtr(hero)};
    if (!lua->luaState->Run(kScript, "=demo", &error) ||
        !lua->luaState->CallPath("demoSetHero", std::span<const base::Value>(&heroValue, 1), nullptr)) {
        ctx.Fail("the script did not run: " + error);
        co_return;
    }
    pack->PlayAnimByCfg("7&0&hero_walk");
    if (!player->isPlaying) {
        ctx.Fail("the pack line did not start the walk");
        co_return;
    }
    auto& time = engine::GetTime();
    const double start = time.scaledSinceStart;
    std::string shown;
    while (player->isPlaying && time.scaledSinceStart - start < 3) {
        const auto& s = image->GetSprite();
        const std::string name = (s ? s->GetName() : "-") + " (" + player->current.anim + ")";
        if (name != shown) {
            shown = name;
            char at[16];
            std::snprintf(at, sizeof at, "%.2f s", time.scaledSinceStart - start);
            ctx.Say(std::string(at) + ": " + name);
        }
        co_await engine::NextFrame{};
    }
    lua->luaState->Run("demoFrameEnds = table.concat(frameEnds, ', ')", "=demo");
    ctx.Say("ends: " + lua->luaState->GetPath("demoFrameEnds").AsString());
    lua->luaState->Run("demoFrameHero = nil", "=demo");
    engine::DestroyImmediate(hero.get());
}

}  // namespace player::demo
