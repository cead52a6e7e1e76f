// The screen-fit step: a panel aligned to the screen and a button attached to its top edge,
// printed on a notched phone and back; a timer text counting down three seconds of the calendar
// clock; a row of three labels that a fit-to-children group lines up and wraps in a background.

#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/screen/PScreenAlignment.h"
#include "scene/screen/PScreenAttach.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PUITimer.h"
#include "scene/ui/widgets/PVerHorGroup.h"

namespace player::demo {

namespace {

// Rounds to the nearest whole number, halves away from zero. The cast only cuts off the fraction,
// so the 0.5 must carry the sign of v: 2.5 becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives
// -3.
std::string Num(float v) {
    return std::to_string(static_cast<long>(v >= 0 ? v + 0.5f : v - 0.5f));
}

std::string Pair(engine::Vector2 v) {
    return "(" + Num(v.x) + ", " + Num(v.y) + ")";
}

// A node under `parent` built inactive, so that what `set` writes is in place when it wakes.
template <class C, class F>
std::shared_ptr<C> Make(const char* name, engine::Node* parent, engine::Vector2 size, engine::Vector2 at,
                        F set) {
    auto n = engine::Node::Create(name, parent);
    n->SetActive(false);
    // The rectangle has its size and position before C is added and the node wakes, so C can take
    // them as its starting layout.
    auto rt = n->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    auto c = n->AddComponent<C>();
    set(*c);
    n->SetActive(true);
    return c;
}

engine::Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
}

}  // namespace

