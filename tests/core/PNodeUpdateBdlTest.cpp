/*
 * Checks the callback channels of PNodeUpdateBdl (1 for update, 2 for late update, 3 for the fixed
 * step) and the custom data store of its base, PNodeBdlBase. A channel that already has callbacks
 * keeps additions aside until its next run, and removing a listed callback marks it, with the end
 * reported when that next run starts. The component is enabled while it has something scheduled
 * and switches itself off when it runs empty. Most tests step the world by hand and compare one
 * shared log, in which the place of an end entry matters as much as its flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PCoroutineCtr.h"
#include "core/PNodeBdlBase.h"
#include "core/PNodeUpdateBdl.h"
#include "engine/object/Engine.h"
#include "support/World.h"

namespace {

using PModule::PNodeBdlBase;
using PModule::PNodeUpdateBdl;
using Log = std::vector<std::string>;

// Frame deltas that are exact in binary, so lifetimes reach 0 exactly.
constexpr double kDt = 0.125;

struct UpdateFixture : ::testing::Test {
    // Comes before the world so that it is destroyed after it; callbacks that run during the
    // shutdown still write to it.
    Log log;
    test::World w;
    std::shared_ptr<engine::Node> node = engine::Node::Create("n");
    std::shared_ptr<PNodeUpdateBdl> upd = node->AddComponent<PNodeUpdateBdl>();

    UpdateFixture() { PModule::RegisterSchedulerTypes(); }
    // Callbacks may run while the world shuts down, so the engine is reached without it.
    static std::int64_t Frame() { return engine::Engine::Current().GetTime().frames; }
    PNodeUpdateBdl::UpdateCb Logs(std::string name) {
        return [this, name](float, std::uint32_t) { log.push_back(name); };
    }
    // The flag is 1 for a normal end, such as a lifetime that ran out. A cancel passes the flag
    // its caller chose, with exceptions shown below.
    PNodeUpdateBdl::EndCb Ends(std::string name) {
        return [this, name](std::uint32_t, std::uint32_t normal) {
            log.push_back(name + " end " + std::to_string(normal));
        };
    }
};

// ---- custom data of the component base ----

struct Counting : PNodeBdlBase {
    // Counts the calls of DestroyBdl, while teardowns counts how often the part behind the guard
    // ran.
    int steps = 0;
    int teardowns = 0;
    void DestroyBdl() override {
        // The base step clears the custom data and runs on every call. It leaves m_IsDestroy
        // unset, or the guard below would skip the first teardown as well.
        PNodeBdlBase::DestroyBdl();
        ++steps;
        // Quit and destruction both lead here, so work that may happen once has to stay behind
        // this flag.
        if (m_IsDestroy) return;
        m_IsDestroy = true;
        ++teardowns;
    }
};

TEST_F(UpdateFixture, CustomDataStoreKeysUniquenessAndClearing) {
    auto b = node->AddComponent<PNodeBdlBase>();
    // Starts with a value so that the null check below proves that a failed lookup overwrites the
    // output.
    base::Value v = 7;
    EXPECT_FALSE(b->TryGetCustomData("k", v));
    EXPECT_TRUE(v.IsNull());
    EXPECT_FALSE(b->ClearCustomData(""));  // no store yet

    EXPECT_TRUE(b->SetCustomData("k", 1));
    // The last argument asks for a key not yet in use, so the stored 1 stays.
    EXPECT_FALSE(b->SetCustomData("k", 2, true));
    ASSERT_TRUE(b->TryGetCustomData("k", v));
    EXPECT_EQ(v.AsInt(), 1);
    EXPECT_TRUE(b->SetCustomData("k", 3, false));
    // Here the last argument takes the entry out as it is read, so the next lookup fails.
    ASSERT_TRUE(b->TryGetCustomData("k", v, true));
    EXPECT_EQ(v.AsInt(), 3);
    EXPECT_FALSE(b->TryGetCustomData("k", v));

    b->SetCustomData(PNodeBdlBase::CustomDataKey::EngineExt_ColorRollback, "x");
    b->SetCustomData("other", 1);
    EXPECT_FALSE(b->ClearCustomData("absent"));
    EXPECT_TRUE(b->ClearCustomData("other"));
    EXPECT_TRUE(b->ClearCustomData(""));
    EXPECT_FALSE(b->TryGetCustomData("EngineExt_ColorRollback", v));
    EXPECT_EQ(PNodeBdlBase::CustomDataKey::PNodeEvent_ButtonCb, "PNodeEvent_ButtonCb");
    EXPECT_EQ(PNodeBdlBase::CustomDataKey::PNodeCtr_DebugKey, "PNodeCtr_DebugKey");
}

TEST_F(UpdateFixture, DestroyStepRunsAtQuitAndAtDestructionAndClearsCustomData) {
    auto c = node->AddComponent<Counting>();
    c->SetCustomData("k", 1);
    c->OnApplicationQuit();
    base::Value v;
    EXPECT_FALSE(c->TryGetCustomData("k", v));
    engine::DestroyImmediate(node.get());
    // Two calls, one from the quit and one from the destruction, but a single teardown. The local
    // pointer keeps the component readable after its node is gone.
    EXPECT_EQ(c->steps, 2);
    EXPECT_EQ(c->teardowns, 1);
}

// ---- channels ----

TEST_F(UpdateFixture, CallbacksRunByOrderIdFromTheRunAfterTheyWereAdded) {
    // Added as 5, -1, 0 to show that the order id decides, not the order of the calls; the lowest
    // runs first.
    upd->ScheduleUpdate(Logs("5"), 1, 5);
    upd->ScheduleUpdate(Logs("-1"), 1, -1);
    upd->ScheduleUpdate(Logs("0"), 1, 0);
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"-1", "0", "5"}));
}

TEST_F(UpdateFixture, AdditionsWaitForTheNextRunExceptInAnEmptyChannel) {
    std::uint32_t added = 0, late = 0;
    std::vector<bool> seen;
    // No channel is given, so this goes to the update channel, as the check of its own id against
    // channel 1 shows.
    upd->ScheduleUpdate([&](float, std::uint32_t self) {
        log.push_back("a" + std::to_string(Frame()));
        if (Frame() != 1) return;
        // This channel is running, so the addition is kept aside. Its id is valid for a cancel,
        // but it does not count as scheduled until the next run takes it in.
        added = upd->ScheduleUpdate(Logs("b" + std::to_string(Frame())), 1);
        late = upd->ScheduleUpdate(Logs("late"), 2);
        seen = {upd->IsScheduleUpdate(added, 1), upd->IsScheduleUpdate(late, 2),
                upd->IsScheduleUpdate(self, 1)};
    });
    w.Step(kDt);
    // The empty late channel takes its first callback at once and runs it in this frame.
    EXPECT_EQ(log, (Log{"a1", "late"}));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
    w.Step(kDt);
    // The name b1 comes from the frame in which it was scheduled; it first runs in frame 2.
    EXPECT_EQ(log, (Log{"a1", "late", "a2", "b1", "late"}));
    EXPECT_TRUE(upd->IsScheduleUpdate(added, 1));
}

TEST_F(UpdateFixture, ARemovedLaterCallbackStillRunsAndEndsAtTheNextRun) {
    std::uint32_t b = 0;
    upd->ScheduleUpdate(
        [&](float, std::uint32_t) {
            log.push_back("a");
            if (Frame() == 1) {
                // Removing a listed callback just marks it. The callback still gets its turn later
                // in this run, so code that cancels another callback must be ready for one more
                // call.
                EXPECT_TRUE(upd->UnscheduleUpdate(b, 1, false));
            }
        },
        1, 0);
    // The first callback holds b by reference, so it sees the id assigned here once the frame
    // runs.
    b = upd->ScheduleUpdate(Logs("b"), 1, 1, Ends("b"));
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_TRUE(upd->IsScheduleUpdate(b, 1));  // still listed until the next run
    w.Step(kDt);
    // The end of b comes ahead of the call of a, because marked entries are cleared before the
    // callbacks of a run.
    EXPECT_EQ(log, (Log{"a", "b", "b end 0", "a"}));
    EXPECT_FALSE(upd->IsScheduleUpdate(b, 1));
}

TEST_F(UpdateFixture, RemovingAPendingAdditionEndsItAtOnce) {
    upd->ScheduleUpdate(Logs("a"));
    // The channel already holds a, so this one stays pending and can be dropped without waiting
    // for a run. Channel 0 in the cancel below finds it without naming its channel.
    auto p = upd->ScheduleUpdate(Logs("p"), 1, 0, Ends("p"));
    EXPECT_TRUE(upd->UnscheduleUpdate(p, 0, true));
    EXPECT_EQ(log, (Log{"p end 1"}));
    EXPECT_FALSE(upd->UnscheduleUpdate(p, 0, true));
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"p end 1", "a"}));
}

TEST_F(UpdateFixture, LifetimeCountsDownAfterEachCallAndEndsNormallyAtTheNextRun) {
    std::vector<std::int64_t> frames;
    upd->ScheduleUpdate([&](float dt, std::uint32_t) { frames.push_back(Frame()); }, 1, 0, Ends("t"), 0.5f);
    // The lifetime of 0.5 s loses 0.125 s after each call and reaches 0 with the fourth. The end
    // is not reported until the fifth step, which makes no further call and leaves the component
    // switched off.
    w.Steps(4, kDt);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(log.empty());
    w.Step(kDt);
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(log, (Log{"t end 1"}));
    EXPECT_FALSE(upd->GetEnabled());
}

TEST_F(UpdateFixture, FirstCancelKeepsItsEndFlagWhenTheLifetimeRunsOutInTheSameRun) {
    std::uint32_t b = 0;
    // This marks b with 0 before b has its turn. The call of b then uses up its lifetime of one
    // frame, which would mean 1, but the first mark stands.
    upd->ScheduleUpdate([&](float, std::uint32_t) { upd->UnscheduleUpdate(b, 1, false); }, 1, 0);
    b = upd->ScheduleUpdate(Logs("b"), 1, 1, Ends("b"), static_cast<float>(kDt));
    w.Steps(2, kDt);
    EXPECT_EQ(log, (Log{"b", "b end 0"}));
}

TEST_F(UpdateFixture, RemovingAWholeChannel) {
    auto a = upd->ScheduleUpdate(Logs("a"), 1, 0, Ends("a"));
    upd->ScheduleUpdate(Logs("p"), 1, 0, Ends("p"));
    upd->ScheduleUpdate(Logs("late"), 2, 0, Ends("late"));
    // Id 0 addresses the whole channel. The listed a is marked and ends at the next run with the
    // flag asked for here.
    EXPECT_TRUE(upd->UnscheduleUpdate(0, 1, true));
    // The pending addition ends at once and with 0, whatever flag was asked for.
    EXPECT_EQ(log, (Log{"p end 0"}));
    EXPECT_TRUE(upd->IsScheduleUpdate(a, 1));
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"p end 0", "a end 1", "late"}));
    EXPECT_FALSE(upd->IsScheduleUpdate(0, 1));
    EXPECT_TRUE(upd->IsScheduleUpdate(0, 2));
    // Id 0 together with channel 0 covers all channels, so the late one goes as well.
    EXPECT_TRUE(upd->UnscheduleUpdate(0, 0, false));
    w.Step(kDt);
    EXPECT_EQ(log.back(), "late end 0");
    EXPECT_FALSE(upd->GetEnabled());
}

TEST_F(UpdateFixture, UnscheduleAllFromACallbackEndsAllAtOnceAndTheRunGoesOn) {
    std::uint32_t again = 0;
    upd->ScheduleUpdate(
        [&](float, std::uint32_t) {
            log.push_back("a");
            // Unlike a single cancel, this reports all ends before it returns, the callback's own
            // end included. The current run still goes on to b, whose end has already been logged.
            upd->UnscheduleAllUpdate();
            log.push_back(upd->GetEnabled() ? "on" : "off");
        },
        1, 0, Ends("a"));
    upd->ScheduleUpdate(Logs("b"), 1, 1, Ends("b"));
    // An end callback that schedules anew keeps what it scheduled.
    upd->ScheduleUpdate(Logs("late"), 2, 0, [&](std::uint32_t, std::uint32_t n) {
        log.push_back("late end " + std::to_string(n));
        // This lands in a late channel that has just been emptied. It therefore joins at once,
        // keeps the component enabled, and runs in the same frame.
        again = upd->ScheduleUpdate(Logs("again"), 2);
    });
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"a", "a end 0", "b end 0", "late end 0", "on", "b", "again"}));
    EXPECT_TRUE(upd->IsScheduleUpdate(again, 2));
    w.Step(kDt);
    EXPECT_EQ(log.back(), "again");
}

// A node's lone callback is kept inside the component. One that ends everything from its own
// call (scheduling anew), or destroys its node, still finishes that call with what it holds, ends
// once, and what it scheduled runs from the next frame.
TEST_F(UpdateFixture, ALoneCallbackThatDropsItsListFinishesItsCallIntact) {
    for (const bool destroyNode : {false, true}) {
        SCOPED_TRACE(destroyNode ? "destroys its node" : "ends everything");
        log.clear();
        auto n = engine::Node::Create("lone");
        auto u = n->AddComponent<PNodeUpdateBdl>();
        // After the reset below, the callback owns the string alone. If the list dropped the
        // callback during its call, reading the string at the end would touch freed memory.
        auto held = std::make_shared<std::string>("held");
        u->ScheduleUpdate(
            [this, held, destroyNode, raw = u.get(), nodeRaw = n.get()](float, std::uint32_t) {
                if (destroyNode) {
                    engine::DestroyImmediate(nodeRaw);
                } else {
                    raw->UnscheduleAllUpdate();
                    raw->ScheduleUpdate(Logs("new"));
                }
                log.push_back(*held);
            },
            1, 0, Ends("lone"));
        // Tells whether the component is really freed, without keeping it alive.
        std::weak_ptr<PNodeUpdateBdl> weak = u;
        held.reset();
        u.reset();
        if (destroyNode) n.reset();
        w.Step(kDt);
        EXPECT_EQ(log, (Log{"lone end 0", "held"}));
        w.Step(kDt);
        EXPECT_EQ(log.back(), destroyNode ? "held" : "new");
        // When the callback destroyed its node, the component may not outlive the call that kept
        // it going. In the other round the node still owns it.
        EXPECT_EQ(weak.expired(), destroyNode);
        if (n) engine::DestroyImmediate(n.get());
    }
}

TEST_F(UpdateFixture, SwitchesOffWhenEmptyAndStaysOffAcrossActivation) {
    EXPECT_FALSE(upd->GetEnabled());  // nothing scheduled yet
    auto id = upd->ScheduleUpdate(Logs("a"));
    EXPECT_TRUE(upd->GetEnabled());
    w.Step(kDt);
    upd->UnscheduleUpdate(id, 1, false);
    // The removal was just a mark; this run carries it out, finds nothing left and switches the
    // component off.
    w.Step(kDt);
    EXPECT_FALSE(upd->GetEnabled());
    EXPECT_FALSE(upd->IsScheduleUpdate(0, 1));
    node->SetActive(false);
    node->SetActive(true);
    // Activating the node must not enable a component with empty channels. The next ScheduleUpdate
    // does that.
    EXPECT_FALSE(upd->GetEnabled());
    upd->ScheduleUpdate(Logs("b"));
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST_F(UpdateFixture, CallbacksScheduledBeforeTheFirstActivationRunAfterIt) {
    auto sleeper = engine::Node::Create("sleeper");
    // The node is inactive before the component is added, so the callback is stored before the
    // component was ever active.
    sleeper->SetActive(false);
    auto late = sleeper->AddComponent<PNodeUpdateBdl>();
    late->ScheduleUpdate(Logs("early"));
    sleeper->SetActive(true);
    EXPECT_TRUE(late->GetEnabled());
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"early"}));
}

TEST_F(UpdateFixture, NoChannelRunsOnAnInactiveNode) {
    upd->ScheduleUpdate(Logs("a"));
    node->SetActive(false);
    w.Step(kDt);
    node->SetActive(true);
    w.Step(kDt);
    // Two frames passed but one call was made: a frame spent inactive is lost, not made up for.
    EXPECT_EQ(log, (Log{"a"}));
}

TEST_F(UpdateFixture, PausesOfTheComponentAndOfOneCallback) {
    std::vector<std::int64_t> frames;
    auto a = upd->ScheduleUpdate(Logs("a"), 1, 0, Ends("a"));
    auto t =
        upd->ScheduleUpdate([&](float, std::uint32_t) { frames.push_back(Frame()); }, 1, 1, Ends("t"), 0.25f);
    w.Step(kDt);  // t: 1 call
    // Channel 0 looks in all channels. With a lifetime of 0.25 s the callback has two calls: one
    // in frame 1 and, after the paused frames 2 and 3, one in frame 4.
    EXPECT_TRUE(upd->PauseById(t, 0));
    w.Steps(2, kDt);  // a paused item keeps its lifetime
    EXPECT_TRUE(upd->ResumeById(t, 1));
    w.Step(kDt);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 4}));

    upd->Pause();
    EXPECT_TRUE(upd->IsPause());
    // Under the pause of the component the cancel is accepted but stays a mark, so its end waits
    // for the first run after Resume. The lifetime of t, used up in frame 4, is held back in the
    // same way.
    upd->UnscheduleUpdate(a, 1, false);
    w.Steps(2, kDt);  // nothing runs, not even the pending removal
    EXPECT_EQ(std::count(log.begin(), log.end(), "a"), 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a end 0"), 0);
    upd->Resume();
    w.Step(kDt);
    // Pending removals end from the last listed to the first.
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"t end 1", "a end 0"}));

    EXPECT_FALSE(upd->PauseById(12345, 0));
    EXPECT_FALSE(upd->ResumeById(t, 0));  // gone
    auto late = upd->ScheduleUpdate(Logs("late"), 2);
    EXPECT_FALSE(upd->PauseById(late, 1));  // wrong channel
    EXPECT_TRUE(upd->PauseById(late, 0));
}

TEST_F(UpdateFixture, ChannelsRunInTheirPhasesWithTheirStep) {
    // Half a frame, so the fixed channel runs twice per step, ahead of the update, and gets the
    // fixed step as its delta.
    w.Engine().GetTime().fixedStep = 0.0625f;
    std::vector<float> fixedDt;
    upd->ScheduleUpdate([&](float dt, std::uint32_t) { log.push_back("late"); }, 2);
    upd->ScheduleUpdate([&](float dt, std::uint32_t) { log.push_back("update " + std::to_string(dt)); }, 1);
    upd->ScheduleUpdate(
        [&](float dt, std::uint32_t) {
            fixedDt.push_back(dt);
            log.push_back("fixed");
        },
        3);
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"fixed", "fixed", "update 0.125000", "late"}));
    EXPECT_EQ(fixedDt, (std::vector<float>{0.0625f, 0.0625f}));
    // Type 0 reads the fixed channel here; other values than 1 and 2 are the fixed channel too.
    EXPECT_TRUE(upd->IsScheduleUpdate(0, 0));
    EXPECT_TRUE(upd->IsScheduleUpdate(0, 7));
    // An empty callback is refused with id 0.
    EXPECT_EQ(upd->ScheduleUpdate(nullptr), 0u);
}

TEST_F(UpdateFixture, DestructionEndsEverythingOnceAndRefusesNewCallbacks) {
    upd->ScheduleUpdate(Logs("a"), 1, 0, Ends("a"));
    upd->ScheduleUpdate(Logs("f"), 3, 0, Ends("f"));
    w.Step(kDt);
    log.clear();
    // Ends may be reported once, although the quit and the destruction both ask for them.
    upd->OnApplicationQuit();
    engine::DestroyImmediate(node.get());
    EXPECT_EQ(log, (Log{"a end 0", "f end 0"}));
    EXPECT_EQ(upd->ScheduleUpdate(Logs("x")), 0u);
}

TEST_F(UpdateFixture, ACallbackThatDestroysItsNodeOrThrowsLetsTheRunFinish) {
    // Throws in both frames. The error lands in the world's list, and the callbacks behind it
    // still get their turn.
    upd->ScheduleUpdate([](float, std::uint32_t) { throw std::runtime_error("boom"); }, 1, -1);
    upd->ScheduleUpdate(Logs("a"), 1, 0, Ends("a"));
    // A raw pointer, because a shared one inside the callback would make the node own itself
    // through its component.
    engine::Node* raw = node.get();
    upd->ScheduleUpdate(
        [this, raw](float, std::uint32_t) {
            log.push_back("killer");
            if (Frame() == 2) engine::DestroyImmediate(raw);
        },
        1, 1, Ends("killer"));
    upd->ScheduleUpdate(Logs("b"), 1, 2, Ends("b"));
    w.Step(kDt);
    EXPECT_EQ(log, (Log{"a", "killer", "b"}));
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("boom"), std::string::npos);
    log.clear();
    auto weak = std::weak_ptr<PNodeUpdateBdl>(upd);
    // With the fixture's own pointers gone, nothing here keeps the component alive once the node
    // is destroyed, so the run has to hold it until its last callback returns.
    upd.reset();
    node.reset();
    w.Step(kDt);
    // The destruction reports all three ends inside the killer's call, and b still runs after its
    // own end.
    EXPECT_EQ(log, (Log{"a", "killer", "a end 0", "killer end 0", "b end 0", "b"}));
    EXPECT_TRUE(weak.expired());
}

}  // namespace
