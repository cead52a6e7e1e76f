/*
 * Drives a camera node through creation, prime switching, zoom, pan, locking and reset, then tries
 * the look-at, billboard and pan-and-zoom components alone. The fixture wakes one camera node with
 * three configurations, so its tests start from a running scene. Requests go in as bus
 * notifications or direct calls and touches as scripts played on the world; results are read from
 * the virtual cameras and from the posts that the fixture collects as text. Posts pile up from
 * construction on, so a test that compares them clears the list first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PNotifyCtr.h"
#include "engine/object/Orientation.h"
#include "engine/render/CameraRenderData.h"
#include "engine/render/VirtualCamera.h"
#include "scene/SceneFixture.h"
#include "scene/camera/CameraTestSupport.h"
#include "scene/camera/PCamNode.h"
#include "scene/screen/PScreenCtr.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using PModule::PCamAdjType;
using PModule::PCamCfg;
using PModule::PCamGesture;
using PModule::PCamNode;
using PModule::PSltCtr;
using test::Down;
using test::Move;
using test::Up;
using V = std::vector<std::string>;

// One screen size, the two reference aspects and the factor they should give: 0 selects the short
// aspect's value, 1 the long aspect's.
struct FactorCase {
    float w, h;
    Vector2 longR, shortR;
    float expected;
};

TEST(PCamNodeFactor, TheAdaptationFactorEasesBetweenTheAspects) {
    // In portrait the factor is measured on height over width. 1620/1080 is 1.5, the short aspect
    // is 4/3 and the long one 16/9, so 1.5 lies (1.5 - 1.3333) / 0.4444 = 0.375 of the way. The
    // sine of that share of a quarter turn is about 0.556.
    const float mid = std::sin(0.375f * 3.1415927f / 2);
    const std::vector<FactorCase> cases = {
        {1080, 1920, {9, 16}, {3, 4}, 1},    // exactly the long aspect, through the sine
        {1080, 1440, {9, 16}, {3, 4}, 0},    // exactly the short aspect
        {1080, 1620, {9, 16}, {3, 4}, mid},  // between
        {1080, 2400, {9, 16}, {3, 4}, 1},    // longer than long
        {1000, 1000, {9, 16}, {3, 4}, 0},    // square reads as portrait
        {1920, 1080, {16, 9}, {4, 3}, 1},    // landscape reads width over height
        {1080, 1920, {9, 16}, {9, 16}, 1},   // both aspects alike, the screen at them
        {1080, 2000, {9, 16}, {9, 16}, 1},   // above
        {1080, 1800, {9, 16}, {9, 16}, 0},   // below
        {0, 0, {9, 16}, {3, 4}, 0},          // no screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(PCamNode::AdaptFactor(c.w, c.h, c.longR, c.shortR), c.expected, 1e-6);
    }
}

// cfgA adapts a field of view, cfgB a position, and cfgC points at a node without a virtual
// camera. The bus and the screen are fetched by member initialisers, so the constructor body can
// already use them.
struct PCamNodeTest : scenetest::SceneFixture {
    std::shared_ptr<PModule::PNotifyCtr> bus = PSltCtr::Slt<PModule::PNotifyCtr>();
    std::shared_ptr<PModule::PScreenCtr> screen = PSltCtr::Slt<PModule::PScreenCtr>();
    V posts;
    std::shared_ptr<engine::Node> root, vcamA, vcamB, plain;
    std::shared_ptr<PCamNode> camNode;
    std::shared_ptr<PCamCfg> cfgA, cfgB, cfgC;

    PCamNodeTest() {
        screen->Init();
        for (const char* e :
             {"sys_camgesture_zoom", "sys_camgesture_pan", "sys_camgesture_press", "sys_camgesture_sweep"})
            bus->AddNotify(e, PModule::NotifyCallback([this](const std::string& name, std::uint32_t,
                                                             const base::Args& a) {
                               // The prefix "sys_camgesture_" is 15 characters long, so
                               // "sys_camgesture_zoom" is kept as "zoom". The arguments follow as
                               // one list, for example "zoom [VcamA 20 0]".
                               posts.push_back(name.substr(15) + " " + cameratest::Text(base::Value(a)));
                           }));
        // A scene's camera node: fields set before it wakes. The virtual cameras stand apart, as
        // the director moves the camera's own node.
        root = engine::Node::Create("MainCam");
        root->SetActive(false);
        root->AddComponent<engine::Camera>();
        root->AddComponent<engine::CameraDirector>();
        vcamA = engine::Node::Create("VcamA");
        vcamA->AddComponent<engine::VirtualCamera>()->priority = 10;
        vcamB = engine::Node::Create("VcamB");
        vcamB->AddComponent<engine::VirtualCamera>()->priority = 20;
        plain = engine::Node::Create("Plain", root.get());
        camNode = root->AddComponent<PCamNode>();
        camNode->priority = 5;
        camNode->ratioLong = {9, 16};
        camNode->ratioShort = {3, 4};
        cfgA = std::make_shared<PCamCfg>();
        cfgA->camTransform = vcamA;
        cfgA->adjTp = PCamAdjType::FieldView;
        // The x part carries the field of view. The 1080 by 1920 screen is exactly 9:16, so the
        // factor is 1 and VcamA starts at the long value, 60.
        cfgA->ratioShortValue = {40, 0, 0};
        cfgA->ratioLongValue = {60, 0, 0};
        cfgA->camGesture->gestureType = 1 | 2;
        cfgA->camGesture->sendNotify = 1 | 2;
        cfgB = std::make_shared<PCamCfg>();
        cfgB->camTransform = vcamB;
        cfgB->adjTp = PCamAdjType::Pos;
        cfgB->ratioShortValue = {0, 0, -10};
        cfgB->ratioLongValue = {0, 0, -20};
        cfgB->camGesture->gestureType = 4;
        cfgC = std::make_shared<PCamCfg>();
        cfgC->camTransform = plain;
        cfgC->camGesture->gestureType = 1;
        camNode->camsArr = std::vector<std::shared_ptr<PCamCfg>>{cfgA, cfgB, cfgC};
        root->SetActive(true);
        world.Step(0.25);
    }
    engine::VirtualCamera& A() { return *vcamA->GetComponent<engine::VirtualCamera>(); }
    engine::VirtualCamera& B() { return *vcamB->GetComponent<engine::VirtualCamera>(); }
    void Send(const char* name, std::initializer_list<base::Value> args) {
        bus->SendNotify(name, base::MakeArgs(args));
    }
};

TEST_F(PCamNodeTest, CreationAdaptsStacksBacksUpAndChoosesThePrime) {
    // The stack: this camera below the UI camera, which has its own camera node of priority 99.
    auto* data = screen->GetBaseCamera()->GetNode()->GetComponent<engine::CameraRenderData>().get();
    ASSERT_EQ(data->overlays.size(), 2u);
    EXPECT_EQ(data->overlays[0].Raw(), camNode->GetCamera());
    EXPECT_EQ(data->overlays[1].Raw(), screen->GetUiCamera());
    EXPECT_EQ(screen->GetUiCamera()->GetNode()->GetComponent<PCamNode>()->priority, 99);
    EXPECT_EQ(root->GetComponent<engine::CameraRenderData>()->role, engine::CameraRole::Overlay);

    EXPECT_FLOAT_EQ(A().lensFieldOfView, 60) << "the long aspect's value";
    EXPECT_EQ(vcamB->GetLocalPosition(), Vector3(0, 0, -20));
    // The backup keeps the camera's own priority, which a later switch of the prime overwrites,
    // and the field of view as adapted. A reset therefore returns to 60 and not to a value from
    // before the adaptation.
    EXPECT_EQ(cfgB->attrBackup.priority, 20);
    EXPECT_FLOAT_EQ(cfgA->attrBackup.fieldOfView, 60);
    EXPECT_FALSE(cfgC->cam1.Get() || cfgC->cam2.Get());
    EXPECT_EQ(cfgC->camGesture->InputNode(), nullptr) << "a node without a camera is skipped";
    EXPECT_TRUE(cfgA->camGesture->GetLock());
    EXPECT_FALSE(cfgB->camGesture->GetLock()) << "the highest priority is the prime";
    // x is the widest view and y the narrowest: the start view of 60 times the view scale of 2
    // gives 120. Zoom 0 stands for y and zoom 1 for x.
    EXPECT_EQ(cfgA->camGesture->ZoomRatio(), Vector2(120, 60));
    EXPECT_FLOAT_EQ(cfgA->camGesture->ViewScale(), 2);
    EXPECT_EQ(cfgA->camGesture->PanRect(), engine::Vector4(-10, -40, 10, 40));
    EXPECT_FLOAT_EQ(camNode->GetZoom("VcamA"), 0);
    EXPECT_FLOAT_EQ(camNode->GetZoom("nope"), 1);
    EXPECT_FLOAT_EQ(camNode->GetZoom("Plain"), 1) << "a record that never started has no zoom";
    EXPECT_EQ(root->GetComponent<engine::CameraDirector>()->Current(), &B());

    // The director follows the prime camera's lens.
    Send("sys_camnode_setcamprime", {"VcamA"});
    // Being prime means a priority of 999, which beats VcamB's 20 without touching it. The locks
    // swap along with it, so only the prime camera's gestures stay open.
    EXPECT_EQ(A().priority, 999);
    EXPECT_EQ(B().priority, 20);
    EXPECT_FALSE(cfgA->camGesture->GetLock());
    EXPECT_TRUE(cfgB->camGesture->GetLock());
    A().lensFieldOfView = 70;
    world.Step(0.25);
    EXPECT_FLOAT_EQ(camNode->GetCamera()->fieldOfView, 70);
    A().lensFieldOfView = 60;

    // A name no configuration has puts every virtual camera back and locks them.
    Send("sys_camnode_setcamprime", {});
    EXPECT_EQ(A().priority, 10);
    EXPECT_TRUE(cfgA->camGesture->GetLock() && cfgB->camGesture->GetLock());
    EXPECT_EQ(camNode->SetCamPrime("VcamA"), &A());

    camNode->DestroyBdl();
    // The second call must change nothing: just this node's overlay leaves the stack, and the UI
    // camera's stays.
    camNode->DestroyBdl();
    EXPECT_EQ(data->overlays.size(), 1u);
    Send("sys_camnode_setcamprime", {"VcamB"});
    EXPECT_EQ(B().priority, 20) << "a destroyed node no longer listens";
}

TEST_F(PCamNodeTest, PinchAndDragZoomAndPanTheCameraWithinItsLimits) {
    camNode->SetCamPrime("VcamA");
    posts.clear();
    // Spreading at the narrowest view changes nothing; closing widens up to twice the start.
    test::TouchScript()
        .Then({Down(0, 400, 900), Down(1, 700, 900)})
        .Then({Move(0, 390, 900), Move(1, 710, 900)})
        .Then({Move(0, 395, 900), Move(1, 705, 900)})
        .Then({Up(0), Up(1)})
        .Run(world);
    // A post holds the change in finger distance and the zoom after it. From 300 to 320 apart is
    // 20, with the zoom already at its lower end, 0; from 320 to 310 is -10, which carries it to
    // the upper end, 1.
    EXPECT_EQ(posts, (V{"zoom [VcamA 20 0]", "zoom [VcamA -10 1]"}));
    EXPECT_FLOAT_EQ(A().lensFieldOfView, 120);
    EXPECT_EQ(cfgA->camGesture->PanRect(), engine::Vector4(-5, -20, 5, 20));

    // Zoom runs linearly over the views 60 to 120, so 0.5 gives 60 + 0.5 * 60 = 90. Values outside
    // 0 to 1 are clamped, as 1.5 and -1 show.
    Send("sys_camnode_setzoom", {"VcamA", 0.5});
    EXPECT_FLOAT_EQ(A().lensFieldOfView, 90);
    Send("sys_camnode_setzoom", {"VcamA", 1.5});
    EXPECT_FLOAT_EQ(A().lensFieldOfView, 120);
    Send("sys_camnode_setzoom", {"VcamA", -1});
    EXPECT_FLOAT_EQ(A().lensFieldOfView, 60);
    Send("sys_camnode_setzoom", {"VcamA", 0.5});

    // The zoom comes back through the array the sender passes; scripts post and listen.
    auto out = base::MakeList({0.0});
    Send("sys_camnode_getzoom", {"VcamA", out});
    EXPECT_FLOAT_EQ((*out)[0].AsFloat(), 0.5f);
    auto bad = base::MakeList({"x"});
    Send("sys_camnode_getzoom", {"VcamA", bad});
    EXPECT_EQ((*bad)[0].AsString(), "x");
    Run(R"(
local bus = PSltCtr.Slt("PNotifyCtr")
bus:SendNotify("sys_camnode_setzoom", {"VcamA", 0.25})
local answer = {0}
bus:SendNotify("sys_camnode_getzoom", {"VcamA", answer})
zoom = answer[1]
)");
    // A quarter of the range above 60 is 75. The script reads its answer at index 1, which is
    // element 0 of the list on the C++ side.
    EXPECT_FLOAT_EQ(A().lensFieldOfView, 75);
    EXPECT_FLOAT_EQ(Eval("zoom").AsFloat(), 0.25f);
    Send("sys_camnode_setzoom", {"VcamA", 0.5});

    // A drag pans by the node's offset, a quarter of the way this frame, held in the rectangle.
    posts.clear();
    test::TouchScript{{Down(0, 500, 500)}, {Move(0, 490, 500)}, {Move(0, 490, 501)}, {Up(0)}}.Run(world);
    // The rectangle keeps the size of the last zoom step: setting the zoom does not refit it.
    EXPECT_FLOAT_EQ(vcamA->GetPosition().x, 5);
    // The posted offset is the finger's own step, 500 to 490 giving -10. The input node's pan
    // event reports old minus new instead, so the sign is turned on the way, and a zero part can
    // come out as -0.
    EXPECT_EQ(posts, (V{"pan [VcamA (-10,-0) 1 0.5]", "pan [VcamA (-0,1) 1 0]"}));

    // A narrower range pulls the camera in and posts the displacement.
    posts.clear();
    Send("sys_camnode_setpanrange", {"VcamA", 4, 4});
    EXPECT_FLOAT_EQ(vcamA->GetPosition().x, 2);
    // x goes from the old edge at 5 to the new one at 2, hence -3. The 18 fits a y that goes from
    // the old edge at -20 to the new one at -2.
    EXPECT_EQ(posts, (V{"pan [VcamA (-3,18) 1 0]"}));

    // Locked records ignore everything but the zoom question.
    camNode->SetLock("VcamA", true);
    Send("sys_camnode_setzoom", {"VcamA", 1});
    Send("sys_camnode_setpanrange", {"VcamA", 0, 0});
    EXPECT_FLOAT_EQ(camNode->GetZoom("VcamA"), 0.5f);

    // Resetting puts back the adapted attributes of the start.
    Send("sys_camnode_resetcams", {""});
    // VcamA is still locked here, yet the reset reaches it: the position returns to the origin,
    // the view from 90 to 60 and the priority from 999 to 10.
    EXPECT_EQ(vcamA->GetLocalPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(A().lensFieldOfView, 60);
    EXPECT_EQ(A().priority, 10);
    EXPECT_EQ(B().priority, 20);
}

TEST_F(PCamNodeTest, EmptyRangesAndMissingArgumentsPostNoNaN) {
    camNode->SetCamPrime("VcamA");
    posts.clear();
    Send("sys_camnode_setpanrange", {"VcamA"});  // x and y read as 0
    Send("sys_camnode_setzoom", {});
    Send("sys_camnode_getzoom", {"VcamA"});
    // Neither a missing second argument nor a plain number gives the zoom a list to be written
    // into, so both questions must pass without harm.
    Send("sys_camnode_getzoom", {"VcamA", 3});
    test::TouchScript{{Down(0, 500, 500)}, {Move(0, 400, 400)}, {Up(0)}}.Run(world);
    // The search finds "-nan" as well as "nan". The range of 0 by 0 leaves the origin as the one
    // allowed place, so the long drag must not move the camera.
    for (const auto& p : posts) EXPECT_EQ(p.find("nan"), std::string::npos) << p;
    EXPECT_EQ(vcamA->GetPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(std::isfinite(A().lensFieldOfView));
}

TEST(CameraComponents, LookAtAndBillboardTurnTheirNodes) {
    test::World world;
    PModule::RegisterAllTypes();
    auto cam = engine::Node::Create("Cam");
    cam->AddComponent<engine::Camera>()->isMain = true;
    cam->SetPosition({0, 0, -10});
    auto target = engine::Node::Create("Target");
    target->SetPosition({10, 0, 0});
    auto looker = engine::Node::Create("Looker");
    looker->AddComponent<PModule::CamLookAt>()->tar2LookAt = target;
    auto board = engine::Node::Create("Board");
    board->SetPosition({0, 5, 0});
    auto bb = board->AddComponent<PModule::Billboard>();
    auto flat = engine::Node::Create("Flat");
    flat->SetPosition({0, 5, 0});
    flat->AddComponent<PModule::Billboard>()->SetCameraTarget("Cam", 2, 3);
    auto lost = engine::Node::Create("Lost");
    lost->AddComponent<PModule::Billboard>()->cameraName = "NoSuchCamera";
    world.Step();

    auto near = [](Vector3 a, Vector3 b) { return (a - b).Length() < 1e-4f; };
    EXPECT_TRUE(near(looker->GetRotation() * Vector3::forward, Vector3(1, 0, 0)));
    EXPECT_TRUE(near(board->GetRotation() * Vector3::forward, Vector3::forward))
        << "the camera's orientation";
    // This billboard was given no camera name and has taken the camera marked as main.
    EXPECT_EQ(bb->camTarget.Get(), cam->GetComponent<engine::Camera>().get());
    // From the camera to the board, without its z part: straight up.
    EXPECT_TRUE(near(flat->GetRotation() * Vector3::forward, Vector3::up));
    // A camera name that matches nothing leaves the node's rotation as it was.
    EXPECT_EQ(lost->GetRotation(), engine::Quaternion::identity);
    EXPECT_TRUE(near(engine::LookRotation({0, 0, 0}) * Vector3::forward, Vector3::forward));
}

struct PanZoomCase {
    const char* what;
    Vector2 pointer;
    float zoom;
    Vector3 position;
    float fieldOfView;
};

// Quarter-second frames: a pan moves a quarter of panSpeed, a zoom three quarters of the way.
TEST(CameraComponents, PanAndZoomFollowsThePointerAtTheEdgesAndTheZoomAxis) {
    test::World world;
    PModule::RegisterAllTypes();
    // 54 is 5% of 1080 and still pans, 55 does not. The pointer (0, 0) counts as none, although
    // (1, 1) pans on both axes. A zoom of 5 aims at 10 - 5 = 5 and gets 10 - 0.75 * 5 = 6.25. A
    // zoom of 100 stops at the limit 3 and gets 10 - 0.75 * 7 = 4.75; -100 stops at 20 and gets
    // 17.5.
    const std::vector<PanZoomCase> cases = {
        {"bottom left", {1, 1}, 0, {-0.5f, -0.5f, 0}, 10},
        {"top right", {1079, 1919}, 0, {0.5f, 0.5f, 0}, 10},
        {"at 5% of the width", {54, 960}, 0, {-0.5f, 0, 0}, 10},
        {"inside the edges", {55, 960}, 0, {0, 0, 0}, 10},
        {"no pointer", {0, 0}, 0, {0, 0, 0}, 10},
        {"zoom in", {540, 960}, 5, {0, 0, 0}, 6.25f},
        {"zoom in past the limit", {540, 960}, 100, {0, 0, 0}, 4.75f},
        {"zoom out past the limit", {540, 960}, -100, {0, 0, 0}, 17.5f},
        {"no number", {NAN, 960}, NAN, {0, 0, 0}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto node = engine::Node::Create("Vcam");
        // The node sleeps until the virtual camera, its start view and the axes are in place, so
        // that PanAndZoom finds them when it wakes.
        node->SetActive(false);
        auto vcam = node->AddComponent<engine::VirtualCamera>();
        vcam->lensFieldOfView = 10;  // inside the zoom limits, 3 to 20
        auto axes = node->AddComponent<engine::CameraInputAxes>();
        node->AddComponent<PModule::PanAndZoom>();
        node->SetActive(true);
        axes->SetAxisValue(0, c.pointer.x);
        axes->SetAxisValue(1, c.pointer.y);
        axes->SetAxisValue(2, c.zoom);
        world.Step(0.25);
        EXPECT_LT((node->GetPosition() - c.position).Length(), 1e-5f) << node->GetPosition().ToString();
        EXPECT_FLOAT_EQ(vcam->lensFieldOfView, c.fieldOfView);
        // Removed at once, so that this case's camera takes no part in the next case's frame.
        engine::DestroyImmediate(node.get());
    }
    // Without a virtual camera or axes there is nothing to drive.
    auto bare = engine::Node::Create("Bare");
    bare->AddComponent<PModule::PanAndZoom>();
    world.Step(0.25);
    EXPECT_EQ(bare->GetPosition(), Vector3(0, 0, 0));
}

}  // namespace
