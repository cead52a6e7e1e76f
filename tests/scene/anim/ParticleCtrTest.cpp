/*
 * Checks the static particle helpers of ParticleCtr and three components that act on the node they
 * are added to: the pause of PNodeBdl, the stretch of PEffectAlignment and the camera choice of
 * PVideo. The particle tests share one node tree, in which the states of parent, child and
 * inactive node show how far a call reaches. Time moves in steps of 0.25 s, so at a rate of 4 each
 * step emits one particle and the counts are exact. Screen size and UI camera have to be in place
 * before the components that use them are added.
 */
#include "scene/anim/ParticleCtr.h"

#include "engine/anim/Video.h"
#include "scene/SceneFixture.h"
#include "scene/anim/PEffectAlignment.h"
#include "scene/anim/PVideo.h"
#include "scene/node/PNodeBdl.h"
#include "scene/screen/PScreenCtr.h"
#include "support/TheoraClips.h"

namespace {

using engine::Node;
using engine::ParticleEmitter;
using PModule::ParticleCtr;

struct ParticleEffects : scenetest::SceneFixture {
    // Fx (system) > Burst (system) > Spark (system); Fx > Hidden (inactive, system and trail).
    std::shared_ptr<Node> fx = Node::Create("Fx");
    // Parents are declared before their children, because Create takes a raw pointer to a parent
    // that must already be initialised.
    std::shared_ptr<Node> burst = Node::Create("Burst", fx.get());
    std::shared_ptr<Node> spark = Node::Create("Spark", burst.get());
    std::shared_ptr<Node> hidden = Node::Create("Hidden", fx.get());
    std::shared_ptr<ParticleEmitter> pFx = fx->AddComponent<ParticleEmitter>();
    std::shared_ptr<ParticleEmitter> pBurst = burst->AddComponent<ParticleEmitter>();
    std::shared_ptr<ParticleEmitter> pSpark = spark->AddComponent<ParticleEmitter>();
    std::shared_ptr<ParticleEmitter> pHidden = hidden->AddComponent<ParticleEmitter>();
    std::shared_ptr<engine::Trail> trail = fx->AddComponent<engine::Trail>();
    std::shared_ptr<engine::Trail> hiddenTrail = hidden->AddComponent<engine::Trail>();

