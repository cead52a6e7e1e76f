/*
 * Runs the UI fitting components against a live test world: a box that scales itself into its
 * limits, a countdown and count-up timer, and a filter that switches node trees between two
 * layers. Each test builds nodes, changes a size, a script field or a detail level, then reads
 * back scales, texts or layers. Size and layer changes are checked straight after the call, while
 * text-driven sizes and timer texts need a world step first. The detail level and its listener
 * list are static, so they outlive a test and the fixture resets them.
 */
#include <gmock/gmock.h>

#include <limits>

#include "engine/object/TypeBinding.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "scene/SceneFixture.h"
#include "scene/map/MapCamera.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PLodFilter.h"
#include "scene/ui/PUITimer.h"
#include "scene/ui/UIAdjustSize.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using PModule::PLodFilter;
using PModule::PSltCtr;
using PModule::PUITimer;
using PModule::UIAdjustSize;

struct UiFit : scenetest::SceneFixture {
    engine::Node* canvas = PSltCtr::Slt<PModule::PScreenCtr>()->GetCanvas()->GetNode();

    // Both are static state: a level or a listener left behind would decide what the next test's
    // filters show when they wake.
    ~UiFit() override {
        PModule::MapCamera::currentLodLevel = 1;
        PLodFilter::onLodChange().clear();
    }
    // A box under the canvas, built inactive so the box's limits are set before it wakes.
    std::shared_ptr<UIAdjustSize> Box(const std::function<void(UIAdjustSize&, engine::Node&)>& set) {
        auto node = engine::Node::Create("box", canvas);
        node->SetActive(false);
        node->AddComponent<RectTransform>();
        auto box = node->AddComponent<UIAdjustSize>();
        set(*box, *node);
        // Activation has to follow the callback, because the box reads its limits and the authored
        // scale as it wakes.
        node->SetActive(true);
        return box;
    }
    // The node must already carry a RectTransform, since the result is dereferenced directly.
    static RectTransform& Rect(const engine::Component& c) {
        return *c.GetNode()->GetComponent<RectTransform>();
    }
};

