#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "lua/LuaTestSupport.h"
#include "lua/PLuaCtr.h"
#include "scene/SceneTypes.h"
#include "scene/ui/widgets/PSlider.h"
#include "scene/ui/widgets/RecyclableScrollRect.h"

namespace {

using base::Value;
using engine::Input;
using engine::Node;
using engine::RectTransform;
using engine::Vector2;
using PModule::RecyclableScrollRect;
using testing::HasSubstr;
using E = PModule::RecycScrollEnum;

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

// A 400 x 600 vertical list hanging from the middle of a 1080 x 1920 overlay canvas (screen y
// 360 to 960, pivoted on its top edge as the locate expects), items from a 400 x 100 template, given to the
// game's Lua state as `list`. The script's fill records each call in `fills` and names the node after its
// item.
struct ListFixture : luatest::LuaFixture {
    std::shared_ptr<PModule::PLuaCtr> lua;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    std::shared_ptr<Node> templ = Node::Create("Item");
    std::shared_ptr<Node> node;
    std::shared_ptr<RecyclableScrollRect> list;
    std::shared_ptr<RectTransform> content;

    ListFixture() {
        PModule::RegisterSceneTypes();
        lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>();
        EXPECT_TRUE(lua && lua->CreateState());
        env = lua->GetLuaState();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::UiRaycaster>();
        engine::EventSystem::Current();
        Rect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100});
        templ->AddComponent<engine::Image>();
    }
    // Makes the list with the settings `configure` gives and hands it to Lua.
    template <class F>
    void Make(F configure) {
        node = Node::Create("List", canvas.get());
        node->SetActive(false);
        node->AddComponent<engine::Image>();
        Rect(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {400, 600});
        auto c = Node::Create("Content", node.get());
        content = Rect(*c, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 0});
        list = node->AddComponent<RecyclableScrollRect>();
        list->content = content;
        list->originTransformList = {templ->GetComponent<RectTransform>()};
        list->spacing = 0;
        list->inertia = false;
        configure(*list);
        node->SetActive(true);
        Run(R"(
            function __set(l) list = l end
            fills = {}
            function fill(t, n, i) fills[#fills + 1] = i; n.name = t.name end
            function Items(n, from)
              local items = {}
              for i = 1, n do items[i] = {name = "item" .. (i + (from or 0))} end
              return items
            end
        )");
        Value v(std::static_pointer_cast<base::Object>(list));
        std::string error;
        EXPECT_TRUE(Env().CallPath("__set", std::span<const Value>(&v, 1), nullptr, &error)) << error;
    }
    void Make() {
        Make([](RecyclableScrollRect&) {});
    }
    PModule::RecycleScrollSys& Sys() { return *list->ScrollSys(); }
    int First() { return Sys().FirstIndex(); }
    int Last() { return Sys().LastIndex(); }
    int Fills() { return Eval("#fills").AsInt(); }
    Value Eval(const std::string& expr) {
        Run("__eval = " + expr);
        return Env().GetPath("__eval");
    }
    // The ring holds one node per index of the range, in order, each at its layout position and
    // named after its item; and (when `whole`) every item that overlaps the view has a node.
    void ExpectConsistent(const std::string& where, bool whole = true) {
        auto& sys = Sys();
        const int first = sys.FirstIndex(), last = sys.LastIndex();
        ASSERT_LE(first, last + 1) << where;
        for (int i = first; i <= last; ++i) {
            auto item = sys.Pool()->GetByIndex(i - first);
            ASSERT_TRUE(item) << where << " index " << i;
            Node* n = item->node.Get();
            ASSERT_TRUE(n) << where;
            EXPECT_EQ(n, sys.GetTrByIndex(i)) << where;
            EXPECT_EQ(n->GetParent(), content->GetNode()) << where;
            const Vector2 at = sys.Layout()->GetLocalPos(i);
            EXPECT_FLOAT_EQ(n->GetLocalPosition().x, at.x) << where << " index " << i;
            EXPECT_FLOAT_EQ(n->GetLocalPosition().y, at.y) << where << " index " << i;
            EXPECT_EQ(n->GetName(), Eval("list_name_of(" + std::to_string(i) + ")").AsString())
                << where << " index " << i;
        }
        EXPECT_FALSE(sys.GetTrByIndex(first - 1)) << where;
        EXPECT_FALSE(sys.GetTrByIndex(last + 1)) << where;
        for (int i = std::max(0, first - 3); whole && i < std::min(sys.Count(), last + 4); ++i) {
            const bool inView = sys.IsIndexInView(i);
            EXPECT_TRUE(!inView || (i >= first && i <= last)) << where << " index " << i;
        }
    }
    // The screen y of the centre of the node of item i (zero-based).
    float ScreenY(int i) { return Sys().GetTrByIndex(i)->GetPosition().y; }
    void Press(Vector2 at) {
        Input::Current().Press(0, at);
        world.Step();
    }
    void MoveTo(Vector2 at) {
        Input::Current().Move(0, at);
        world.Step();
    }
    void Lift() {
        Input::Current().Release(0);
        world.Step();
    }
};