    // Done after the components were added: pHidden and hiddenTrail exist, but calls that walk the
    // active nodes must pass them by.
    ParticleEffects() { hidden->SetActive(false); }
};

TEST_F(ParticleEffects, ParticlesAreFoundOnTheNodeOrByNameBelowIt) {
    EXPECT_EQ(ParticleCtr::GetParticle(fx.get()), pFx.get());
    EXPECT_EQ(ParticleCtr::GetParticle(fx.get(), ""), pFx.get()) << "an empty name: the node itself";
    EXPECT_EQ(ParticleCtr::GetParticle(fx.get(), "Fx"), pFx.get()) << "the node itself is searched first";
    EXPECT_EQ(ParticleCtr::GetParticle(fx.get(), "Spark"), pSpark.get());
    EXPECT_EQ(ParticleCtr::GetParticle(fx.get(), "Nobody"), nullptr);
    auto bare = Node::Create("Bare", fx.get());
    EXPECT_EQ(ParticleCtr::GetParticle(fx.get(), "Bare"), nullptr) << "a node without a system";
    EXPECT_EQ(ParticleCtr::GetParticle(nullptr), nullptr);
    EXPECT_EQ(ParticleCtr::GetParticle(nullptr, "Spark"), nullptr);
}

TEST_F(ParticleEffects, StatesPlayStopAndPauseWithTheChildSystems) {
    struct Case {
        int state;
        engine::ParticleState expected;
    };
    // The order of the rows matters. An unknown state changes nothing, so 3 and -1 expect Stopped
    // because the row with 0 ran just before them.
    const Case cases[] = {
        {2, engine::ParticleState::Paused},   {1, engine::ParticleState::Playing},
        {0, engine::ParticleState::Stopped},  {3, engine::ParticleState::Stopped},  // unknown: nothing
        {-1, engine::ParticleState::Stopped},                                       // unknown: nothing
    };
    for (const Case& c : cases) {
        ParticleCtr::RunParticle(burst.get(), c.state);
        EXPECT_EQ(pBurst->State(), c.expected) << c.state;
        EXPECT_EQ(pSpark->State(), c.expected) << c.state << ": the child follows";
        EXPECT_TRUE(pFx->IsPlaying()) << "the parent is left alone";
    }
    ParticleCtr::RunParticle(static_cast<ParticleEmitter*>(nullptr), 1);
    // Spark runs while its parent Burst stays stopped: a state is handed down the tree, not up.
    ParticleCtr::RunParticle(fx.get(), "Spark", 1);
    EXPECT_TRUE(pSpark->IsPlaying());
    EXPECT_TRUE(pBurst->IsStopped());
    ParticleCtr::RunParticle(fx.get(), "Nobody", 0);

    // Stopping lets what was emitted live out on the frame clock.
    pFx->counts.rate = 4;
    // One second at 4 per second gives the 4 particles. Stopping ends the emission and keeps them,
    // and one further second is enough for them to die.
    world.Steps(4, 0.25);
    const int alive = pFx->ParticleCount();
    EXPECT_EQ(alive, 4);
    ParticleCtr::RunParticle(pFx.get(), 0);
    EXPECT_EQ(pFx->ParticleCount(), alive);
    world.Steps(4, 0.25);
    EXPECT_EQ(pFx->ParticleCount(), 0);
}

TEST_F(ParticleEffects, TimeModeSpeedAndTrailsSkipInactiveNodes) {
    ParticleCtr::UseUnscaledTime(fx.get(), true);
    ParticleCtr::SimulationSpeed(fx.get(), 2.5f);
    for (const auto& p : {pFx, pBurst, pSpark}) {
        EXPECT_TRUE(p->unscaledTime);
        EXPECT_FLOAT_EQ(p->speed, 2.5f);
    }
    // Both values are still the defaults, as the inactive node was skipped.
    EXPECT_FALSE(pHidden->unscaledTime);
    EXPECT_FLOAT_EQ(pHidden->speed, 1);
    ParticleCtr::ClearTrailRender(fx.get());
    EXPECT_EQ(trail->ClearCount(), 1);
    EXPECT_EQ(hiddenTrail->ClearCount(), 0);
    ParticleCtr::UseUnscaledTime(nullptr, true);
    ParticleCtr::ClearTrailRender(nullptr);

    // From a script, through the registered names.
    Lua();
    // Pausing Burst takes Spark along; stopping Spark through its own handle then leaves Burst
    // paused. sparkStopped is not local, so that Eval can still read it once the script has ended.
    Run(R"(local fx = EngineExt.GetNodeFromRoot("Fx")
           ParticleCtr.RunParticle(fx, "Burst", 2)
           ParticleCtr.SimulationSpeed(fx, 0.5)
           local p = ParticleCtr.GetParticle(fx, "Spark")
           ParticleCtr.RunParticle(p, 0)
           sparkStopped = p.isStopped)");
    EXPECT_TRUE(pBurst->IsPaused());
    EXPECT_FLOAT_EQ(pFx->speed, 0.5f);
    EXPECT_TRUE(pSpark->IsStopped());
    EXPECT_TRUE(Eval("sparkStopped").AsBool());
}

TEST_F(ParticleEffects, ABundlesPauseFreezesParticlesAndItsResumeGivesBackWhatTheyDid) {
    auto bdl = fx->AddComponent<PModule::PNodeBdl>();
    pFx->counts.rate = 4;
    pBurst->counts.rate = 4;
    world.Steps(2, 0.25);
    // Burst is stopped before the bundle pauses, so Resume has two different earlier states to
    // give back: playing for Fx, stopped for Burst.
    pBurst->Stop(false);  // stopped, two particles still alive
    bdl->Pause(true);
    EXPECT_TRUE(pFx->IsPaused());
    EXPECT_TRUE(pBurst->IsPaused());
    EXPECT_FALSE(pHidden->IsPaused()) << "inactive nodes are not walked";
    // Two seconds is twice what the last steps of this test need to see the particles die, so
    // unchanged counts mean that their ages stood still as well.
    world.Steps(8, 0.25);
    EXPECT_EQ(pFx->ParticleCount(), 2);
    EXPECT_EQ(pBurst->ParticleCount(), 2);
    bdl->Resume(true);
    EXPECT_TRUE(pFx->IsPlaying());
    EXPECT_TRUE(pBurst->IsStopped()) << "a stopped system does not start again";
    world.Steps(4, 0.25);
    EXPECT_EQ(pBurst->ParticleCount(), 0);
}

TEST_F(ParticleEffects, EffectsStretchOnceToTheScreensProportions) {
    struct Case {
        int width, height;
        float x, y;
    };
    // The proportions are measured against 1080 by 1920, and just one axis grows. A taller screen
    // stretches y: 2340 / 1920 = 1.21875. A wider one stretches x: 1536 / 2048 = 0.75, divided by
    // 1080 / 1920 = 0.5625, is 4 / 3. The node starts at (2, 3, 4), so these factors multiply a
    // scale that is already there, and z stays 4.
    const Case cases[] = {
        {1080, 2340, 2, 3 * 1.21875f},
        {1536, 2048, 2 * (4.0f / 3), 3},
        {1080, 1920, 2, 3},
        {1920, 1080, 2 * (1920.0f / 1080) / (1080.0f / 1920), 3},
        {0, 1920, 2, 3},  // no screen: left alone
    };
    for (const Case& c : cases) {
        world.Engine().Screen().width = c.width;
        world.Engine().Screen().height = c.height;
        auto n = Node::Create("Effect");
        n->SetLocalScale({2, 3, 4});
        // The stretch happens inside this call: the checks follow without a step, so screen size
        // and starting scale must be set beforehand.
        n->AddComponent<PModule::PEffectAlignment>();
        EXPECT_FLOAT_EQ(n->GetLocalScale().x, c.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(n->GetLocalScale().y, c.y) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(n->GetLocalScale().z, 4);
        // A new width followed by a frame would show up in x if the component kept tracking the
        // screen.
        world.Engine().Screen().width = 500;
        world.Step();
        EXPECT_FLOAT_EQ(n->GetLocalScale().x, c.x) << "applied once";
    }
    // Created on an inactive node: it stretches when the node first becomes active.
    world.Engine().Screen().width = 1080;
    world.Engine().Screen().height = 2340;
    auto later = Node::Create("Later");
    later->SetActive(false);
    later->AddComponent<PModule::PEffectAlignment>();
    EXPECT_FLOAT_EQ(later->GetLocalScale().y, 1);
    later->SetActive(true);
    EXPECT_FLOAT_EQ(later->GetLocalScale().y, 1.21875f);
}

TEST_F(ParticleEffects, VideosOnACameraPlaneTakeTheUiCamera) {
    auto screen = PModule::PSltCtr::Slt<PModule::PScreenCtr>();
    screen->Init();
    // Without a UI camera the two plane cases would compare null with null and pass without
    // proving anything.
    ASSERT_NE(screen->GetUiCamera(), nullptr);
    const std::string bytes = test::TheoraBytes(16, 16, 2);
    // The span only views the characters of bytes, so the string has to outlive the decoding.
    auto clip = engine::VideoClip::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(clip);
    struct Case {
        engine::VideoOutput output;
        bool takesUiCamera;
    };
    const Case cases[] = {{engine::VideoOutput::FarPlane, true},
                          {engine::VideoOutput::NearPlane, true},
                          {engine::VideoOutput::Texture, false}};
    for (const Case& c : cases) {
        auto n = Node::Create("Movie");
        auto v = n->AddComponent<engine::VideoSource>();
        // Set before PVideo is added, because the choice of camera depends on the output and is
        // checked straight after the component is there.
        v->output = c.output;
        v->SetClip(clip);
        n->AddComponent<PModule::PVideo>();
        EXPECT_EQ(v->GetTargetCamera(), c.takesUiCamera ? screen->GetUiCamera() : nullptr)
            << static_cast<int>(c.output);
    }
    auto bare = Node::Create("NoVideo");
    EXPECT_TRUE(bare->AddComponent<PModule::PVideo>()) << "a node without a video source is left alone";
}

}  // namespace
