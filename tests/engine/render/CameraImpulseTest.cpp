/*
 * Follows impulses from the source that emits them to the manager that holds them until their
 * envelope has run out, and checks the range and period of the noise function. The world's steps
 * supply the time, so an impulse ends during a step or through ClearAll.
 */
#include "engine/render/CameraImpulse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Noise.h"
#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "support/World.h"

namespace {

TEST(CameraImpulse, AnImpulseRunsForItsEnvelopeOfScaledTimeUntilCleared) {
    test::World world;
    auto node = engine::Node::Create("Cam");
    node->SetLocalPosition({1, 2, 3});
    auto src = node->AddComponent<engine::ImpulseSource>();
    src->amplitudeGain = 3;
    src->envelope = {0.1f, 0.2f, 0.3f};
    src->Emit();
    // The emit is still counted, but adds no active impulse, hence two emits and one entry.
    src->envelope = {0, std::nanf(""), -1};
    src->Emit();  // counts as no time at all
    auto& impulses = world.Engine().Service<engine::ImpulseManager>();
    ASSERT_EQ(impulses.Active().size(), 1u);
    const engine::Impulse& i = impulses.Active()[0];
    EXPECT_EQ(i.sourceId, src->GetObjectId());
    EXPECT_EQ(i.position, engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(i.gain, 3);
    EXPECT_EQ(src->EmitCount(), 2);

    // The envelope lasts 0.1 + 0.2 + 0.3 = 0.6 seconds. The last step is 0.11, so the total of
    // 0.61 clears the end despite rounding.
    world.Steps(5, 0.1);
    EXPECT_EQ(impulses.Active().size(), 1u) << "0.5 of 0.6 seconds";
    world.Step(0.11);
    EXPECT_TRUE(impulses.Active().empty());

    src->envelope = {};
    src->Emit();
    impulses.ClearAll();
    EXPECT_TRUE(impulses.Active().empty());
}

TEST(CameraImpulse, NoiseStaysBetweenZeroAndOneAndTakesAnyNumber) {
    float low = 1, high = 0;
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i < 2000; ++i) {
            const float n = engine::PerlinNoise(static_cast<float>(i) * 0.037f, static_cast<float>(k));
            low = std::min(low, n);
            high = std::max(high, n);
        }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, 1);
    EXPECT_LT(low, 0.45f) << "it varies";
    EXPECT_GT(high, 0.55f);
    EXPECT_FLOAT_EQ(engine::PerlinNoise(4, 1), 0.5f) << "whole-number points";
    EXPECT_FLOAT_EQ(engine::PerlinNoise(0.3f, 1), engine::PerlinNoise(256.3f, 1)) << "repeats every 256";
    // The huge values do not fit an integer lattice index.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f}) {
        const float n = engine::PerlinNoise(bad, 2);
        EXPECT_TRUE(n >= 0 && n <= 1) << bad;
    }
}

}  // namespace
