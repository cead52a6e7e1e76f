// The UI helpers step: a panel built from code with an extended button that a script binds; a
// tap, a hold and a drag injected as touches print what the script's callback heard; a sliced
// bar fills and reports its vertices; a tip box opened by the helpers is answered by a tap.

#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/PButton.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace player::demo {

namespace {

// The callback appends to the global helperHeard, and demoHelperHeard hands the list over and
// empties it, so each gesture is judged on its own events. An event number without a name is
// recorded as its digits: 7 is not in the table and would show as "7".
constexpr const char* kScript = R"(
local names = {[1] = "Press", [2] = "Click", [3] = "ClickCancel", [4] = "Drag", [5] = "DragStart",
               [6] = "DragEnd", [8] = "LongPress"}
helperHeard = {}
function demoBindHold(btn)
    PUICtr.BindBtnExt(btn, function(evt, node, data, pass, touch)
        helperHeard[#helperHeard + 1] = (names[evt] or tostring(evt))
    end)
end
function demoHelperHeard()
    local text = table.concat(helperHeard, ", ")
    helperHeard = {}
    return text
end
)";

// Takes the nearest canvas, starting at the node itself and climbing its parents, and projects the
// midpoint of two opposite corners through that canvas's event camera. The node must not be null.
// Without a RectTransform or a canvas the answer is (0, 0), which a caller cannot tell from a real
// point there.
engine::Vector2 CentreOnScreen(engine::Node* node) {
    auto rect = node->GetComponent<engine::RectTransform>();
    std::shared_ptr<engine::Canvas> canvas;
    for (engine::Node* n = node; n && !canvas; n = n->GetParent()) canvas = n->GetComponent<engine::Canvas>();
    if (!rect || !canvas) return {0, 0};
    const auto c = rect->WorldCorners();
    return engine::RectScreen::WorldToScreen(canvas->EventCamera(), (c[0] + c[2]) * 0.5f);
}

// Lets n frames pass, one suspension each; with n at 0 it finishes without waiting.
engine::Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
}

// No RectTransform is added by hand: the code counts on one being there once the Image component
// is on the node, so that component has to come first.
std::shared_ptr<engine::Node> Image(const char* name, engine::Node* parent, engine::Vector2 size,
                                    engine::Vector2 at = {0, 0}) {
    auto n = engine::Node::Create(name, parent);
    n->AddComponent<engine::Image>();
    auto rt = n->GetComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return n;
}

}  // namespace

