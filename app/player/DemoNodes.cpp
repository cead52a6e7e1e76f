// The node step: a Lua class bound to a node with its lifecycle frame by frame, a pause and a
// resume, music and a pooled effect from the demo's sound files with a fade, a frame event of an
// animator clip, and the canvas and safe area of a notched phone.

#include <cstdio>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/anim/Animator.h"
#include "lua/PLuaCtr.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/PAnimCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/screen/PScreenCtr.h"

namespace player::demo {

namespace {

// The class the node is bound to; it reports each call it gets.
constexpr const char* kLamp = R"(
package.preload["demo.Lamp"] = function()
  local Lamp = {}
  for _, f in ipairs({"awake", "onEnable", "start", "onPause", "onResume", "onDisable", "onDestroy"}) do
    Lamp[f] = function(self) demoCalls[#demoCalls + 1] = f end
  end
  return Lamp
end
demoCalls = {}
)";

std::string Fixed(double v, int digits = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

engine::Routine DemoNodes(Context& ctx) {
    using namespace PModule;
    auto lua = PSltCtr::Slt<PLuaCtr>();
    if (!lua || !lua->luaState || !lua->luaState->Run(kLamp, "=demo")) {
        ctx.Fail("no Lua state for the lamp");
        co_return;
    }
    auto takeCalls = [&lua] {
        lua->luaState->Run("demoText = table.concat(demoCalls, ', ') demoCalls = {}", "=demo");
        std::string text = lua->luaState->GetPath("demoText").AsString();
        return text.empty() ? std::string("-") : text;
    };

    // Bound on an active node: the bundle is made and bound inside the call.
    auto node = engine::Node::Create("Lamp");
    PNodeCtr::PNodeArgs args;
    args.srcName = "demo.Lamp";
    args.componentFlag = static_cast<PNodeCtr::ComponentFlag>(3);
    auto bdl = PSltCtr::Slt<PNodeCtr>()->BindSrc(node.get(), args);
    ctx.Say("bound:   " + takeCalls());
    co_await engine::NextFrame{};
    ctx.Say("frame 1: " + takeCalls());
    bdl->Pause(true);
    co_await engine::NextFrame{};
    ctx.Say("frame 2: " + takeCalls() + " (its timers and sounds wait)");
    bdl->Resume(true);
    co_await engine::NextFrame{};
    ctx.Say("frame 3: " + takeCalls());

    // Music and a pooled effect from the packaged sound files.
    auto audio = PSltCtr::Slt<PAudioCtr>();
    auto res = PSltCtr::Slt<PResCtr>();
    auto theme = res->LoadRes<engine::AudioClip>("theme", 2);
    auto click = res->LoadRes<engine::AudioClip>("click", 2);
    if (!theme || !click || !audio->PlayBg("theme", true, 1, 0)) {
        ctx.Fail("the demo's sounds do not play");
        co_return;
    }
    ctx.Say("music theme.ogg: " + Fixed(theme->Length()) + " s, " + std::to_string(theme->Frequency()) +
            " Hz");
    bool faded = false;
    audio->FadeBg(0.1f, 1, [&faded] { faded = true; });
    engine::WaitUntil fadeDone([&faded] { return faded; });
    co_await fadeDone;
    ctx.Say("faded in to volume " + Fixed(audio->bgItem->audioSrc->GetVolume()));
    bool ended = false;
    const std::uint32_t id = audio->PlayEff("Lamp", "click", false, 1, 1, [&ended] { ended = true; });
    ctx.Say("effect click.wav: " + Fixed(click->Length()) + " s, id " + std::to_string(id));
    engine::WaitUntil effectDone([&ended] { return ended; });
    co_await effectDone;
    ctx.Say("the effect ended and its item is back in the pool (" +
            std::to_string(PAudioCtr::effectPool.size()) + " idle)");
    audio->StopBg();

    // An animator clip calls back at its marker.
    auto door = res->LoadRes<engine::AnimatorController>("door", 2);
    auto animator = node->AddComponent<engine::Animator>();
    animator->SetController(door);
    std::string heard;
    PAnimCtr::BindFrameEvtEnd(node.get(), "door_open", "evt_open",
                              [&heard](std::string clip, std::string evt) { heard = clip + "/" + evt; });
    PAnimCtr::SetTrigger(animator.get(), "open");
    engine::WaitUntil eventDone([&heard] { return !heard.empty(); });
    co_await eventDone;
    ctx.Say("frame event " + heard + " at the clip's marker");
    engine::Engine::Current().DestroyImmediate(node.get());
    ctx.Say("destroyed: " + takeCalls());

    // A notched phone, then back to the screen the demo runs on.
    auto& screen = ctx.Engine().Screen();
    const engine::ScreenInfo before = screen;
    screen.width = 1080;
    screen.height = 2400;
    screen.safeArea = {0, 0, 1080, 2300};
    auto layout = PSltCtr::Slt<PScreenCtr>();
    const engine::Int2 size = layout->ScreenAdjust();
    const engine::Vector4 safe = layout->GetSafeArea();
    ctx.Say("1080 x 2400 with a 100-pixel notch: canvas " + std::to_string(size.x) + " x " +
            std::to_string(size.y) + ", safe area (" + Fixed(safe.x, 0) + ", " + Fixed(safe.y, 0) + ", " +
            Fixed(safe.z, 0) + ", " + Fixed(safe.w, 0) + ")");
    screen = before;
    layout->ScreenAdjust();
    if (size != engine::Int2(1080, 2400) || safe != engine::Vector4(0, -100, 0, 0))
        ctx.Fail("the notched screen's layout is not as expected");
}

}  // namespace player::demo
