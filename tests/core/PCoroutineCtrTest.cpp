/*
 * Runs a coroutine controller inside a simulated engine world and compares what happens, and in
 * which frame, with an exact expected log. The fixture sets up the world, registers the types and
 * fetches the controller; helper coroutines and callbacks then append lines that end in the frame
 * number. Frames advance when a test steps the world, so "f0" marks work done before the first
 * step, inside the starting call itself. Because whole logs are compared, a changed order within
 * one frame fails a test just as a lost callback does.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/TypeRegistry.h"
#include "core/PCoroutineCtr.h"
#include "core/PSltCtr.h"
#include "engine/EngineTypes.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using PModule::PCoroutineCtr;
using PModule::PSltCtr;
using Log = std::vector<std::string>;

// An eighth of a second is exact in binary, so steps add up without rounding and a 0.125f interval
// falls due on the very next step.
constexpr double kDt = 0.125;

std::string F() {
    return " f" + std::to_string(engine::Engine::Current().GetTime().frames);
}

// The name is taken by value because it must live in the coroutine's own frame across the awaits;
// the log is a pointer and has to outlive the routine. Calling Job runs none of the body, so the
// start line appears when the routine is first resumed. With 3 frames, a start in frame 0 gives
// the done line in frame 3.
engine::Routine Job(Log* log, std::string name, int frames) {
    log->push_back(name + " start" + F());
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    log->push_back(name + " done" + F());
}

// Waits one frame first, so the exception comes out of a later resume and not out of the call that
// starts the routine.
engine::Routine Fail() {
    co_await engine::NextFrame{};
    throw std::runtime_error("job failed");
}

// Member order matters: members are destroyed in reverse, so the log outlives the world, and the
// world exists before the constructor body registers types and asks for the controller.
struct CtrFixture : ::testing::Test {
    Log log;
    test::World w;
    std::shared_ptr<PCoroutineCtr> ctr;

    CtrFixture() {
        engine::RegisterEngineTypes();
        PSltCtr::RegisterTypes();
        PModule::RegisterSchedulerTypes();
        PSltCtr::RunOnStart();
        ctr = PSltCtr::Slt<PCoroutineCtr>();
    }
    ~CtrFixture() override { PSltCtr::RunOnStart(); }

    // The deque is shared with the controller, which takes routines out of this same object. Tests
    // rely on that to append work after the start and to see what is left.
    PCoroutineCtr::Actions Queue(std::vector<std::pair<std::string, int>> jobs) {
        auto q = std::make_shared<std::deque<engine::Routine>>();
        for (auto& [name, frames] : jobs) q->push_back(Job(&log, name, frames));
        return q;
    }
    // The index logged after "i" equals the number of routines left in the deque when this one was
    // taken: with five queued, the first gets 4 and the last 0.
    PCoroutineCtr::QueueCb Reports() {
        return [this](int fin, int total, std::uint32_t, int index) {
            log.push_back("cb " + std::to_string(fin) + "/" + std::to_string(total) + " i" +
                          std::to_string(index) + F());
        };
    }
    PCoroutineCtr::InterruptCb End(std::string name) {
        return [this, name](std::uint32_t, std::uint32_t n) {
            log.push_back(name + " end " + std::to_string(n) + F());
        };
    }
};

TEST_F(CtrFixture, ItsNodeCarriesTheScheduleAndUpdateComponentsItForwardsTo) {
    ASSERT_NE(ctr, nullptr);
    engine::Node* node = ctr->GetNode();
    EXPECT_EQ(node->GetName(), "singleton_PModule.PCoroutineCtr");
    EXPECT_TRUE(node->SurvivesSceneLoad());
    EXPECT_NE(node->GetComponent<PModule::PNodeScheduleBdl>(), nullptr);
    EXPECT_NE(node->GetComponent<PModule::PNodeUpdateBdl>(), nullptr);
    EXPECT_EQ(PSltCtr::Slt("PCoroutineCtr", false)->AsObject(), ctr);

    auto rep = ctr->Schedule(
        0.125f, [&](int c, int times, std::uint32_t) { log.push_back("rep " + std::to_string(c) + F()); }, 2);
    auto upd =
        ctr->ScheduleUpdate([&](float, std::uint32_t) { log.push_back("upd" + F()); }, 1, 0, End("upd"));
    ctr->ScheduleOnce(0.125f, [&](std::uint32_t) { log.push_back("once" + F()); });
    ctr->WaitForFixedUpdate([&](std::uint32_t) { log.push_back("fixed" + F()); });
    // Three frames long, so it is still running when it is stopped after one step; neither its
    // done line nor its callback may show up in the log.
    auto crt = ctr->StartCRT(Job(&log, "crt", 3), 0, [&](std::uint32_t) { log.push_back("crt cb" + F()); });
    EXPECT_TRUE(ctr->IsSchedule(rep));
    EXPECT_FALSE(ctr->IsScheduleUpdate(upd));  // pending behind the repeat's per-frame callback
    w.Step(kDt);
    EXPECT_TRUE(ctr->IsScheduleUpdate(upd));
    // The id is given up at once, but the interrupt callback comes with the next step: the log has
    // "upd end 0 f2", ahead of the second repeat.
    EXPECT_TRUE(ctr->UnscheduleUpdate(upd));
    EXPECT_TRUE(ctr->StopCRT(crt));
    w.Step(kDt);
    EXPECT_EQ(log,
              (Log{"crt start f0", "fixed f1", "rep 1 f1", "upd f1", "once f1", "upd end 0 f2", "rep 2 f2"}));
    EXPECT_FALSE(ctr->IsSchedule(rep));
    EXPECT_FALSE(ctr->StopCRT(crt));
}

TEST_F(CtrFixture, QueueStartsOnePerFrameWithinItsLimitAndReportsEveryRoutine) {
    bool knownAtLast = true;
    auto q = Queue({{"A", 3}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}});
    // Declared apart from the call so the lambda can refer to it. The first report comes in frame
    // 2, long after the assignment, so the comparison inside the lambda sees the final id.
    std::uint32_t id = 0;
    id = ctr->StartCRTQueue(q, 2, [&](int fin, int total, std::uint32_t qid, int index) {
        EXPECT_EQ(qid, id);
        log.push_back("cb " + std::to_string(fin) + "/" + std::to_string(total) + " i" +
                      std::to_string(index) + F());
        if (fin == total) knownAtLast = ctr->StopCRTQueue(qid);
    });
    EXPECT_NE(id, 0u);
    // Two places are freed in frame 3, by A and by C, yet D alone starts there and E has to wait
    // for frame 4.
    w.Steps(8, kDt);
    // A third routine starts only once one of the two running has finished, and never twice
    // in one frame.
    EXPECT_EQ(log, (Log{"A start f0", "B start f1", "B done f2", "cb 1/5 i3 f2", "C start f2", "A done f3",
                        "cb 2/5 i4 f3", "C done f3", "cb 3/5 i2 f3", "D start f3", "D done f4",
                        "cb 4/5 i1 f4", "E start f4", "E done f5", "cb 5/5 i0 f5"}));
    EXPECT_FALSE(knownAtLast);  // the queue was removed before its last report
}

TEST_F(CtrFixture, AppendedRoutinesAreTakenButTheQueueEndsWithItsStartingTotal) {
    auto q = Queue({{"A", 2}, {"B", 2}});
    auto id = ctr->StartCRTQueue(q, 2, Reports());
    // A was taken inside the starting call, so the deque now holds B and C while the total stays
    // 2. C takes A's place in frame 2, but B's end in frame 3 is the second of two and closes the
    // queue, so C never logs that it is done.
    q->push_back(Job(&log, "C", 1));
    w.Steps(6, kDt);
    EXPECT_EQ(log, (Log{"A start f0", "B start f1", "A done f2", "cb 1/2 i1 f2", "C start f2", "B done f3",
                        "cb 2/2 i1 f3"}));
    EXPECT_TRUE(q->empty());
    EXPECT_FALSE(ctr->StopCRTQueue(id));
}

TEST_F(CtrFixture, StoppingAQueueStopsEveryRunningRoutineEvenWhenTheirIndexesRepeat) {
    auto q = Queue({{"A", 5}, {"B", 5}});
    auto id = ctr->StartCRTQueue(q, 2, Reports());
    // Keeps one routine behind B, so B leaves one in the deque just as A did. Stopping must end
    // both, and must also drop C, which has not started.
    q->push_back(Job(&log, "C", 5));
    w.Step(kDt);  // B is taken with the index A holds
    EXPECT_TRUE(ctr->StopCRTQueue(id));
    EXPECT_TRUE(q->empty());
    EXPECT_FALSE(ctr->StopCRTQueue(id));
    w.Steps(10, kDt);
    EXPECT_EQ(log, (Log{"A start f0", "B start f1"}));
}

TEST_F(CtrFixture, AFailedRoutineKeepsItsPlaceAndTheEngineReportsIt) {
    auto q = std::make_shared<std::deque<engine::Routine>>();
    q->push_back(Job(&log, "A", 1));
    q->push_back(Fail());
    q->push_back(Job(&log, "B", 1));
    // With a limit of 1 the failed routine holds the sole place for good: it gets no report, B
    // stays in the deque, and the queue id remains valid until it is stopped.
    auto id = ctr->StartCRTQueue(q, 1, Reports());
    w.Steps(10, kDt);
    EXPECT_EQ(log, (Log{"A start f0", "A done f1", "cb 1/3 i2 f1"}));
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("job failed"), std::string::npos);
    EXPECT_EQ(q->size(), 1u);  // B never gets a place
    EXPECT_TRUE(ctr->StopCRTQueue(id));
}

TEST_F(CtrFixture, QueuesThatNeverStartAnythingStayUntilStopped) {
    auto empty = ctr->StartCRTQueue(std::make_shared<std::deque<engine::Routine>>(), 2, Reports());
    auto q = Queue({{"A", 1}});
    auto none = ctr->StartCRTQueue(q, 0, Reports());
    // A null deque is refused with id 0, whereas an empty deque or a limit of 0 gives a queue that
    // can be stopped.
    EXPECT_EQ(ctr->StartCRTQueue(nullptr, 2, Reports()), 0u);
    w.Steps(3, kDt);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(empty, none);
    EXPECT_TRUE(ctr->StopCRTQueue(empty));
    EXPECT_TRUE(ctr->StopCRTQueue(none));
    EXPECT_TRUE(q->empty());
}

TEST_F(CtrFixture, PauseHoldsSchedulesAndCallbacksButNotQueues) {
    ctr->Schedule(0.125f, [&](int, int, std::uint32_t) { log.push_back("rep" + F()); });
    ctr->ScheduleUpdate([&](float, std::uint32_t) { log.push_back("upd" + F()); });
    ctr->Pause();
    EXPECT_TRUE(ctr->IsPause());
    ctr->StartCRTQueue(Queue({{"A", 1}}), 1);
    w.Steps(2, kDt);
    EXPECT_EQ(log, (Log{"A start f0", "A done f1"}));
    ctr->Resume();
    EXPECT_FALSE(ctr->IsPause());
    // Paused time is not made up for: after two held steps the repeat and the update each run
    // once, in frame 3.
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"A start f0", "A done f1", "rep f3", "upd f3"}));
}

TEST_F(CtrFixture, EndOfFrameDropsTheInterruptCallbackGivenToIt) {
    bool interrupted = false;
    auto id = ctr->WaitForEndOfFrame([&](std::uint32_t) { log.push_back("eof"); },
                                     [&](std::uint32_t) { interrupted = true; });
    EXPECT_TRUE(ctr->Unschedule(id));
    // Interrupt callbacks may arrive a step after the stop, so the flag is checked after this
    // step. It also uses up frame 1, which is why the second wait reports f2.
    w.Step(kDt);
    EXPECT_FALSE(interrupted);
    EXPECT_TRUE(log.empty());
    ctr->WaitForEndOfFrame([&](std::uint32_t) { log.push_back("eof" + F()); });
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"eof f2"}));
}

TEST_F(CtrFixture, AfterTeardownEveryForwardedCallReturnsItsDefault) {
    ctr->ScheduleOnce(1, nullptr, 0, End("once"));
    ctr->ScheduleUpdate([](float, std::uint32_t) {}, 2, 0, End("late"));
    ctr->StartCRTQueue(Queue({{"A", 5}}), 1, Reports());
    w.Step(kDt);
    // Destroying the controller runs both interrupt callbacks inside this call, still in frame 1.
    // The fixture's own pointer keeps the object alive, so the calls below reach a controller
    // whose parts are gone.
    EXPECT_TRUE(PSltCtr::DestroySlt<PCoroutineCtr>());
    EXPECT_EQ(log, (Log{"A start f0", "once end 0 f1", "late end 0 f1"}));

    // A generic lambda taking anything fits the different callback signatures below.
    auto noop = [](auto...) {};
    std::vector<std::uint32_t> ids = {
        ctr->StartCRT(Job(&log, "x", 1)),
        ctr->Schedule(1, noop),
        ctr->ScheduleExt(1, noop),
        ctr->ScheduleOnce(1, noop),
        ctr->ScheduleOnceExt(1, noop),
        ctr->ScheduleCount(1, 0, 1, noop),
        ctr->WaitUntil([] { return true; }, noop),
        ctr->WaitWhile([] { return false; }, noop),
        ctr->WaitForEndOfFrame(noop),
        ctr->WaitForFixedUpdate(noop),
        ctr->ScheduleUpdate(noop),
        ctr->StartCRTQueue(Queue({}), 1),
    };
    for (auto id : ids) EXPECT_EQ(id, 0u);
    EXPECT_FALSE(ctr->StopCRT(1));
    EXPECT_FALSE(ctr->Unschedule(1));
    EXPECT_FALSE(ctr->IsSchedule(1));
    EXPECT_FALSE(ctr->UnscheduleUpdate(0));
    EXPECT_FALSE(ctr->IsScheduleUpdate(0));
    ctr->Pause();
    EXPECT_TRUE(ctr->IsPause());
    ctr->PauseScheduleById(1);
    ctr->PauseUpdateById(1);
    ctr->UnscheduleAll();
    w.Steps(6, kDt);
    EXPECT_EQ(log.size(), 3u);  // the queued routine ended without a report
    // The next use makes a new controller with new components.
    auto fresh = PSltCtr::Slt<PCoroutineCtr>();
    // The old controller is still held by the fixture, so the new one cannot happen to reuse its
    // address.
    ASSERT_NE(fresh, ctr);
    EXPECT_NE(fresh->ScheduleOnce(1, noop), 0u);
}

TEST_F(CtrFixture, ApplicationQuitTearsDownOnce) {
    ctr->WaitUntil([] { return false; }, nullptr, End("wait"));
    w.Engine().Shutdown();
    // No step was taken, so the callback ran inside Shutdown, and one log line means it ran once.
    EXPECT_EQ(log, (Log{"wait end 0 f0"}));
    EXPECT_EQ(ctr->WaitForEndOfFrame([](std::uint32_t) {}), 0u);
}

TEST_F(CtrFixture, ScriptsReachTheOperationsThroughTheRegistry) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PCoroutineCtr");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, base::TypeKind::NodeSingleton);
    ASSERT_NE(t->base, nullptr);
    EXPECT_EQ(t->base->fullName, "PModule.PSltMono");
    base::Value self(ctr->AsObject());
    // Picks the overload from the argument values, as a script call would. A failed lookup is
    // recorded and yields a null value, so the test goes on without calling through a null
    // pointer.
    auto call = [&](const char* name, std::vector<base::Value> args) {
        auto ms = t->FindMethods(name, base::Bind::Instance | base::Bind::Public);
        auto m = base::SelectOverload(ms, args);
        EXPECT_NE(m, nullptr) << name;
        return m ? m->Invoke(self, args) : base::Value();
    };
    // Shared and captured by value, so the function stays valid if it is held past the end of the
    // test body.
    auto fired = std::make_shared<std::vector<std::string>>();
    auto fn = base::MakeFunction(
        [fired](std::span<const base::Value> a) { fired->push_back("once " + std::to_string(a.size())); });
    // A script's boolean real-time flag reaches the int overload as 1.
    EXPECT_NE(call("ScheduleOnce", {0.1, base::Value(fn), true}).AsInt64(), 0);
    auto routine = std::make_shared<PModule::PRoutineObj>(Job(&log, "script", 1));
    EXPECT_NE(call("StartCRT", {base::Value(routine)}).AsInt64(), 0);
    EXPECT_FALSE(routine->Valid());  // taken by the call
    w.Step(kDt);
    EXPECT_EQ(*fired, (std::vector<std::string>{"once 1"}));
    EXPECT_EQ(log, (Log{"script start f0", "script done f1"}));

    const base::TypeInfo* keys =
        base::TypeRegistry::Instance().FindByFullName("PModule.PNodeBdlBase.CustomDataKey");
    ASSERT_NE(keys, nullptr);
    const base::FieldInfo* key =
        keys->FindField("EngineExt_ColorRollback", base::Bind::Static | base::Bind::Public);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Get(base::Value()).AsString(), "EngineExt_ColorRollback");
    auto bdl = base::TypeRegistry::Instance().FindByFullName("PModule.PNodeBdlBase");
    ASSERT_NE(bdl, nullptr);
    auto node = engine::Node::Create("n");
    auto comp = node->AddComponentByName("PModule.PNodeBdlBase");
    ASSERT_NE(comp, nullptr);
    base::Value target(std::static_pointer_cast<base::Object>(comp));
    bdl->FindMethods("SetCustomData", base::Bind::Instance | base::Bind::Public)[0]->Invoke(target, {"k", 5});
    // The second element is an out argument: the call writes the found value back into this
    // vector, so the vector itself is passed as a span.
    std::vector<base::Value> out = {"k", base::Value()};
    EXPECT_TRUE(bdl->FindMethods("TryGetCustomData", base::Bind::Instance | base::Bind::Public)[0]
                    ->Invoke(target, std::span<base::Value>(out))
                    .AsBool());
    EXPECT_EQ(out[1].AsInt(), 5);
}

}  // namespace