// The items the script keeps, so the check above can name what each node should show.
constexpr const char* kKeep = R"(
    function Load(n, target)
      data = Items(n)
      list:SetSourceData(data, fill, target or 0)
    end
    function list_name_of(i) return data[i + 1].name end
)";

TEST_F(ListFixture, AListShowsOnlyWhatFitsAndScrollingUnderAnItemPerFrameNeverRebuilds) {
    Make();
    Run(kKeep);
    Run("Load(1000)");
    // 600 / 100: items 0 to 5; the sixth touches the lower edge only, so it is out of view.
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(Last(), 5);
    EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 100000);
    EXPECT_EQ(Fills(), 6);
    ExpectConsistent("loaded");
    // GetCrtRange is one list, refreshed on every call.
    Run("r1 = list:GetCrtRange()");
    EXPECT_EQ(Eval("r1[1]").AsInt(), 0);
    EXPECT_EQ(Eval("r1[2]").AsInt(), 5);
    EXPECT_TRUE(Eval("list:GetTrByIndex(1).name == 'item1'").AsBool());
    EXPECT_TRUE(Eval("list:GetTrByIndex(8) == nil").AsBool());

    // A drag of 30 pixels a frame for 80 frames: never a rebuild, the ring always matches.
    Press({540, 900});
    MoveTo({540, 910});
    for (int f = 1; f <= 80; ++f) {
        MoveTo({540, 910.0f + 30.0f * static_cast<float>(f)});
        ExpectConsistent("frame " + std::to_string(f));
    }
    Lift();
    EXPECT_EQ(Sys().GetStats().rebuilds, 0u);
    Run("r2 = list:GetCrtRange()");
    EXPECT_TRUE(Eval("r1 == r2").AsBool());
    EXPECT_EQ(Eval("r1[1]").AsInt(), First());
    EXPECT_GT(First(), 15);
    // Nodes in use stay bounded by the view: never more than were in use at once.
    EXPECT_LE(content->GetNode()->Children().size(), 8u);
    for (const auto& child : content->GetNode()->Children()) EXPECT_TRUE(child->ActiveFlag());

    // A jump to the end rebuilds the range around the view with one extra item on the side it
    // came from; the nodes it let go are parked off screen, still under the content.
    const auto rebuilds = Sys().GetStats().rebuilds;
    Run("list:LocateByNormalize(0)");
    world.Step();
    EXPECT_EQ(Sys().GetStats().rebuilds, rebuilds + 1);
    EXPECT_EQ(Last(), 999);
    EXPECT_EQ(First(), 993);  // 994..999 show; 993 is the extra item above
    ExpectConsistent("after the jump");
    int parked = 0;
    for (const auto& child : content->GetNode()->Children())
        if (child->GetPosition().x == -10000 && child->GetPosition().y == -10000) ++parked;
    EXPECT_EQ(parked, static_cast<int>(content->GetNode()->Children().size()) - (Last() - First() + 1));
}

