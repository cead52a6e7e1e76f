/*
 * Tests the components that place UI nodes by the screen: alignment to the screen or its safe
 * area, attachment to an edge, and a follower over a world node. The fixture writes the screen
 * values into the engine, and Make builds a node under the canvas whose component wakes with its
 * fields already set. A component adjusts its node when it wakes, and active ones do so again when
 * a world step notices a new size. On such a change the nodes come first, then the size listeners,
 * then the notification bus. Placements are worked out from the authored values, so repeated
 * changes do not add up.
 */
#include <gmock/gmock.h>

#include <limits>

#include "core/PNotifyCtr.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Camera.h"
#include "scene/SceneFixture.h"
#include "scene/screen/PScreenAlignment.h"
#include "scene/screen/PScreenAttach.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/screen/PUIFollow.h"

namespace {

using engine::Int2;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using PModule::PScreenAlignment;
using PModule::PScreenAlignmentSafeArea;
using PModule::PScreenAlignmentType;
using PModule::PScreenAttach;
using PModule::PScreenAttachType;
using PModule::PScreenCtr;
using PModule::PSltCtr;

struct ScreenLayout : scenetest::SceneFixture {
    std::shared_ptr<PScreenCtr> screen = PSltCtr::Slt<PScreenCtr>();

    // Each test starts on the design screen, where the scale is 1 and the edges are not shifted,
    // unless it sets another size.
    ScreenLayout() { SetScreen(1080, 1920); }
    void SetScreen(int w, int h, engine::Rect safe) {
        world.Engine().Screen().width = w;
        world.Engine().Screen().height = h;
        world.Engine().Screen().safeArea = safe;
    }
    void SetScreen(int w, int h) { SetScreen(w, h, engine::Rect(0, 0, float(w), float(h))); }
    // The notched phone: 100 pixels of notch at the top.
    void Notched() { SetScreen(1080, 2400, {0, 0, 1080, 2300}); }
    // The canvas is dereferenced unchecked, so GetCanvas has to deliver one even in tests that
    // never call Init.
    engine::Node* Canvas() { return screen->GetCanvas()->GetNode(); }

