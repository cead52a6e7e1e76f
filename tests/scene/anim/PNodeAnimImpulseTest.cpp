/*
 * Checks shakes of a node and impulses of a camera source, started by record index or by handing
 * an item straight to ImpulsedByDir. The ids of running shakes sit in shakeIds, and a shake has to
 * give back exactly the transform it found. Step counts are matched to each record's sustainTime,
 * so changing one means checking the other.
 */
#include "scene/anim/kinds/PNodeAnimImpulse.h"

#include <cmath>

#include "core/PCoroutineCtr.h"
#include "engine/object/Engine.h"
#include "scene/anim/KindFixture.h"

namespace {

using PModule::PNodeAnimImpulse;
using PModule::PNodeAnimImpulseItem;

// An impulse kind on "Shaker" whose index 0 lets the camera's source go and index 1 shakes
// "Box" (position only); index 2 is one past the last record.
struct ImpulseKind : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimImpulse> kind;
    engine::Node* box = nullptr;
    // Away from the origin, so that a reset to zero cannot pass for a return to the starting
    // place.
    const engine::Vector3 home{3, 4, 5};

    ImpulseKind() {
        Open(Child("Cam", R"({"type": "engine.ImpulseSource", "properties": {"amplitudeGain": 1}})") + "," +
             Child("Box") + "," +
             Child("Shaker", R"({"type": "PModule.PNodeAnimImpulse", "properties": {"configs": [
                {"source": {"$ref": "Cam", "$component": "engine.ImpulseSource"}, "intensity": 2.5,
                 "sustainTime": 0.4},
                {"target": {"$ref": "Box"}, "intensity": 2, "sustainTime": 0.5, "speed": 3,
                 "direction": {"x": 1, "y": 2, "z": 0.5}}]}})"));
        kind = Find("Shaker")->GetComponent<PNodeAnimImpulse>();
        box = Find("Box");
        box->SetLocalPosition(home);
        world.Step();
    }
    void Play(int idx) {
        kind->animIdx = idx;
        kind->RestAnim();
        world.Step(0.05);
    }
    engine::ImpulseManager& Impulses() { return world.Engine().Service<engine::ImpulseManager>(); }
    // A null list counts as no shakes; tests that need the list gone, not merely empty, compare
    // shakeIds with nullptr themselves.
    std::size_t Shakes() const { return kind->shakeIds ? kind->shakeIds->size() : 0; }
    // The node's offset from `from` and its roll, sampled over `frames` frames of `dt`.
    struct Range {
        engine::Vector3 most{0, 0, 0};
        float roll = 0;
    };
    Range Sample(engine::Node* n, engine::Vector3 from, int frames, float dt) {
        Range r;
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
            const engine::Vector3 d = n->GetLocalPosition() - from;
            r.most = {std::max(r.most.x, std::abs(d.x)), std::max(r.most.y, std::abs(d.y)),
                      std::max(r.most.z, std::abs(d.z))};
            float z = n->GetLocalEulerAngles().z;
            // Folds the angle into -180 to 180: a roll read as 350 becomes -10 and counts as 10,
            // not as nearly a full turn.
            if (z > 180) z -= 360;
            r.roll = std::max(r.roll, std::abs(z));
        }
        return r;
    }
};

TEST_F(ImpulseKind, ASourceGoesWithTheRecordsSettingsAndOnePastTheEndClearsEverything) {
    auto* cam = Find("Cam")->GetComponent<engine::ImpulseSource>().get();
    Play(0);
    EXPECT_EQ(cam->EmitCount(), 1);
    EXPECT_FLOAT_EQ(cam->amplitudeGain, 2.5f);
    EXPECT_FLOAT_EQ(cam->envelope.sustainTime, 0.4f);
    EXPECT_EQ(Impulses().Active().size(), 1u);
    EXPECT_EQ(kind->shakeIds, nullptr) << "a source shakes no node";

    Play(1);
    EXPECT_EQ(Shakes(), 1u);
    const Range r = Sample(box, home, 4, 0.05f);
    EXPECT_GT(r.most.x + r.most.y + r.most.z, 0) << "the node moves";
    EXPECT_EQ(box->GetLocalRotation(), engine::Quaternion::identity) << "angle 0: no roll";

    Play(2);
    // About 0.35 s have passed since the source went, less than its sustain time of 0.4 s, so the
    // list is empty because index 2 cleared it, not because the impulse ran out.
    EXPECT_TRUE(Impulses().Active().empty());
    EXPECT_EQ(kind->shakeIds, nullptr);
    world.Step(0.05);  // cancelled callbacks end at the lists' next run
    EXPECT_EQ(box->GetLocalPosition(), home) << "put back exactly";
    EXPECT_EQ(cam->EmitCount(), 1);
}