TEST_F(ListFixture, TargetsAndStartPositionsPlaceTheFirstView) {
    Make([](RecyclableScrollRect& l) { l.verticalStartPos = E::VerticalStartPos::Bottom; });
    Run(kKeep);
    Run("Load(50)");
    EXPECT_EQ(Last(), 49);
    EXPECT_FLOAT_EQ(list->GetNormalizedPosition(1), 0);
    ExpectConsistent("bottom");

    // Item 20 (one-based) centred: its node is in the range, its centre at the view's middle.
    Run("Load(50, 20)");
    EXPECT_EQ(list->LuaIndex(), 20);
    EXPECT_LE(First(), 19);
    EXPECT_GE(Last(), 19);
    EXPECT_NEAR(ScreenY(19), 660, 0.01);
    ExpectConsistent("target 20");
    // The last item as the target gets exactly one node; a target past the end is the last.
    Run("Load(50, 50)");
    EXPECT_EQ(Last(), 49);
    ExpectConsistent("target 50");
    Run("Load(50, 500)");
    EXPECT_EQ(Last(), 49);
    ExpectConsistent("target 500");

    // A nil fill keeps the earlier one; nil data is an empty list.
    Run("fills = {} data = Items(10, 100) list:SetSourceData(data, nil, 0)");
    EXPECT_EQ(Fills(), 6);  // the last six, from the bottom
    EXPECT_TRUE(Eval("list:GetTrByIndex(10).name == 'item110'").AsBool());
    Run("list:SetSourceData(nil, nil, 0)");
    EXPECT_EQ(Sys().Count(), 0);
    EXPECT_EQ(Last() - First() + 1, 0);
    EXPECT_FALSE(Sys().IsReady());
    EXPECT_TRUE(console.Text().find("SetValue or SourceData is null") != std::string::npos);

    // A content no longer than the view locates without NaN.
    Run("data = Items(3) list:SetSourceData(data, fill, 2)");
    EXPECT_TRUE(std::isfinite(list->GetNormalizedPosition(1)));
    EXPECT_EQ(Last(), 2);
    ExpectConsistent("short list");
}

TEST_F(ListFixture, InsertsAndDeletesAboveTheViewKeepWhatShowsInPlaceAlsoMidDrag) {
    Make();
    Run(kKeep);
    Run("Load(200)");
    Run("list:LocateByNormalize(0.5)");
    world.Step();
    ExpectConsistent("middle");
    const int first = First();
    const int shown = first + 2;
    const float y = ScreenY(shown);
    const int fills = Fills();

    // Mid-drag: an insert above the view, then a few more moves; the content does not jump.
    Press({540, 900});
    MoveTo({540, 910});
    Run("table.insert(data, 3, {name = 'new'}) list:Insert(data[3], 3)");
    EXPECT_EQ(Fills(), fills);  // nodes that only moved are not filled again
    EXPECT_EQ(First(), first + 1);
    EXPECT_NEAR(ScreenY(shown + 1), y, 0.01);
    ExpectConsistent("inserted above");
    MoveTo({540, 910});
    EXPECT_NEAR(ScreenY(shown + 1), y, 0.01);
    Run("table.remove(data, 1) list:Delete(1)");
    EXPECT_NEAR(ScreenY(shown), y, 0.01);
    ExpectConsistent("deleted above");
    MoveTo({540, 910});
    EXPECT_NEAR(ScreenY(shown), y, 0.01);
    Lift();

    // Deleting a shown item recycles its node and fills the gap at the rear.
    const int nodes = static_cast<int>(content->GetNode()->Children().size());
    Run(("table.remove(data, " + std::to_string(shown + 1) + ") list:Delete(" + std::to_string(shown + 1) +
         ")")
            .c_str());
    ExpectConsistent("deleted shown");
    EXPECT_EQ(static_cast<int>(content->GetNode()->Children().size()), nodes);
    // A change refills the shown item only.
    Run(("data[" + std::to_string(shown + 1) + "] = {name = 'changed'} list:Change(data[" +
         std::to_string(shown + 1) + "], " + std::to_string(shown + 1) + ")")
            .c_str());
    EXPECT_EQ(Sys().GetTrByIndex(shown)->GetName(), "changed");

    // Appends and indices out of range.
    const int count = Sys().Count();
    Run("list:Insert(nil, 3)");
    EXPECT_EQ(Sys().Count(), count);
    Run("data[#data + 1] = {name = 'tail'} list:Insert(data[#data], 0)");
    EXPECT_EQ(Sys().Count(), count + 1);
    Run("list:Delete(0) list:Delete(100000) list:Change({name = 'x'}, 100000)");
    EXPECT_EQ(Sys().Count(), count + 1);
    EXPECT_THAT(RunFails("list:Insert({name = 'x'}, 100000)"), HasSubstr("index out of range"));
    EXPECT_EQ(Sys().Count(), count + 1);
    ExpectConsistent("after bad indices");
}

