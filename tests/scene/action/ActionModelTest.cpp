/*
 * Pins down the timing of actions: which frame writes a value, which one calls back, and how
 * leftover time passes through groups. An action takes its first step in the start call, and a
 * timed one calls back a frame after its last write. A group plays its members with a carry, the
 * time they overran, so a chain of moves loses none. The tests share one node and the `ends` list
 * of callback values, 1 for a normal end and 0 for a stop, and reset them between cases. Unless a
 * test sets another frame time, a step is 0.25 s.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "ActionTestSupport.h"
#include "scene/action/PDelay.h"
#include "scene/action/PMoveTo.h"
#include "scene/action/PSequence.h"

namespace {

using actiontest::ActionWorld;
using actiontest::Timeline;
using engine::Vector3;
using PModule::PActionList;
using PModule::PActionPtr;
using PModule::PDelay;
using PModule::PEaseType;
using PModule::PFunc;
using PModule::PMoveBy;
using PModule::PMoveTo;
using PModule::PSequence;
using PModule::PSpawn;
using PModule::PVisible;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

// Returns a shared list that the group goes on using, so a test that keeps the pointer sees the
// group empty it and can change it during a run.
PActionList List(std::initializer_list<PActionPtr> a) {
    return std::make_shared<std::vector<PActionPtr>>(a);
}

using ModelTest = ActionWorld;

TEST_F(ModelTest, TimedActionsStepFromTheStartFrameAndCallBackAFrameAfterTheLastWrite) {
    struct Case {
        // Eased out, the fractions 0.25, 0.5 and 0.75 become 0.4375, 0.75 and 0.9375; times 4 that
        // gives 1.75, 3 and 3.75.
        PEaseType ease;
        bool accurate;
        std::vector<float> xs;  // after frames 1 to 4
    } cases[] = {
        {PEaseType::Linear, true, {1, 2, 3, 4}},
        {PEaseType::QuadEaseOut, true, {1.75f, 3, 3.75f, 4}},
        {PEaseType::Linear, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // A move starts from wherever the node is, so each case has to begin at zero again.
        node->SetLocalPosition(Vector3::zero);
        ends.clear();
        Run(PMoveTo::Create(1, {4, 0, 0}, c.ease, 0, c.accurate));
        EXPECT_THAT(Timeline(*this, 4, [&] { return X(); }), Pointwise(FloatNear(1e-5f), c.xs));
        EXPECT_TRUE(ends.empty());
        // The fifth frame writes nothing new; it is the one that calls back.
        Frame();
        EXPECT_THAT(ends, ElementsAre(1));
        EXPECT_FLOAT_EQ(X(), 4);
    }
}

TEST_F(ModelTest, AnEaseThatOvershootsIsClampedWhenAccurateAndShowsWhenAdditive) {
    auto peak = [&](bool accurate) {
        node->SetLocalPosition(Vector3::zero);
        // Twenty steps per second sample the curve finely enough to catch the overshoot, and the
        // 25 frames below outlast the move.
        FrameTime(0.05f);
        Run(PMoveTo::Create(1, {4, 0, 0}, PEaseType::BackEaseOut, 0, accurate));
        float most = X();
        for (int i = 0; i < 25; ++i) {
            Frame();
            most = std::max(most, X());
        }
        EXPECT_NEAR(X(), 4, 1e-4f);
        return most;
    };
    // Clamped or not, both variants settle on 4; the highest position on the way tells them apart.
    EXPECT_LE(peak(true), 4.0f);
    EXPECT_GT(peak(false), 4.1f);
}

TEST_F(ModelTest, ACarryThatCoversTheDurationEndsInTheStartCallEvenPausedButADelayWaits) {
    // A duration of 0 is covered before the first wait, and the pause is looked at while waiting,
    // so this move ends although it is paused.
    auto move = PMoveTo::Create(0, {4, 0, 0});
    move->Pause();
    Run(move);
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_THAT(ends, ElementsAre(1));

    ends.clear();
    auto delay = PDelay::Create(0);
    delay->Pause();
    const auto id = Run(delay);
    Frame(3);
    EXPECT_TRUE(ends.empty());
    PModule::PActionCtr::ResumePAction(node.get(), id);
    Frame();
    EXPECT_THAT(ends, ElementsAre(1));
}

TEST_F(ModelTest, DurationsThatAreNotUsableEndAtOnceOrNever) {
    Run(PMoveTo::Create(-1, {2, 0, 0}));
    EXPECT_FLOAT_EQ(X(), 2);
    // Negative and NaN durations both jump to the target and call back in the start call.
    Run(PMoveTo::Create(std::nanf(""), {3, 0, 0}));
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_THAT(ends, ElementsAre(1, 1));
    // An endless duration never gets anywhere, one frame at a time.
    Run(PMoveTo::Create(std::numeric_limits<float>::infinity(), {9, 0, 0}));
    Frame(10);
    // Any elapsed time over an infinite duration is 0, so the node keeps the 3 it had and no third
    // callback comes.
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(ModelTest, InstantsActInTheStartCallOrOnTheFirstStepAfterAResume) {
    int calls = 0;
    Run(PFunc::Create([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(ends, ElementsAre(1));

    // A call paused beforehand does not act on being run; it stays pending and acts on the first
    // step after the resume, then calls back as usual.
    auto paused = PFunc::Create([&] { ++calls; });
    paused->Pause();
    const auto id = Run(paused);
    Frame(2);
    EXPECT_EQ(calls, 1);
    PModule::PActionCtr::ResumePAction(node.get(), id);
    Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(ends, ElementsAre(1, 1));
}

TEST_F(ModelTest, SequencesPassTheCarryFromMemberToMember) {
    // Two moves: the second starts in the frame in which the first ends.
    Run(PSequence::Create(List({PMoveTo::Create(1, {4, 0, 0}), PMoveTo::Create(1, {4, 4, 0})})));
    auto y = [&] { return node->GetLocalPosition().y; };
    // The sum rises by 1 in each frame. The first move's last write gives 4 and the second's first
    // gives 5, with no idle frame between them.
    EXPECT_THAT(Timeline(*this, 5, [&] { return X() + y(); }), ElementsAre(1, 2, 3, 4, 5));
    Frame(3);
    EXPECT_FLOAT_EQ(y(), 4);
    EXPECT_TRUE(ends.empty());
    Frame();
    EXPECT_THAT(ends, ElementsAre(1));

    // A call between them takes a frame, which the carry gives back to the second move.
    node->SetLocalPosition(Vector3::zero);
    ends.clear();
    // The start call counts as frame 1, and the loop sets `frame` before each step so that the
    // callback records the right one.
    int calledAt = 0, frame = 1;
    Run(PSequence::Create(List({PMoveTo::Create(1, {4, 0, 0}), PFunc::Create([&] { calledAt = frame; }),
                                PMoveTo::Create(1, {4, 4, 0})})));
    for (frame = 2; frame <= 6; ++frame) Frame();
    EXPECT_EQ(calledAt, 5);
    // In frame 6 the second move covers the frame spent on the call and its own: 0.25 + 0.25 of
    // the way to 4 is 2.
    EXPECT_FLOAT_EQ(y(), 2);
    Frame(3);
    EXPECT_THAT(ends, ElementsAre(1));
}

TEST_F(ModelTest, PassesRepeatTheMembersAndEndlessGroupsNeverSpinInOneFrame) {
    int calls = 0;
    // The second argument is the number of passes; 0, used below, means without end.
    auto thrice = PSequence::Create(List({PFunc::Create([&] { ++calls; })}), 3);
    Run(thrice);
    Frame(5);
    EXPECT_EQ(calls, 3);
    EXPECT_THAT(ends, ElementsAre(1));
    EXPECT_EQ(thrice->curPlayNum, 3);

    // Members that end inside their first step: one pass per frame, for ever.
    for (PActionPtr endless : {PActionPtr(PSequence::Create(List({PMoveBy::Create(0, {1, 0, 0})}), 0)),
                               PActionPtr(PSpawn::Create(List({PMoveBy::Create(0, {1, 0, 0})}), 0))}) {
        node->SetLocalPosition(Vector3::zero);
        ends.clear();
        Run(endless);
        // One pass fits into the start call and one into each of the four frames, hence 1 and then
        // 5. The wait between passes is what keeps an instant endless group from looping inside a
        // single frame.
        EXPECT_FLOAT_EQ(X(), 1);
        Frame(4);
        EXPECT_FLOAT_EQ(X(), 5);
        EXPECT_TRUE(ends.empty());
        // Without this the first group would go on moving the node under the second one's checks.
        PModule::PActionCtr::StopPActionsAll(node.get());
    }
}

TEST_F(ModelTest, ARepeatedGroupInsideARepeatingOnePlaysAllItsPassesEachTime) {
    int calls = 0;
    auto inner = PSequence::Create(List({PFunc::Create([&] { ++calls; })}), 3);
    Run(PSequence::Create(List({inner}), 2));
    Frame(10);
    // Two outer passes of three inner ones. The inner group's pass counter has to start over each
    // time; if it did not, the second outer pass would add nothing.
    EXPECT_EQ(calls, 6);
    EXPECT_THAT(ends, ElementsAre(1));
}

TEST_F(ModelTest, SpawnsEndWithTheirLastMemberAndKeepItsOvershoot) {
    FrameTime(0.3f);
    auto spawn = PSpawn::Create(List({PMoveTo::Create(1, {4, 0, 0}), PDelay::Create(2)}));
    EXPECT_FLOAT_EQ(spawn->time, 2);
    // Members of a sequence add up, 1 + 2 = 3, while a spawn lasts as long as its longest member,
    // 2.
    EXPECT_FLOAT_EQ(PSequence::Create(List({PMoveTo::Create(1, {}), PDelay::Create(2)}))->time, 3);

    // The spawn is played directly on a host because the end callback of `RunPAction` delivers a
    // flag, not the carry wanted here.
    auto host = node->AddComponent<PModule::PActionBdl>();
    // Negative means not called back yet, as a real overshoot is at least 0.
    float carry = -1;
    int frames = 1;
    host->StartRoutine(spawn->Play(node.get(), [&](const PModule::PTimeCarry& c) { carry = *c; }));
    while (carry < 0 && frames < 20) {
        Frame();
        ++frames;
    }
    // The delay's clock passes 2 at 2.1, in the seventh frame; it calls back in the eighth.
    EXPECT_EQ(frames, 8);
    EXPECT_NEAR(carry, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(X(), 4);
}

TEST_F(ModelTest, AGroupEmptiesTheListItWasGivenWhenItEndsOrIsStopped) {
    auto done = List({PFunc::Create([] {})});
    Run(PSequence::Create(done));
    Frame(2);
    EXPECT_TRUE(done->empty());

    // A stop empties the list as well, so a list handed to a group cannot be used for another one
    // afterwards.
    auto stopped = List({PMoveTo::Create(1, {4, 0, 0}), PMoveTo::Create(1, {0, 0, 0})});
    auto id = Run(PSpawn::Create(stopped));
    PModule::PActionCtr::StopPAction(node.get(), id);
    EXPECT_TRUE(stopped->empty());
}

TEST_F(ModelTest, StoppingASequenceMidWayLeavesTheNodeAsItsMemberLastWroteIt) {
    int third = 0;
    auto id = Run(PSequence::Create(List(
        {PMoveTo::Create(0.5f, {2, 0, 0}), PMoveTo::Create(1, {6, 0, 0}), PFunc::Create([&] { ++third; })})));
    // The first move takes two steps to reach 2, and the next step takes the second a quarter of
    // the way to 6: 2 + 0.25 * 4 = 3.
    Frame(2);  // the second move has written 3
    EXPECT_FLOAT_EQ(X(), 3);
    PModule::PActionCtr::StopPAction(node.get(), id);
    Frame(6);
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_EQ(third, 0);
    EXPECT_THAT(ends, ElementsAre(0));
}

TEST_F(ModelTest, ASequenceThatHidesItsOwnTargetGoesNoFurther) {
    int after = 0;
    // Hiding the target in the start call ends the stepping of its host, so the sequence gets
    // neither to its second member nor to its callback. Switching the node on again does not
    // revive it.
    Run(PSequence::Create(List({PVisible::Create(false), PFunc::Create([&] { ++after; })})));
    EXPECT_FALSE(node->ActiveFlag());
    node->SetActive(true);
    Frame(3);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(Host()->ActionCount(), 1u);  // still registered until stopped
    PModule::PActionCtr::StopPActionsAll(node.get());
    EXPECT_THAT(ends, ElementsAre(0));
}

TEST_F(ModelTest, ReverseCloneAndSpeedReachTheMembers) {
    auto a = PMoveBy::Create(1, {1, 0, 0});
    auto b = PMoveBy::Create(1, {0, 2, 0});
    auto seq = PSequence::Create(List({a, b}));
    // Reversing turns the order of the members round and reverses each of them: {b, a} with
    // negated deltas.
    auto rev = std::static_pointer_cast<PSequence>(seq->Reverse());
    ASSERT_EQ(rev->actions->size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<PMoveBy>((*rev->actions)[0])->deltaVector, Vector3(0, -2, 0));
    EXPECT_EQ(std::static_pointer_cast<PMoveBy>((*rev->actions)[1])->deltaVector, Vector3(-1, 0, 0));
    EXPECT_EQ(a->deltaVector, Vector3(1, 0, 0));  // a deep copy
    // With `false` the group itself and its members are changed, which is why the same pointer
    // comes back.
    EXPECT_EQ(seq->Reverse(false), seq);
    EXPECT_EQ((*seq->actions)[0], b);
    EXPECT_EQ(b->deltaVector, Vector3(0, -2, 0));  // in place

    auto inner = PSequence::Create(List({PMoveTo::Create(1, {})}));
    auto outer = PSpawn::Create(List({inner}));
    // A negative speed is held at 0. Groups pass the value on to nested groups, but the move
    // inside the inner one stays at 1.
    outer->Speed(-2);
    EXPECT_EQ(outer->Speed(), 0);
    EXPECT_EQ(inner->Speed(), 0);
    EXPECT_EQ((*inner->actions)[0]->Speed(), 1);  // a single action keeps its own speed
}

TEST_F(ModelTest, OverlappingAdditiveActionsAddUpAndAccurateOnesOverwrite) {
    // Each additive move applies just its own change per frame, so the two axes do not disturb one
    // another and both reach 10.
    Run(PMoveBy::Create(1, {0, 10, 0}, PEaseType::Linear, 0, false));
    Run(PMoveBy::Create(1, {10, 0, 0}, PEaseType::QuadEaseIn, 0, false));
    Frame(4);
    EXPECT_EQ(node->GetLocalPosition(), Vector3(10, 10, 0));

    node->SetLocalPosition(Vector3::zero);
    // Accurate moves write whole positions. Both write in each frame and the one run later writes
    // last, so the node follows it to -4.
    Run(PMoveTo::Create(1, {4, 0, 0}));
    Run(PMoveTo::Create(1, {-4, 0, 0}));
    Frame(4);
    EXPECT_FLOAT_EQ(X(), -4);
}

TEST_F(ModelTest, AFinishedActionRunAgainStaysRegisteredWithoutRunningWhileAnInstantActsAgain) {
    auto move = PMoveTo::Create(0, {4, 0, 0});
    Run(move);
    node->SetLocalPosition(Vector3::zero);
    // The second run still gets an id and a place in the host, but a timed action that has
    // finished neither moves the node nor calls back again.
    EXPECT_NE(Run(move), 0);
    Frame(3);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_THAT(ends, ElementsAre(1));
    EXPECT_EQ(Host()->ActionCount(), 1u);

    int calls = 0;
    auto call = PFunc::Create([&] { ++calls; });
    Run(call);
    Run(call);
    EXPECT_EQ(calls, 2);
}

TEST_F(ModelTest, AGroupWhoseListLosesMembersMidRunEndsThere) {
    auto list = List({PMoveTo::Create(0.5f, {2, 0, 0}), PMoveTo::Create(0.5f, {0, 0, 0})});
    Run(PSequence::Create(list));
    // The host's group and the test hold the same list, so this removes the second move while the
    // first is playing.
    list->pop_back();
    Frame(6);
    // Six frames would have been enough for both moves. The group stops at the gap without a
    // callback, so its end is not reported as a normal one.
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_TRUE(ends.empty());
}

TEST_F(ModelTest, APausedStoppedActionEndsInsteadOfWaitingForever) {
    auto call = PFunc::Create([] {});
    call->Pause();
    auto id = Run(call);
    // A paused call is held by a routine that waits from frame to frame.
    auto routinesWhilePaused = Host()->RoutineCount();
    PModule::PActionCtr::StopPAction(node.get(), id);
    // The routine notices the stop at its next step, so it takes one frame until it is gone. A
    // resume after that must not add a second callback.
    Frame();
    EXPECT_EQ(routinesWhilePaused, 1u);
    EXPECT_EQ(Host()->RoutineCount(), 0u);
    call->Resume();
    EXPECT_THAT(ends, ElementsAre(0));
}

}  // namespace
