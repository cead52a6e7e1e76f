/*
 * Drives a scroll view with simulated touches and stepped frames, and checks where its content
 * ends up. The fixture's content is 2000 high in a 400 high view and pinned at the top, so its
 * anchored y runs from 0 at the top to 1600 at the bottom, while the normalised position runs from
 * 1 to 0. Input only takes effect when the world steps, so each press, move or release is followed
 * by a frame. Two further tests cover flipping a rectangle layout and moving between controls by
 * direction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectFlip.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "support/World.h"

namespace {

using engine::Input;
using engine::Node;
using engine::RectTransform;
using engine::ScrollMovement;
using engine::ScrollView;
using engine::Vector2;

// A 400 x 400 view in the middle of a 1080 x 1920 overlay canvas (screen pixels are canvas
// units) scrolling a 400 x 2000 content pinned by its top edge.
struct ScrollFixture : ::testing::Test {
    // Declared first, so it exists before the nodes are created and is destroyed after the
    // fixture's own references to them.
    test::World world;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    std::shared_ptr<ScrollView> view;
    std::shared_ptr<RectTransform> content;
    std::vector<Vector2> heard;

    ScrollFixture() {
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::UiRaycaster>();
        engine::EventSystem::Current();
        auto node = Node::Create("View", canvas.get());
        // The Image also brings the RectTransform that the next line fetches.
        node->AddComponent<engine::Image>();
        node->GetComponent<RectTransform>()->SetSizeDelta({400, 400});
        view = node->AddComponent<ScrollView>();
        view->scrollsHorizontally = false;
        auto c = Node::Create("Content", node.get());
        content = c->AddComponent<RectTransform>();
        // Anchor and pivot both sit at the top edge, which makes the anchored y the distance
        // scrolled down the content.
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({400, 2000});
        content->SetAnchoredPosition({0, 0});
        view->content = content;
        view->ValueChanged().Add([this](Vector2 v) { heard.push_back(v); });
        world.Step();
        // Setting up may itself be reported in the first frame, so the record is emptied and tests
        // count only their own changes.
        heard.clear();
    }
    float Y() const { return content->GetAnchoredPosition().y; }
    // A drag from the view's middle: 10 pixels up to start it, then `dy` pixels in `steps`
    // frames; the finger stays down.
    void Drag(float dy, int steps) {
        Input::Current().Press(0, {540, 960});
        world.Step();
        Input::Current().Move(0, {540, 970});
        world.Step();
        for (int i = 1; i <= steps; ++i) {
            // The offset is computed from the start on each pass, so rounding does not add up and
            // the last frame lands exactly on 970 + dy. For Drag(300, 3) the finger passes 1070,
            // 1170 and 1270.
            Input::Current().Move(0, {540, 970 + dy * static_cast<float>(i) / static_cast<float>(steps)});
            world.Step();
        }
    }
    void Lift() {
        Input::Current().Release(0);
        world.Step();
    }
};

TEST_F(ScrollFixture, TheNormalisedPositionFollowsTheViewAlongTheContent) {
    EXPECT_FLOAT_EQ(view->GetNormalizedPosition(1), 1);  // the top shows
    view->SetNormalizedPosition(1, 0);
    EXPECT_FLOAT_EQ(Y(), 1600);
    view->SetNormalizedPosition(1, 0.25f);
    // The range is 2000 - 400 = 1600, and 0.25 from the bottom means (1 - 0.25) * 1600 = 1200.
    EXPECT_FLOAT_EQ(Y(), 1200);
    EXPECT_FLOAT_EQ(view->GetNormalizedPosition(1), 0.25f);
    // A NaN has to be dropped, or it would spread into the content's position and everything
    // computed from it.
    view->SetNormalizedPosition(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Y(), 1200);

    // A content shorter than the view rests where its pivot puts it, at either end.
    content->SetSizeDelta({400, 100});
    content->SetAnchoredPosition({0, 0});
    view->SetNormalizedPosition(1, 0);
    EXPECT_FLOAT_EQ(Y(), 0);
    view->SetNormalizedPosition(1, 1);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(ScrollFixture, ValueChangedIsToldOnceAtTheEndOfAFrameThatMovedTheContent) {
    content->SetAnchoredPosition({0, 100});
    content->SetAnchoredPosition({0, 200});
    EXPECT_TRUE(heard.empty());
    world.Step();
    ASSERT_EQ(heard.size(), 1u);
    // Two moves in one frame give one call that carries the final place: 1 - 200 / 1600 = 0.875.
    EXPECT_FLOAT_EQ(heard[0].y, 1 - 200.0f / 1600);
    world.Steps(3);
    EXPECT_EQ(heard.size(), 1u);
    // The range grows to 3000 - 400 = 2600, so the unchanged y of 200 now means about 0.923. That
    // change of value is enough for a second call.
    content->SetSizeDelta({400, 3000});  // the bounds changed, the position did not
    world.Step();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ScrollFixture, ADragMovesTheContentAlongTheAxesThatScroll) {
    Drag(300, 3);
    EXPECT_TRUE(view->IsDragging());
    // The 10 pixels that start the drag are not applied to the content, so it has moved 300 and
    // not 310.
    EXPECT_NEAR(Y(), 300, 0.01);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, 0);
    // Switched off before the finger lifts, since the content would otherwise glide on and the
    // position could not be compared.
    view->inertia = false;
    Lift();
    EXPECT_FALSE(view->IsDragging());
    EXPECT_NEAR(Y(), 300, 0.01);
}

TEST_F(ScrollFixture, ClampedStopsAtTheBoundsAndElasticSpringsBackOnScaledTime) {
    view->movement = ScrollMovement::Clamped;
    // Pulling down at the top would take y below 0, which is outside the range, so the content
    // does not move.
    Drag(-300, 3);
    EXPECT_FLOAT_EQ(Y(), 0);
    Lift();

    view->movement = ScrollMovement::Elastic;
    Drag(-300, 3);
    const float pulled = Y();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -290);  // it gives less than the finger moved
    // Time is stopped before the release, so the frame inside Lift cannot begin the spring back
    // either.
    world.Engine().GetTime().timeScale = 0;
    Lift();
    world.Steps(30);
    EXPECT_FLOAT_EQ(Y(), pulled);  // no scaled time, no spring
    world.Engine().GetTime().timeScale = 1;
    world.Steps(60);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_EQ(view->velocity, Vector2::zero);
}

TEST_F(ScrollFixture, InertiaGlidesOnAfterTheDragAndDiesDown) {
    // This is 100 pixels a frame, so the content still has speed when the finger lifts, and its
    // end at 600 leaves room to glide before the bound at 1600.
    Drag(600, 6);
    const float released = Y();
    Lift();
    world.Step();
    const float after = Y();
    EXPECT_GT(after, released);
    world.Steps(600);
    // The velocity must reach exactly zero and not just become small, otherwise the content would
    // keep creeping and never rest.
    EXPECT_EQ(view->velocity, Vector2::zero);
    const float rest = Y();
    world.Steps(10);
    EXPECT_FLOAT_EQ(Y(), rest);

    // The same glide without inertia stops where the finger left it.
    view->inertia = false;
    content->SetAnchoredPosition({0, 0});
    world.Step();
    Drag(600, 6);
    const float stopped = Y();
    Lift();
    world.Steps(5);
    EXPECT_FLOAT_EQ(Y(), stopped);
}

TEST(RectFlipTest, SwapAndMirrorTurnTheLayoutKeepingWhereItSits) {
    test::World world;
    auto parent = Node::Create("P");
    auto prt = parent->AddComponent<RectTransform>();
    prt->SetSizeDelta({200, 100});
    auto child = Node::Create("C", parent.get());
    auto rt = child->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0.25f});
    rt->SetAnchorMax({0.5f, 0.25f});
    rt->SetPivot({0.2f, 0.5f});
    rt->SetSizeDelta({10, 30});
    rt->SetAnchoredPosition({4, 6});

    // Called on the parent, yet the child's anchors, pivot, size and anchored position have their
    // x and y exchanged too. The expected values below are the child's setup with each pair
    // reversed.
    engine::RectFlip::SwapAxes(*prt, true);
    EXPECT_EQ(prt->GetSizeDelta(), Vector2(100, 200));
    EXPECT_EQ(rt->GetAnchorMin(), Vector2(0.25f, 0));
    EXPECT_EQ(rt->GetAnchorMax(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(rt->GetPivot(), Vector2(0.5f, 0.2f));
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(30, 10));
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(6, 4));

    // Mirrors axis 1, which is y. Each anchor becomes 1 minus the opposite one, so min is 1 - 0.5
    // = 0.5 and max is 1 - 0 = 1, which keeps min below max. The pivot becomes 1 - 0.2 = 0.8, the
    // offset changes sign and x is untouched.
    engine::RectFlip::Mirror(*rt, 1, false);
    EXPECT_EQ(rt->GetAnchorMin(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(rt->GetAnchorMax(), Vector2(0.25f, 1));
    EXPECT_FLOAT_EQ(rt->GetPivot().y, 0.8f);
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(6, -4));
}

// Records what reaches a control.
class Probe : public engine::Selectable {};

TEST(SelectableTest, AutomaticNavigationFindsTheNearestControlInTheDirection) {
    test::World world;
    // The nodes have no parent, so the local positions given here can be compared with each other
    // directly. The caller must hold the returned pointers while the controls are in use.
    auto make = [](const char* name, Vector2 at) {
        auto n = Node::Create(name);
        n->AddComponent<RectTransform>()->SetSizeDelta({10, 10});
        n->SetLocalPosition({at.x, at.y, 0});
        return n;
    };
    auto a = make("a", {0, 0}), right = make("right", {100, 0}), far = make("far", {300, 10}),
         up = make("up", {5, 100});
    auto sa = a->AddComponent<Probe>();
    auto sr = right->AddComponent<Probe>();
    far->AddComponent<Probe>();
    auto su = up->AddComponent<Probe>();
    EXPECT_EQ(sa->FindSelectableOnRight(), sr.get());
    EXPECT_EQ(sa->FindSelectableOnUp(), su.get());
    EXPECT_EQ(sa->FindSelectableOnLeft(), nullptr);
    // The mode limits which directions are searched, so Up finds nothing although the control
    // above is still there.
    sa->navigation.mode = engine::NavigationMode::Horizontal;
    EXPECT_EQ(sa->FindSelectableOnUp(), nullptr);
    // A control that cannot be used is passed over, and the search goes on to the next one in that
    // direction, 300 away.
    sr->interactable = false;
    sa->navigation.mode = engine::NavigationMode::Automatic;
    EXPECT_EQ(sa->FindSelectableOnRight()->GetNode()->GetName(), "far");

    // A move goes from the selected control to its neighbour.
    sa->Select();
    engine::Navigator::Current().Move(engine::MoveDirection::Up);
    EXPECT_EQ(engine::Navigator::Current().Selected(), su.get());
    // Deactivating the node of the selected control clears the selection, so the navigator does
    // not keep pointing at a control that is not active.
    up->SetActive(false);
    EXPECT_EQ(engine::Navigator::Current().Selected(), nullptr);
}

}  // namespace