TEST_F(ListFixture, AnInsertRightAfterTheUnseenLastNodeFollowsTheTail) {
    Make();
    Run(kKeep);
    Run("Load(20)");
    ASSERT_EQ(Last(), 5);
    const float y = content->GetAnchoredPosition().y;
    Run("table.insert(data, 7, {name = 'next'}) list:Insert(data[7], 7)");
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, y + 100);  // the layout's offset
    world.Step();  // the new item scrolls into view at the end of the frame
    ExpectConsistent("after the next");
    EXPECT_EQ(Sys().GetTrByIndex(6)->GetName(), "next");
    Run("table.insert(data, 12, {name = 'later'}) list:Insert(data[12], 12)");
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, y + 100);
    EXPECT_EQ(Sys().Count(), 22);
}

TEST_F(ListFixture, ThroughEmptyAndBackTheRangeStaysPlaced) {
    Make();
    Run(kKeep);
    Run("Load(2)");
    Run("table.remove(data, 1) list:Delete(1) table.remove(data, 1) list:Delete(1)");
    EXPECT_EQ(Sys().Count(), 0);
    EXPECT_EQ(Last() - First() + 1, 0);
    // The first insert into the empty list gets its node.
    Run("data[1] = {name = 'one'} list:Insert(data[1], 1)");
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(Last(), 0);
    ExpectConsistent("one item");
    Run("Load(0)");
    Run("data[1] = {name = 'again'} list:Insert(data[1], 0)");
    ExpectConsistent("appended to empty");
    EXPECT_EQ(Last(), 0);
}

TEST_F(ListFixture, BadArraysAndMisbehavingFillsLeaveTheListAsItWas) {
    Make();
    Run(kKeep);
    Run("Load(20)");
    const int count = Sys().Count();
    EXPECT_THAT(RunFails("list:SetSourceData({{}, nil, {}}, fill, 0)"), HasSubstr("hole"));
    EXPECT_THAT(RunFails("list:SetSourceData({1, 2}, fill, 0)"), HasSubstr("not a table"));
    EXPECT_EQ(Sys().Count(), count);
    ExpectConsistent("after bad arrays");

    // A fill that calls the list again is refused inside the fill; the list goes on.
    Run(R"(
        reentry = nil
        function nosy(t, n, i)
          n.name = t.name
          if not reentry then reentry = select(2, pcall(function() list:Delete(1) end)) end
        end
        list:SetSourceData(data, nosy, 0)
    )");
    EXPECT_THAT(Eval("tostring(reentry)").AsString(), HasSubstr("filling"));
    EXPECT_EQ(Sys().Count(), count);
    ExpectConsistent("after a re-entering fill");
    // A fill that raises is reported; the node stays and the list stays consistent.
    Run(R"(
        function angry(t, n, i) n.name = t.name error("no fill today") end
        list:SetSourceData(data, angry, 0)
    )");
    EXPECT_THAT(console.Text(), HasSubstr("no fill today"));
    ExpectConsistent("after a raising fill");
    // A fill that destroys its node ends the range before that item.
    Run(R"(
        function wrecker(t, n, i) n.name = t.name if i == 3 then EngineExt.DestroyExt(n, false) end end
        list:SetSourceData(data, wrecker, 0)
    )");
    EXPECT_THAT(console.Text(), HasSubstr("destroyed its node"));
    EXPECT_EQ(Last(), 2);
    ExpectConsistent("after a destroying fill", false);
    Run("list:SetSourceData(data, fill, 0)");
    EXPECT_EQ(Last(), 5);
    ExpectConsistent("loaded again");
}

TEST_F(ListFixture, AnimatedLocatesRunAsOneRoutineAndEndOnTheTarget) {
    Make();
    Run(kKeep);
    Run("Load(100)");
    world.Step(0.1);
    Run("list:LocateByNormalizeAnim(0, 0.5)");
    EXPECT_TRUE(list->IsLocating());
    world.Step(0.1);
    // A second locate takes over: only it moves the list.
    Run("list:LocateByNormalizeAnim(0.5, 0.2)");
    for (int i = 0; i < 10; ++i) world.Step(0.1);
    EXPECT_FALSE(list->IsLocating());
    EXPECT_NEAR(list->GetNormalizedPosition(1), 0.5f, 1e-5);
    ExpectConsistent("after the locates");
    // Time zero moves at once; a locate of an item already in the middle does nothing.
    Run("list:LocateByNormalizeAnim(1, 0)");
    EXPECT_FALSE(list->IsLocating());
    EXPECT_FLOAT_EQ(list->GetNormalizedPosition(1), 1);
    Run("list:LocateByNormalize(0.5)");
    world.Step();
    const int shown = First() + 3;
    Run(("list:LocateByLuaIndex(" + std::to_string(shown + 1) + ", 0.3)").c_str());
    EXPECT_FALSE(list->IsLocating());
    // Scripts hear the position after the nodes were updated.
    Run("heard = nil list:AddValueChangedCb(function(v) heard = v.y end)");
    Run("list:LocateByNormalize(0.25)");
    world.Step();
    EXPECT_NEAR(Eval("heard").AsDouble(), 0.25, 1e-5);
}

