/*
 * Checks the timers, repeats, counts and waits of PNodeScheduleBdl in a simulated world whose
 * frames are stepped by hand. Schedule and ScheduleOnce are driven by the callback lists of the
 * PNodeUpdateBdl on the same node, while their Ext forms run as routines, and many tests turn on
 * how the two differ. Callbacks write their name and frame number to one log, so a single
 * comparison covers order, count and time. An id stays in use until its schedule completes or is
 * cancelled, and id 0 means that nothing was left running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Limits.h"
#include "core/PCoroutineCtr.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PNodeUpdateBdl.h"
#include "engine/object/Engine.h"
#include "support/World.h"

namespace {

using PModule::PNodeScheduleBdl;
using PModule::PNodeUpdateBdl;
using Log = std::vector<std::string>;

// An eighth is exact in binary, so two steps add up to exactly 0.25 and due times do not drift.
constexpr double kDt = 0.125;

// Waits before it logs, so the first entry comes a frame after the start. The name is taken by
// value because the body goes on after the call has returned; the log must outlive the routine.
engine::Routine Frames(Log* log, std::string name, int n) {
    for (int i = 0; i < n; ++i) {
        co_await engine::NextFrame{};
        log->push_back(name + std::to_string(i));
    }
}

struct ScheduleFixture : ::testing::Test {
    // The log and the flag come before the world, so they are destroyed after it and stay valid
    // for callbacks that run during its shutdown.
    Log log;
    bool flag = false;
    test::World w;
    std::shared_ptr<engine::Node> node = engine::Node::Create("n");
    std::shared_ptr<PNodeUpdateBdl> upd = node->AddComponent<PNodeUpdateBdl>();
    std::shared_ptr<PNodeScheduleBdl> s = node->AddComponent<PNodeScheduleBdl>();

    ScheduleFixture() { PModule::RegisterSchedulerTypes(); }
    // Callbacks may run while the world shuts down, so the engine is reached without it.
    static std::string F() { return " f" + std::to_string(engine::Engine::Current().GetTime().frames); }
    PNodeScheduleBdl::IdCb Cb(std::string name) {
        return [this, name](std::uint32_t) { log.push_back(name + F()); };
    }
    // The second argument tells how the schedule ended: 1 for completion, and 0 for a cancel
    // unless the cancel asks for 1.
    PNodeScheduleBdl::InterruptCb End(std::string name) {
        return [this, name](std::uint32_t, std::uint32_t n) {
            log.push_back(name + " end " + std::to_string(n) + F());
        };
    }
    // Logs the number of the call over the requested count, where a count of 0 stands for an
    // endless repeat.
    PNodeScheduleBdl::RepeatCb Rep(std::string name) {
        return [this, name](int c, int times, std::uint32_t) {
            log.push_back(name + " " + std::to_string(c) + "/" + std::to_string(times) + F());
        };
    }
    int Count(const std::string& prefix) {
        // rfind with position 0 can match at the very start only, which makes this a test for a
        // prefix. The prefix "zero" therefore also counts the line "zero end 1".
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(ScheduleFixture, OneShotsReportTheirEndBeforeTheirCallback) {
    // The delay is tiny, yet the list form needs a run of the update list, so nothing happens
    // before the next step.
    auto once = s->ScheduleOnce(0.005f, Cb("once"), 0, End("once"));
    EXPECT_TRUE(s->IsSchedule(once));
    EXPECT_TRUE(log.empty());
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"once end 1 f1", "once f1"}));
    EXPECT_FALSE(s->IsSchedule(once));
    log.clear();
    // The routine form is due at once and completes inside the call.
    auto ext = s->ScheduleOnceExt(0.005f, Cb("ext"), 0, End("ext"));
    // The id is valid although the schedule has already finished inside the call. A caller can't
    // take a nonzero id as proof that something still runs.
    EXPECT_NE(ext, 0u);
    EXPECT_EQ(log, (Log{"ext end 1 f1", "ext f1"}));
    EXPECT_FALSE(s->IsSchedule(ext));
}

TEST(ScheduleTiming, OneShotDelaysInFramesWithTheirEarlyAllowance) {
    PModule::RegisterSchedulerTypes();
    struct Case {
        float delay;
        int isRealTime;
        bool ext;
        const char* frame;
    };
    // Frame 2 is at 0.25 s and frame 3 at 0.375 s. A delay of 0.255 is 0.005 short at frame 2 and
    // still fires there, while 0.27 is 0.02 short and waits for frame 3.
    const Case cases[] = {
        {0.25f, 0, false, "x f2"}, {0.255f, 0, false, "x f2"}, {0.27f, 0, false, "x f3"},
        {0.25f, 1, false, "x f2"}, {0.27f, 1, false, "x f3"},  {0.25f, 0, true, "x f2"},
        {0.255f, 0, true, "x f2"}, {0.27f, 0, true, "x f3"},   {0.25f, 1, true, "x f2"},
    };
    for (const Case& c : cases) {
        // A new world for each case starts the frame count at 0 again.
        test::World world;
        auto n = engine::Node::Create("n");
        n->AddComponent<PNodeUpdateBdl>();
        auto sched = n->AddComponent<PNodeScheduleBdl>();
        Log fired;
        auto cb = [&](std::uint32_t) {
            fired.push_back("x f" + std::to_string(world.Engine().GetTime().frames));
        };
        if (c.ext)
            sched->ScheduleOnceExt(c.delay, cb, c.isRealTime);
        else
            sched->ScheduleOnce(c.delay, cb, c.isRealTime);
        world.Steps(4, kDt);
        EXPECT_EQ(fired, (Log{c.frame})) << c.delay << " real " << c.isRealTime << " ext " << c.ext;
    }
}

TEST_F(ScheduleFixture, CountedRepeatCallsOncePerPeriodAndEndsAfterItsLastCall) {
    // The final true asks for a call at once, numbered 0. It does not use up the count, so three
    // repeats give four calls.
    auto id = s->Schedule(0.1f, Rep("r"), 3, End("r"), true);
    EXPECT_EQ(log, (Log{"r 0/3 f0"}));
    EXPECT_TRUE(s->IsSchedule(id));
    w.Steps(4, 0.1);
    EXPECT_EQ(log, (Log{"r 0/3 f0", "r 1/3 f1", "r 2/3 f2", "r 3/3 f3", "r end 1 f3"}));
    EXPECT_FALSE(s->IsSchedule(id));
    EXPECT_FALSE(upd->GetEnabled());  // its per-frame callback is gone too
}

TEST_F(ScheduleFixture, ALongFrameCatchesUpInTheRoutineFormOnly) {
    s->Schedule(0.1f, Rep("list"));
    s->ScheduleExt(0.1f, Rep("ext"));
    // 0.35 s holds three whole periods of 0.1 s. The routine makes all three calls in this frame,
    // the list form one.
    w.Step(0.35);
    EXPECT_EQ(Count("list"), 1);
    EXPECT_EQ(Count("ext"), 3);
    // These short frames bring the total to 0.37 s, so no fourth period falls due and the new list
    // calls are purely the two owed ones.
    w.Steps(2, 0.01);
    EXPECT_EQ(Count("list"), 3);  // the debt is paid one call per frame
    EXPECT_EQ(Count("ext"), 3);
    w.Step(0.01);
    EXPECT_EQ(Count("list"), 3);
}

TEST_F(ScheduleFixture, RoutineRepeatWithoutAPositivePeriod) {
    // Endless (or without a callback to count) it would never leave the call: refused.
    EXPECT_EQ(s->ScheduleExt(0, Rep("a"), 0, End("a")), 0u);
    EXPECT_EQ(s->ScheduleExt(-1, nullptr, 3, End("a")), 0u);
    EXPECT_TRUE(log.empty());
    // The count of 3 bounds the loop, so all calls and the end happen before ScheduleExt returns.
    // The returned id is then no longer in use.
    auto id = s->ScheduleExt(0, Rep("b"), 3, End("b"), true);
    EXPECT_EQ(log, (Log{"b 0/3 f0", "b 1/3 f0", "b 2/3 f0", "b 3/3 f0", "b end 1 f0"}));
    EXPECT_FALSE(s->IsSchedule(id));
}

TEST_F(ScheduleFixture, PeriodsThatAreNotFiniteAreRefused) {
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    for (float p : bad) {
        EXPECT_EQ(s->ScheduleExt(p, Rep("x"), 0, End("x")), 0u) << p;
        EXPECT_EQ(s->ScheduleExt(p, Rep("x"), 3, End("x")), 0u) << p;
        EXPECT_EQ(s->Schedule(p, Rep("x"), 0, End("x")), 0u) << p;
    }
    w.Step(kDt);
    // A refusal is silent: not even the end callback runs, unlike a cancel at once, which reports
    // its end with 0.
    EXPECT_TRUE(log.empty());
}

TEST_F(ScheduleFixture, CatchUpInOneFrameIsBoundedByTheLimitFromSettings) {
    // A period far below the frame time would otherwise run the frame without end.
    s->ScheduleExt(1e-9f, Rep("tiny"));
    // About a hundred million periods fall due in this frame, and the limit cuts them off.
    w.Step(0.1);
    EXPECT_EQ(Count("tiny"), base::GetLimits().scheduleCatchUp);
    s->UnscheduleAllSchedule();
    log.clear();

    auto settings = base::MakeDict({{"limits", base::MakeDict({{"scheduleCatchUp", 5}})}});
    w.Engine().SetSettings(settings);
    EXPECT_EQ(base::GetLimits().scheduleCatchUp, 5);
    s->ScheduleExt(1e-9f, Rep("tiny"));
    w.Step(0.1);
    // The limit applies per frame, so each further step adds five calls.
    EXPECT_EQ(Count("tiny"), 5);
    w.Step(0.1);
    EXPECT_EQ(Count("tiny"), 10);
    s->UnscheduleAllSchedule();
    log.clear();
    // Without a period the counted calls spread over frames.
    s->ScheduleExt(0, Rep("zero"), 12, End("zero"));
    // Twelve calls in portions of five: five inside this call, five in the next frame, and two
    // with the end in the frame after.
    EXPECT_EQ(Count("zero"), 5);
    w.Step(kDt);
    EXPECT_EQ(Count("zero"), 10);
    w.Step(kDt);
    EXPECT_EQ(Count("zero end 1"), 1);
    // One is taken off for the end line, which starts with the same prefix.
    EXPECT_EQ(Count("zero") - 1, 12);
    // Null settings bring the default limit back for the tests that follow.
    w.Engine().SetSettings(nullptr);
    EXPECT_EQ(base::GetLimits().scheduleCatchUp, 1000);
}

TEST_F(ScheduleFixture, CountReportsRisingValuesAndEndsOnceExactlyOnTo) {
    std::vector<float> values;
    auto rec = [&](float v, std::uint32_t) { values.push_back(v); };
    // The value follows the elapsed share of the duration: 0.25 of 1 s gives 25 of 100. The 0 is
    // reported inside the call, and the fifth step shows that nothing comes after the end.
    s->ScheduleCount(1, 0, 100, rec, End("c"), true);
    w.Steps(5, 0.25);
    EXPECT_EQ(values, (std::vector<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(log, (Log{"c end 1 f4"}));

    values.clear();
    // Neither 0.3 nor 0.1 is exact in binary, so computed values could miss the target. The last
    // report must still equal 0.7f, and must come once.
    s->ScheduleCount(0.3f, 0.1f, 0.7f, rec);
    w.Steps(5, 0.1);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 0.7f);
    EXPECT_EQ(std::count(values.begin(), values.end(), 0.7f), 1);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

    values.clear();
    log.clear();
    // So short a duration completes inside the call and reports the target without the start
    // value.
    auto shortId = s->ScheduleCount(0.005f, 1, 2, rec, End("short"));
    EXPECT_EQ(values, (std::vector<float>{2}));
    EXPECT_FALSE(s->IsSchedule(shortId));
    // With no duration the end is reported but no value is, so the list still holds the one entry
    // from before.
    s->ScheduleCount(0, 1, 2, rec, End("none"));
    EXPECT_EQ(values, (std::vector<float>{2}));
    EXPECT_EQ(log, (Log{"short end 1 f10", "none end 1 f10"}));
}

TEST_F(ScheduleFixture, PauseByIdStopsAFrameClockButNotTheRealTimeClock) {
    auto rep = s->Schedule(0.375f, Rep("rep"), 1);
    auto real = s->ScheduleOnce(0.5f, Cb("real"), 1);
    w.Step(kDt);
    // One of the three frames that rep needs has passed. Frames 2 and 3 do not count, so it fires
    // at frame 5, while the real-time one reaches 0.5 s at frame 4 as if never paused.
    s->PauseById(rep);
    s->PauseById(real);
    w.Steps(2, kDt);
    EXPECT_TRUE(log.empty());
    s->ResumeById(rep);
    s->ResumeById(real);
    w.Step(kDt);
    // The frame timer lost the paused frames; the real-time one fires as soon as it may.
    EXPECT_EQ(log, (Log{"real f4"}));
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"real f4", "rep 1/1 f5"}));
}

TEST_F(ScheduleFixture, ComponentPauseHoldsCompletionUntilAFrameAfterResume) {
    s->Pause();
    EXPECT_TRUE(s->IsPause());
    s->WaitForEndOfFrame(Cb("eof"));
    s->ScheduleOnce(0.005f, Cb("once"));
    // Paused time before the first unpaused step counts for the routine one-shot.
    s->ScheduleOnceExt(0.3f, Cb("ext"));
    w.Steps(2, kDt);
    EXPECT_TRUE(log.empty());
    s->Resume();
    // At frame 3 the elapsed time is 0.375 s, past the 0.3 s of the routine form, though 0.25 s of
    // it went by under the pause. The order of the log follows the phases of the frame, with the
    // end of the frame last.
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"once f3", "ext f3", "eof f3"}));
}

TEST_F(ScheduleFixture, StartCRTTakesOverARunningScheduleAndCompletesAfterItsRoutine) {
    auto old = s->WaitUntil([] { return false; }, Cb("old"), End("old"));
    s->Pause();  // held completion, the routine itself goes on
    // Passing an id that is in use cancels its schedule first, with end flag 0, and then gives the
    // same id to the new routine. The old callback never runs.
    auto id = s->StartCRT(Frames(&log, "step", 2), old, Cb("new"), End("new"));
    EXPECT_EQ(id, old);
    EXPECT_EQ(log, (Log{"old end 0 f0"}));
    w.Steps(3, kDt);
    // The routine has finished by now, but the pause holds back its end and its callback.
    EXPECT_EQ(log, (Log{"old end 0 f0", "step0", "step1"}));
    s->Resume();
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"old end 0 f0", "step0", "step1", "new end 1 f4", "new f4"}));
    EXPECT_EQ(s->StartCRT(engine::Routine(), 0, Cb("none")), 0u);
}

TEST_F(ScheduleFixture, CountersSkipIdsStillInUse) {
    // The caller picks id 2 here. The counter then hands out 1, finds 2 taken, and goes on to 3.
    EXPECT_EQ(s->StartCRT(Frames(&log, "r", 5), 2), 2u);
    EXPECT_EQ(s->ScheduleOnce(1, Cb("a")), 1u);
    EXPECT_EQ(s->ScheduleOnce(1, Cb("b")), 3u);
}

TEST_F(ScheduleFixture, CancelWithOrWithoutStoppingTheDriver) {
    auto a = s->Schedule(0.125f, Rep("a"), 0, End("a"));
    auto b = s->Schedule(0.125f, Rep("b"), 0, End("b"));
    auto c = s->ScheduleOnceExt(0.25f, Cb("c"), 0, End("c"));
    w.Step(kDt);
    // The second argument says whether the driver stops too, and the third is the flag for the end
    // callback. The end is reported at once either way.
    EXPECT_TRUE(s->Unschedule(a, true, false));
    EXPECT_TRUE(s->StopCRT(b, false, true));
    EXPECT_TRUE(s->Unschedule(c, false, false));
    // The id is already gone, so a second cancel reports false and calls nothing.
    EXPECT_FALSE(s->Unschedule(a));
    EXPECT_EQ(log, (Log{"a 1/0 f1", "b 1/0 f1", "a end 0 f1", "b end 1 f1", "c end 0 f1"}));
    log.clear();
    w.Steps(2, kDt);
    // Drivers left running still call back at their interval.
    EXPECT_EQ(log, (Log{"b 2/0 f2", "c f2", "b 3/0 f3"}));
    EXPECT_FALSE(s->IsSchedule(b));
    // Id 0 asks whether the channel holds anything at all. The driver of b is still there although
    // the id of b is no longer in use.
    EXPECT_TRUE(upd->IsScheduleUpdate(0, 1));
    EXPECT_FALSE(s->IsSchedule(12345));
}

TEST_F(ScheduleFixture, ACancelFromAnEarlierCallbackOfTheSameRunWins) {
    auto once = s->ScheduleOnce(0.25f, Cb("once"), 0, End("once"));
    // Order -1 puts this callback ahead of the timer. At frame 2 the elapsed time is 0.25 s, so
    // the timer is due in the same run that cancels it, and its callback must not follow.
    upd->ScheduleUpdate(
        [&](float, std::uint32_t) {
            if (w.Engine().GetTime().frames == 2) s->Unschedule(once);
        },
        1, -1);
    w.Steps(3, kDt);
    EXPECT_EQ(log, (Log{"once end 0 f2"}));
}

TEST_F(ScheduleFixture, UnscheduleAllKeepsWhatInterruptCallbacksScheduleAnew) {
    std::uint32_t fresh = 0;
    s->WaitUntil([] { return false; }, Cb("a"),
                 [&](std::uint32_t, std::uint32_t n) {
                     log.push_back("a end " + std::to_string(n));
                     // Scheduled while the cancel of everything is under way. It must survive that
                     // call, so the cancel may cover no more than what existed when it began.
                     fresh = s->WaitUntil([] { return false; }, Cb("fresh"), End("fresh"));
                 });
    s->Schedule(1, Rep("b"), 0, End("b"));
    s->UnscheduleAllSchedule();
    EXPECT_EQ(log, (Log{"a end 0", "b end 0 f0"}));
    EXPECT_TRUE(s->IsSchedule(fresh));
}

TEST_F(ScheduleFixture, WaitsForTheEndOfTheFrameTheFixedStepAndConditions) {
    // Two fixed steps fit into one frame of 0.125 s, yet the wait ends with the first and logs
    // once.
    w.Engine().GetTime().fixedStep = 0.0625f;
    upd->ScheduleUpdate([&](float, std::uint32_t) { log.push_back("update" + F()); }, 1);
    upd->ScheduleUpdate(
        [&](float, std::uint32_t) {
            log.push_back("late" + F());
            // Scheduled from the late phase, this wait still catches the end of the same frame.
            if (w.Engine().GetTime().frames == 2) s->WaitForEndOfFrame(Cb("eof-in-frame"));
        },
        2);
    s->WaitForEndOfFrame(Cb("eof"));
    s->WaitForFixedUpdate(Cb("fixed"));
    s->WaitUntil([&] { return flag; }, Cb("until"));
    s->WaitWhile([&] { return !flag; }, Cb("while"));
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"fixed f1", "update f1", "late f1", "eof f1"}));
    log.clear();
    // Conditions are tested after the update phase and before the late one, as the order below
    // shows.
    flag = true;
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"update f2", "until f2", "while f2", "late f2", "eof-in-frame f2"}));
    EXPECT_EQ(s->WaitUntil(nullptr, Cb("x")), 0u);
}

TEST_F(ScheduleFixture, WithoutUpdateListsTheListDrivenFormsCancelAtOnce) {
    // This node has no PNodeUpdateBdl, so the list forms have nothing to drive them. They report
    // an end with 0, and even the call at once that Schedule was asked for is left out.
    auto bare = engine::Node::Create("bare")->AddComponent<PNodeScheduleBdl>();
    EXPECT_EQ(bare->ScheduleOnce(1, Cb("once"), 0, End("once")), 0u);
    EXPECT_EQ(bare->Schedule(1, Rep("rep"), 0, End("rep"), true), 0u);
    EXPECT_EQ(log, (Log{"once end 0 f0", "rep end 0 f0"}));
    EXPECT_NE(bare->ScheduleOnceExt(0.1f, Cb("ext")), 0u);
    w.Step(kDt);
    EXPECT_EQ(log.back(), "ext f1");
}

TEST_F(ScheduleFixture, AnInactiveNodeHoldsListSchedulesAndStrandsRoutineOnes) {
    auto list = s->ScheduleOnce(0.25f, Cb("list"));
    auto routine = s->ScheduleOnceExt(0.25f, Cb("routine"), 0, End("routine"));
    // The list timer stands still for three frames and then needs its two frames, 4 and 5. The
    // routine is stopped for good, so its id stays in use until it is cancelled by hand.
    node->SetActive(false);
    w.Steps(3, kDt);
    node->SetActive(true);
    w.Steps(3, kDt);
    EXPECT_EQ(log, (Log{"list f5"}));
    EXPECT_FALSE(s->IsSchedule(list));
    EXPECT_TRUE(s->IsSchedule(routine));
    s->Unschedule(routine);
    EXPECT_EQ(log.back(), "routine end 0 f6");
    // Routines cannot start on an inactive node: the schedule is cancelled at once.
    node->SetActive(false);
    EXPECT_EQ(s->StartCRT(Frames(&log, "r", 1), 0, Cb("crt"), End("crt")), 0u);
    EXPECT_EQ(log.back(), "crt end 0 f6");
}

TEST_F(ScheduleFixture, DestructionCancelsEveryScheduleOnce) {
    s->ScheduleOnce(1, Cb("a"), 0, End("a"));
    s->WaitUntil([] { return false; }, Cb("b"), End("b"));
    w.Step(kDt);
    // Both the quit and the destruction tear the component down, but each end callback may run
    // once.
    s->OnApplicationQuit();
    engine::DestroyImmediate(node.get());
    EXPECT_EQ(log, (Log{"a end 0 f1", "b end 0 f1"}));
    // The fixture still holds the component, so calling it is valid, but it takes no new
    // schedules.
    EXPECT_EQ(s->ScheduleOnce(1, Cb("c")), 0u);
    EXPECT_EQ(s->StartCRT(Frames(&log, "r", 1)), 0u);
    // Ten steps make 1.25 s, past the delay of 1 s, so a timer that survived would show up in the
    // log.
    w.Steps(10, kDt);
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
