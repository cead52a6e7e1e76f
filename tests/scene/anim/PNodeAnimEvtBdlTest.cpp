/*
 * Checks that sound and particle rows act when an animation marker or a skeleton event passes. The
 * fixture opens a scene with an animated node and a child emitter, and each test takes one world
 * step before it plays anything, then steps past the marker times. A row that starts a sound keeps
 * its id, which the tests look up among the audio controller's effects to see whether it still
 * runs.
 */
#include "scene/anim/PNodeAnimEvtBdl.h"

#include "engine/anim/Skeleton.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/PAnimCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/node/PNodeSpineBdl.h"

namespace {

using PModule::PAudioCtr;
using PModule::PNodeAnimEvtBdl;

// These times decide the step counts in the tests: attack passes swing at 0.2 s and land at 0.6 s,
// slam passes boom at 0.3 s. The default state idle has no events, so nothing fires until a test
// plays another state.
constexpr const char* kFx = R"({
  "clips": [{"name": "idle", "length": 1, "loop": true},
            {"name": "attack", "length": 1, "events": [
               {"time": 0.2, "function": "OnTriggerFrameEvt", "text": "swing"},
               {"time": 0.6, "function": "OnTriggerFrameEvt", "text": "land"}]},
            {"name": "slam", "length": 1, "events": [{"time": 0.3, "function": "OnTriggerFrameEvt", "text": "boom"}]}],
  "layers": [{"default": "idle", "states": [{"name": "idle", "clip": "idle"}, {"name": "attack", "clip": "attack"},
                                           {"name": "slam", "clip": "slam"}]}]
})";

// "Hero" carries an animator (its controller given before the first frame), a binder with four
// authored tables and a child "Fx" with a particle system.
struct EvtBinder : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimEvtBdl> binder;
    std::shared_ptr<PAudioCtr> audio;
    engine::Node* hero = nullptr;
    engine::ParticleEmitter* fx = nullptr;

    EvtBinder() {
        names = {{"a", "audio/a"}, {"b", "audio/b"}};
        files = {{"audio/a.wav", test::WavBytes(1, 8000, 16000)},
                 {"audio/b.wav", test::WavBytes(1, 8000, 16000)}};
        // Tests address rows by position, so their order matters. For sounds, state 1 starts an
        // effect and state 0 stops the one whose id the row holds; for particles, 1 plays, 2
        // pauses and 0 stops. The sounds that tests follow are looped, so one that is gone was
        // stopped and did not just run out.
        Open(Child("Hero", R"({"type": "engine.Animator"}, {"type": "PModule.PNodeAnimEvtBdl", "properties": {
                "audiosArrAnim": [
                  {"clipName": "attack", "eventName": "swing", "fileName": "a", "state": 1, "loop": true, "audioKey": "K"},
                  {"clipName": "attack", "eventName": "land", "fileName": "a", "state": 0},
                  {"clipName": "slam", "eventName": "boom", "fileName": "b", "state": 1, "unique": true, "loop": true},
                  {"clipName": "slam", "eventName": "boom", "fileName": "a", "state": 1, "loop": true},
                  {"clipName": "attack", "eventName": "nothing", "fileName": "b", "state": 1}],
                "particlesArrAnim": [
                  {"clipName": "attack", "eventName": "swing", "fileName": "Fx", "state": 2},
                  {"clipName": "attack", "eventName": "land", "fileName": "Fx", "state": 1},
                  {"clipName": "attack", "eventName": "swing", "fileName": "Nobody", "state": 1},
                  {"clipName": "attack", "eventName": "land", "fileName": "", "state": 0}],
                "audiosArrSp": [{"eventName": "step", "fileName": "b", "state": 1},
                                {"eventName": "nope", "fileName": "a", "state": 1}],
                "particlesArrSp": [{"eventName": "step", "fileName": "Fx", "state": 0}]}})",
                   Child("Fx", R"({"type": "engine.ParticleEmitter", "properties": {"autoPlay": false}})")));
        hero = Find("Hero");
        binder = hero->GetComponent<PNodeAnimEvtBdl>();
        fx = Find("Hero/Fx")->GetComponent<engine::ParticleEmitter>().get();
        std::string error;
        auto controller = engine::AnimatorController::Read(kFx, "fx", error);
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // controller that fails to parse is only reported here.
        EXPECT_TRUE(controller) << error;
        hero->GetComponent<engine::Animator>()->SetController(controller);
        audio = PModule::PSltCtr::Slt<PAudioCtr>();
    }
    // Plays a state from its start and steps through `seconds` of it.
    void PlayFor(const std::string& state, double seconds) {
        EXPECT_TRUE(PModule::PAnimCtr::PlayAtTime(hero->GetComponent<engine::Animator>().get(), state, 0));
        // Adding 0.5 rounds to the nearest frame: 0.3 s gives 6 frames even if the division lands
        // just under 6, where a plain cast would drop one.
        world.Steps(static_cast<int>(seconds / 0.05 + 0.5), 0.05);
    }
    // Id 0 means the row has started nothing, so it is ruled out before the lookup.
    bool Active(std::uint32_t id) { return id != 0 && audio->GetEffItem(id) != nullptr; }
    // Read the id into a local before replaying a state, as the row's own copy is replaced when it
    // starts another effect.
    std::uint32_t Id(int row) { return binder->audiosArrAnim[static_cast<std::size_t>(row)]->audioId; }
};