TEST_F(ListFixture, TextSizedItemsGrowWithTheirTextAndChangesMoveTheRest) {
    // The template: a 400 x 100 item whose 200 x 60 "Frame" holds the text "Label".
    auto frame = Node::Create("Frame", templ.get());
    Rect(*frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60});
    auto label = Node::Create("Label", frame.get());
    label->AddComponent<engine::Text>()->SetFontSize(20);
    Rect(*label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {180, 40});
    PModule::DynamicInfo rule;
    rule.transformName = "Label";
    rule.transformParentName = "Frame";
    rule.valueKey = "text";
    rule.lengthLimit = 200;
    rule.paddingLeft = rule.paddingRight = rule.paddingTop = rule.paddingBottom = 10;
    PModule::DynamicInfo altRule = rule;
    altRule.valueKey = "alt";
    Make([&](RecyclableScrollRect& l) {
        l.dynamicSize = true;
        l.dynamicInfo = {rule, altRule};
        l.spacing = 4;
    });
    Run(kKeep);
    Run(R"(
        long = string.rep("many words wrap here ", 12)
        data = {{name = "a", needDynSize = true, text = "hi"},
                {name = "b", needDynSize = true, text = long},
                {name = "c", needDynSize = true, text = "<u></u>", alt = "<u>hi</u>"},
                {name = "c2", needDynSize = true, text = "<u></u>"},
                {name = "d"}}
        for i = 6, 30 do data[i] = {name = "n" .. i} end
        list:SetSourceData(data, fill, 0)
    )");
    auto& layout = *Sys().Layout();
    const Vector2 shortSize = layout.GetSizeByIndex(0), longSize = layout.GetSizeByIndex(1);
    const auto shortRec = layout.GetDynamicSetInfoByIndex(0), longRec = layout.GetDynamicSetInfoByIndex(1);
    EXPECT_LT(shortRec.textFinalSize.x, 200);
    EXPECT_FLOAT_EQ(longRec.textFinalSize.x, 200);  // wraps at the limit
    EXPECT_GT(longRec.textFinalSize.y, 2 * shortRec.textFinalSize.y);
    for (const auto& [size, rec] : {std::pair{shortSize, shortRec}, std::pair{longSize, longRec}}) {
        EXPECT_FLOAT_EQ(size.x, 400);
        EXPECT_FLOAT_EQ(size.y, 100 + (rec.textFinalSize.y + 20) - 60);  // grown by the frame's change
        EXPECT_FLOAT_EQ(rec.finalParentSize.x, rec.textFinalSize.x + 20);
    }
    // Only tags: the next rule applies, with its tags stripped; with no rule left, no size.
    EXPECT_EQ(layout.GetSizeByIndex(2), shortSize);
    EXPECT_EQ(layout.GetDynamicSetInfoByIndex(2).info.valueKey, "alt");
    EXPECT_EQ(layout.GetSizeByIndex(3), Vector2(0, 0));
    EXPECT_EQ(layout.GetSizeByIndex(4), Vector2(400, 100));
    // The node of a text-sized item carries its record.
    Node* second = Sys().GetTrByIndex(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetComponent<RectTransform>()->GetSizeDelta(), longSize);
    EXPECT_EQ(second->Find("Frame")->GetComponent<RectTransform>()->GetSizeDelta(), longRec.finalParentSize);
    ExpectConsistent("text sized");

    // Changing the first text to the long one grows it and moves the later nodes down by the
    // growth; an index out of range changes nothing.
    const int probe = Last();
    ASSERT_GT(probe, 0);
    const float below = Sys().GetTrByIndex(probe)->GetLocalPosition().y;
    Run("data[1] = {name = 'a2', needDynSize = true, text = long} list:Change(data[1], 1)");
    EXPECT_EQ(Sys().GetTrByIndex(0)->GetName(), "a2");
    ASSERT_TRUE(Sys().GetTrByIndex(probe));
    EXPECT_FLOAT_EQ(Sys().GetTrByIndex(probe)->GetLocalPosition().y, below - (longSize.y - shortSize.y));
    // A plain item inserted before the text-sized ones moves their records with them.
    Run("table.insert(data, 2, {name = 'plain'}) list:Insert(data[2], 2)");
    EXPECT_EQ(layout.GetDynamicSetInfoByIndex(2).textFinalSize, longRec.textFinalSize);
    EXPECT_EQ(layout.GetDynamicSetInfoByIndex(3).info.valueKey, "alt");
    Run("table.remove(data, 2) list:Delete(2)");
    EXPECT_EQ(layout.GetDynamicSetInfoByIndex(1).textFinalSize, longRec.textFinalSize);
    EXPECT_EQ(layout.GetDynamicSetInfoByIndex(2).info.valueKey, "alt");
    ExpectConsistent("changed");
    const float height = content->GetSizeDelta().y;
    Run("list:Change({needDynSize = true, text = long}, 0) list:Change({needDynSize = true, text = long}, "
        "31)");
    EXPECT_FLOAT_EQ(content->GetSizeDelta().y, height);
    ExpectConsistent("bad changes");
}

