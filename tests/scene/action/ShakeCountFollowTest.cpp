/*
 * Runs shake, count and follow actions on the fixture's node and checks positions, reported values
 * and end flags after known numbers of frames. Run registers an action and starts it at once, so a
 * follow has already moved before the first Frame call. End callbacks land in `ends`, where 1
 * stands for a finished action and 0 for a stopped one, and the entries pile up within a test. A
 * follow does not end on reaching its target, so the chase test stops each one before it starts
 * another on the same node.
 */
#include <gmock/gmock.h>

#include "ActionTestSupport.h"
#include "scene/action/PCountTo.h"
#include "scene/action/PDelay.h"
#include "scene/action/PFollow.h"
#include "scene/action/PSequence.h"
#include "scene/action/PShake.h"

namespace {

using actiontest::ActionWorld;
using engine::Node;
using engine::Vector3;
using PModule::PActionCtr;
using PModule::PCountTo;
using PModule::PEaseType;
using PModule::PFollow;
using PModule::PShake;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;

using ShakeCountFollowTest = ActionWorld;

TEST_F(ShakeCountFollowTest, AShakeJigglesWithinHalfItsAmplitudeAndPutsTheNodeBack) {
    FrameTime(1.0f / 30);
    node->SetLocalPosition({10, 0, 0});
    Run(PShake::Create(0.5f, 1, 7, {2, 0, 0}));
    // Both bounds start at the rest position, so a node that never moved would pass them; `moved`
    // rules that out. An amplitude of 2 on x allows 1 to each side, hence 9 to 11, and the zero
    // amplitudes keep y and z exact.
    float low = 10, high = 10;
    bool moved = false;
    for (int i = 0; i < 15; ++i) {
        const Vector3 p = node->GetLocalPosition();
        low = std::min(low, p.x), high = std::max(high, p.x);
        moved |= p.x != 10;
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.z, 0);
        Frame();
    }
    EXPECT_TRUE(moved);
    EXPECT_GE(low, 9);
    EXPECT_LE(high, 11);
    Frame();
    EXPECT_EQ(node->GetLocalPosition(), Vector3(10, 0, 0));
    EXPECT_THAT(ends, ElementsAre(1));

    // The amplitude is the second argument times the vector: 3 * (1, 0.5, 0) = (3, 1.5, 0).
    auto amp = PShake::Create(1, 3, 5, {1, 0.5f, 0});
    EXPECT_EQ(amp->Amplitude(), Vector3(3, 1.5f, 0));
}

TEST_F(ShakeCountFollowTest, AShakeStoppedMidWayPutsTheNodeBackAtOnce) {
    FrameTime(1.0f / 30);
    node->SetLocalPosition({10, 0, 0});
    const auto id = Run(PShake::Create(0.5f, 1, 7, {2, 0, 0}));
    Frame(4);
    ASSERT_NE(node->GetLocalPosition(), Vector3(10, 0, 0));
    // The stop restores the position within the call, without another frame, and reports 0.
    PActionCtr::StopPAction(node.get(), id);
    EXPECT_EQ(node->GetLocalPosition(), Vector3(10, 0, 0));
    EXPECT_THAT(ends, ElementsAre(0));
}

TEST_F(ShakeCountFollowTest, CountsReportEveryFrameOrOnTheirStep) {
    struct Case {
        float frame, step;
        bool accurate;
        std::vector<float> values;
        float carry;
    } cases[] = {
        {0.125f, 0.25f, true, {25, 50, 75, 100}, 0},
        {0.125f, 0, true, {12.5f, 25, 37.5f, 50, 62.5f, 75, 87.5f, 100}, 0},
        {0.125f, 2, false, {12.5f, 25, 37.5f, 50, 62.5f, 75, 87.5f, 100}, 0},
        {0.25f, 0.375f, true, {50, 75, 100}, 0.25f},
    };
    for (const Case& c : cases) {
        FrameTime(c.frame);
        std::vector<float> seen;
        auto count = PCountTo::Create(
            1, 0, 100, c.step, [&](float v) { seen.push_back(v); }, PEaseType::Linear, c.accurate);
        auto host = node->GetComponent<PModule::PActionBdl>();
        if (!host) host = node->AddComponent<PModule::PActionBdl>();
        // No case expects -1, so an end callback that never runs fails the check.
        float carry = -1;
        // Play is started on the host directly because `ends` holds only flags and this check
        // needs the leftover time. Both lambdas write to locals of this iteration, so the count
        // has to finish within the 12 frames: at 0.125 they make 1.5 seconds, more than its 1.
        host->StartRoutine(count->Play(node.get(), [&](const PModule::PTimeCarry& t) { carry = *t; }));
        Frame(12);
        EXPECT_THAT(seen, Pointwise(FloatNear(1e-4f), c.values)) << c.step;
        EXPECT_NEAR(carry, c.carry, 1e-6f) << c.step;
        if (!c.accurate) {
            // A count that is not accurate moves its own `from` along, so it stands at the end
            // value afterwards.
            EXPECT_FLOAT_EQ(count->from, 100);
        }
    }
}

