/*
 * Tests how the action host of a node registers, pauses, stops and ends actions when driven
 * through `PActionCtr`. Running an action hands out an id that counts per host, with 0 for a
 * refusal; pauses and stops then address actions by id, key or type. The end callback receives 1
 * after a normal end and 0 after a stop, and the fixture's `Run` collects these values in `ends`.
 * The start call already takes the first step of 0.25 s, so a test sees one step more than the
 * frames it asks for.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "ActionTestSupport.h"
#include "scene/action/PDelay.h"
#include "scene/action/PMoveTo.h"
#include "scene/action/PSequence.h"

namespace {

using actiontest::ActionWorld;
using engine::Node;
using engine::Vector3;
using PModule::PActionCtr;
using PModule::PActionKeys;
using PModule::PActionPtr;
using PModule::PDelay;
using PModule::PFunc;
using PModule::PMoveTo;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// A host whose id counter a test can move.
struct CountedHost : PModule::PActionBdl {
    using PActionBdl::nextActionId;
};

using HostTest = ActionWorld;

// Lasts 100 s, far longer than any test here runs, so it ends by a stop or with its node and not
// by itself.
PActionPtr Long() {
    return PDelay::Create(100);
}

TEST_F(HostTest, IdsCountPerHostWrapAfterTheLastAndSkipIdsInUse) {
    EXPECT_EQ(Run(Long()), 1);
    EXPECT_EQ(Run(Long()), 2);
    auto other = Node::Create("other");
    EXPECT_EQ(Run(Long(), other.get()), 1);

    auto n = Node::Create("counted");
    // Adding the derived host beforehand makes the controller use it, which the ids below prove by
    // following its counter.
    auto host = n->AddComponent<CountedHost>();
    EXPECT_EQ(Run(Long(), n.get()), 1);
    // One below the largest 32-bit int. The run after it wraps to 1, finds that id taken and gets
    // 2.
    host->nextActionId = 2147483646;
    EXPECT_EQ(Run(Long(), n.get()), 2147483646);
    EXPECT_EQ(Run(Long(), n.get()), 2);  // 1 is still running
    // Asking for an id uses it up even though no action is run with it, hence 4 on the next line.
    EXPECT_EQ(host->ActionId(), 3);
    EXPECT_EQ(Run(Long(), n.get()), 4);
}

TEST_F(HostTest, RunningNeedsAnActiveNodeOrOneThatForcingCanSwitchOn) {
    auto parent = Node::Create("parent");
    auto child = Node::Create("child", parent.get());
    parent->SetActive(false);
    // The child's own flag is on and the parent is off. Forcing can switch on the node itself but
    // not an ancestor, so both calls are refused.
    EXPECT_EQ(PActionCtr::RunPAction(child.get(), Long()), 0);
    EXPECT_EQ(PActionCtr::RunPAction(child.get(), Long(), {}, true), 0);
    EXPECT_TRUE(child->ActiveFlag());
    child->SetActive(false);
    EXPECT_EQ(PActionCtr::RunPAction(child.get(), Long(), {}, true), 0);
    EXPECT_FALSE(child->ActiveFlag());  // switched on and off again

    parent->SetActive(true);
    EXPECT_EQ(PActionCtr::RunPAction(child.get(), Long()), 0);
    // The id is 1, so the refused attempts before it used up none.
    EXPECT_EQ(PActionCtr::RunPAction(child.get(), Long(), {}, true), 1);
    EXPECT_TRUE(child->ActiveInTree());

    // Nothing to run, or nothing to run it on: no host is added.
    auto bare = Node::Create("bare");
    EXPECT_EQ(PActionCtr::RunPAction(bare.get(), nullptr), 0);
    EXPECT_EQ(PActionCtr::RunPAction(nullptr, Long()), 0);
    EXPECT_EQ(bare->GetComponent<PModule::PActionBdl>(), nullptr);
    EXPECT_EQ(PActionCtr::StopPAction(bare.get(), 1), nullptr);
}

TEST_F(HostTest, StopsByIdCallBackWithZeroOnceAndLeaveTheNodeWhereItWas) {
    // The start call writes 1 and the frame after it 2. Five more frames would have reached 4, so
    // a position of 2 shows that the stop took hold.
    const auto id = Run(PMoveTo::Create(1, {4, 0, 0}));
    Frame();
    EXPECT_NE(PActionCtr::StopPAction(node.get(), id), nullptr);
    Frame(5);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_EQ(PActionCtr::StopPAction(node.get(), id), nullptr);
    EXPECT_EQ(PActionCtr::PausePAction(node.get(), id), nullptr);
    EXPECT_THAT(ends, ElementsAre(0));
}

TEST_F(HostTest, APauseOfAllHoldsNewActionsUntilTheResumeOfAll) {
    PActionCtr::PausePActionsAll(node.get());  // no host yet: nothing happens
    // Creates the host that the pause of all is recorded on; the pause before it found none and
    // left nothing behind.
    Run(Long());
    PActionCtr::PausePActionsAll(node.get());
    auto member = PMoveTo::Create(1, {4, 0, 0});
    Run(PModule::PSequence::Create(
        std::make_shared<std::vector<PActionPtr>>(std::vector<PActionPtr>{member})));
    // The hold reaches through the sequence to its member, so not even the start call moves the
    // node.
    EXPECT_TRUE(member->isPause);
    Frame(3);
    EXPECT_FLOAT_EQ(X(), 0);
    PActionCtr::ResumePActionsAll(node.get());
    // Four frames write the quarters of the move and the fifth calls back. The long delay is still
    // running, so `ends` has a single entry.
    Frame(5);
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_THAT(ends, ElementsAre(1));
}

TEST_F(HostTest, KeysPauseResumeAndStopTheirOwnActions) {
    // Runs a long delay under `key`, or without one for null, and returns the action so that its
    // flags can be read.
    auto run = [&](const char* key) {
        auto a = Long();
        PActionCtr::RunPAction(
            node.get(), a, [this](int v) { ends.push_back(v); }, false,
            key ? std::optional<std::string>(key) : std::nullopt);
        return a;
    };
    auto k1 = run("k");
    auto free = run(nullptr);
    PActionCtr::PausePActionsAll(node.get(), PActionKeys{"k", std::nullopt});
    EXPECT_TRUE(k1->isPause);
    EXPECT_FALSE(free->isPause);  // a null entry pauses nothing
    auto k2 = run("k");
    EXPECT_TRUE(k2->isPause);  // the key is still recorded as paused
    // A pause by key and a pause of all are kept apart, and each needs its own resume.
    PActionCtr::ResumePActionsAll(node.get());
    EXPECT_TRUE(k1->isPause);  // no pause of all to undo
    PActionCtr::ResumePActionsAll(node.get(), PActionKeys{"k"});
    EXPECT_FALSE(k1->isPause || k2->isPause);

    // For stops a null entry stands for the actions run without a key.
    PActionCtr::StopPActionsAll(node.get(), PActionKeys{std::nullopt});
    EXPECT_FALSE(free->runningFlag);
    EXPECT_TRUE(k1->runningFlag);
    EXPECT_THAT(ends, ElementsAre(0));
}

TEST_F(HostTest, StopsByTypeTakeOneOrAllOfAType) {
    auto a = PMoveTo::Create(1, {});
    auto b = PMoveTo::Create(1, {});
    auto d = Long();
    Run(a);
    Run(b);
    Run(d);
    auto stopped = PActionCtr::StopPActionByType(node.get(), 1);
    // Which of the two moves goes first is left open; the test relies on one going and the other
    // staying.
    EXPECT_TRUE(stopped == a || stopped == b);
    EXPECT_EQ(Host()->ActionCount(), 2u);
    PActionCtr::StopPActionsByType(node.get(), 1);
    EXPECT_EQ(Host()->ActionCount(), 1u);
    // The key narrows the type: a delay is running, but not under "other".
    EXPECT_EQ(PActionCtr::StopPActionByType(node.get(), 0, PActionKeys{"other"}), nullptr);
    // A type without running actions, here 5, is passed over, and the delay is still stopped by
    // the 0.
    PActionCtr::StopPActionsByTypes(node.get(), {5, 0});
    EXPECT_EQ(Host()->ActionCount(), 0u);
    EXPECT_THAT(ends, ElementsAre(0, 0, 0));
}

TEST_F(HostTest, DestroyingTheNodeTellsEveryPendingCallback) {
    Run(Long());
    Run(PMoveTo::Create(1, {}));
    world.Engine().DestroyImmediate(node.get());
    EXPECT_THAT(ends, ElementsAre(0, 0));
    // The test's shared pointer keeps the destroyed node's memory, and running on it is refused
    // with 0.
    EXPECT_EQ(PActionCtr::RunPAction(node.get(), Long()), 0);
}

TEST_F(HostTest, CallbacksThatRunStopOrDestroyDuringAWalkAreSafe) {
    // A callback that runs a new action while all are being stopped: the new one stays.
    PActionPtr fresh = Long();
    PActionCtr::RunPAction(node.get(), Long(), [&](int) { PActionCtr::RunPAction(node.get(), fresh); });
    // One that stops the next action of the walk: that one is stopped once.
    PActionCtr::RunPAction(node.get(), Long(), [&](int) { PActionCtr::StopPAction(node.get(), 3); });
    // This action gets id 3, the one the callback above stops. Its callback is the one here that
    // writes to `ends`, so a single 0 proves that the walk did not stop it a second time.
    Run(Long());
    PActionCtr::StopPActionsAll(node.get());
    EXPECT_TRUE(fresh->runningFlag);
    EXPECT_EQ(Host()->ActionCount(), 1u);
    EXPECT_THAT(ends, ElementsAre(0));

    // One that destroys the node at its normal end.
    auto other = Node::Create("other");
    int calls = 0;
    // At 0.25 s the move is complete in the start call and calls back in the next frame. The
    // destruction inside that callback must not report a further end, so `calls` stays at 1.
    PActionCtr::RunPAction(other.get(), PMoveTo::Create(0.25f, {1, 0, 0}), [&](int v) {
        ++calls;
        world.Engine().DestroyImmediate(other.get());
    });
    Frame(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(other->IsDestroyed());

    // One that throws: reported, and the action is gone all the same.
    PActionCtr::RunPAction(node.get(), PFunc::Create([] {}), [](int) { throw std::runtime_error("boom"); });
    // The one left is `fresh`; the action with the throwing callback was removed although the
    // exception cut its callback short.
    EXPECT_EQ(Host()->ActionCount(), 1u);
    EXPECT_FALSE(world.Errors().empty());
}

TEST_F(HostTest, OneObjectRunTwiceKeepsEachRunsBookkeepingApart) {
    auto delay = PDelay::Create(0.5f);
    std::vector<int> first, second;
    PActionCtr::RunPAction(node.get(), delay, [&](int v) { first.push_back(v); });
    PActionCtr::RunPAction(node.get(), delay, [&](int v) { second.push_back(v); });
    Frame(3);
    // The first run ends normally; the second, already stopped by that, never runs.
    EXPECT_THAT(first, ElementsAre(1));
    // The second run has had no callback yet but still counts as registered, so the stop of all is
    // what gives it its 0.
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(Host()->ActionCount(), 1u);
    PActionCtr::StopPActionsAll(node.get());
    EXPECT_THAT(second, ElementsAre(0));
}

TEST_F(HostTest, ActionsOfANodeThatWentInactiveStayRegisteredUntilStopped) {
    Run(PMoveTo::Create(1, {4, 0, 0}));
    // Going inactive ends the stepping, and switching on again does not restart it: the node stays
    // at 1, the value of the start call.
    node->SetActive(false);
    node->SetActive(true);
    Frame(5);
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_TRUE(ends.empty());
    PActionCtr::StopPActionsAll(node.get());
    EXPECT_THAT(ends, ElementsAre(0));
}

}  // namespace