TEST_F(ListFixture, AHorizontalListFromTheRightAndAGridKeepTheSameRules) {
    templ->GetComponent<RectTransform>()->SetSizeDelta({100, 600});
    Make([this](RecyclableScrollRect& l) {
        l.direction = E::DirectionType::Horizontal;
        l.horizontalStartPos = E::HorizontalStartPos::Right;
        l.horizontalChildAlignment = E::HorizontalChildAlignment::HorizontalMiddle;
        // The content runs rightward from the view's left edge.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition(Vector2::zero);
    });
    Run(kKeep);
    Run("Load(100)");
    EXPECT_FALSE(list->scrollsVertically);
    EXPECT_EQ(Last(), 99);
    EXPECT_EQ(First(), 96);  // four 100-wide items fill the 400-wide view
    EXPECT_FLOAT_EQ(list->GetNormalizedPosition(0), 1);
    ExpectConsistent("right end");
    // Dragging right goes back toward the start; then a jump to the start.
    Press({540, 700});
    MoveTo({550, 700});
    for (int f = 1; f <= 20; ++f) {
        MoveTo({550.0f + 40.0f * static_cast<float>(f), 700});
        ExpectConsistent("frame " + std::to_string(f));
    }
    Lift();
    EXPECT_LT(First(), 90);
    Run("list:LocateByNormalize(0)");
    world.Step();
    EXPECT_EQ(First(), 0);
    ExpectConsistent("left end");
    // An insert left of the view keeps what shows in place.
    Run("list:LocateByNormalize(0.5)");
    world.Step();
    const int shown = First() + 1;
    const float x = Sys().GetTrByIndex(shown)->GetPosition().x;
    Run("table.insert(data, 1, {name = 'new'}) list:Insert(data[1], 1)");
    EXPECT_NEAR(Sys().GetTrByIndex(shown + 1)->GetPosition().x, x, 0.01);
    ExpectConsistent("inserted left");
}

TEST_F(ListFixture, AGridListPlacesRowsOfCellsAndRefusesEmptyRows) {
    templ->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    Make([](RecyclableScrollRect& l) {
        l.layout = E::LayoutType::Grid;
        l.gridXy = {4, 0};
    });
    Run(kKeep);
    Run("Load(400)");
    EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 100 * 100);
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(Last(), 23);  // six rows of four
    ExpectConsistent("grid");
    Run("list:LocateByNormalize(0.5)");
    world.Step();
    ExpectConsistent("grid middle");
    Run("table.remove(data, 1) list:Delete(1)");
    ExpectConsistent("grid after a delete above");

    // A grid shape with no cell per line is refused with one error; no node is made.
    Make([](RecyclableScrollRect& l) {
        l.layout = E::LayoutType::Grid;
        l.gridXy = {0.5f, 0};
    });
    Run(kKeep);
    Run("Load(10)");
    EXPECT_THAT(console.Text(), HasSubstr("no cell per line"));
    EXPECT_TRUE(content->GetNode()->Children().empty());
}

