/*
 * Checks moves that are described by numbered records: timed, by speed, along a direction, as a
 * jump, or as a step that stops other moves. A running move has an entry in moveIds from its id to
 * its record index. End animations put one animator into its done state, which the tests read as
 * the sign that a move reached its end and was not cancelled.
 */
#include "scene/anim/kinds/PNodeAnimMove.h"

#include "engine/anim/Animator.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"

namespace {

using engine::Node;
using engine::Vector3;
using PModule::PNodeAnimMove;
using MoveType = PNodeAnimMove::MoveType;

constexpr const char* kController = R"({
  "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "done", "length": 1, "loop": true}],
  "layers": [{"default": "idle", "states": [{"name": "idle", "clip": "idle"}, {"name": "done", "clip": "done"}]}]
})";

// "Pnl" with a mover node carrying the move kind (records from the template), a runner it
// moves by path, a goal node and an animator for the end animations.
struct Move : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimMove> kind;
    engine::Animator* animator = nullptr;
    Node* runner = nullptr;

    Move() {
        // Tests pick these records by index, and so does stopMoveIds in record 4, so inserting or
        // reordering records changes what both refer to.
        Open(Child("Mover",
                   R"({"type": "PModule.PNodeAnimMove", "properties": {"configs": [
                       {"moveType": 0, "time": 1, "targetCfg": "Pnl@Runner", "moveToPos": {"x": 100, "y": 0, "z": 0},
                        "endCbs": [{"endAnim": "done", "endAnimatorCfg": "Pnl@Anim"}]},
                       {"moveType": 0, "time": 1, "easeType": 37, "targetCfg": "Pnl@Runner",
                        "moveToPos": {"x": 100, "y": 0, "z": 0}},
                       {"moveType": 1, "speed": 100, "targetCfg": "Pnl@Runner", "moveToPos": {"x": 0, "y": 100, "z": 0},
                        "endCbs": [{"endAnim": ""}, {"endAnim": "done", "endAnimatorCfg": "Pnl@Anim"}]},
                       {"moveType": 3, "time": 2, "speed": 10, "targetCfg": "Pnl@Other",
                        "endCbs": [{"endAnim": "done", "endAnimatorCfg": "Pnl@Anim"}]},
                       {"moveType": 5, "stopMoveIds": [1, 3]},
                       {"moveType": 2, "targetCfg": "Pnl@Runner", "moveTo": {"$ref": "Goal"},
                        "endCbs": [{"endAnim": "done", "endAnimatorCfg": "Pnl@Anim"}]},
                       {"moveType": 6}]}})") +
             "," + Child("Runner") + "," + Child("Other") + "," +
             Child("Goal", "", "", R"(, "position": [30, 40, 0])") + "," + Child("Anim"));
        kind = Find("Mover")->GetComponent<PNodeAnimMove>();
        runner = Find("Runner");
        std::string error;
        auto c = engine::AnimatorController::Read(kController, "c", error);
        EXPECT_TRUE(c) << error;
        animator = Find("Anim")->AddComponent<engine::Animator>().get();
        animator->SetController(c);
        world.Step();
    }
    // Registers the move at once, so the next step already moves the node; a change of animIdx
    // takes one step to be noticed first. The index goes along because stop steps choose moves by
    // it.
    void Start(int idx) { kind->StartMove(kind->configs[static_cast<std::size_t>(idx)], idx); }
    bool Done() const { return animator->IsInState(0, "done"); }
    std::size_t Running() const { return kind->moveIds ? kind->moveIds->size() : 0; }
};

TEST_F(Move, ALinearMoveOvershootsByItsLastFrameAndPlaysItsEndAnimationsAtTheNextUpdate) {
    kind->animIdx = 0;
    world.Step(0.25);
    EXPECT_EQ(Running(), 1u) << "registered; it moves from the next frame";
    // 100 units in 1 s: three frames of 0.3 s give 90, and the fourth ends at 1.2 s and 120. The
    // 0.25 s of the registering frame do not count.
    world.Steps(3, 0.3);
    EXPECT_NEAR(runner->GetLocalPosition().x, 90, 1e-3);
    world.Step(0.3);
    EXPECT_NEAR(runner->GetLocalPosition().x, 120, 1e-3) << "the frame that passes 1 s moves in full";
    EXPECT_FALSE(Done());
    world.Step(0.3);
    EXPECT_TRUE(Done());
    EXPECT_EQ(Running(), 0u);
}

