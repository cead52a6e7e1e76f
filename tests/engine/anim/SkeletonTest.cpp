/*
 * Plays animations on a skeleton state step by step and compares the notifications heard with the
 * exact order expected. A small rig supplies two animations and one keyed event, and a recorder
 * turns each notification into a text line that the test takes after each step. Time passes
 * through explicit updates, or through world frames in the last test, so an expected list depends
 * on the steps before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "support/World.h"

namespace {

using engine::SkeletonEntryPtr;
using engine::SkeletonNotification;
using engine::SkeletonState;
using V = std::vector<std::string>;

std::shared_ptr<engine::SkeletonRig> Rig() {
    auto rig = std::make_shared<engine::SkeletonRig>();
    rig->DefineEvent("step");
    rig->DefineAnimation("walk", 1.0f);
    rig->DefineAnimation("jump", 0.5f);
    EXPECT_TRUE(rig->AddKey("walk", 0.5f, "step"));
    // An event that was not defined is refused, so walk keeps one key, at 0.5 s of its 1 s.
    EXPECT_FALSE(rig->AddKey("walk", 0.5f, "shout"));
    return rig;
}

// Every notification of a state as "Kind:animation", user events as "event:name".
struct Heard {
    V lines;
    // The handlers hold this, so the recorder must stay where it is while the state can still
    // notify.
    explicit Heard(SkeletonState& s) {
        const std::pair<SkeletonNotification, const char*> kinds[] = {
            {SkeletonNotification::Start, "Start"},
            {SkeletonNotification::Interrupt, "Interrupt"},
            {SkeletonNotification::End, "End"},
            {SkeletonNotification::Dispose, "Dispose"},
            {SkeletonNotification::Complete, "Complete"}};
        for (auto [kind, name] : kinds)
            s.On(kind).Add([this, n = std::string(name)](SkeletonEntryPtr e) {
                lines.push_back(n + ":" + e->AnimationName());
            });
        s.OnEvent().Add([this](SkeletonEntryPtr, engine::SkeletonEvent ev) {
            lines.push_back("event:" + ev.data->name);
        });
    }
    V Take() { return std::exchange(lines, {}); }
};

TEST(SkeletonState, EntriesStartCompleteLoopAndGiveWayInOrder) {
    SkeletonState s(Rig());
    Heard h(s);
    EXPECT_EQ(s.PlayAnimation(0, "fly", true), nullptr);
    auto walk = s.PlayAnimation(0, "walk", true);
    ASSERT_TRUE(walk);
    EXPECT_EQ(h.Take(), V{}) << "Start comes with the next update";
    s.Update(0.5f);
    EXPECT_EQ(h.Take(), (V{"Start:walk", "event:step"}));
    // Played time goes from 0.5 to 1.5 s and so passes the end at 1 s; the event is told ahead of
    // the completion.
    s.Update(1.0f);
    EXPECT_EQ(h.Take(), (V{"event:step", "Complete:walk"})) << "a loop wraps and completes";
    // A queued entry with a delay of 0 takes over at the end of the current one.
    auto jump = s.QueueAnimation(0, "jump", false, 0);
    ASSERT_TRUE(jump);
    // The given 0 is replaced by a worked-out delay, yet the change comes 0.5 s later, when walk
    // has played 2 s.
    EXPECT_FLOAT_EQ(jump->delay, 1.0f);
    s.Update(0.5f);
    EXPECT_EQ(h.Take(), (V{"Complete:walk", "Interrupt:walk", "End:walk", "Dispose:walk"}));
    EXPECT_EQ(s.Current(0), jump);
    s.Update(0.6f);
    EXPECT_EQ(h.Take(), (V{"Start:jump", "Complete:jump"}));
    s.Update(0.6f);
    EXPECT_EQ(h.Take(), V{}) << "without a loop it completes once";
    // Clearing ends the current entry and disposes queued ones; a replaced entry is interrupted.
    s.QueueAnimation(0, "walk", true, 5);
    s.StopAll();
    EXPECT_EQ(h.Take(), (V{"End:jump", "Dispose:jump", "Dispose:walk"}));
    s.PlayAnimation(1, "walk", false);
    s.PlayEmpty(1, 0.2f);
    // Walk was replaced before an update could start it, so its end is told without a Start.
    EXPECT_EQ(h.Take(), (V{"Interrupt:walk", "End:walk", "Dispose:walk"}));
    s.Update(0.1f);
    EXPECT_EQ(h.Take(), (V{"Start:<empty>", "Complete:<empty>"}));
    EXPECT_EQ(s.Tracks().size(), 2u);
}

TEST(SkeletonState, HandlersMayRemoveThemselvesAndTimeScalesStopTime) {
    SkeletonState s(Rig());
    int once = 0, always = 0;
    std::uint32_t id = 0;
    // The handler needs its own id, which Add returns after the lambda is made; hence the capture
    // by reference.
    id = s.On(SkeletonNotification::Complete).Add([&](SkeletonEntryPtr) {
        ++once;
        s.On(SkeletonNotification::Complete).Remove(id);
    });
    s.On(SkeletonNotification::Complete).Add([&](SkeletonEntryPtr) { ++always; });
    auto e = s.PlayAnimation(0, "jump", true);
    s.Update(0.5f);
    s.Update(0.5f);
    EXPECT_EQ(once, 1);
    // Removing the first handler during the call must not skip the second.
    EXPECT_EQ(always, 2);
    s.timeScale = 0;
    s.Update(5.0f);
    EXPECT_FLOAT_EQ(e->Played(), 1.0f);
    s.timeScale = 1;
    e->timeScale = 2;
    // Both scales multiply: 0.25 x 1 x 2 adds 0.5 to the 1.0 played, which is not wrapped at
    // jump's 0.5 s.
    s.Update(0.25f);
    EXPECT_FLOAT_EQ(e->Played(), 1.5f);
}

TEST(SkeletonState, AWorldSkeletonAdvancesItsStateWithTheFrames) {
    test::World w;
    auto node = engine::Node::Create("Dragon");
    auto skel = node->AddComponent<engine::WorldSkeleton>();
    EXPECT_EQ(skel->AnimationState(), nullptr);
    skel->SetRig(Rig());
    auto e = skel->AnimationState()->PlayAnimation(0, "walk", true);
    w.Steps(3, 0.25);
    EXPECT_FLOAT_EQ(e->Played(), 0.75f);
}

}  // namespace