// The amplitude on an axis is intensity times direction, and the node swings at most half of it to
// either side: 4 * 1 / 2 = 2 on x, 4 * 0.5 / 2 = 1 on y, and 30 / 2 = 15 degrees of roll.
TEST_F(ImpulseKind, AShakeFromLuaStaysWithinHalfItsAmplitudeAndEndsWhereItBegan) {
    box->SetLocalEulerAngles({0, 0, 40});
    const engine::Quaternion q0 = box->GetLocalRotation();
    Run(R"(function shake(kind, box)
        kind:ImpulsedByDir(PNodeAnimImpulseItem{target = box, intensity = 4, sustainTime = 1, speed = 2,
                                                direction = {x = 1, y = 0.5, z = 0}, angle = 30})
        return kind.shakeIds[1]
    end)");
    const base::Value args[] = {base::Value(std::static_pointer_cast<base::Object>(kind)),
                                base::Value(box->shared_from_this())};
    base::Value id;
    ASSERT_TRUE(Lua()->luaState->CallPath("shake", args, &id));
    EXPECT_GT(id.AsInt(), 0) << "the id is in the list Lua reads";
    ASSERT_EQ(Shakes(), 1u);
    // Rolled from 40 degrees: sample the difference from where it began.
    Range r;
    // 19 frames make 0.95 s, just inside the 1 s shake; the three steps after the loop carry it
    // past its end.
    for (int i = 0; i < 19; ++i) {
        world.Step(0.05);
        const engine::Vector3 d = box->GetLocalPosition() - home;
        r.most = {std::max(r.most.x, std::abs(d.x)), std::max(r.most.y, std::abs(d.y)), std::abs(d.z)};
        float z = box->GetLocalEulerAngles().z - 40;
        r.roll = std::max(r.roll, std::abs(z > 180 ? z - 360 : (z < -180 ? z + 360 : z)));
        ASSERT_EQ(d.z, 0) << "no amplitude on z";
    }
    EXPECT_GT(r.most.x, 0);
    EXPECT_LE(r.most.x, 2.0f);
    EXPECT_LE(r.most.y, 1.0f);
    EXPECT_GT(r.roll, 0);
    EXPECT_LE(r.roll, 15.0f + 1e-3f);
    world.Steps(3, 0.05);
    EXPECT_EQ(box->GetLocalPosition(), home);
    EXPECT_EQ(box->GetLocalRotation(), q0) << "the rotation it had, exactly";
    EXPECT_EQ(Shakes(), 0u);
}

TEST_F(ImpulseKind, BadRecordsShakeNothing) {
    // NaN makes every ordered comparison false, so a check such as time <= 0 does not catch it;
    // hence the separate cases.
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* what;
        float intensity, sustainTime, speed, angle;
    } cases[] = {{"no time", 1, 0, 5, 0},
                 {"negative time", 1, -1, 5, 0},
                 {"time not a number", 1, nan, 5, 0},
                 {"intensity not a number", nan, 1, 5, 0},
                 {"infinite speed", 1, 1, inf, 0},
                 {"angle not a number", 1, 1, 5, nan}};
    for (const auto& c : cases) {
        auto e = std::make_shared<PNodeAnimImpulseItem>();
        e->target = engine::Ref<engine::Node>::FromRaw(box);
        e->direction = {1, 1, 1};
        e->intensity = c.intensity;
        e->sustainTime = c.sustainTime;
        e->speed = c.speed;
        e->angle = c.angle;
        kind->ImpulsedByDir(e);
        // Gives a wrongly accepted record 0.3 s to move the box. All cases share one kind, so a
        // leftover shake would disturb the next case too.
        world.Steps(3, 0.1);
        EXPECT_EQ(kind->shakeIds, nullptr) << c.what;
        EXPECT_EQ(box->GetLocalPosition(), home) << c.what;
    }
    kind->ImpulsedByDir(nullptr);
    kind->animIdx = -1;
    kind->PlayAnim();
    EXPECT_EQ(kind->shakeIds, nullptr);
}

TEST_F(ImpulseKind, OverlappingShakesLeaveTheNodeWhereTheLastToEndFoundItAndPausedListsHoldTheClock) {
    auto make = [this](float time) {
        auto e = std::make_shared<PNodeAnimImpulseItem>();
        e->target = engine::Ref<engine::Node>::FromRaw(box);
        e->intensity = 1;
        e->direction = {2, 2, 2};
        e->sustainTime = time;
        return e;
    };
    // This shake lasts 0.3 s and is 0.14 s old when the second begins, so the second finds the box
    // off its home and returns it to that spot.
    kind->ImpulsedByDir(make(0.3f));
    world.Steps(2, 0.07);
    const engine::Vector3 found = box->GetLocalPosition();
    ASSERT_NE(found, home);
    kind->ImpulsedByDir(make(0.5f));
    EXPECT_EQ(Shakes(), 2u);
    // Another 0.35 s puts the first shake at 0.49 s, past its end, and the second at 0.35 of its
    // 0.5 s.
    world.Steps(5, 0.07);
    EXPECT_EQ(Shakes(), 1u);

    // The game-wide lists stand still while paused, and so does the shake's lifetime.
    auto crt = PModule::PSltCtr::Slt<PModule::PCoroutineCtr>();
    crt->Pause();
    // 1.4 s of paused frames, far more than the 0.15 s the second shake has left; the six frames
    // after Resume, 0.42 s, finish it.
    world.Steps(20, 0.07);
    EXPECT_EQ(Shakes(), 1u);
    crt->Resume();
    world.Steps(6, 0.07);
    EXPECT_EQ(Shakes(), 0u);
    EXPECT_EQ(box->GetLocalPosition(), found);
}

TEST_F(ImpulseKind, DestroyingTheKindPutsItsShakenNodesBack) {
    Play(1);
    world.Steps(2, 0.05);
    // The fixture still holds a shared_ptr, so the C++ destructor does not run here; the node has
    // to be put back by the engine's destruction of the component.
    engine::Engine::Current().DestroyImmediate(kind.get());
    world.Step(0.05);
    EXPECT_EQ(box->GetLocalPosition(), home);
    world.Steps(3, 0.05);
    EXPECT_EQ(box->GetLocalPosition(), home) << "nothing runs on";
}

}  // namespace