engine::Routine ScreenFitStep(Context& ctx) {
    using namespace PModule;
    auto screen = PSltCtr::Slt<PScreenCtr>(true);
    // A missing canvas ends the step here, before the screen is touched, so this exit has nothing
    // to restore.
    engine::Canvas* canvas = screen ? screen->GetCanvas() : nullptr;
    if (!canvas) {
        ctx.Fail("no main canvas");
        co_return;
    }
    engine::Node* root = canvas->GetNode();
    // `info` is a reference, so writing to it changes the engine's own screen, while `before` is a
    // copy kept for the end. From here on a failure is only recorded and the step runs on, because
    // leaving early would keep the made-up screen size.
    auto& info = ctx.Engine().Screen();
    const engine::ScreenInfo before = info;
    info.width = 1080;
    info.height = 1920;
    info.safeArea = {0, 0, 1080, 1920};
    // The plain 1080 x 1920 screen is in force for a frame before the panel and button wake, which
    // makes it the layout they start from.
    co_await Frames(1);

    auto panel = Make<PScreenAlignment>("Panel", root, {1080, 1920}, {0, 0}, [](PScreenAlignment& a) {
        a.alignmentType = PScreenAlignmentType::Auto;
    });
    auto button = Make<PScreenAttach>("Close", root, {120, 120}, {0, -100},
                                      [](PScreenAttach& a) { a.attachType = PScreenAttachType::Top; });
    auto rect = [](const engine::Component& c) { return c.GetNode()->GetComponent<engine::RectTransform>(); };
    // Looks the rectangles up again at each call, so it prints the layout of that moment. Call it
    // only after a frame has passed since the screen was changed.
    auto where = [&](const char* screenName) {
        ctx.Say(std::string(screenName) + ": panel " + Pair(rect(*panel)->GetSizeDelta()) + " at " +
                Pair(rect(*panel)->GetAnchoredPosition()) + ", button at " +
                Pair(rect(*button)->GetAnchoredPosition()));
    };
    where("1080 x 1920");
    info.width = 1080;
    info.height = 2400;
    info.safeArea = {0, 0, 1080, 2300};
    co_await Frames(1);
    where("1080 x 2400, notched");
    // The notched results are copied now because the screen goes back to its first size before
    // they are checked.
    const engine::Vector2 notchedPanel = rect(*panel)->GetSizeDelta();
    const float notchedButton = rect(*button)->GetAnchoredPosition().y;
    info.width = 1080;
    info.height = 1920;
    info.safeArea = {0, 0, 1080, 1920};
    co_await Frames(1);
    where("1080 x 1920 again");
    // The panel should take the safe area's size. The button should keep its distance to the safe
    // area's top edge, which lies 1920 - 960 = 960 above the screen centre at first and 2300 -
    // 1200 = 1100 on the notched screen: 140 higher, so -100 becomes 40. The layout after the
    // return is printed but not checked.
    if (notchedPanel != engine::Vector2(1080, 2300) || notchedButton != 40)
        ctx.Fail("the panel or the button did not follow the notched screen");

    // Three seconds of the calendar clock, printed as the timer shows them.
    auto timerNode = engine::Node::Create("Countdown", root);
    auto text = timerNode->AddComponent<engine::RichText>();
    auto timer = timerNode->AddComponent<PUITimer>();
    // The division drops the milliseconds, so the wait is between two and three seconds: at 10.9 s
    // the end is 10 + 3 = 13, only 2.1 s away.
    timer->endTs = ctx.Engine().GetWallClock().NowUnixMs() / 1000 + 3;
    std::string shown;
    const auto giveUp = ctx.Deadline(6);
    // Runs once a frame but prints only when the text differs from the last one shown. The
    // deadline ends the loop if zero never appears, and the test after it tells the two endings
    // apart.
    while (shown != "00:00:00" && !giveUp()) {
        co_await engine::NextFrame{};
        if (text->GetText() != shown) {
            shown = text->GetText();
            ctx.Say("countdown " + shown);
        }
    }
    if (shown != "00:00:00") ctx.Fail("the countdown did not reach zero");

    // A row of three labels, 10 apart, in a background with a margin of 20.
    auto rowNode = engine::Node::Create("Row", root);
    // The row sleeps until its labels and the group's fields are in place, so the group wakes to a
    // complete row.
    rowNode->SetActive(false);
    rowNode->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 100});
    auto background = engine::Node::Create("RowBackground", root)->AddComponent<engine::RectTransform>();
    // Stays 0 for all three labels, so they start on top of one another and any spacing in the
    // result is the group's work.
    float x = 0;
    for (const char* word : {"Gold", "Wood", "Stone"}) {
        auto label = engine::Node::Create(word, rowNode.get());
        label->AddComponent<engine::RectTransform>();
        auto t = label->AddComponent<engine::Text>();
        t->SetFontSize(40);
        t->SetHorizontalOverflow(engine::HorizontalFit::Overflow);
        t->SetText(word);
        // The width is measured from the text, so the font size and the words have to be set
        // first. Each label ends up as wide as its own word.
        label->GetComponent<engine::RectTransform>()->SetSizeDelta({t->PreferredWidth(), 50});
        label->GetComponent<engine::RectTransform>()->SetAnchoredPosition({x, 0});
        label->AddComponent<PVerHorItem>();
    }
    auto group = rowNode->AddComponent<PVerHorGroup>();
    group->target = background;
    group->m_Padding = {10, 0};
    group->m_Margin.left = group->m_Margin.right = group->m_Margin.top = group->m_Margin.bottom = 20;
    rowNode->SetActive(true);
    std::string widths;
    // Read straight after waking with no frame between, so this relies on the group filling
    // `items` during activation.
    for (const auto& item : group->items)
        widths += (widths.empty() ? "" : " + ") +
                  Num(item->GetNode()->GetComponent<engine::RectTransform>()->GetSizeDelta().x);
    // The line can be checked by hand: the background's width should be the three widths plus two
    // gaps of 10 and two margins of 20, that is 60 more than their sum.
    ctx.Say("row of " + std::to_string(group->items.size()) + " labels (" + widths +
            ", gaps 10, margins 20): " + "background " + Pair(background->GetSizeDelta()));

    // These nodes hang under the main canvas, which outlives the step, so they are removed one by
    // one. They go before the screen is restored and so do not react to that change.
    for (engine::Node* n :
         {panel->GetNode(), button->GetNode(), timerNode.get(), rowNode.get(), background->GetNode()})
        ctx.Engine().DestroyImmediate(n);
    info = before;
    // Gives the rest of the scene a frame with the restored screen before the step ends.
    co_await Frames(1);
}

}  // namespace player::demo
