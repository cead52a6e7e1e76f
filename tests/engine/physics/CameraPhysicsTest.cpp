/*
 * Checks conversions between world, viewport and screen, the mapping of screen points onto
 * rectangles, and ray queries against colliders, all with positions worked out by hand. Each test
 * creates its World first and then places nodes in it through MakeCamera, Box or Node::Create;
 * ExpectNear compares the resulting vectors. The figures rest on a 1080 × 1920 screen and on
 * cameras that look along +Z until turned, so changing either moves the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "support/World.h"

namespace {

using engine::Camera;
using engine::Node;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;

// The tolerance is absolute and applies to each component by itself, so it does not grow with the
// size of the values.
void ExpectNear(Vector3 got, Vector3 want, const char* what, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

// Near plane and field of view keep their defaults; the expected values count on 0.3 units and 60
// degrees.
std::shared_ptr<Camera> MakeCamera(Vector3 at, bool ortho) {
    auto n = Node::Create(ortho ? "ortho" : "perspective");
    n->SetPosition(at);
    auto c = n->AddComponent<Camera>();
    c->orthographic = ortho;
    return c;
}

TEST(CameraTest, PerspectiveConversionsRoundTripThroughScreenAndViewport) {
    test::World w;  // a 1080 × 1920 screen
    auto cam = MakeCamera({0, 0, -10}, false);
    ExpectNear(cam->WorldToScreen({0, 0, 0}), {540, 960, 10}, "the centre");
    // Half the view height at depth 10 is 10 * tan(30°), about 5.77; half the width is that times
    // 1080 / 1920 = 0.5625.
    const float top = 10 * std::tan(30 * engine::Scalar::RadiansPerDegree);
    ExpectNear(cam->WorldToScreen({0, top, 0}), {540, 1920, 10}, "the top edge at 30 degrees");
    ExpectNear(cam->WorldToView({top * 0.5625f, 0, 0}), {1, 0.5f, 10}, "the right edge");
    // WorldToScreen returns the depth ahead of the camera as z, and ScreenToWorld needs it to undo
    // the projection.
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 40), Vector3(0, -7, 0.5f)})
        ExpectNear(cam->ScreenToWorld(cam->WorldToScreen(p)), p, "round trip", 1e-2f);
    ExpectNear(cam->ScreenToWorld({100, 200, 0}), {0, 0, -10}, "depth 0 is the camera itself");

    const Ray r = cam->RayThroughScreen({540, 960, 0});
    ExpectNear(r.origin, {0, 0, -9.7f}, "rays start on the near plane");
    ExpectNear(r.direction, {0, 0, 1}, "straight ahead");
    const Ray corner = cam->RayThroughScreen({1080, 1920, 0});
    // The ray starts 0.3 ahead of the camera, so 9.7 units of z remain to the plane z = 0.
    // Dividing by direction.z turns that depth into a length along the slanted ray.
    ExpectNear(corner.GetPoint(10 / corner.direction.z - 0.3f / corner.direction.z), {top * 0.5625f, top, 0},
               "through the far corner");

    // Turned to look along +X.
    cam->GetNode()->SetEulerAngles({0, 90, 0});
    ExpectNear(cam->WorldToScreen({5, 0, -10}), {540, 960, 5}, "turned");
}

TEST(CameraTest, OrthographicCamerasMapTheViewRectangleAndTheMainOneIsMarked) {
    test::World w;
    auto cam = MakeCamera({0, 0, 0}, true);
    // This is half the view's height: 5 units up and down, and 5 * 0.5625 = 2.8125 to each side.
    cam->orthographicSize = 5;
    ExpectNear(cam->ScreenToWorld({1080, 1920, 0}), {5 * 0.5625f, 5, 0}, "upper right");
    ExpectNear(cam->ScreenToWorld({0, 0, 3}), {-5 * 0.5625f, -5, 3}, "lower left at depth 3");
    const Ray r = cam->RayThroughScreen({0, 960, 0});
    ExpectNear(r.direction, {0, 0, 1}, "parallel rays");
    ExpectNear(r.origin, {-5 * 0.5625f, 0, 0.3f}, "from the near plane");
    // Fractions of the screen as x, y, width, height: the view becomes 540 pixels wide at full
    // height and its lower left corner moves to x = 540.
    cam->screenArea = {0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(cam->Aspect(), 540.0f / 1920, 1e-6);
    ExpectNear(cam->ViewToScreen({0, 0, 0}), {540, 0, 0}, "a camera on the right half");

    EXPECT_EQ(Camera::Main(), nullptr);
    auto other = MakeCamera({0, 0, 0}, false);
    other->isMain = true;
    EXPECT_EQ(Camera::Main(), other.get());
    // Switching the component off takes it out of both Main() and All(), which leaves `cam` as the
    // one listed.
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::All().size(), 1u);
}

TEST(CameraTest, ScreenPointsReachRectanglesOrFailCleanly) {
    test::World w;
    auto ui = Node::Create("panel");
    auto rt = ui->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({200, 100});
    ui->SetPosition({540, 960, 0});
    Vector2 local;
    // Without a camera the screen point is used as world x and y: (600, 1000) less the panel's
    // (540, 960) is (60, 40).
    ASSERT_TRUE(engine::RectScreen::ScreenToLocalOnRect(*rt, {600, 1000}, nullptr, local));
    EXPECT_NEAR(local.x, 60, 1e-3);
    EXPECT_NEAR(local.y, 40, 1e-3);
    EXPECT_TRUE(engine::RectScreen::ContainsScreenPoint(*rt, {639, 1009}, nullptr));
    EXPECT_FALSE(engine::RectScreen::ContainsScreenPoint(*rt, {641, 960}, nullptr));
    const auto corners = rt->WorldCorners();
    ExpectNear(corners[0], {440, 910, 0}, "bottom left");
    ExpectNear(corners[1], {440, 1010, 0}, "top left");
    ExpectNear(corners[2], {640, 1010, 0}, "top right");
    ExpectNear(corners[3], {640, 910, 0}, "bottom right");

    // Seen by a camera: a rectangle 10 units ahead.
    auto cam = MakeCamera({0, 0, -10}, false);
    ui->SetPosition({0, 0, 0});
    ui->SetLocalScale({0.01f, 0.01f, 0.01f});
    ASSERT_TRUE(engine::RectScreen::ScreenToLocalOnRect(*rt, {540, 960}, cam.get(), local));
    EXPECT_NEAR(local.x, 0, 1e-2);
    Vector3 world;
    ASSERT_TRUE(engine::RectScreen::ScreenToWorldOnRect(*rt, {540, 960}, cam.get(), world));
    ExpectNear(world, {0, 0, 0}, "on the plane");

    const float nan = std::nanf("");
    EXPECT_FALSE(engine::RectScreen::ScreenToLocalOnRect(*rt, {nan, 3}, cam.get(), local));
    EXPECT_FALSE(engine::RectScreen::ScreenToLocalOnRect(*rt, {nan, 3}, nullptr, local));
    ui->SetEulerAngles({0, 90, 0});  // edge-on: the ray runs along the plane
    EXPECT_FALSE(engine::RectScreen::ScreenToLocalOnRect(*rt, {540, 960}, cam.get(), local));
    EXPECT_FALSE(engine::RectScreen::ScreenToLocalOnRect(*rt, {540, 960}, nullptr, local));
    ui->SetEulerAngles({0, 0, 0});
    // The ray's line still crosses the plane, but at a negative distance, which must not count as
    // a hit.
    ui->SetPosition({0, 0, -20});  // behind the camera
    EXPECT_FALSE(engine::RectScreen::ScreenToLocalOnRect(*rt, {540, 960}, cam.get(), local));
}

// `size` is the full extent: 2 units at z = 5 reach from z = 4 to z = 6.
std::shared_ptr<Node> Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
    auto n = Node::Create(name);
    n->SetPosition(at);
    n->SetLayer(layer);
    n->AddComponent<engine::BoxCollider>()->size = size;
    return n;
}

TEST(PhysicsTest, RaysHitBoxesAndSpheresAtTheirSurfaceNearestFirst) {
    test::World w;
    auto nearBox = Box("near", {0, 0, 5}, {2, 2, 2});
    auto ball = Node::Create("ball");
    ball->SetPosition({0, 0, 10});
    ball->SetLocalScale({3, 1, 1});
    ball->AddComponent<engine::SphereCollider>()->radius = 1;
    // Four units a side and turned by 45 degrees, the box points an edge at the ray, half a
    // diagonal (2 * sqrt(2), about 2.83) before its centre.
    auto scaled = Box("scaled", {0, 0, 20}, {1, 1, 1});
    scaled->SetLocalScale({4, 4, 4});
    scaled->SetEulerAngles({0, 45, 0});

    const Ray ray({0, 0, 0}, {0, 0, 1});
    engine::RayHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->GetNode(), nearBox.get());
    EXPECT_FLOAT_EQ(hit.distance, 4);
    ExpectNear(hit.point, {0, 0, 4}, "on the near face");
    ExpectNear(hit.normal, {0, 0, -1}, "facing the ray");

    const auto all = engine::Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].collider->GetNode(), ball.get());
    EXPECT_NEAR(all[1].distance, 7, 1e-4) << "the sphere grows with its largest scale";
    EXPECT_EQ(all[2].collider->GetNode(), scaled.get());
    EXPECT_NEAR(all[2].distance, 20 - 2 * std::sqrt(2.0f), 1e-3) << "a turned box meets the ray at its edge";

    EXPECT_EQ(engine::Physics::RaycastAll(ray, 6.5f).size(), 1u) << "the distance limit";
    // The ball's surface is 2 units from this origin, past the limit of 1.5, so the empty list is
    // down to the enclosing box being skipped.
    EXPECT_TRUE(engine::Physics::RaycastAll(Ray({0, 0, 5}, {0, 0, 1}), 1.5f).empty())
        << "starting inside hits nothing";
}

TEST(PhysicsTest, LayersMasksAndSwitchedOffCollidersDecideWhatIsHit) {
    test::World w;
    engine::LayerNames::SetName(8, "Map");
    EXPECT_EQ(engine::LayerNames::LayerOf("UI"), 5);
    // Bit n stands for layer n, and a name without a layer adds no bit: 1 + 256 = 257.
    EXPECT_EQ(engine::LayerNames::MaskOf({"Default", "Map", "nothing"}), 1 | (1 << 8));
    EXPECT_EQ(engine::LayerNames::LayerOf("nothing"), -1);

    auto onMap = Box("map", {0, 0, 5}, {1, 1, 1}, 8);
    auto plain = Box("plain", {0, 0, 8}, {1, 1, 1}, 0);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    engine::RayHit hit;
    // Mask 1 admits layer 0 alone, so the ray passes the nearer map box.
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100, 1));
    EXPECT_EQ(hit.collider->GetNode(), plain.get());
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100, engine::LayerNames::MaskOf({"Map"})));
    EXPECT_EQ(hit.collider->GetNode(), onMap.get());
    // One box is switched off through its collider, the other through its node; either way hides
    // it from rays.
    plain->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    onMap->SetActive(false);
    EXPECT_FALSE(engine::Physics::Raycast(ray, hit));
    const float nan = std::nanf("");
    // On again, so that a box lies in the ray's path and the misses come from the NaN values.
    plain->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    EXPECT_FALSE(engine::Physics::Raycast(Ray({nan, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FALSE(engine::Physics::Raycast(ray, hit, nan));
}

}  // namespace
