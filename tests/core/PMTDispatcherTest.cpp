/*
 * Checks that actions posted to PMTDispatcher from any thread wait in a shared queue until a frame
 * step runs them on the main thread. The queue belongs to no single dispatcher instance, so
 * leftovers pass from one test or one instance to the next. A test therefore asks PSltCtr for the
 * dispatcher, posts, and then steps the world to drain the queue.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using PModule::PMTDispatcher;
using PModule::PSltCtr;

struct PMTDispatcherTest : ::testing::Test {
    // Declared before the world, so it is destroyed after it, and actions that run late can still
    // write here.
    std::vector<std::string> log;
    test::World w;
    PMTDispatcherTest() {
        PMTDispatcher::RegisterTypes();
        PSltCtr::RunOnStart();
        // A step may leave actions behind, for example when one throws, so the loop goes on until
        // the queue is empty.
        while (PMTDispatcher::Pending() > 0) {  // nothing left over from other tests
            PSltCtr::Slt<PMTDispatcher>();
            w.Step();
        }
    }
    ~PMTDispatcherTest() override { PSltCtr::RunOnStart(); }
};

TEST_F(PMTDispatcherTest, ActionsFromAWorkerRunInOrderInOneFrameAndPostsFromTheLastRunThere) {
    auto d = PSltCtr::Slt<PMTDispatcher>();
    ASSERT_EQ(d->GetSltId(), 3u);
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            PMTDispatcher::Enqueue([&, i] {
                log.push_back("a" + std::to_string(i));
                // This post comes from inside the drain, and the drain picks it up before the
                // frame ends.
                if (i == 2) PMTDispatcher::Enqueue([&] { log.push_back("posted by the last"); });
            });
    }).join();
    EXPECT_TRUE(log.empty());
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "a2", "posted by the last"}));
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(PMTDispatcherTest, AFailingActionEndsTheDrainAndTheRestRunNextFrame) {
    PSltCtr::Slt<PMTDispatcher>();
    PMTDispatcher::Enqueue([&] { log.push_back("1"); });
    // The throwing action is used up and not tried again. The one behind it keeps its place for
    // the next frame.
    PMTDispatcher::Enqueue([] { throw std::runtime_error("action failed"); });
    PMTDispatcher::Enqueue([&] { log.push_back("3"); });
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("action failed"), std::string::npos);
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "3"}));
}

TEST_F(PMTDispatcherTest, ActionsLeftByARestartedControllerRunUnderItsSuccessor) {
    PSltCtr::Slt<PMTDispatcher>();
    PMTDispatcher::Enqueue([&] { log.push_back("left over"); });
    // The restart drops the dispatcher but not the queue. The action runs once a new instance
    // exists and a frame passes.
    PSltCtr::RestartSltAll();
    EXPECT_TRUE(log.empty());
    auto fresh = PSltCtr::Slt<PMTDispatcher>();
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"left over"}));
}

TEST_F(PMTDispatcherTest, ManyPostersNeverStrandAnAction) {
    PSltCtr::Slt<PMTDispatcher>();
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) PMTDispatcher::Enqueue([&] { ++ran; });
        });
    // Frames run while the posters post; once they are done, one more frame runs everything.
    for (int frames = 0; ran < 4000 && frames < 100000; ++frames) w.Step();
    for (auto& t : posters) t.join();
    w.Step();
    EXPECT_EQ(ran, 4000);
    EXPECT_EQ(PMTDispatcher::Pending(), 0u);
}

TEST_F(PMTDispatcherTest, AFullQueueRefusesPostsWithOneLogLineAndTakesThemAgainOnceDrained) {
    PSltCtr::Slt<PMTDispatcher>();
    test::ScopedLimits limits({{"dispatcherActions", std::int64_t{3}}});
    PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
    test::ConsoleCapture console;
    int ran = 0;
    // The refusal count runs on across tests, so the difference is what gets compared.
    const std::uint64_t refusedBefore = PMTDispatcher::Refused();
    std::vector<bool> accepted;
    std::thread([&] {
        for (int i = 0; i < 5; ++i) accepted.push_back(PMTDispatcher::Enqueue([&] { ++ran; }));
    }).join();
    EXPECT_EQ(accepted, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(PMTDispatcher::Refused() - refusedBefore, 2u);
    EXPECT_EQ(PMTDispatcher::Pending(), 3u);
    const std::string text = console.Text();
    const std::string line = "PMTDispatcher.Enqueue refused: 3 actions wait for the main thread";
    ASSERT_NE(text.find(line), std::string::npos) << text;
    // Searching again from one character past the first hit shows that two refusals gave a single
    // line.
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "logged once per full stretch";
    w.Step();
    EXPECT_EQ(ran, 3);
    // The drain made room, so posts are accepted again without any reset.
    EXPECT_TRUE(PMTDispatcher::Enqueue([&] { ++ran; }));
    w.Step();
    EXPECT_EQ(ran, 4);
}

}  // namespace
