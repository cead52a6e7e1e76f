/*
 * Tests a registry that files animation callbacks by name and id on top of a skeleton's own
 * handler lists. The fixture builds a small rig and connects the registry to the skeleton, and
 * Play runs the clip and returns what was heard. Some handlers are added to the skeleton state
 * directly, past the registry, to show which removals reach beyond the registry's own entries.
 * Notification callbacks and event callbacks are kept apart, each with its own add and remove
 * operations.
 */
#include "scene/node/PNodeSpineBdl.h"

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "support/World.h"

namespace {

using engine::SkeletonEntryPtr;
using engine::SkeletonEvent;
using engine::SkeletonNotification;
using PModule::PNodeSpineBdl;

struct SpineRegistry : ::testing::Test {
    test::World w;
    std::shared_ptr<engine::Node> node = engine::Node::Create("Dragon");
    // Members are initialized in the order they are declared, so node must stay above skel, which
    // is added to it.
    std::shared_ptr<engine::WorldSkeleton> skel = node->AddComponent<engine::WorldSkeleton>();
    std::shared_ptr<PNodeSpineBdl> reg;
    std::vector<std::string> heard;

    SpineRegistry() {
        auto rig = std::make_shared<engine::SkeletonRig>();
        rig->DefineEvent("hit");
        rig->DefineEvent("step");
        rig->DefineAnimation("attack", 1.0f);
        rig->AddKey("attack", 0.2f, "hit");
        rig->AddKey("attack", 0.4f, "step");
        skel->SetRig(rig);
        reg = std::make_shared<PNodeSpineBdl>(skel);
    }
    PNodeSpineBdl::EntryCb Say(std::string what) {
        return [this, what](SkeletonEntryPtr) { heard.push_back(what); };
    }
    PNodeSpineBdl::EventCb SayEvent(std::string what) {
        return
            [this, what](SkeletonEntryPtr, SkeletonEvent e) { heard.push_back(what + ":" + e.data->name); };
    }
    engine::SkeletonState& State() { return *skel->AnimationState(); }
    // Plays the animation once through.
    std::vector<std::string> Play() {
        heard.clear();
        State().PlayAnimation(0, "attack", false);
        // One update as long as the clip passes both keys, at 0.2 and 0.4, and reaches the end, so
        // start, events and completion all fall into this call.
        State().Update(1.0f);
        return heard;
    }
};

TEST_F(SpineRegistry, CallbacksAreFiledByNameAndDetachedById) {
    EXPECT_EQ(reg->GetId(), 1u);
    EXPECT_EQ(reg->GetId(), 2u);
    EXPECT_TRUE(reg->AddCallback(5, "Complete", Say("done")));
    EXPECT_FALSE(reg->AddCallback(5, "Complete", Say("twice"))) << "an id filed under a name is refused";
    EXPECT_TRUE(reg->AddCallback(6, "Start", Say("start")));
    // A name that matches no notification is accepted and filed, but nothing ever calls it.
    EXPECT_TRUE(reg->AddCallback(7, "Foo", Say("never")));
    EXPECT_TRUE(reg->AddCallbackEvt(8, "hit", SayEvent("evt")));
    // The event callback was filed under "hit" and still hears "step": the name serves removal and
    // does not filter what is delivered.
    EXPECT_EQ(Play(), (std::vector<std::string>{"start", "evt:hit", "evt:step", "done"}));
    EXPECT_TRUE(reg->RemoveCallback(5));
    EXPECT_FALSE(reg->RemoveCallback(5));
    EXPECT_FALSE(reg->RemoveCallback(8)) << "event callbacks are removed by their own operation";
    EXPECT_TRUE(reg->RemoveCallbackEvt(8));
    EXPECT_EQ(Play(), std::vector<std::string>{"start"});
}

TEST_F(SpineRegistry, RemovingAllOfANotificationTakesForeignHandlersToo) {
    State().On(SkeletonNotification::Complete).Add(Say("foreign"));
    // The result tells whether anything had been filed under the name. Without such an entry the
    // skeleton's list is not touched.
    EXPECT_FALSE(reg->RemoveCallbackAll("Complete")) << "never filed: the foreign handler stays";
    EXPECT_EQ(Play(), std::vector<std::string>{"foreign"});
    // The one-shot completion of the skeletal facade: it removes itself while it runs.
    std::uint32_t id = reg->GetId();
    // The id is captured by value because the callback needs it after this statement. Removing
    // itself in the middle of the notification must not disturb the other handlers of the same
    // list.
    reg->AddCallback(id, "Complete", [&, id](SkeletonEntryPtr) {
        heard.push_back("once");
        reg->RemoveCallback(id);
    });
    EXPECT_EQ(Play(), (std::vector<std::string>{"foreign", "once"}));
    EXPECT_EQ(Play(), std::vector<std::string>{"foreign"});
    reg->AddCallback(reg->GetId(), "Complete", Say("mine"));
    // Now the name has an entry, so the whole list of the notification is cleared, including the
    // foreign handler that the registry never added.
    EXPECT_TRUE(reg->RemoveCallbackAll("Complete"));
    EXPECT_EQ(Play(), std::vector<std::string>{});

    reg->AddCallbackEvt(20, "hit", SayEvent("a"));
    reg->AddCallbackEvt(21, "step", SayEvent("b"));
    EXPECT_TRUE(reg->RemoveCallbackAllEvt("hit"));
    EXPECT_FALSE(reg->RemoveCallbackAllEvt("nothing"));
    EXPECT_EQ(Play(), (std::vector<std::string>{"b:hit", "b:step"})) << "the other name's callback stays";
}

TEST_F(SpineRegistry, DestroyDetachesEverythingOnceAndLeavesAnInertRegistry) {
    reg->AddCallback(reg->GetId(), "End", Say("end"));
    reg->AddCallbackEvt(reg->GetId(), "hit", SayEvent("evt"));
    State().OnEvent().Add(SayEvent("foreign"));
    reg->DestroyBdl();
    reg->DestroyBdl();
    // The foreign event handler is silent too, so destroying clears the skeleton's event list and
    // not just the registry's entries.
    EXPECT_EQ(Play(), std::vector<std::string>{});
    EXPECT_FALSE(reg->AddCallback(reg->GetId(), "Start", Say("late")));
    EXPECT_FALSE(reg->AddCallbackEvt(40, "hit", SayEvent("late")));
    EXPECT_FALSE(reg->RemoveCallback(1));
    EXPECT_FALSE(reg->RemoveCallbackAll("End"));
    EXPECT_FALSE(reg->RemoveCallbackAllEvt("hit"));
    // Ids 1 and 2 went to the two callbacks above and 3 to the refused "Start", so a refused
    // callback still uses up its id.
    EXPECT_EQ(reg->GetId(), 4u) << "ids go on";
}

}  // namespace