TEST_F(Move, AnEasedMoveLandsExactlyOnItsEndEvenWithACurveThatPassesIt) {
    // The z of 5 shows that moveToPos is a place to reach and not an offset, as the move must end
    // at z 0.
    runner->SetLocalPosition({0, 0, 5});
    Start(1);
    world.Step(0.3);
    const float mid = runner->GetLocalPosition().x;
    EXPECT_GT(mid, 0.0f);
    world.Steps(5, 0.3);
    EXPECT_EQ(runner->GetLocalPosition(), (Vector3{100, 0, 0}));
}

TEST_F(Move, ARestartCancelsWithoutEndAnimationsAndStopStepsChooseByIndex) {
    Start(2);
    world.Step(0.5);
    const float y = runner->GetLocalPosition().y;
    EXPECT_NEAR(y, 50, 1e-3);
    // From y 50 at speed 100 the new move needs 0.5 s, not a full second, and the further steps
    // must add nothing.
    Start(2);
    world.Steps(3, 0.5);
    EXPECT_NEAR(runner->GetLocalPosition().y, 100, 1e-3) << "the new one starts where the old one stood";
    world.Step(0.5);
    EXPECT_TRUE(Done()) << "only the move that reached its end played";
    EXPECT_EQ(Running(), 0u);

    // Indexes 1 and 3 stop; 2 runs on.
    animator->PlayState("idle");
    Start(1);
    Start(2);
    Start(3);
    EXPECT_EQ(Running(), 3u);
    Start(4);
    world.Step(0.1);
    EXPECT_EQ(Running(), 1u);
    EXPECT_EQ(kind->moveIds->begin()->second, 2);
    kind->animIdx = 9;
    world.Step(0.1);
    EXPECT_EQ(Running(), 0u) << "an index past the records stops every move";
    // 3 s is more than the 1 s and 2 s of records 1 and 3, so an end animation from either would
    // have shown by now.
    world.Steps(30, 0.1);
    EXPECT_FALSE(Done()) << "stopped moves play no end animations";
}

TEST_F(Move, ADirectionMoveWithoutLengthStandsStillForItsTimeAndWithoutTimeRunsUntilStopped) {
    Node* other = Find("Other");
    // This record has no direction. Dividing by its length of 0 would give NaN and fail the
    // position check, yet the 2 s still run out and the end animation plays.
    Start(3);
    world.Steps(5, 0.5);
    EXPECT_EQ(other->GetLocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(Done());

    // Scaled to length 1 this is (0, 0.6, 0.8), so speed 10 gives 6 and 8 units a second: 300 and
    // 400 after 50 s.
    kind->configs[3]->direction = {0, 3, 4};
    kind->configs[3]->time = 0;
    Start(3);
    world.Steps(100, 0.5);
    EXPECT_NEAR(other->GetLocalPosition().y, 300, 1e-2);
    EXPECT_NEAR(other->GetLocalPosition().z, 400, 1e-2);
    kind->StopMoveAll();
    world.Step(0.5);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(Move, JumpsAndKeyValueQueuesFromLua) {
    Start(5);
    EXPECT_EQ(runner->GetLocalPosition(), (Vector3{30, 40, 0})) << "the goal in the runner's parent space";
    EXPECT_TRUE(Done()) << "at once";

    // The parts between # are the kind, the node path, the record index and a list of keys and
    // values. 100@50 gives x 100 and y 50; the bad time and the key without a value do not keep
    // the other pairs from applying.
    EXPECT_EQ(
        Eval(
            R"(PNodeAnimCtr.SetArgsQueue("move#Pnl@Mover#0#moveType;2;moveToCfg;100@50;time;x;stray", 0, 0))")
            .AsInt(),
        0);
    EXPECT_EQ(kind->configs[0]->moveType, MoveType::JumpToPos);
    EXPECT_EQ(kind->configs[0]->time, 1.0f) << "a time that is no number is ignored";
    Start(0);
    EXPECT_EQ(runner->GetLocalPosition(), (Vector3{100, 50, 0}));
    // The last record is 6, and the call still returns 0, so the result does not tell whether a
    // record was changed.
    EXPECT_EQ(PModule::PNodeAnimCtr::SetArgsQueue("move#Pnl@Mover#7#time;2", 0, 0), 0);

    // A record whose time or speed is not above 0 does nothing at all.
    kind->configs[0]->moveType = MoveType::TimeDistance;
    kind->configs[0]->time = 0;
    // The jumps left the animator in done, so it is reset before checking that nothing plays.
    animator->PlayState("idle");
    Start(0);
    world.Steps(3);
    EXPECT_EQ(Running(), 0u);
    EXPECT_FALSE(Done());

    // Destroying the kind stops what it started.
    Start(2);
    world.Engine().DestroyImmediate(kind.get());
    world.Steps(3, 0.5);
    EXPECT_FALSE(Done());
}

}  // namespace
