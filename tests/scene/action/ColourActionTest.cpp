/*
 * Runs fades and tints on nodes carrying different visuals and checks which colour each action
 * writes and when its end callback comes. An action makes its first step inside the Run call, so a
 * one second action at 0.25 s a frame takes that call and three frames to reach its end value, and
 * one more frame to call back. The flags pile up in the fixture's ends list: 1 for an action that
 * finished, 0 for one that was stopped. The two skeleton components below store a plain colour so
 * that tests can read back what was written.
 */
#include <gmock/gmock.h>

#include "ActionTestSupport.h"
#include "engine/anim/SkeletonColorTarget.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "scene/action/PFadeTo.h"

namespace {

using actiontest::ActionWorld;
using actiontest::Timeline;
using engine::Color;
using engine::Node;
using PModule::PActionCtr;
using PModule::PEaseType;
using PModule::PFade;
using PModule::PFadeBy;
using PModule::PFadeTo;
using PModule::PTintBy;
using PModule::PTintTo;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

// Skeletons as the run time will give them: a world skeleton, and a UI skeleton that is a
// graphic too, with a colour of its own.
struct WorldSkeleton : engine::Component, engine::SkeletonColorTarget {
    Color color = Color::white;
    Color GetSkeletonColor() const override { return color; }
    void SetSkeletonColor(Color c) override { color = c; }
};
// Holds two separate colours, the one inherited from Graphic and its own skeleton colour, so a
// test can tell which of the two an action wrote.
struct UiSkeleton : engine::Graphic, engine::SkeletonColorTarget {
    Color skeleton = Color::white;
    Color GetSkeletonColor() const override { return skeleton; }
    void SetSkeletonColor(Color c) override { skeleton = c; }
};

using ColourTest = ActionWorld;

TEST_F(ColourTest, FadesStepTheAlphaAndAddUpWhenAdditive) {
    auto image = node->AddComponent<engine::Image>();
    auto alpha = [&] { return image->GetColor().a; };
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    Run(PFadeTo::Create(1, 0));
    // The alpha reaches 0 on the fourth entry, but the callback has not come yet; it takes the
    // extra Frame() below.
    EXPECT_THAT(Timeline(*this, 4, alpha), Pointwise(FloatNear(1e-6f), {0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.4f);
    Frame();
    EXPECT_THAT(ends, ElementsAre(1));

    // Additive, in both orders: the fade to 0 captures its change from what it finds.
    for (bool fadeToFirst : {true, false}) {
        // With the fade to 0 first, it captures a change of -1 and the other adds -0.5, so 1 - 1 -
        // 0.5 = -0.5. In the other order the first step of the -0.5 fade leaves 0.875, the
        // captured change is -0.875, and the sum is 1 - 0.5 - 0.875 = -0.375. Alpha is not clamped
        // at 0.
        image->SetColor(Color::white);
        auto to = PFadeTo::Create(1, 0, PEaseType::Linear, false);
        auto by = PFadeBy::Create(1, -0.5f, PEaseType::Linear, false);
        Run(fadeToFirst ? PModule::PActionPtr(to) : by);
        Run(fadeToFirst ? PModule::PActionPtr(by) : to);
        Frame(4);
        EXPECT_NEAR(alpha(), fadeToFirst ? -0.5f : -0.375f, 1e-6f);
    }
}

TEST_F(ColourTest, TheFirstVisualOfTheOrderIsTheOneChanged) {
    auto image = node->AddComponent<engine::Image>();
    auto group = node->AddComponent<engine::CanvasGroup>();
    auto sprite = node->AddComponent<engine::SpriteRenderer>();
    // A duration of 0 puts the end value in place within the Run call, so no Frame() is needed
    // before the checks.
    Run(PFadeTo::Create(0, 0.3f));
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Unlike the timed fade, PFade writes the alpha of all three visuals on the node.
    Run(PFade::Create(0.4f));
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.4f);

    // A canvas group fades but is not tinted.
    auto grouped = Node::Create("group");
    auto g = grouped->AddComponent<engine::CanvasGroup>();
    g->alpha = 0.2f;
    auto by = PFadeBy::Create(0, 0.3f);
    PActionCtr::RunPAction(grouped.get(), by);
    EXPECT_FLOAT_EQ(g->alpha, 0.5f);
    EXPECT_FLOAT_EQ(std::static_pointer_cast<PFadeBy>(by->Reverse())->deltaOpacity, -0.3f);
    ends.clear();
    PActionCtr::RunPAction(grouped.get(), PTintTo::Create(0, Color::red), [&](int v) { ends.push_back(v); });
    // The tint finds nothing to change and makes no callback, yet it stays on its host, which is
    // why the stop below still reports 0 for it.
    EXPECT_TRUE(ends.empty());
    PActionCtr::StopPActionsAll(grouped.get());
    EXPECT_THAT(ends, ElementsAre(0));
}

TEST_F(ColourTest, TintsMoveAllFourChannelsAndReverseKeepsTheAlphasSign) {
    auto sprite = node->AddComponent<engine::SpriteRenderer>();
    // From white, each step takes a quarter of the change: after two steps green is 1 - 0.5 = 0.5
    // and alpha is 1 - 0.25 = 0.75.
    Run(PTintTo::Create(1, {1, 0, 0, 0.5f}));
    Frame(1);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
    Frame(3);
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 0.5f));