TEST_F(ListFixture, ADestroyedListLetsGoOfTheScriptsItemsAndFill) {
    Make();
    Run(kKeep);
    Run(R"(
        Load(30)
        weak = setmetatable({}, {__mode = "v"})
        weak[1], weak[2] = data[5], fill
        list:AddValueChangedCb(function(v) end)
        data, fill = nil, nil
    )");
    engine::DestroyImmediate(node.get());
    list.reset();
    node.reset();
    Run("collectgarbage() collectgarbage()");
    EXPECT_TRUE(Eval("weak[1] == nil and weak[2] == nil").AsBool());
    // The script's handle of the list is dead: calls on it do nothing and crash nothing.
    Run("pcall(function() list:Delete(1) end)");
}

TEST_F(ListFixture, AListMadeOutsideThePlayOrFromABrokenTemplateSaysSoAndStaysEmpty) {
    world.Engine().Application().isPlaying = false;
    Make();
    world.Engine().Application().isPlaying = true;
    Run(kKeep);
    Run("Load(10)");
    EXPECT_FALSE(list->ScrollSys());
    EXPECT_THAT(console.Text(), HasSubstr("ScrollSys Is Null"));
    EXPECT_TRUE(Eval("list:GetCrtRange() == nil").AsBool());

    // A template whose size is not a number counts as flat: it is named, nothing becomes NaN
    // and nothing loops.
    templ->GetComponent<RectTransform>()->SetSizeDelta({400, std::nanf("")});
    Make();
    Run(kKeep);
    Run("Load(10)");
    EXPECT_THAT(console.Text(), HasSubstr("has a size that is not a number"));
    Run("list:LocateByNormalize(0) list:LocateByLuaIndex(5, 0)");
    world.Step();
    EXPECT_LE(content->GetNode()->Children().size(), 1u);
    EXPECT_FALSE(std::isnan(content->GetAnchoredPosition().y));
    EXPECT_FALSE(std::isnan(content->GetSizeDelta().y));
    ExpectConsistent("flat template", false);
}

TEST_F(ListFixture, AGrownViewGetsNodesAtBothEndsAndAMovedOneIsReadWhenAsked) {
    Make();
    Run(kKeep);
    Run("Load(100)");
    Run("list:LocateByNormalize(0.5)");
    world.Step();
    const int first = First(), last = Last();
    // Taller by 200 below its top edge (which holds the content): two more items at the rear,
    // no second node for any index.
    auto rect = node->GetComponent<RectTransform>();
    rect->SetSizeDelta({400, 800});
    world.Step();
    EXPECT_EQ(First(), first);
    EXPECT_EQ(Last(), last + 2);
    ExpectConsistent("grown view");
    // The view moved 300 down on screen: without a re-read the list still tests the old place.
    rect->SetAnchoredPosition({0, -200});
    Run("list:SetDynViewRect(true)");
    Run("list:LocateByNormalize(0.4)");
    world.Step();
    ExpectConsistent("moved view, read at every test");
    Run("list:SetDynViewRect(false)");
    ExpectConsistent("moved view, read once");
}

// The slider as scripts meet it, in the same Lua state.
TEST_F(ListFixture, ScriptsSetTheSliderAndHearItsChanges) {
    auto n = Node::Create("Slider", canvas.get());
    auto slider = n->AddComponent<PModule::PSlider>();
    Run("function __setSlider(s) slider = s end");
    Value v(std::static_pointer_cast<base::Object>(slider));
    std::string error;
    ASSERT_TRUE(Env().CallPath("__setSlider", std::span<const Value>(&v, 1), nullptr, &error)) << error;
    Run(R"(
        heard = {}
        id = slider.onValueChanged:AddListener(function(x) heard[#heard + 1] = x end)
        slider.maxValue = 10
        slider.wholeNumbers = true
        slider.value = 2.5
        slider.value = 2.5
        slider:SetValueWithoutNotify(7)
        slider.normalizedValue = 0.35
        slider.onValueChanged:RemoveListener(id)
        slider.value = 9
    )");
    EXPECT_EQ(Eval("#heard").AsInt(), 2);
    EXPECT_EQ(Eval("heard[1]").AsDouble(), 2);
    EXPECT_EQ(Eval("heard[2]").AsDouble(), 4);  // 3.5 rounds to the even 4
    EXPECT_EQ(Eval("slider.value").AsDouble(), 9);
    EXPECT_EQ(Eval("UITool.PSlider.Direction.TopToBottom").AsInt(), 3);
}

}  // namespace