TEST_F(EvtBinder, SoundRowsPlayAndStopTheEffectsTheyHold) {
    world.Step();
    EXPECT_EQ(binder->skeletonState.Get(), nullptr) << "no skeleton: its tables are left alone";
    EXPECT_EQ(hero->GetComponent<PModule::PNodeBdl>(), nullptr);

    PlayFor("attack", 0.3);
    const std::uint32_t first = Id(0);
    ASSERT_TRUE(Active(first));
    EXPECT_TRUE(fx->IsPaused()) << "a particle row on the same marker runs as well";
    EXPECT_EQ(audio->GetEffItem(first)->audioKey, "K");
    EXPECT_TRUE(audio->GetEffItem(first)->loop);
    // From 0.3 s, eight frames lead to 0.7 s, past land. Row 1 stops by id and its id is still 0,
    // so row 0's sound goes on.
    world.Steps(8, 0.05);
    EXPECT_TRUE(Active(first)) << "the stop row holds no id of its own yet";
    EXPECT_EQ(Id(4), 0u) << "no such marker: never bound";

    // The action was chosen when bound; what it plays is read when the marker passes.
    binder->audiosArrAnim[0]->state = 0;
    binder->audiosArrAnim[0]->audioKey = "L";
    // Gives the stop row something to stop. By the time land passes, row 0 has moved on to a new
    // id, so the first effect ends and the second stays.
    binder->audiosArrAnim[1]->audioId = first;
    PlayFor("attack", 0.3);
    const std::uint32_t second = Id(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(audio->GetEffItem(second)->audioKey, "L");
    world.Steps(8, 0.05);
    EXPECT_FALSE(Active(first)) << "stopped by the row that holds its id";
    EXPECT_TRUE(Active(second));

    // A unique row stops the playing effect of its file first; the other keeps the newest id.
    PlayFor("slam", 0.4);
    // Both rows answer the same boom marker; row 2 is unique, row 3 is not.
    const std::uint32_t b1 = Id(2), a1 = Id(3);
    PlayFor("slam", 0.4);
    EXPECT_FALSE(Active(b1));
    EXPECT_TRUE(Active(Id(2)));
    EXPECT_TRUE(Active(a1)) << "without unique the first goes on";
    EXPECT_NE(Id(3), a1);
    EXPECT_TRUE(Active(Id(3)));

    // Lua reads the rows as the binder holds them.
    Run("function firstId(b) return b.audiosArrAnim[1].audioId end");
    // Lua counts from 1, so its row 1 is row 0 here. That row belongs to attack, so playing slam
    // has left its id alone.
    const base::Value arg(std::static_pointer_cast<base::Object>(binder));
    base::Value id;
    ASSERT_TRUE(Lua()->luaState->CallPath("firstId", std::span<const base::Value>(&arg, 1), &id));
    EXPECT_EQ(id.AsInt(), static_cast<std::int64_t>(second));
}

TEST_F(EvtBinder, ParticleRowsRunTheirSystemAndRowsWithoutOneAreSkipped) {
    world.Step();
    EXPECT_EQ(binder->particlesArrAnim[0]->particleSys.Get(), fx) << "found under the binder's node";
    EXPECT_EQ(binder->particlesArrAnim[2]->particleSys.Get(), nullptr);
    EXPECT_EQ(binder->particlesArrAnim[3]->particleSys.Get(), nullptr);
    // The first round pauses a system that has not played yet, as autoPlay is false; the second
    // pauses one that land has left playing.
    for (int round = 0; round < 2; ++round) {
        PlayFor("attack", 0.3);
        EXPECT_TRUE(fx->IsPaused()) << round;
        world.Steps(8, 0.05);
        EXPECT_TRUE(fx->IsPlaying()) << round;
    }
}

TEST_F(EvtBinder, SkeletonRowsFollowTheSkeletonsEventsThroughItsRegistry) {
    auto rig = std::make_shared<engine::SkeletonRig>();
    rig->DefineAnimation("walk", 1.0f);
    rig->DefineEvent("step");
    ASSERT_TRUE(rig->AddKey("walk", 0.5f, "step"));
    auto skeleton = hero->AddComponent<engine::WorldSkeleton>();
    skeleton->SetRig(rig);
    // The node's bundle stays bound as it is: only its registry is added.
    PModule::PNodeCtr::PNodeArgs args;
    args.pnlName = "Hero";
    auto bdl = PModule::PSltCtr::Slt<PModule::PNodeCtr>()->BindSrc(hero, args);
    ASSERT_TRUE(bdl);
    world.Step();
    EXPECT_EQ(binder->skeletonState.Get(), skeleton.get());
    EXPECT_EQ(bdl->pnlName, "Hero");
    ASSERT_TRUE(bdl->GetSpineBdl());
    EXPECT_EQ(bdl->GetSpineBdl()->Filed("step"), 2u) << "the sound and the particle row";
    EXPECT_EQ(bdl->GetSpineBdl()->Filed("nope"), 0u) << "an event the rig does not know";

    fx->Play();
    skeleton->AnimationState()->PlayAnimation(0, "walk", true);
    // Four steps reach 0.4 s, before the key at 0.5 s, so no sound has started; two more reach 0.6
    // s and pass it.
    world.Steps(4, 0.1);
    EXPECT_EQ(binder->audiosArrSp[0]->audioId, 0u);
    world.Steps(2, 0.1);
    EXPECT_TRUE(Active(binder->audiosArrSp[0]->audioId));
    EXPECT_EQ(audio->GetEffItem(binder->audiosArrSp[0]->audioId)->fileName, "b");
    EXPECT_TRUE(fx->IsStopped());
    EXPECT_EQ(binder->audiosArrSp[1]->audioId, 0u);
}

}  // namespace