    sprite->color = {0.5f, 0.5f, 0.5f, 0};
    auto by = PTintBy::Create(0, {0.2f, -0.1f, 0, 0.5f});
    auto back = std::static_pointer_cast<PTintBy>(by->Reverse());
    // Red, green and blue are negated but alpha is not, so running both restores the colour and
    // adds 0.5 to alpha twice: 0 + 0.5 + 0.5 = 1.
    EXPECT_EQ(back->deltaColor, Color(-0.2f, 0.1f, 0, 0.5f));
    Run(by);
    Run(back);
    EXPECT_EQ(sprite->color, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(ColourTest, SkeletonsGetTheExactEndAlphaAndUiSkeletonsAreGraphicsFirst) {
    auto skeleton = node->AddComponent<WorldSkeleton>();
    Run(PFadeTo::Create(1, 0.2f, PEaseType::Linear, false));
    Frame(2);
    // Three steps of -0.2 have brought alpha to 0.4, and this raises it to 0.7. The fourth step
    // adds its own -0.2 and gives 0.5, then the end call a frame later writes exactly 0.2,
    // dropping the outside change.
    skeleton->color.a += 0.3f;  // something else changes it meanwhile
    Frame();
    EXPECT_NEAR(skeleton->color.a, 0.5f, 1e-6f);
    Frame();
    EXPECT_FLOAT_EQ(skeleton->color.a, 0.2f);
    EXPECT_THAT(ends, ElementsAre(1));

    auto ui = Node::Create("ui");
    auto uiSkeleton = ui->AddComponent<UiSkeleton>();
    PActionCtr::RunPAction(ui.get(), PTintTo::Create(0, {0, 1, 0, 1}));
    EXPECT_EQ(uiSkeleton->GetColor(), Color(0, 1, 0, 1));
    // The timed tint stops at the Graphic colour, while the PFade below reaches both colours.
    EXPECT_EQ(uiSkeleton->skeleton, Color::white);
    PActionCtr::RunPAction(ui.get(), PFade::Create(0.25f));
    EXPECT_FLOAT_EQ(uiSkeleton->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(uiSkeleton->skeleton.a, 0.25f);
}

TEST_F(ColourTest, WithoutAVisualTimedKindsEndSilentlyAndAFadeStillCallsBack) {
    Run(PFadeTo::Create(1, 0));
    Run(PTintBy::Create(0, Color::red));
    Run(PFade::Create(0.5f));
    Frame(6);
    // The single flag comes from PFade; the fade and the tint remain on the host as the two
    // counted actions.
    EXPECT_THAT(ends, ElementsAre(1));
    EXPECT_EQ(Host()->ActionCount(), 2u);

    // A visual removed mid-run ends the action the same way.
    auto image = node->AddComponent<engine::Image>();
    Run(PFadeTo::Create(1, 0));
    world.Engine().DestroyImmediate(image.get());
    Frame(6);
    // The local shared pointer keeps the destroyed image readable. Its alpha is still that of the
    // first step.
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.75f);
    EXPECT_THAT(ends, ElementsAre(1));
    PActionCtr::StopPActionsAll(node.get());
    // The three zeros are for the two actions started without a visual and the one whose image was
    // removed.
    EXPECT_THAT(ends, ElementsAre(1, 0, 0, 0));
}

}  // namespace