TEST_F(ShakeCountFollowTest, ACountEndsAtOnceOnACoveringCarryAndGoesQuietWhenStopped) {
    std::vector<float> seen;
    auto report = [&](float v) { seen.push_back(v); };
    // With no duration, the end value and the end flag both arrive inside Run.
    Run(PCountTo::Create(0, 0, 100, -1, report));
    EXPECT_THAT(seen, ElementsAre(100));
    EXPECT_THAT(ends, ElementsAre(1));

    seen.clear();
    const auto id = Run(PCountTo::Create(1, 0, 100, 0.5f, report));
    Frame();
    PActionCtr::StopPAction(node.get(), id);
    Frame(8);
    EXPECT_TRUE(seen.empty());

    // Without a reporter it still counts to its end.
    Run(PCountTo::Create(0.5f, 0, 1, -1, nullptr));
    Frame(3);
    EXPECT_THAT(ends, ElementsAre(1, 0, 1));
}

TEST_F(ShakeCountFollowTest, FollowsChaseTheirTargetByMode) {
    FrameTime(0.1f);
    auto lead = Node::Create("lead");
    lead->SetPosition({10, 0, 0});
    Run(PFollow::Create(engine::Ref<Node>(lead), 5, 1));
    // Mode 1 moves at a constant speed: 5 * 0.1 = 0.5 a frame, so 2 after four steps. It rests at
    // 10 and sets off again when the target moves.
    EXPECT_FLOAT_EQ(X(), 0.5f);
    Frame(3);
    EXPECT_FLOAT_EQ(X(), 2);
    Frame(20);
    EXPECT_FLOAT_EQ(X(), 10);
    lead->SetPosition({11, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(X(), 10.5f);
    PActionCtr::StopPActionsAll(node.get());

    node->SetPosition(Vector3::zero);
    lead->SetPosition({10, 0, 0});
    Run(PFollow::Create(engine::Ref<Node>(lead), 2, 3));
    // Mode 3 covers a share of the remaining gap, speed times frame time = 0.2: first 10 * 0.2 =
    // 2, then 2 + 8 * 0.2 = 3.6.
    EXPECT_FLOAT_EQ(X(), 2);
    Frame();
    EXPECT_FLOAT_EQ(X(), 3.6f);
    PActionCtr::StopPActionsAll(node.get());

    // The spring closes in without passing the target, also with no smoothing time at all.
    for (float spd : {3.0f, 0.0f}) {
        node->SetPosition(Vector3::zero);
        Run(PFollow::Create(engine::Ref<Node>(lead), spd, 4));
        float last = 0;
        for (int i = 0; i < 30; ++i) {
            EXPECT_GE(X(), last);
            EXPECT_LE(X(), 10);
            last = X();
            Frame();
        }
        EXPECT_NEAR(X(), 10, 0.5f);
        PActionCtr::StopPActionsAll(node.get());
    }
}

TEST_F(ShakeCountFollowTest, AFollowEndsSilentlyWithoutItsTargetOrAMode) {
    auto lead = Node::Create("lead");
    lead->SetPosition({10, 0, 0});
    // These two neither move the node nor report an end, yet they stay registered; the action
    // count at the end of the test relies on that.
    for (int mode : {0, 5}) Run(PFollow::Create(engine::Ref<Node>(lead), 5, mode));
    Frame(2);
    EXPECT_FLOAT_EQ(X(), 0);

    // In a sequence, the next member starts once the followed node is gone.
    int after = 0;
    Run(PModule::PSequence::Create(
        std::make_shared<std::vector<PModule::PActionPtr>>(std::vector<PModule::PActionPtr>{
            PFollow::Create(engine::Ref<Node>(lead), 1, 1), PModule::PFunc::Create([&] { ++after; })})));
    Frame(2);
    EXPECT_EQ(after, 0);
    // The test still holds `lead`, so it is the node's destruction, not the release of its memory,
    // that ends the follow.
    world.Engine().DestroyImmediate(lead.get());
    Frame(2);
    EXPECT_EQ(after, 1);
    EXPECT_THAT(ends, ElementsAre(1));
    EXPECT_EQ(Host()->ActionCount(), 2u);  // the two without a mode wait for a stop
}

}  // namespace
