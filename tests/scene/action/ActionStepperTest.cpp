#include <gmock/gmock.h>

#include <memory>

#include "ActionTestSupport.h"
#include "scene/action/ActionStepper.h"
#include "scene/action/PMoveTo.h"
#include "scene/action/PSequence.h"

namespace {

using actiontest::ActionWorld;
using engine::Node;
using PModule::ActionStepper;
using PModule::PActionCtr;
using PModule::PActionPtr;
using PModule::PMoveBy;
using PModule::PMoveTo;
using PModule::PSequence;
using testing::ElementsAre;

using StepperTest = ActionWorld;

PActionPtr Wrapped(PActionPtr a) {
    return PSequence::Create(
        std::make_shared<std::vector<PActionPtr>>(std::vector<PActionPtr>{std::move(a)}));
}

// A move run straight on a host is stepped as a record, one inside a sequence as a routine: the
// rules a user sees are the same.
TEST_F(StepperTest, RecordsAndRoutinesStopTogetherWhenTheNodeGoesInactiveOrIsDestroyed) {
    for (bool inSequence : {false, true}) {
        SCOPED_TRACE(inSequence ? "routine" : "record");
        auto n = Node::Create("n");
        PActionPtr move = PMoveTo::Create(1, {4, 0, 0});
        ends.clear();
        Run(inSequence ? Wrapped(move) : move, n.get());
        n->SetActive(false);
        n->SetActive(true);
        Frame(6);
        EXPECT_FLOAT_EQ(n->GetLocalPosition().x, 1);
        EXPECT_TRUE(ends.empty());
        EXPECT_EQ(ActionStepper::Current()->RunningCount(), 0u);

        // A destroyed node is let go by the end of the frame that destroys it.
        auto other = Node::Create("other");
        Run(inSequence ? Wrapped(PMoveTo::Create(1, {4, 0, 0})) : PMoveTo::Create(1, {4, 0, 0}), other.get());
        std::weak_ptr<Node> gone = other;
        engine::Destroy(other.get());
        other.reset();
        Frame();
        EXPECT_TRUE(gone.expired());
        EXPECT_THAT(ends, ElementsAre(0));
    }
}

// Moves on one node step in the order they started: an additive move after an accurate one adds
// to what it wrote, one before it is overwritten.
TEST_F(StepperTest, MovesOnOneNodeStepInTheOrderTheyStarted) {
    struct Case {
        bool toFirst;
        float x;
    } cases[] = {{true, 5}, {false, 4}};
    for (const Case& c : cases) {
        node->SetLocalPosition({0, 0, 0});
        ends.clear();
        PActionPtr to = PMoveTo::Create(1, {4, 0, 0});
        PActionPtr by = PMoveBy::Create(1, {4, 0, 0}, PModule::PEaseType::Linear, 0, false);
        Run(c.toFirst ? to : by);
        Run(c.toFirst ? by : to);
        Frame(5);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_THAT(ends, ElementsAre(1, 1));
    }
}

// A run started from an end call, while the list steps, makes its first step in that call and
// the next one a frame later, as a routine's would.
TEST_F(StepperTest, ARunStartedFromAnEndCallStepsOnceThenFromTheNextFrame) {
    std::vector<float> xs;
    PActionCtr::RunPAction(node.get(), PMoveTo::Create(0.5f, {2, 0, 0}), [&](std::int32_t) {
        PActionCtr::RunPAction(node.get(), PMoveBy::Create(1, {4, 0, 0}));
        xs.push_back(X());
    });
    for (int i = 0; i < 7; ++i) {
        Frame();
        xs.push_back(X());
    }
    // Frames: 1 (start) x=1, 2: x=2, 3: the end call, whose move steps to 3 in the call.
    EXPECT_THAT(xs, ElementsAre(2, 3, 3, 4, 5, 6, 6, 6));
}

}  // namespace