// A failure while setting up ends the step at once, since nothing later could work without the
// script or its binding. A failed gesture or tip box check is only recorded, and the step runs on
// to its end.
engine::Routine UiHelperStep(Context& ctx) {
    using namespace PModule;
    auto lua = PSltCtr::Slt<PLuaCtr>(true);
    std::shared_ptr<LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    // A Lua state that already exists is reused; one is created only when the controller has none.
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    std::string error;
    if (!env || !env->Run(kScript, "=demo.uihelpers", &error)) {
        ctx.Fail("the helper script did not load: " + error);
        co_return;
    }
    engine::EventSystem::Current();
    auto canvas = engine::Node::Create("DemoHelpersCanvas");
    auto c = canvas->AddComponent<engine::Canvas>();
    c->sortingOrder = 100;
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::UiRaycaster>();
    auto panel = Image("Panel", canvas.get(), {600, 400});
    auto hold = Image("Hold", panel.get(), {200, 100});
    auto button = hold->AddComponent<PButton>();
    button->SetButtonType(1 | 2 | 4 | 8);
    button->SetDragDirection(3);
    button->SetDragDistance(20);
    const base::Value arg(std::static_pointer_cast<base::Object>(hold));
    if (!env->CallPath("demoBindHold", std::span<const base::Value>(&arg, 1), nullptr, &error)) {
        ctx.Fail("binding failed: " + error);
        co_return;
    }
    // Reading also clears the script's list, so this is called exactly once after each gesture. A
    // gesture that reported nothing reads as "-".
    auto heard = [&env] {
        base::Value text;
        env->CallPath("demoHelperHeard", {}, &text);
        return text.AsString().empty() ? std::string("-") : text.AsString();
    };
    // One frame passes before the button's position is measured, so the point comes from a canvas
    // that has been through a frame.
    co_await engine::NextFrame{};
    engine::Input& in = engine::Input::Current();
    const engine::Vector2 at = CentreOnScreen(hold.get());

    in.Press(0, at);
    // The frames between press and release let the input be seen as down before it goes up, and
    // those after it let the events reach the script before the list is read.
    co_await Frames(2);
    in.Release(0);
    co_await Frames(2);
    const std::string tap = heard();
    ctx.Say("tap: " + tap);

    in.Press(0, at);
    // The hold is counted in frames, not seconds: 75 frames are 1.25 s at 60 frames a second, and
    // longer at a lower rate.
    co_await Frames(75);
    in.Release(0);
    co_await Frames(2);
    const std::string held = heard();
    ctx.Say("hold: " + held);

    in.Press(0, at);
    co_await Frames(1);
    // The touch stands 15, 30, 45 and 60 to the right of its start, one move a frame. No single
    // move reaches the 20 given to SetDragDistance, but the travel adds up to well past it.
    for (int i = 1; i <= 4; ++i) {
        in.Move(0, {at.x + 15.0f * static_cast<float>(i), at.y});
        co_await Frames(1);
    }
    in.Release(0);
    co_await Frames(2);
    const std::string drag = heard();
    ctx.Say("drag: " + drag);
    // The tap must match exactly, so an extra or reordered event fails it. The other two only have
    // to contain their key event, as a hold or drag may report more around it.
    if (tap != "Press, Click" || held.find("LongPress") == std::string::npos ||
        drag.find("DragStart") == std::string::npos)
        ctx.Fail("the extended button did not report its gestures");

    // A bar with rounded ends, filled in steps.
    auto barNode = engine::Node::Create("Bar", panel.get());
    auto bar = barNode->AddComponent<SlicedFilledImage>();
    barNode->GetComponent<engine::RectTransform>()->SetSizeDelta({400, 40});
    auto sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(32, 32), {0, 0, 32, 32}, {0.5f, 0.5f});
    // Borders of 12 on each side of a 32 pixel sprite leave a middle of 8 to stretch. The 2% fill
    // tried below is 8 of the bar's 400 units, less than one border's 12.
    sprite->SetBorder({12, 12, 12, 12});
    bar->SetSprite(sprite);
    std::string counts;
    for (float fill : {0.0f, 0.02f, 0.5f, 1.0f}) {
        bar->SetFillAmount(fill);
        // The mesh is read a frame after the fill is set, so that the count belongs to this fill
        // and not to the one before.
        co_await engine::NextFrame{};
        counts += (counts.empty() ? "" : ", ") + std::to_string(static_cast<int>(fill * 100)) + "% " +
                  std::to_string(bar->GetMesh().VertexCount());
    }
    ctx.Say("bar vertices: " + counts);

    // A tip box through the helpers, answered by a tap on its button; the demo's own canvas,
    // drawn on top, steps aside first.
    canvas->SetActive(false);
    auto data = std::make_shared<BpTipInnerData>();
    data->title = "Helpers";
    data->content = "A tip box opened by the UI helpers.";
    data->btn1Str = "OK";
    // Stays at -1 unless the callback runs, which keeps "no answer" apart from any button number
    // the check below looks at.
    int answer = -1;
    data->cb = [&answer](int n) { answer = n; };
    auto tip = PUICtr::Tipbox(data, 1);
    // With no box or no such button this is null, no touch is sent, and the answer left at -1
    // makes the check at the end fail.
    engine::Node* ok = tip ? tip->Find("Image_Bg/Button_1") : nullptr;
    if (ok) {
        in.Press(0, CentreOnScreen(ok));
        co_await Frames(1);
        in.Release(0);
        co_await Frames(2);
    }
    ctx.Say("tip box answered with button " + std::to_string(answer));
    if (answer != 1) ctx.Fail("the tip box was not answered");
    ctx.Engine().Destroy(canvas.get());
}

}  // namespace player::demo
