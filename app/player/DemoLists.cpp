// The demo's list step: a Lua list of 10,000 items dragged with inertia, an insert above the
// view during the drag, and a slider near zero.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "lua/LuaEnv.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/widgets/PSlider.h"
#include "scene/ui/widgets/RecyclableScrollRect.h"

namespace player::demo {

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vector2;

// Three decimals, cut by snprintf if the text would not fit the buffer. A NaN comes out as text
// too, which the insert check below relies on when it reports a lost row.
std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// Reuses the node's RectTransform if there is one, so it can be called on a fresh node or on one
// that already has it. The position is zeroed last, after the anchors and pivot it is measured
// from.
std::shared_ptr<RectTransform> Rect(Node& n, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 size) {
    auto rt = n.GetComponent<RectTransform>();
    if (!rt) rt = n.AddComponent<RectTransform>();
    rt->SetAnchorMin(aMin);
    rt->SetAnchorMax(aMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(Vector2::zero);
    return rt;
}

// Lua tables count from 1, so the items are "item 1" to "item 10000". The fill function copies an
// item's name to the row node it is given. __setList exists to turn the native list into the
// global demoList, which the later script lines call by name.
constexpr const char* kScript = R"(
fills = 0
function fill(t, node, i) fills = fills + 1 node.name = t.name end
data = {}
for i = 1, 10000 do data[i] = {name = "item " .. i} end
function __setList(l) demoList = l end
)";

}  // namespace

engine::Routine ListStep(Context& ctx) {
    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
    std::shared_ptr<PModule::LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    // A state left by an earlier step is reused; a new one is created when there is none. The
    // script's globals therefore land in the state the game itself uses.
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    std::string error;
    if (!env || !env->Run(kScript, "=demo.lists", &error)) {
        ctx.Fail("the list script did not run: " + error);
        co_return;
    }
    auto canvas = Node::Create("ListCanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::UiRaycaster>();
    engine::EventSystem::Current();
    auto templ = Node::Create("Row");
    Rect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {400, 100});
    templ->AddComponent<engine::Image>();
    auto node = Node::Create("List", canvas.get());
    // The list is built while inactive and switched on after its content and row template are
    // assigned, so it never becomes active without them.
    node->SetActive(false);
    node->AddComponent<engine::Image>();
    // A 400 x 600 view in the middle of the screen.
    Rect(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 600});
    const Vector2 middle(node->GetPosition().x, node->GetPosition().y);
    auto c = Node::Create("Content", node.get());
    auto content = Rect(*c, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 0});
    auto list = node->AddComponent<PModule::RecyclableScrollRect>();
    list->content = content;
    list->originTransformList = {templ->GetComponent<RectTransform>()};
    node->SetActive(true);
    base::Value v(std::static_pointer_cast<base::Object>(list));
    env->CallPath("__setList", std::span<const base::Value>(&v, 1), nullptr, &error);
    if (!env->Run("demoList:SetSourceData(data, fill, 0)", "=demo.lists", &error)) {
        ctx.Fail("SetSourceData failed: " + error);
        co_return;
    }
    // A reference into the list's own scroll system, good only while the list lives; the canvas is
    // destroyed after its last use.
    auto& sys = *list->ScrollSys();
    auto say = [&](const std::string& what) {
        ctx.Say(what + ": range " + std::to_string(sys.FirstIndex()) + ".." +
                std::to_string(sys.LastIndex()) + ", " +
                std::to_string(content->GetNode()->Children().size()) + " nodes");
    };
    say("loaded 10000 items");

    // A quick upward drag, an insert above the view half-way, then the glide.
    auto& input = engine::Input::Current();
    // The press is held over twelve frames of 60 units each, 720 in all, which is more than the
    // 600 high view. The frame awaited after the press lets it be handled before the first move.
    input.Press(0, middle);
    co_await engine::NextFrame{};
    float y = middle.y;
    for (int f = 1; f <= 12; ++f) {
        y += 60;
        input.Move(0, {middle.x, y});
        co_await engine::NextFrame{};
        if (f == 6) {
            // Taken before the insert, because the index, node and height must describe the same
            // row. The new item goes to position 1, so whatever was at index n is at n + 1
            // afterwards: a row looked up as 40 must be found again as 41.
            const int first = sys.FirstIndex() + 1;
            Node* shown = sys.GetTrByIndex(first);
            const float before = shown ? shown->GetPosition().y : 0;
            env->Run("table.insert(data, 1, {name = 'new'}) demoList:Insert(data[1], 1)", "=demo.lists",
                     &error);
            Node* after = sys.GetTrByIndex(first + 1);
            // NaN marks the case where the shifted index no longer leads to the same node, so
            // there is no distance to measure.
            const float moved = (shown && after == shown) ? after->GetPosition().y - before : std::nanf("");
            ctx.Say("inserted above the view mid-drag: the first visible item moved " + Num(moved) +
                    " on screen");
            // Written as a negated "less than" because comparisons with NaN are false: a lost row
            // fails here, while a plain "greater or equal" test would let it pass.
            if (!(std::fabs(moved) < 0.01f)) ctx.Fail("the items in view moved on an insert above them");
        }
    }
    say("dragging");
    input.Release(0);
    co_await engine::NextFrame{};
    // Ends as soon as the glide has stopped, and after 240 frames at the latest, so a list that
    // never settles cannot hang the demo.
    for (int f = 0; f < 240 && list->velocity.Length() > 0; ++f) co_await engine::NextFrame{};
    say("after the glide");
    // Rows of 100 in a 600 high view show at most 7 at once, parts included, so 9 leaves two
    // spare. More would mean that rows are not being recycled.
    if (content->GetNode()->Children().size() > 9) ctx.Fail("the list made more nodes than its view needs");

    // A slider at 2 % of its range: the fill keeps 6 % of the track and shrinks by scale.
    auto sliderNode = Node::Create("Slider", canvas.get());
    sliderNode->SetActive(false);
    Rect(*sliderNode, {0.5f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.5f}, {300, 20});
    auto area = Node::Create("Fill Area", sliderNode.get());
    Rect(*area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto fillNode = Node::Create("Fill", area.get());
    fillNode->AddComponent<engine::Image>();
    auto fill = Rect(*fillNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto slider = sliderNode->AddComponent<PModule::PSlider>();
    // The fill is assigned before the slider's node is switched on, and the value is set after
    // that.
    slider->m_FillRect = fill;
    sliderNode->SetActive(true);
    slider->SetValue(0.02f);
    ctx.Say("slider at " + Num(slider->GetValue()) + ": fill to " + Num(fill->GetAnchorMax().x) +
            " of the track, scale " + Num(fillNode->GetLocalScale().x));
    // The list and the slider are children of the canvas and go with it. The row template was
    // created without a parent and needs its own call.
    engine::DestroyImmediate(canvas.get());
    engine::DestroyImmediate(templ.get());
    co_await engine::NextFrame{};
}

}  // namespace player::demo
