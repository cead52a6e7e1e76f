/*
 * Starts coroutine routines on a component and checks, frame by frame, when each step runs and
 * what ends it. The evidence is mostly an ordered log of strings: a test starts routines, steps
 * the world and compares the whole log, so a step in the wrong frame or order shows up. The first
 * step runs inside the start call, and later steps run when the awaited condition is met during a
 * frame. Lambdas that capture by reference are coroutines too, so the lambda object must live as
 * long as the routine may resume.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "support/World.h"

namespace {

using engine::NextFrame;
using engine::Node;
using engine::Routine;

struct Host : engine::Component {};

struct Fixture : ::testing::Test {
    std::vector<std::string> log;
    test::World w;
    // Declared after the world because members are built in order and creation takes no engine
    // argument. Destruction runs backwards, so these two pointers go before the world does.
    std::shared_ptr<Node> node = Node::Create("host");
    std::shared_ptr<Host> host = node->AddComponent<Host>();
};

using RoutineTest = Fixture;

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    auto r = [](std::vector<std::string>& log) -> Routine {
        log.push_back("a");
        co_await NextFrame{};
        log.push_back("b");
    };
    auto h = host->StartRoutine(r(log));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(h.IsRunning());
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentInTheSameFrame) {
    auto child = [](std::vector<std::string>& log, bool waits) -> Routine {
        log.push_back("child");
        if (waits) co_await NextFrame{};
        log.push_back("child end");
    };
    auto parent = [&](bool waits) -> Routine {
        log.push_back("parent");
        // Awaiting an unstarted routine runs it as part of this one; the parent goes on only when
        // the child has ended.
        co_await child(log, waits);
        log.push_back("parent after f" + std::to_string(w.Engine().GetTime().frames));
    };
    host->StartRoutine(parent(false));
    // A child that ends inside its own start continues the parent at once.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child", "child end", "parent after f0"}));
    log.clear();
    // With the wait, child and parent are both suspended when the start call returns. The single
    // step resumes the child, whose end resumes the parent in that same frame, hence f1 and not
    // f2.
    host->StartRoutine(parent(true));
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child", "child end", "parent after f1"}));
}

TEST_F(RoutineTest, FrameWaitersResumeInTheOrderTheyBeganWaitingAndNewOnesWait) {
    // The name is taken by value so that the coroutine keeps its own copy; the temporary string
    // built by the caller is gone once the start call returns, before the later steps read it.
    auto r = [&](std::string name, int frames) -> Routine {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            log.push_back(name + std::to_string(i));
        }
    };
    auto spawner = [&]() -> Routine {
        co_await NextFrame{};
        log.push_back("spawn");
        host->StartRoutine(r("late", 1));  // starts during the pass: not stepped again this frame
    };
    host->StartRoutine(r("a", 2));
    host->StartRoutine(spawner());
    host->StartRoutine(r("b", 2));
    // The three suspended in start order, so the pass logs a0, spawn, b0. Each goes back to the
    // end of the waiters as it is reached, which leaves a, late, b for the next step.
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "spawn", "b0"}));
    w.Step();
    // "late" began waiting between a's and b's second waits.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "spawn", "b0", "a1", "late0", "b1"}));
}

TEST_F(RoutineTest, ARoutineThatDestroysItsHostFinishesItsStepAndNeverResumes) {
    auto r = [&]() -> Routine {
        log.push_back("step");
        // This destroys the host while its own start call is still on the stack. The fixture's
        // shared pointers keep the objects allocated, and the current step runs on to its next
        // await.
        engine::DestroyImmediate(node.get());
        log.push_back("after destroy");
        co_await NextFrame{};
        log.push_back("resumed");
    };
    auto h = host->StartRoutine(r());
    EXPECT_FALSE(h.IsRunning());
    w.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"step", "after destroy"}));
}

TEST_F(RoutineTest, ARoutineCanStopItselfMidStep) {
    // Declared ahead of the lambda that captures it. The routine must wait a frame before using
    // it, because the first step runs before the start call has returned and assigned the handle.
    engine::RoutineHandle self;
    auto r = [&]() -> Routine {
        co_await NextFrame{};
        self.Stop();
        log.push_back("rest of step");
        co_await NextFrame{};
        log.push_back("resumed");
    };
    self = host->StartRoutine(r());
    w.Steps(3);
    // Stopping does not cut the step short: the line after Stop still logs, and the second wait is
    // the one that is not resumed.
    EXPECT_EQ(log, (std::vector<std::string>{"rest of step"}));
    EXPECT_EQ(host->RoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndAnInactiveNodeRefusesNewOnes) {
    auto r = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    };
    auto h = host->StartRoutine(r());
    w.Step();
    node->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Activating the node again does not bring the ended routine back, so the log keeps the single
    // tick from the first step.
    node->SetActive(true);
    w.Step();
    EXPECT_EQ(log.size(), 1u);
    node->SetActive(false);
    bool ran = false;
    // Calling the lambda only creates the routine; its body would begin in StartRoutine. The
    // refusal therefore leaves ran false, and the returned handle tests as false.
    auto refused = host->StartRoutine([&]() -> Routine {
        ran = true;
        co_return;
    }());
    EXPECT_FALSE(refused);
    EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, SecondsWaitOnScaledOrRealTime) {
    auto r = [&](bool real) -> Routine {
        if (real)
            co_await engine::WaitForRealSeconds(1.0);
        else
            co_await engine::WaitForSeconds(1.0);
        log.push_back((real ? "real@" : "scaled@") + std::to_string(w.Engine().GetTime().frames));
    };
    w.Engine().GetTime().timeScale = 0.5f;
    host->StartRoutine(r(false));
    host->StartRoutine(r(true));
    w.Steps(4, 0.25);  // real 1.0 s, scaled 0.5 s
    EXPECT_EQ(log, (std::vector<std::string>{"real@4"}));
    // Scaled time gains 0.25 * 0.5 = 0.125 s a frame, so one second takes 8 frames, while the real
    // wait ended at 4.
    w.Steps(4, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"real@4", "scaled@8"}));
}

// A player with a fixed frame time keeps the system's clock for what waits on the outside
// world: such waits follow the I/O clock, never the frames.
TEST(RoutineIoClock, IoSecondsFollowTheIoClockNotTheFrames) {
    auto frames = std::make_shared<engine::ManualClock>();
    auto io = std::make_shared<engine::ManualClock>();
    engine::EngineOptions options;
    options.clock = frames;
    options.ioClock = io;
    engine::Engine eng(options);
    auto node = Node::Create("host");
    auto host = node->AddComponent<Host>();
    bool done = false;
    auto r = [&]() -> Routine {
        co_await engine::WaitForIoSeconds(1.0);
        done = true;
    };
    host->StartRoutine(r());
    // Fifty seconds of frame time pass here, far beyond the one-second wait, while the I/O clock
    // stands still.
    for (int i = 0; i < 5; ++i) {
        frames->Advance(10);
        eng.RunFrame(10);
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(eng.IoSinceStart(), 0);
    io->Advance(1.0);
    // Moving the clock resumes nothing by itself; a frame has to run to notice that the wait is
    // over.
    eng.RunFrame(0.02);
    EXPECT_TRUE(done);
    // Without an I/O clock of its own the engine's real-time clock serves.
    engine::Engine plain(engine::EngineOptions{frames, nullptr, nullptr});
    EXPECT_EQ(&plain.IoClock(), frames.get());
}

TEST_F(RoutineTest, ConditionEndOfFrameAndFixedStepWaits) {
    int counter = 0;
    auto until = [&]() -> Routine {
        co_await engine::WaitUntil([&] { return counter >= 2; });
        log.push_back("until");
    };
    auto eof = [&]() -> Routine {
        co_await engine::WaitForEndOfFrame{};
        log.push_back("eof");
    };
    auto fixed = [&]() -> Routine {
        co_await engine::WaitForFixedUpdate{};
        log.push_back("fixed");
    };
    host->StartRoutine(until());
    host->StartRoutine(eof());
    host->StartRoutine(fixed());
    w.Step(0.01);  // shorter than the fixed step: no fixed step yet
    EXPECT_EQ(log, (std::vector<std::string>{"eof"}));
    counter = 2;
    w.Step(0.02);
    // The condition became true before this step began, yet the fixed wait is logged first: fixed
    // steps run ahead of the condition checks in a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"eof", "fixed", "until"}));
}

TEST_F(RoutineTest, AwaitingAStartedRoutineAndErrorsEndingARoutine) {
    auto worker = [&]() -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("worker done");
    };
    auto h = host->StartRoutine(worker());
    auto waiter = [&]() -> Routine {
        // Awaiting a handle joins a routine that is already running rather than starting it again,
        // so the worker logs once.
        co_await h;
        log.push_back("waiter");
        throw std::runtime_error("broken");
    };
    host->StartRoutine(waiter());
    w.Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"worker done", "waiter"}));
    // The exception ends the routine and is recorded as an error instead of leaving the step call.
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("broken"), std::string::npos);
    EXPECT_EQ(host->RoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheNestedChild) {
    auto child = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            log.push_back("child tick");
        }
    };
    auto parent = [&]() -> Routine { co_await child(); };
    auto h = host->StartRoutine(parent());
    w.Step();
    h.Stop();
    w.Steps(2);
    // One tick comes from the step before the stop; a child still running would have added two
    // more.
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