    // A node under the canvas, built inactive so the component's fields are set before it wakes,
    // as a template sets them.
    template <class C>
    std::shared_ptr<C> Make(Vector2 size, Vector2 pos, const std::function<void(C&)>& set,
                            engine::Node* parent = nullptr) {
        // The order matters: the node is switched off before the component is added, and size and
        // position are set before it is switched on. Waking reads them as the authored placement,
        // so anything written later counts as a change made from outside.
        auto node = engine::Node::Create("n", parent ? parent : Canvas());
        node->SetActive(false);
        auto rt = node->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto c = node->AddComponent<C>();
        set(*c);
        node->SetActive(true);
        return c;
    }
    static RectTransform& Rect(const engine::Component& c) {
        return *c.GetNode()->GetComponent<RectTransform>();
    }
};

// The flags are bits, and 13 is 15 without the 2 of the top. With the notch the height loses 100
// and the centre moves down by half of that, -50. With any flag set the position is replaced,
// while flags of 0 keep the authored (10, 20). In the vertical case the scale is 2400 / 1920 =
// 1.25 and the width 1080 / 1.25 = 864. The custom size of 540 on a canvas 1440 wide gives 1440 /
// 540 = 8 / 3 and a height of 1920 / (8 / 3) = 720.
TEST_F(ScreenLayout, AlignmentFitsEveryTypeToTheScreenAndItsSafeArea) {
    struct Case {
        const char* what;
        int screenW, screenH;
        engine::Rect safe;
        PScreenAlignmentType type;
        int flags;
        bool custom;
        Vector2 size, pos;
        float scale;
    } cases[] = {
        {"auto on the design screen",
         1080,
         1920,
         {0, 0, 1080, 1920},
         PScreenAlignmentType::Auto,
         0,
         false,
         {1080, 1920},
         {10, 20},
         1},
        {"notched, inside the safe area",
         1080,
         2400,
         {0, 0, 1080, 2300},
         PScreenAlignmentType::Auto,
         15,
         false,
         {1080, 2300},
         {0, -50},
         1},
        {"notched, top flag off",
         1080,
         2400,
         {0, 0, 1080, 2300},
         PScreenAlignmentType::Horizontal,
         13,
         false,
         {1080, 2400},
         {0, 0},
         1},
        {"vertical fit on a tall screen",
         1080,
         2400,
         {0, 0, 1080, 2400},
         PScreenAlignmentType::Vertical,
         0,
         false,
         {864, 1920},
         {10, 20},
         1.25f},
        {"left inset of 60",
         1080,
         1920,
         {60, 0, 1020, 1920},
         PScreenAlignmentType::Horizontal,
         15,
         false,
         {1020, 1920},
         {30, 0},
         1},
        {"custom size on a tablet",
         1536,
         2048,
         {0, 0, 1536, 2048},
         PScreenAlignmentType::Horizontal,
         0,
         true,
         {540, 720},
         {10, 20},
         8.0f / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetScreen(c.screenW, c.screenH, c.safe);
        // The controller has to know the new screen before the node is made, because the component
        // fits itself while it wakes.
        screen->ScreenAdjust();
        auto a = Make<PScreenAlignment>({1080, 1920}, {10, 20}, [&](PScreenAlignment& x) {
            x.alignmentType = c.type;
            x.safeArea = static_cast<PScreenAlignmentSafeArea>(c.flags);
            x.customScreenSize = c.custom;
            // This runs while the node is still inactive, so 540x960 and not the 1080x1920 passed
            // to Make becomes the authored size.
            if (c.custom) Rect(x).SetSizeDelta({540, 960});
        });
        EXPECT_EQ(Rect(*a).GetSizeDelta(), c.size);
        EXPECT_EQ(Rect(*a).GetAnchoredPosition(), c.pos);
        EXPECT_FLOAT_EQ(a->GetNode()->GetLocalScale().x, c.scale);
        EXPECT_EQ(a->GetNode()->GetLocalScale().z, 1);
        // Each case removes its node, so no node of an earlier case is left under the canvas for
        // the next one.
        engine::Engine::Current().DestroyImmediate(a->GetNode());
    }
}

TEST_F(ScreenLayout, NoneRestoresTheAuthoredPlacementOnEverySizeChange) {
    // Init and one step bring the canvas to a settled size first. The later step then sees exactly
    // one change, from 1080x1920 to the notched screen.
    screen->Init();
    world.Step();
    auto plain = Make<PScreenAlignment>({300, 200}, {5, 6}, [](PScreenAlignment& x) {
        x.alignmentType = PScreenAlignmentType::None;
        x.GetNode()->SetLocalScale({0.5f, 0.5f, 3});
    });
    auto custom = Make<PScreenAlignment>({540, 960}, {5, 6}, [](PScreenAlignment& x) {
        x.alignmentType = PScreenAlignmentType::None;
        x.customScreenSize = true;
    });
    // All three values are spoiled after waking, so the check below can pass only if the component
    // kept its own copy of the authored ones.
    Rect(*plain).SetSizeDelta({1, 1});
    Rect(*plain).SetAnchoredPosition({70, 70});
    plain->GetNode()->SetLocalScale({2, 2, 2});
    Notched();
    world.Step();
    EXPECT_EQ(Rect(*plain).GetSizeDelta(), Vector2(300, 200));
    EXPECT_EQ(Rect(*plain).GetAnchoredPosition(), Vector2(5, 6));
    // The z scale of 3 comes back as well, so the whole scale is restored and not just its two
    // flat axes.
    EXPECT_EQ(plain->GetNode()->GetLocalScale(), Vector3(0.5f, 0.5f, 3));
    // The custom size only rescales: 540 wide fills the 1080 of the narrow screen.
    EXPECT_EQ(custom->GetNode()->GetLocalScale(), Vector3(2, 2, 1));
    EXPECT_EQ(Rect(*custom).GetSizeDelta(), Vector2(540, 960));

    // An unknown type leaves the node, and an authored size without area scales nothing.
    auto odd = Make<PScreenAlignment>({300, 200}, {5, 6}, [](PScreenAlignment& x) {
        x.alignmentType = static_cast<PScreenAlignmentType>(7);
    });
    // Both nodes have a size of zero, which would end up as a divisor in the fit. One goes through
    // the None path and one through Auto, and both must keep a scale of 1.
    auto empty = Make<PScreenAlignment>({0, 0}, {0, 0}, [](PScreenAlignment& x) {
        x.alignmentType = PScreenAlignmentType::None;
        x.customScreenSize = true;
    });
    auto emptyFit = Make<PScreenAlignment>({0, 0}, {0, 0}, [](PScreenAlignment& x) {
        x.alignmentType = PScreenAlignmentType::Auto;
        x.customScreenSize = true;
    });
    EXPECT_EQ(Rect(*odd).GetSizeDelta(), Vector2(300, 200));
    for (auto* n : {empty->GetNode(), emptyFit->GetNode()}) EXPECT_EQ(n->GetLocalScale(), Vector3(1, 1, 1));
}

// The flags are 1 for left, 2 for top, 4 for right and 8 for bottom, and the shifts start from the
// authored (50, 30). On the tablet left gives 50 - 180 = -130 and right 50 + 180 = 230. On the
// notched phone top gives 30 + 240 - 100 = 170 and bottom 30 - 240 = -210. If both flags of a pair
// are set, left and top win.
TEST_F(ScreenLayout, AttachFollowsLeftOverRightAndTopOverBottom) {
    struct Case {
        int w, h;
        int type;
        Vector2 expected;
    } cases[] = {
        // The tablet has 180 units more on each side, the notched phone 240 above and below and
        // 100 of notch at the top.
        {1536, 2048, 1 | 4, {-130, 999}}, {1536, 2048, 4, {230, 999}}, {1080, 2400, 2 | 8, {999, 170}},
        {1080, 2400, 8, {999, -210}},     {1080, 2400, 0, {999, 999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The cases carry no safe rectangle of their own, so the height decides whether the screen
        // has the notch.
        if (c.h == 2400)
            Notched();
        else
            SetScreen(c.w, c.h);
        screen->ScreenAdjust();
        auto t = Make<PScreenAttach>({100, 100}, {50, 30}, [&](PScreenAttach& x) {
            x.attachType = static_cast<PScreenAttachType>(c.type);
        });
        // What no flag of a pair moves keeps its current value, not the authored one.
        Rect(*t).SetAnchoredPosition({999, 999});
        // No step runs here, so the adjustment is called by hand after the position was
        // overwritten. 999 then marks an axis that was left alone.
        t->AdjustAttach();
        EXPECT_EQ(Rect(*t).GetAnchoredPosition(), c.expected);
        engine::Engine::Current().DestroyImmediate(t->GetNode());
    }
}

TEST_F(ScreenLayout, ASizeChangeAdjustsActiveNodesBeforeTheListenersAndTheBus) {
    screen->Init();
    world.Step();
    auto panel = Make<PScreenAlignment>(
        {1080, 1920}, {0, 0}, [](PScreenAlignment& x) { x.alignmentType = PScreenAlignmentType::Auto; });
    auto button = Make<PScreenAttach>({100, 100}, {0, -100},
                                      [](PScreenAttach& x) { x.attachType = PScreenAttachType::Top; });
    // Same settings as the panel, but switched off below, so the only difference between the two
    // is whether the node is active during the change.
    auto hidden = Make<PScreenAlignment>(
        {1080, 1920}, {0, 0}, [](PScreenAlignment& x) { x.alignmentType = PScreenAlignmentType::Auto; });
    hidden->GetNode()->SetActive(false);
    std::vector<std::string> seen;
    // The listener reads the panel and the button at the moment it is called, which proves that
    // both were already adjusted by then.
    auto listener = base::ToValue(std::function<void(Vector2)>([&](Vector2 s) {
                        seen.push_back("listener " + std::to_string(int(s.y)) + " panel " +
                                       std::to_string(int(Rect(*panel).GetSizeDelta().y)) + " button " +
                                       std::to_string(int(Rect(*button).GetAnchoredPosition().y)));
                    })).AsFunction();
    screen->RegistCanvasSizeEvent(listener);
    PSltCtr::Slt<PModule::PNotifyCtr>()->AddNotify(
        "ui_screennode_sizechanged", [&](const std::string&, std::uint32_t, const base::Args& args) {
            const Int2 s = base::FromValue<Int2>((*args)[0]);
            seen.push_back("bus " + std::to_string(s.y));
        });
    Notched();
    world.Step();
    // The panel loses the 100 of the notch, 2400 - 100 = 2300. The button starts from its authored
    // -100, goes up by 240 with the top edge and down by 100 for the notch, which makes 40. The
    // bus comes last.
    EXPECT_THAT(seen, testing::ElementsAre("listener 2400 panel 2300 button 40", "bus 2400"));
    EXPECT_EQ(Rect(*hidden).GetSizeDelta(), Vector2(1080, 1920)) << "inactive nodes wait";
    seen.clear();
    SetScreen(1080, 1920);
    world.Step();
    // Back on the design screen both nodes have their authored values again, so the first
    // adjustment left no remainder in the second.
    EXPECT_THAT(seen, testing::ElementsAre("listener 1920 panel 1920 button -100", "bus 1920"));
}

TEST_F(ScreenLayout, InsetsAndPlacementsThatAreNoNumbersLeaveNoNumberBehind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The missing numbers stand in the left position and the height, so the left, right and top
    // insets cannot be computed.
    SetScreen(1080, 2400, {nan, 0, 1080, nan});
    screen->ScreenAdjust();
    auto a = Make<PScreenAlignment>(
        {1080, 1920}, {0, 0}, [](PScreenAlignment& x) { x.alignmentType = PScreenAlignmentType::Auto; });
    auto t = Make<PScreenAttach>({100, 100}, {0, -100}, [](PScreenAttach& x) {
        x.attachType = static_cast<PScreenAttachType>(1 | 2);
    });
    // The insets that are no numbers count as none.
    EXPECT_EQ(Rect(*a).GetSizeDelta(), Vector2(1080, 2400));
    EXPECT_EQ(Rect(*a).GetAnchoredPosition(), Vector2(0, 0));
    // The top edge still moves up by 240 with the tall canvas, -100 + 240 = 140. Only the inset of
    // the safe area is dropped, not the whole shift.
    EXPECT_EQ(Rect(*t).GetAnchoredPosition(), Vector2(0, 140));
    // An authored placement that is no number leaves the node where it is.
    SetScreen(1080, 1920);
    screen->ScreenAdjust();
    // A width that is no number fails every comparison, so a plain test for zero or less would let
    // it through into the scale.
    auto bad = Make<PScreenAlignment>({nan, 100}, {0, 0}, [](PScreenAlignment& x) {
        x.alignmentType = PScreenAlignmentType::Auto;
        x.customScreenSize = true;
    });
    EXPECT_EQ(bad->GetNode()->GetLocalScale(), Vector3(1, 1, 1));
    auto badAttach = Make<PScreenAttach>({100, 100}, {nan, 5},
                                         [](PScreenAttach& x) { x.attachType = PScreenAttachType::Left; });
    // Only y is compared: x was given as no number, and such a value is not equal even to itself.
    EXPECT_EQ(Rect(*badAttach).GetAnchoredPosition().y, 5);
}

TEST_F(ScreenLayout, WithoutAControllerTheSequenceSendsZero) {
    auto node = engine::Node::Create("canvas");
    node->AddComponent<RectTransform>();
    // The node is made while the controllers still exist and outlives them, so its size sequence
    // has to cope with finding none.
    auto sn = node->AddComponent<PModule::PScreenNode>();
    PSltCtr::DestroySltAll();
    PSltCtr::RunOnStart();
    std::vector<Vector2> got;
    sn->AddSizeListener(
        base::ToValue(std::function<void(Vector2)>([&](Vector2 s) { got.push_back(s); })).AsFunction());
    std::vector<Int2> posted;
    // The bus is itself one of the singletons destroyed above, so the handler is added to the one
    // obtained afterwards.
    PSltCtr::Slt<PModule::PNotifyCtr>()->AddNotify(
        "ui_screennode_sizechanged", [&](const std::string&, std::uint32_t, const base::Args& args) {
            posted.push_back(base::FromValue<Int2>((*args)[0]));
        });
    sn->OnScreenSizeChanged();
    // The zero size is sent to the listener and to the bus alike, so both are still told of the
    // change when no size can be had.
    EXPECT_EQ(got, std::vector<Vector2>{Vector2(0, 0)});
    EXPECT_EQ(posted, std::vector<Int2>{Int2(0, 0)});
}

TEST_F(ScreenLayout, AFollowerStaysOverItsWorldNodeAndStopsWhenItGoes) {
    screen->Init();
    world.Step();
    auto camNode = engine::Node::Create("MainCamera");
    camNode->SetLocalPosition({0, 0, -10});
    auto cam = camNode->AddComponent<engine::Camera>();
    // The follower works with the main camera, so the flag has to be set before its Init is
    // called.
    cam->isMain = true;
    cam->orthographic = true;
    auto target = engine::Node::Create("unit");
    auto follow = Make<PModule::PUIFollow>({10, 10}, {0, 0}, [](PModule::PUIFollow&) {});
    EXPECT_FALSE(follow->GetEnabled()) << "idle until Init";
    follow->Init(target.get(), {5, 7});
    EXPECT_TRUE(follow->GetEnabled());
    // The target projects to the middle of the view, which is zero on the canvas, so the offset
    // alone remains. No step was needed: Init places the node at once.
    EXPECT_EQ(Rect(*follow).GetAnchoredPosition(), Vector2(5, 7));
    // The right edge of the view: half the view height is 5 units, the aspect 1080:1920.
    target->SetLocalPosition({5.0f * 1080 / 1920, 0, 0});
    world.Step();
    // The target at 5 * 1080 / 1920 = 2.8125 units is on the right edge of the view, which is half
    // of the 1080 canvas, 540, plus the offset of 5.
    EXPECT_NEAR(Rect(*follow).GetAnchoredPosition().x, 540 + 5, 1e-3);
    // A wider canvas counts from the next frame on.
    SetScreen(1536, 2048);
    world.Step();
    // The follower keeps its own copy of the canvas size, and this step refreshes it. The target
    // is moved only afterwards, so the next step already computes with 1440 and lands at 720 + 5.
    EXPECT_EQ(follow->canvasSize, Vector2(1440, 1920));
    target->SetLocalPosition({5.0f * 1536 / 2048, 0, 0});
    world.Step();
    EXPECT_NEAR(Rect(*follow).GetAnchoredPosition().x, 720 + 5, 1e-3);

    // The target is destroyed while it is still followed. The next step has to notice this, switch
    // the follower off and raise no error.
    engine::Engine::Current().DestroyImmediate(target.get());
    world.Step();
    EXPECT_FALSE(follow->GetEnabled()) << "a gone target stops it";
    EXPECT_TRUE(world.Errors().empty());
    // Init again without a main camera leaves it idle.
    cam->SetEnabled(false);
    auto other = engine::Node::Create("other");
    follow->Init(other.get(), {0, 0});
    EXPECT_FALSE(follow->GetEnabled());
    // The size changes after the follower itself is gone, so a listener it had left behind would
    // be called here and show up as an error.
    engine::Engine::Current().DestroyImmediate(follow->GetNode());
    SetScreen(1080, 1920);
    world.Step();
    EXPECT_TRUE(world.Errors().empty());
}

}  // namespace
