/*
 * Plays the records of two skeleton kinds and checks the child node, skeleton data and animation
 * state they end up with. A record is a list of items run in order within one play: an item can
 * swap, remove or load something and then set or queue an animation and change the speed. The
 * component that one item finds is kept for the items after it. Swap items take their text from a
 * queue that starts over when its lines are used up, so several checks depend on where that queue
 * stands.
 */
#include "scene/anim/kinds/PNodeAnimSpine.h"

#include "scene/anim/KindFixture.h"
#include "scene/anim/SpineFixture.h"

namespace {

using PModule::PNodeAnimSpine;

constexpr const char* kSkel = R"({"type": "engine.WorldSkeleton"})";

// A panel with two skeleton kinds: "Spine" swaps an "_AnimSpine" child made from templates and
// shows the hero on it; "SpineUi" drives the UI skeleton of its child.
struct SpineKind : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimSpine> kind, uiKind;

    SpineKind() {
        spinetest::AddSkeletonFiles(world.Engine(), dir / "skel");
        Catalog({{"tplA", kSkel}, {"tplB", kSkel}});
        // assetChange 1 swaps the child for a template, 2 removes it and 3 loads skeleton data;
        // animType 1 queues an animation, and a speed of -1 leaves the speed alone. A swap line
        // holds template, position, scale and, optionally, 1 for late activation.
        Open(Child("Spine", R"({"type": "PModule.PNodeAnimSpine", "properties": {"configs": [
                {"items": [{"assetChange": 1, "argsQueue": ["tplA&10@0&1", "tplB&20@0&1", "tplA&30@0&2&1"]},
                           {"assetChange": 3, "argsQueue": ["hero&0@5&3"]},
                           {"animType": 1, "animName": "wave", "speed": -1},
                           {"animType": 1, "animName": "walk", "loop": true, "delay": 0.25, "speed": 2}]},
                {"items": [{"assetChange": 2}, {"animName": "walk", "speed": 0}]},
                {"items": [{"dynamicCpnt": true, "animName": "walk", "loop": true, "speed": 0}]},
                {"items": [{"resetAnim": true, "animType": 5, "speed": -1}]},
                {"items": [{"assetChange": 1, "argsQueue": ["tplA&10@0&1", "tplB&20@0&1", "tplA&30@0&2&1"]}]},
                {"items": []}]}})") +
             "," +
             Child("SpineUi", R"({"type": "PModule.PNodeAnimSpine", "properties": {"configs": [
                {"items": [{"assetChange": 3, "animName": "walk", "loop": true, "argsQueue": ["hero&2@5&3@4"]}]}]}})",
                   Child("Graphic", R"({"type": "engine.RectTransform"}, {"type": "engine.UiSkeleton"})")));
        kind = Find("Spine")->GetComponent<PNodeAnimSpine>();
        uiKind = Find("SpineUi")->GetComponent<PNodeAnimSpine>();
        world.Step();
    }
    void Play(PNodeAnimSpine& k, int idx) {
        k.animIdx = idx;
        k.RestAnim();
        world.Step();
    }
    engine::Node* Swapped() { return Find("Spine/_AnimSpine"); }
    engine::WorldSkeleton* Skel() { return kind->skelAnim.Get(); }
};

TEST_F(SpineKind, EachStepWorksOnTheComponentTheStepBeforeFound) {
    Play(*kind, 0);
    ASSERT_TRUE(Swapped());
    // The swap line had put the node at x = 10; the data line of the second item then moved it to
    // (0, 5) with scale 3.
    EXPECT_FLOAT_EQ(Swapped()->GetLocalPosition().x, 0) << "the data line placed the skeleton's node";
    EXPECT_FLOAT_EQ(Swapped()->GetLocalPosition().y, 5);
    EXPECT_FLOAT_EQ(Swapped()->GetLocalScale().x, 3);
    ASSERT_TRUE(Skel());
    EXPECT_EQ(Skel()->GetNode(), Swapped());
    ASSERT_TRUE(Skel()->IsValid()) << "the data went onto the component the swap found";
    auto* st = Skel()->AnimationState().get();
    EXPECT_EQ(st->Current(0)->AnimationName(), "wave") << "queued on the skeleton the first step loaded";
    EXPECT_FLOAT_EQ(st->timeScale, 2) << "the last step's speed; -1 left it";
}

