/*
 * Runs move, rotate and scale actions and compares the resulting transform with values worked out
 * by hand. Run itself applies the first step of 0.25 seconds, so a one-second action is a quarter
 * done before the first Frame call and complete after three more. Two ways of writing recur: an
 * accurate action sets the value computed from its own start and so overwrites outside changes,
 * while an additive one adds each frame's share to what it finds.
 */
#include <gmock/gmock.h>

#include "ActionTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "scene/action/PMoveTo.h"
#include "scene/action/PRotateTo.h"
#include "scene/action/PScaleTo.h"

namespace {

using actiontest::ActionWorld;
using engine::Node;
using engine::Quaternion;
using engine::Vector3;
using PModule::PActionCtr;
using PModule::PEaseType;
using PModule::PMoveBy;
using PModule::PMoveTo;
using PModule::PPlace;
using PModule::PRotate;
using PModule::PRotateBy;
using PModule::PRotateTo;
using PModule::PScale;
using PModule::PScaleBy;
using PModule::PScaleTo;
using testing::ElementsAre;

using TransformTest = ActionWorld;

// The same angle up to a whole turn.
void ExpectAngle(float actual, float expected) {
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and a single fold
    // brings it into -180 to 180. An actual 270 against an expected -90 gives 360, hence 0.
    float d = std::fmod(actual - expected, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    EXPECT_NEAR(d, 0, 1e-2f) << actual << " vs " << expected;
}

TEST_F(TransformTest, MovesWorkInTheirPositionSpace) {
    auto parent = Node::Create("parent");
    parent->SetPosition({10, 0, 0});
    node->SetParent(parent.get(), false);
    // Space 1 is the world, so the parent at x = 10 does not shift the result. The place below
    // names no space and works locally: 10 + 1 = 11.
    Run(PMoveTo::Create(0.5f, {1, 2, 3}, PEaseType::Linear, 1));
    Frame(2);
    EXPECT_EQ(node->GetPosition(), Vector3(1, 2, 3));
    Run(PPlace::Create({1, 0, 0}));
    EXPECT_EQ(node->GetPosition(), Vector3(11, 0, 0));

    // Any other value is the anchored position of the UI rectangle.
    auto ui = Node::Create("ui");
    auto rect = ui->AddComponent<engine::RectTransform>();
    for (int space : {2, 5, -1}) {
        rect->SetAnchoredPosition3D({0, 0, 7});
        // A zero duration applies the whole change inside this call. The z of 7 survives because
        // the change is added and its own z is 0.
        PActionCtr::RunPAction(ui.get(), PMoveBy::Create(0, {3, 4, 0}, PEaseType::Linear, space));
        EXPECT_EQ(rect->GetAnchoredPosition3D(), Vector3(3, 4, 7)) << space;
    }

    // Without a rectangle the move ends silently and stays registered until stopped.
    auto plain = Node::Create("plain");
    // The fixture's earlier runs left entries in `ends`; they have to go before silence can be
    // checked.
    ends.clear();
    PActionCtr::RunPAction(plain.get(), PMoveTo::Create(0.25f, {5, 0, 0}, PEaseType::Linear, 2),
                           [this](int v) { ends.push_back(v); });
    Frame(3);
    EXPECT_EQ(plain->GetLocalPosition(), Vector3::zero);
    EXPECT_TRUE(ends.empty());
    PActionCtr::StopPActionsAll(plain.get());
    EXPECT_THAT(ends, ElementsAre(0));
}

TEST_F(TransformTest, AnAdditiveMoveToKeepsWhatElseMovedTheNodeAndAPlaceIsOverwritten) {
    Run(PMoveTo::Create(1, {4, 0, 0}, PEaseType::Linear, 0, false));
    Frame();
    // The node is at x = 2 here. The remaining two quarters are added to whatever position they
    // find, so the foreign y of 1 survives.
    node->SetLocalPosition(node->GetLocalPosition() + Vector3(0, 1, 0));
    Frame(3);
    EXPECT_EQ(node->GetLocalPosition(), Vector3(4, 1, 0));

    node->SetLocalPosition(Vector3::zero);
    Run(PMoveTo::Create(1, {4, 0, 0}));
    // The place shows only until the move's next frame, which writes its own value again: 4 * 0.5
    // = 2.
    Run(PPlace::Create({-9, 0, 0}));
    EXPECT_FLOAT_EQ(X(), -9);
    Frame();
    EXPECT_FLOAT_EQ(X(), 2);
}

TEST_F(TransformTest, ByKindsReverseToTheNegatedChangeAndToKindsToACopy) {
    auto by = PMoveBy::Create(1, {1, 2, 3}, PEaseType::QuadEaseIn, 1);
    // The cast is unchecked, so it relies on Reverse returning the same kind of action.
    auto r = std::static_pointer_cast<PMoveBy>(by->Reverse());
    EXPECT_EQ(r->deltaVector, Vector3(-1, -2, -3));
    EXPECT_EQ(r->pEaseType, PEaseType::QuadEaseIn);
    EXPECT_EQ(r->isWorld, 1);
    EXPECT_EQ(by->deltaVector, Vector3(1, 2, 3));
    // Reversing a to-action does not lead back to its start: the result is a separate object with
    // the same end value.
    auto to = PMoveTo::Create(1, {1, 2, 3});
    auto same = std::static_pointer_cast<PMoveTo>(to->Reverse());
    EXPECT_NE(same, to);
    EXPECT_EQ(same->endVector, to->endVector);
    EXPECT_EQ(std::static_pointer_cast<PRotateBy>(PRotateBy::Create(1, {0, 90, 0})->Reverse())->deltaVector,
              Vector3(0, -90, 0));
    EXPECT_EQ(std::static_pointer_cast<PScaleBy>(PScaleBy::Create(1, 0.5f)->Reverse())->deltaVector,
              Vector3(-0.5f, -0.5f, -0.5f));
}

TEST_F(TransformTest, RotationsTurnTheShortWayOrThroughTheWholeAngle) {
    // To (0, 10, 0) from (0, 350, 0): +20 degrees about Y, either way.
    for (bool accurate : {true, false}) {
        node->SetLocalEulerAngles({0, 350, 0});
        Run(PRotateTo::Create(1, {0, 10, 0}, PEaseType::Linear, false, accurate));
        // A quarter of the 20 degrees is done: 350 + 5 = 355.
        ExpectAngle(node->GetLocalEulerAngles().y, 355);
        Frame(4);
        ExpectAngle(node->GetLocalEulerAngles().y, 10);
    }
    // By 720: additive turns twice (seen half-way at 180), accurate stays put.
    node->SetLocalRotation(Quaternion::identity);
    // The additive form adds up angles, and a quarter of 720 is 180. The accurate form works
    // towards an orientation, and 720 degrees is the one it starts from, so nothing turns.
    Run(PRotateBy::Create(1, {0, 720, 0}, PEaseType::Linear, false, false));
    ExpectAngle(node->GetLocalEulerAngles().y, 180);
    Frame(4);
    ExpectAngle(node->GetLocalEulerAngles().y, 0);
    Run(PRotateBy::Create(1, {0, 720, 0}));
    for (int i = 0; i < 4; ++i) {
        ExpectAngle(node->GetLocalEulerAngles().y, 0);
        Frame();
    }
    // By 270 accurate turns 90 the other way.
    Run(PRotateBy::Create(0, {0, 270, 0}));
    ExpectAngle(node->GetLocalEulerAngles().y, -90);

    // Each axis is brought above -180 and up to 180 by whole turns: 190 - 360 = -170, -190 + 360 =
    // 170, 540 - 360 = 180.
    EXPECT_EQ(PRotateTo::AdjustEuler({190, -190, 540}), Vector3(-170, 170, 180));
}

TEST_F(TransformTest, WorldRotationsIgnoreTheParentsTurn) {
    auto parent = Node::Create("parent");
    parent->SetEulerAngles({0, 45, 0});
    node->SetParent(parent.get(), false);
    Run(PRotate::Create({0, 30, 0}, true));
    ExpectAngle(node->GetEulerAngles().y, 30);
    // A duration of 0.25 is a single step, so this is finished inside Run. World 60 under a parent
    // turned by 45 leaves 15 locally.
    Run(PRotateTo::Create(0.25f, {0, 60, 0}, PEaseType::Linear, true));
    ExpectAngle(node->GetEulerAngles().y, 60);
    ExpectAngle(node->GetLocalEulerAngles().y, 15);
}

TEST_F(TransformTest, ScalesSetToOrAddAndAFloatFillsAllAxes) {
    auto to = PScaleTo::Create(0.5f, 2.0f);
    EXPECT_EQ(to->endVector, Vector3(2, 2, 2));
    Run(to);
    Frame(2);
    EXPECT_EQ(node->GetLocalScale(), Vector3(2, 2, 2));

    node->SetLocalScale(Vector3::one);
    // Both run at the same time, and each adds 1 in total whatever its easing: 1 + 1 + 1 = 3.
    Run(PScaleBy::Create(1, Vector3::one, PEaseType::Linear, false));
    Run(PScaleBy::Create(1, Vector3::one, PEaseType::SineEaseIn, false));
    Frame(4);
    EXPECT_EQ(node->GetLocalScale(), Vector3(3, 3, 3));

    auto half = std::make_shared<PScale>(0.5f);
    Run(half);
    EXPECT_EQ(node->GetLocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    // Held by a pause, it is found by its type code.
    auto held = std::make_shared<PScale>(Vector3::one);
    // The pause has to come before Run; a scale without a duration would otherwise finish at once
    // and no longer be registered for the search.
    held->Pause();
    Run(held);
    EXPECT_EQ(PActionCtr::StopPActionByType(node.get(), 22), held);
}

}  // namespace
