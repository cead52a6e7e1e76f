#include <gtest/gtest.h>

#include "engine/anim/Particles.h"
#include "engine/object/Node.h"
#include "support/World.h"

namespace {

std::shared_ptr<engine::ParticleEmitter> Emitter(const std::shared_ptr<engine::Node>& n) {
    auto p = n->AddComponent<engine::ParticleEmitter>();
    p->counts.rate = 4;
    p->counts.lifetime = 1;
    return p;
}

TEST(Particles, CountsFollowTheFrameClockAndStopLetsParticlesLiveOut) {
    test::World w;
    auto node = engine::Node::Create("Sparks");
    auto p = Emitter(node);
    ASSERT_TRUE(p->IsPlaying()) << "plays on creation";
    w.Steps(4, 0.25);
    EXPECT_EQ(p->ParticleCount(), 4);
    w.Step(0.25);
    EXPECT_EQ(p->ParticleCount(), 4) << "the first particle lived its second out";
    EXPECT_EQ(p->counts.Emitted(), 5u);

    p->Pause();
    w.Steps(8, 0.25);
    EXPECT_EQ(p->ParticleCount(), 4) << "paused: frozen";
    p->Play();
    EXPECT_TRUE(p->IsPlaying());

    p->Stop();
    EXPECT_TRUE(p->IsStopped());
    EXPECT_EQ(p->ParticleCount(), 4) << "stop keeps what was emitted";
    w.Step(0.25);
    EXPECT_EQ(p->ParticleCount(), 3);
    EXPECT_TRUE(p->IsAlive());
    w.Steps(3, 0.25);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());

    // Pausing a stopped system and resuming it leaves it stopped.
    p->Pause();
    p->Resume();
    EXPECT_TRUE(p->IsStopped());
    w.Step(0.25);
    EXPECT_EQ(p->ParticleCount(), 0);

    p->Play();
    w.Steps(2, 0.25);
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_EQ(p->ClearCount(), 1);
    EXPECT_TRUE(p->IsPlaying()) << "clearing does not stop emission";
}

TEST(Particles, TimeModeSpeedLimitAndEndOfAOneShotEffect) {
    test::World w;
    auto root = engine::Node::Create("Fx");
    auto scaled = Emitter(root);
    auto unscaledNode = engine::Node::Create("Ui", root.get());
    auto unscaled = Emitter(unscaledNode);
    unscaled->unscaledTime = true;
    auto fastNode = engine::Node::Create("Fast", root.get());
    auto fast = Emitter(fastNode);
    fast->speed = 2;
    fast->counts.maxParticles = 3;

    w.Engine().GetTime().timeScale = 0;
    w.Steps(2, 0.25);
    EXPECT_EQ(scaled->ParticleCount(), 0) << "game time stands still";
    EXPECT_EQ(unscaled->ParticleCount(), 2);
    w.Engine().GetTime().timeScale = 1;
    w.Steps(2, 0.25);
    EXPECT_EQ(scaled->ParticleCount(), 2);
    EXPECT_EQ(fast->ParticleCount(), 3) << "twice as fast, held at the limit";

    auto onceNode = engine::Node::Create("Once");
    auto once = Emitter(onceNode);
    once->counts.looping = false;
    once->counts.duration = 0.5f;
    w.Steps(2, 0.25);
    EXPECT_EQ(once->ParticleCount(), 2);
    EXPECT_TRUE(once->IsStopped()) << "emission ends with the duration";
    w.Steps(4, 0.25);
    EXPECT_FALSE(once->IsAlive());

    // The with-children forms reach the whole subtree, inactive nodes too.
    unscaledNode->SetActive(false);
    scaled->Pause();
    EXPECT_TRUE(unscaled->IsPaused());
    EXPECT_TRUE(fast->IsPaused());
    scaled->Resume();
    EXPECT_TRUE(fast->IsPlaying());
    scaled->Stop(false);
    EXPECT_TRUE(scaled->IsStopped());
    EXPECT_TRUE(fast->IsPlaying());
}

TEST(Particles, TrailsKeepRecentPositionsAndLinesHoldTheirPoints) {
    test::World w;
    auto node = engine::Node::Create("Comet");
    auto trail = node->AddComponent<engine::Trail>();
    trail->time = 0.5f;
    for (int i = 0; i < 4; ++i) {
        node->SetLocalPosition({static_cast<float>(i), 0, 0});
        w.Step(0.25);
    }
    EXPECT_EQ(trail->PointCount(), 2u) << "points older than the trail's time are gone";
    EXPECT_FLOAT_EQ(trail->Point(1).x, 3);
    w.Step(0.25);
    EXPECT_EQ(trail->PointCount(), 1u) << "a node that stands still adds nothing";
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0u);
    EXPECT_EQ(trail->ClearCount(), 1);

    auto line = node->AddComponent<engine::Polyline>();
    line->SetPositionCount(3);
    line->SetPosition(2, {1, 2, 0});
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->GetPositionCount(), 3);
    EXPECT_FLOAT_EQ(line->GetPosition(2).y, 2);
    EXPECT_FLOAT_EQ(line->GetPosition(7).x, 0);
    line->SetPositionCount(-4);
    EXPECT_EQ(line->GetPositionCount(), 0);
}

TEST(Particles, UiParticlesRunOnUnscaledTimeAndResumeWhereTheyWere) {
    test::World w;
    auto node = engine::Node::Create("Glow");
    auto ui = node->AddComponent<engine::UiParticle>();
    ui->counts.rate = 4;
    EXPECT_FALSE(ui->IsPlaying());
    ui->Play();
    w.Engine().GetTime().timeScale = 0;
    w.Steps(2, 0.25);
    EXPECT_EQ(ui->ParticleCount(), 2);
    ui->Stop();
    ui->Pause();
    ui->Resume();
    EXPECT_FALSE(ui->IsPlaying());
    ui->Pause();
    ui->Play();
    EXPECT_TRUE(ui->IsPlaying());
}

}  // namespace
