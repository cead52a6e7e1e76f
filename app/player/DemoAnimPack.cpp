// The animation pack step: a panel's pack, its queue set from Lua, plays its lines one by one:
// a node placed, then moved by the move kind, a delayed report whose twin is cancelled by its
// key, a guide button tapped through the pointer dispatcher, a localised text line from the
// text kind and a sound from the sound-effect kind. Every "ui_animpack_event" is printed with
// the hero's position.

#include <cstdio>
#include <string>

#include "Demo.h"
#include "core/NotifyKey.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lua/PLuaCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/anim/kinds/PNodeAnimAudio.h"
#include "scene/anim/kinds/PNodeAnimMove.h"
#include "scene/anim/kinds/PNodeAnimPack.h"
#include "scene/anim/kinds/PNodeAnimText.h"
#include "scene/ui/PPnlCtr.h"

namespace player::demo {

namespace {

// The queue the script gives the pack: one line per play.
constexpr const char* kQueue = R"(
local lines = {
  "1&0&DemoAnimPack@Hero&-300@0&1|7&0&hero_placed",
  "7&0.5@later&never_heard|7&0.2&delayed_heard|14&later",
  "5&0&DemoAnimPack@Guide&guide_tap&0@-400&300@120&0@0&300@120&1@1@1@1&click",
  "7&0&guide_done",
}
demoPackLines = PNodeAnimCtr.SetArgsQueue("pack#DemoAnimPack#0#" .. table.concat(lines, ";"), 0, 7)
demoTextLines = PNodeAnimCtr.SetArgsQueue("text#DemoAnimPack@Label#0#2&ML_Demo.js.txt@Hello", 0, 7)
function demoPlayLine()
  PUICtr.NodeAnimPlayPack(PSltCtr.Slt("PPnlCtr"):GetPanelByName("DemoAnimPack"), "", 0, -1)
end
)";

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string At(engine::Node* n) {
    const engine::Vector3 p = n->GetLocalPosition();
    return "(" + Fixed(p.x) + ", " + Fixed(p.y) + ")";
}

// Presses and releases the first finger in the middle of `node`'s rectangle.
engine::Routine Tap(engine::Node* node) {
    auto rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    std::shared_ptr<engine::Canvas> canvas;
    for (engine::Node* n = node; n && !canvas; n = n->GetParent()) canvas = n->GetComponent<engine::Canvas>();
    if (!rect || !canvas) co_return;
    const auto c = rect->WorldCorners();
    const engine::Vector2 at = engine::RectScreen::WorldToScreen(canvas->EventCamera(), (c[0] + c[2]) * 0.5f);
    engine::Input::Current().Press(0, at);
    co_await engine::NextFrame{};
    engine::Input::Current().Release(0);
    co_await engine::NextFrame{};
}

}  // namespace

engine::Routine DemoAnimPack(Context& ctx) {
    using namespace PModule;
    auto lua = PSltCtr::Slt<PLuaCtr>();
    auto pnl = PSltCtr::Slt<PPnlCtr>();
    engine::EventSystem::Current();
    auto data = std::make_shared<PnlData>();
    data->panelName = "DemoAnimPack";
    data->fileName = "DemoAnimPack";
    data->resType = 2;
    data->layerId = static_cast<int>(PnlLayerId::MIDDLE_2);
    const auto panelNode = pnl->PanelOn(data);
    engine::Node* panel = panelNode.get();
    if (!lua || !lua->luaState || !panel) {
        ctx.Fail("the pack's panel did not open");
        co_return;
    }
    engine::Node* hero = panel->Find("Hero");
    int heard = 0;
    auto bus = PSltCtr::Slt<PNotifyCtr>();
    const std::uint32_t listener = bus->AddNotify(
        NotifyKey::ui_animpack_event,
        [&ctx, &heard, hero](const std::string& name, std::uint32_t, const base::Args& a) {
            std::string line = name + " [";
            for (std::size_t i = 0; i < a->size(); ++i)
                line += (i ? ", " : "") +
                        ((*a)[i].IsString() ? (*a)[i].AsString() : std::to_string((*a)[i].AsInt()));
            ctx.Say(line + "], hero at " + At(hero));
            ++heard;
        });
    std::string error;
    if (!lua->luaState->Run(kQueue, "=demo", &error)) {
        ctx.Fail("the script could not set the queue: " + error);
        co_return;
    }
    ctx.Say("the script set " + std::to_string(lua->luaState->GetPath("demoPackLines").AsInt()) +
            " pack lines and " + std::to_string(lua->luaState->GetPath("demoTextLines").AsInt()) +
            " text line");
    auto playLine = [&lua] { lua->luaState->Run("demoPlayLine()", "=demo"); };

    // A node placed by the pack, then moved by the move kind.
    playLine();
    auto move = hero->GetComponent<PNodeAnimMove>();
    move->animIdx = 0;
    co_await engine::NextFrame{};
    engine::WaitUntil moved([move] { return move->moveIds && move->moveIds->empty(); });
    co_await moved;
    ctx.Say("the move kind eased the hero to " + At(hero));

    // Two delayed reports; the key of one cancels it in the same line.
    playLine();
    engine::WaitUntil delayed([&heard] { return heard >= 2; });
    co_await delayed;
    co_await engine::WaitForSeconds(0.5);
    auto pack = panel->GetComponent<PNodeAnimPack>();
    ctx.Say("the keyed twin never came; " + std::to_string(pack->delayedCmdKeys.size()) +
            " commands still wait");

    // The guide button, tapped: its click is reported once the frame ends.
    playLine();
    co_await Tap(panel->Find("Guide"));
    co_await engine::NextFrame{};
    playLine();
    co_await engine::NextFrame{};
    if (heard < 4) ctx.Fail("the guide button did not report its tap");

    // A localised text line and a sound, each from its kind.
    auto text = panel->Find("Label")->GetComponent<PNodeAnimText>();
    text->animIdx = 0;
    auto sound = hero->GetComponent<PNodeAnimAudio>();
    sound->animIdx = 0;
    co_await engine::NextFrame{};
    ctx.Say("text kind: \"" + panel->Find("Label")->GetComponent<engine::Text>()->GetText() + "\"");
    const std::uint32_t id = sound->configs[0]->items[0]->idArr[0];
    ctx.Say("sound-effect kind: click.wav as effect " + std::to_string(id) +
            " under the key \"DemoAnimPack\"" +
            (PSltCtr::Slt<PAudioCtr>()->IsEffPlaying(id) ? ", playing" : ""));
    if (id == 0) ctx.Fail("the sound did not start");

    bus->RemoveNotify(listener);
    pnl->PanelOffByName("DemoAnimPack", false, -1);
}

}  // namespace player::demo