// The factor is the smaller of limit over shown size for each limited axis, capped at 1. A limit
// of 0 leaves its axis out, so 900x400 with only a height limit of 100 gives 0.25. With 400 by 100
// and a size of 800x150 the width decides: 0.5 against 0.67. An empty size keeps a factor of 1.
TEST_F(UiFit, TheBoxScalesItsShownSizeIntoItsLimits) {
    struct Case {
        float maxW, maxH;
        Vector2 size;
        float scale;
    } cases[] = {
        {400, 0, {500, 50}, 0.8f},    {400, 0, {300, 50}, 1},   {400, 100, {800, 150}, 0.5f},
        {400, 100, {300, 200}, 0.5f}, {400, 100, {300, 80}, 1}, {0, 100, {900, 400}, 0.25f},
        {0, 0, {900, 400}, 1},        {400, 0, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        auto box = Box([&](UIAdjustSize& b, engine::Node& n) {
            b.m_MaxWidth = c.maxW;
            b.m_MaxHeight = c.maxH;
            n.SetLocalScale({2, 2, 2});
        });
        // The authored scale of 2 counts in the shown size; every fit starts from it.
        Rect(*box).SetSizeDelta({c.size.x / 2, c.size.y / 2});
        // For the first case a size delta of 250 shows as 500 at scale 2, the limit of 400 gives
        // 0.8, and the final scale is 1.6.
        EXPECT_FLOAT_EQ(box->GetNode()->GetLocalScale().x, 2 * c.scale);
        EXPECT_FLOAT_EQ(box->GetNode()->GetLocalScale().z, 2 * c.scale);
    }
}

TEST_F(UiFit, AMinimumFontSizeStopsTheShrinkAndFixesTheWidth) {
    // Font size 40 with a minimum of 20 allows shrinking to 0.5 at the least, so a width limit of
    // 400 can hold text up to 400 / 0.5 = 800 wide.
    auto make = [&](const std::string& s, float maxW, float maxH) {
        return Box([&](UIAdjustSize& b, engine::Node& n) {
            auto text = n.AddComponent<engine::Text>();
            text->SetFontSize(40);
            text->SetHorizontalOverflow(engine::HorizontalFit::Overflow);
            text->SetText(s);
            n.AddComponent<engine::SizeToContent>();
            b.m_MaxWidth = maxW;
            b.m_MaxHeight = maxH;
            b.m_FontSizeMin = 20;
        });
    };
    auto fitter = [](const UIAdjustSize& b) { return b.GetNode()->GetComponent<engine::SizeToContent>(); };
    auto shortBox = make("wide enough for two boxes", 400, 0);
    auto longBox = make(std::string(60, 'W'), 400, 0);
    EXPECT_EQ(fitter(*shortBox)->GetWidthFit(), engine::SizeFit::Preferred);
    EXPECT_EQ(fitter(*shortBox)->GetHeightFit(), engine::SizeFit::Unchanged);
    EXPECT_FLOAT_EQ(longBox->minFontScale, 0.5f);
    EXPECT_FLOAT_EQ(longBox->widthAtMinFont, 800);
    // The size-to-content component writes the preferred width during the step, and that size
    // change is what triggers the box's fit.
    world.Step();
    const float preferred = shortBox->GetNode()->GetComponent<engine::Text>()->PreferredWidth();
    // Between 400 and 800 the text needs shrinking but stays above the minimum scale, so the
    // fitter must remain on. The two asserts keep the short text in that range.
    ASSERT_GT(preferred, 400);
    ASSERT_LT(preferred, 800);
    EXPECT_NEAR(shortBox->GetNode()->GetLocalScale().x, 400 / preferred, 1e-5);
    EXPECT_TRUE(fitter(*shortBox)->GetEnabled());
    // Past the minimum: scale 0.5, 800 wide, the fitter off, and it stays so frame after frame.
    EXPECT_EQ(longBox->GetNode()->GetLocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Rect(*longBox).GetSizeDelta().x, 800);
    EXPECT_FALSE(fitter(*longBox)->GetEnabled());
    const float height = Rect(*longBox).GetSizeDelta().y;
    // The box's own write of 800 is a size change too; extra frames show that it doesn't switch
    // the fitter back on.
    world.Steps(3);
    EXPECT_FALSE(fitter(*longBox)->GetEnabled());
    EXPECT_EQ(Rect(*longBox).GetSizeDelta(), Vector2(800, height));
    // A size change from outside turns the fitter back on, which sizes the text again.
    Rect(*longBox).SetSizeDelta({10, height});
    // The fitter is on again at once, before a step; the next step measures the text and the box
    // settles at 800 as before.
    EXPECT_TRUE(fitter(*longBox)->GetEnabled());
    world.Step();
    EXPECT_EQ(Rect(*longBox).GetSizeDelta().x, 800);
    EXPECT_FALSE(fitter(*longBox)->GetEnabled());

    // Without a width limit the width stays as it was (not 0 / 0.5); only the scale is held.
    auto tall = make(std::string(60, 'W'), 0, 10);
    world.Step();
    // A line at font size 40 is over 20 high, so the height limit of 10 asks for less than 0.5 and
    // the minimum holds the scale there.
    EXPECT_EQ(tall->GetNode()->GetLocalScale().x, 0.5f);
    EXPECT_EQ(Rect(*tall).GetSizeDelta().x, 100);
    EXPECT_FALSE(fitter(*tall)->GetEnabled());

    // A lower minimum from a script, and no minimum without a text.
    longBox->SetFontSizeMin(4);
    // The setter recomputes the ratio at once: 4 / 40 = 0.1.
    EXPECT_FLOAT_EQ(longBox->minFontScale, 0.1f);
    auto bare = Box([](UIAdjustSize& b, engine::Node&) { b.m_FontSizeMin = 20; });
    // -1 marks that no minimum scale applies, as there is no font size to divide by.
    EXPECT_EQ(bare->minFontScale, -1);
    // With a minimum but no size-to-content, size changes do nothing.
    auto unfitted = Box([](UIAdjustSize& b, engine::Node& n) {
        n.AddComponent<engine::Text>()->SetFontSize(40);
        b.m_MaxWidth = 100;
        b.m_FontSizeMin = 20;
    });
    // A width of 1000 against a limit of 100 would call for shrinking, yet the scale stays 1.
    Rect(*unfitted).SetSizeDelta({1000, 50});
    EXPECT_EQ(unfitted->GetNode()->GetLocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(world.Errors().empty());
}

// Hours are padded to two digits but not cut off: 3725 is 1 * 3600 + 2 * 60 + 5, and 360000 gives
// 100 hours. A negative count gives dashes.
TEST_F(UiFit, FormatSecondsWritesHoursPastNinetyNine) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00"},
        {9, "00:00:09"},
        {10, "00:00:10"},
        {3725, "01:02:05"},
        {45296, "12:34:56"},
        {36000, "10:00:00"},
        {360000, "100:00:00"},
        {-1, "--:--:--"},
        {std::numeric_limits<std::int64_t>::max(), "2562047788015215:30:07"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(PUITimer::FormatSeconds(t), text) << t;
}

TEST_F(UiFit, TimersShowWhatScriptsWriteFromTheCalendarClockEachFrame) {
    auto node = engine::Node::Create("timer", canvas);
    auto text = node->AddComponent<engine::RichText>();
    auto timer = node->AddComponent<PUITimer>();
    // The timers count in whole seconds, while the wall clock gives milliseconds.
    const std::int64_t now = world.Wall().NowUnixMs() / 1000;
    Lua();
    Run("function __set(t) timer = t end");
    // The component is handed to a script function that keeps it in a global, so the later script
    // snippets can write its fields by name.
    base::Value v(std::static_pointer_cast<base::Object>(timer));
    std::string error;
    ASSERT_TRUE(Lua()->luaState->CallPath("__set", std::span<const base::Value>(&v, 1), nullptr, &error))
        << error;

    Run("timer.endTs = " + std::to_string(now + 3725));
    world.Step();
    EXPECT_EQ(text->GetText(), "01:02:05");
    world.Wall().Advance(1000);
    world.Step();
    EXPECT_EQ(text->GetText(), "01:02:04");
    // The clock now stands at now + 3726, one second past the end, so the remaining time is -1.
    world.Wall().Advance(3725 * 1000);
    world.Step();
    EXPECT_EQ(text->GetText(), "--:--:--") << "a passed end";
    // Counting up needs a non-zero end as well.
    text->SetText("");
    // With the clock at now + 3726 and the start at now + 3683, 43 seconds have passed; they
    // appear once the end is no longer 0.
    Run("timer.timerType = PModule.TimerType.Timing  timer.endTs = 0  timer.beginTs = " +
        std::to_string(now + 3725 - 42));
    world.Step();
    EXPECT_EQ(text->GetText(), "");
    Run("timer.endTs = 1");
    world.Step();
    EXPECT_EQ(text->GetText(), "00:00:43");
    // Times far off in 64 bits neither wrap around nor stop the frame.
    Run("timer.beginTs = math.mininteger");
    world.Step();
    // Now minus the smallest 64-bit value doesn't fit in 64 bits, so the elapsed time is held at
    // the largest one.
    EXPECT_EQ(text->GetText(), "2562047788015215:30:07");
    Run("timer.timerType = PModule.TimerType.CountDown  timer.endTs = math.mininteger");
    world.Step();
    // Here a wrapped difference would turn positive and show a time; the dashes prove that it
    // stays negative.
    EXPECT_EQ(text->GetText(), "--:--:--");
    Run("timer.timerType = 5  timer.endTs = 99");
    world.Step();
    EXPECT_EQ(text->GetText(), "--:--:--") << "an unknown type shows nothing new";
    EXPECT_EQ(Eval("timer.endTs").AsInt64(), 99);

    // Without its own text (or with autoLink off) a timer does nothing.
    auto bare = engine::Node::Create("bare", canvas)->AddComponent<PUITimer>();
    bare->endTs = now + 5;
    auto unlinked = engine::Node::Create("unlinked", canvas);
    auto quiet = unlinked->AddComponent<engine::RichText>();
    // Inactive while autoLink is cleared, because the text is looked up when the timer wakes.
    unlinked->SetActive(false);
    unlinked->AddComponent<PUITimer>()->autoLink = false;
    unlinked->GetComponent<PUITimer>()->endTs = now + 5;
    unlinked->SetActive(true);
    world.Step();
    EXPECT_EQ(quiet->GetText(), "");
    EXPECT_TRUE(world.Errors().empty());
}

// Layer 12 is shown and 13 hidden. The root filter covers levels 1 and 2, and the nested one level
// 3 for its own subtree, where the root's layer does not reach.
TEST_F(UiFit, DetailFiltersMoveTheirTreeBetweenTheShownAndHiddenLayers) {
    auto root = engine::Node::Create("area");
    auto child = engine::Node::Create("house", root.get());
    auto leaf = engine::Node::Create("flag", child.get());
    auto nested = engine::Node::Create("tower", child.get());
    auto top = engine::Node::Create("roof", nested.get());
    root->SetActive(false);
    root->AddComponent<PLodFilter>()->lodLayer = static_cast<PModule::LodLayer>(1 | 2);
    nested->AddComponent<PLodFilter>()->lodLayer = PModule::LodLayer::LOD3;
    root->SetActive(true);
    auto layers = [&] {
        return std::vector<int>{root->GetLayer(), child->GetLayer(), leaf->GetLayer(), nested->GetLayer(),
                                top->GetLayer()};
    };
    using testing::ElementsAre;
    EXPECT_THAT(layers(), ElementsAre(12, 12, 12, 13, 13)) << "level 1 on enable";

    auto camNode = engine::Node::Create("map");
    camNode->SetActive(false);
    auto cam = camNode->AddComponent<PModule::MapCamera>();
    cam->ChangeLod(3);
    // The stored level is a bit, not the number: level 3 becomes 1 << 2 = 4, which is tested
    // against each filter's mask.
    EXPECT_EQ(PModule::MapCamera::currentLodLevel, 4);
    EXPECT_THAT(layers(), ElementsAre(13, 13, 13, 12, 12));
    // The same visibility again sets nothing.
    child->SetLayer(0);
    cam->ChangeLod(4);
    // Level 4 is outside the root's mask just as level 3 was, so the layer set by hand on the
    // child survives.
    EXPECT_EQ(child->GetLayer(), 0);
    cam->ChangeLod(2);
    EXPECT_THAT(layers(), ElementsAre(12, 12, 12, 13, 13));
    // A disabled filter still hears; enabling applies the current level.
    root->GetComponent<PLodFilter>()->SetEnabled(false);
    cam->ChangeLod(5);
    EXPECT_EQ(root->GetLayer(), 13);
    // Written directly, this notifies no listener; only the enabling below can bring the root back
    // to 12.
    PModule::MapCamera::currentLodLevel = 1;
    root->GetComponent<PLodFilter>()->SetEnabled(true);
    EXPECT_EQ(root->GetLayer(), 12);
    // Bits of no level hide; a destroyed filter leaves the listeners.
    root->GetComponent<PLodFilter>()->OnLodChange(1 << 20);
    EXPECT_EQ(root->GetLayer(), 13);
    EXPECT_EQ(PLodFilter::onLodChange().size(), 2u);
    engine::Engine::Current().DestroyImmediate(nested.get());
    EXPECT_EQ(PLodFilter::onLodChange().size(), 1u);
    // The static level is already 1, but the listeners are still told, which brings the root back
    // from the hidden state forced above.
    cam->ChangeLod(1);
    EXPECT_EQ(root->GetLayer(), 12);
}

}  // namespace