TEST_F(SpineKind, SwapsUseTheLinesInRotationAndMayActivateLater) {
    // Lines 0, 1, 2, 0; the third has a fourth field of 1 and starts inactive for 0.01 s.
    const struct {
        float x;
        bool activeAtOnce;
    } plays[] = {{10, true}, {20, true}, {30, false}, {10, true}};
    // Four plays over three lines: the last is back at x = 10, so the queue has wrapped round.
    for (const auto& p : plays) {
        Play(*kind, 5);  // another index first, so that the swap plays again
        Play(*kind, 4);
        ASSERT_TRUE(Swapped()) << p.x;
        EXPECT_EQ(Find("Spine")->Children().size(), 1u) << "the old child went first";
        EXPECT_FLOAT_EQ(Swapped()->GetLocalPosition().x, p.x);
        EXPECT_EQ(Swapped()->ActiveFlag(), p.activeAtOnce) << p.x;
        // 0.02 s is enough for the late node to wake, but nothing searches again afterwards, so
        // cpnt stays null for it.
        world.Steps(2, 0.01);
        EXPECT_TRUE(Swapped()->ActiveFlag()) << p.x;
        // Only active nodes are searched: a node that waits is not found by its swap.
        EXPECT_EQ(kind->cpnt.Get() != nullptr, p.activeAtOnce) << p.x;
    }
}

TEST_F(SpineKind, SpeedsRemovalAndReset) {
    Play(*kind, 0);
    // A raw pointer into the skeleton, which stays in place while records 2 and 3 play. Record 1
    // removes the child, so it must not be used after that.
    auto* st = Skel()->AnimationState().get();
    Play(*kind, 2);
    EXPECT_FLOAT_EQ(st->timeScale, 0) << "0 freezes";
    EXPECT_EQ(st->Current(0)->AnimationName(), "walk") << "found again before the step";
    Play(*kind, 3);
    EXPECT_FALSE(st->Current(0)) << "reset before the step; no animation change, speed kept";
    EXPECT_FLOAT_EQ(st->timeScale, 0);
    // The record's second item still asks for walk at speed 0 with no skeleton left, and has to
    // pass without effect.
    Play(*kind, 1);
    EXPECT_FALSE(Swapped()) << "removed";
    EXPECT_FALSE(kind->cpnt.IsLive());

    // Reset rewinds every queue: the next swap uses line 0 again.
    Play(*kind, 0);
    kind->Reset();
    EXPECT_EQ(kind->configs[0]->items[0]->argsQueueIdx, 0);
    Play(*kind, 4);
    EXPECT_FLOAT_EQ(Swapped()->GetLocalPosition().x, 10);
}

TEST_F(SpineKind, ArgsQueuesAreReplacedWithinRange) {
    EXPECT_EQ(kind->SetArgsQueue("tplB&1@0&1;tplB&2@0&1;tplB&3@0&1", 0, 0), 3);
    EXPECT_EQ(kind->configs[0]->items[0]->argsQueueIdx, 0);
    // 6 is one past the last of the six records, and record 0 has four items, so item 9 does not
    // exist either.
    const int bad[][2] = {{6, 0}, {0, 9}, {-1, 0}, {0, -1}};
    for (const auto& b : bad) EXPECT_EQ(kind->SetArgsQueue("x", b[0], b[1]), 0) << b[0] << "," << b[1];
    // A negative position counts as used up: nothing is swapped.
    kind->SetArgsQueue("tplB&1@0&1", 4, 0, -1);
    Play(*kind, 4);
    EXPECT_FALSE(Swapped());
}

TEST_F(SpineKind, DataLinesReadPositionAndScaleInTheOrderOfTheSkeletonKind) {
    // hero&2@5&3@4 gives this skeleton scale (2, 5) and position (3, 4), while hero&0@5&3 gave the
    // world skeleton position (0, 5) and scale 3.
    Play(*uiKind, 0);
    engine::Node* g = Find("SpineUi/Graphic");
    ASSERT_TRUE(uiKind->skelGraphic.IsLive());
    EXPECT_FALSE(uiKind->skelAnim.IsLive());
    auto sg = g->GetComponent<engine::UiSkeleton>();
    ASSERT_TRUE(sg->IsValid());
    EXPECT_EQ(sg->AnimationState()->Current(0)->AnimationName(), "walk");
    EXPECT_EQ(g->GetLocalScale(), (engine::Vector3{2, 5, 1})) << "a UI skeleton's line has the scale first";
    EXPECT_EQ(g->GetLocalPosition(), (engine::Vector3{3, 4, 0}));
}

}  // namespace
