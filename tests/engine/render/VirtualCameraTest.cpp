/*
 * Steps a world in which a director on the real camera's node copies the pose of a virtual camera,
 * then checks which virtual cameras the two listings return.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Vector3;

TEST(VirtualCamera, TheLiveCameraFollowsAndLooksAtItsTargets) {
    test::World w;
    auto real = Node::Create("Main");
    real->AddComponent<engine::Camera>();
    auto director = real->AddComponent<engine::CameraDirector>();
    auto v = Node::Create("CMVCam_1")->AddComponent<engine::VirtualCamera>();
    v->GetNode()->SetPosition({1, 2, 3});
    w.Step();
    EXPECT_EQ(real->GetPosition(), Vector3(1, 2, 3)) << "without targets: the virtual camera's own pose";

    auto hero = Node::Create("hero");
    hero->SetPosition({5, 0, 5});
    v->follow = engine::Ref<Node>(hero);
    v->followOffset = {0, 3, -4};
    v->lookAt = engine::Ref<Node>(hero);
    w.Step();
    // The hero's (5, 0, 5) plus the offset (0, 3, -4).
    EXPECT_EQ(real->GetPosition(), Vector3(5, 3, 1));
    // Facing the target: the camera's forward points from it to the hero.
    const Vector3 forward = real->GetRotation() * Vector3(0, 0, 1);
    // From (5, 3, 1) to the hero is (0, -3, 4), of length 5, so 0.2 makes it a unit vector.
    const Vector3 want = Vector3(0, -3, 4) * 0.2f;
    EXPECT_NEAR((forward - want).Length(), 0, 1e-5) << forward;
    hero->SetPosition({6, 0, 5});
    w.Step();
    EXPECT_EQ(real->GetPosition(), Vector3(6, 3, 1)) << "it keeps following";
    // `hero` still holds the node, so the reference has to go by whether the node is live, not by
    // whether its memory is gone.
    engine::DestroyImmediate(hero.get());
    w.Step();
    EXPECT_EQ(real->GetPosition(), Vector3(1, 2, 3)) << "a gone target is no target";
    EXPECT_EQ(director->Current(), v.get());
}

TEST(VirtualCamera, AllLoadedIncludesDisabledAndInactiveCameras) {
    test::World w;
    auto a = Node::Create("a")->AddComponent<engine::VirtualCamera>();
    auto b = Node::Create("b")->AddComponent<engine::VirtualCamera>();
    auto c = Node::Create("c")->AddComponent<engine::VirtualCamera>();
    // One camera is switched off by its component and the other by its node; either is enough to
    // leave All, while AllLoaded still lists them in the order they were made.
    b->SetEnabled(false);
    c->GetNode()->SetActive(false);
    EXPECT_EQ(engine::VirtualCamera::All(), std::vector<engine::VirtualCamera*>{a.get()});
    EXPECT_EQ(engine::VirtualCamera::AllLoaded(),
              (std::vector<engine::VirtualCamera*>{a.get(), b.get(), c.get()}));
}

}  // namespace
