/*
 * Drives simulated touches through EngineExt's screen polls and one-shot screen queries and checks
 * what the callbacks and return values report. ScreenFixture builds a world whose main camera maps
 * pixels to world units, so a touch at (300, 400) looks straight at a box placed there. The poll
 * tests register a callback, queue input through Input::Current() and then step the world, because
 * a poll reports only while a frame runs. What arrives is recorded as short strings such as
 * "2:none", a phase code followed by the finding. The last test starts a poll through the type
 * registry, as a script would.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EngineExt.h"
#include "core/PCoroutineCtr.h"
#include "core/PNodeUpdateBdl.h"
#include "core/PSltCtr.h"
#include "engine/EngineTypes.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "support/World.h"

namespace {

using engine::Input;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
using PModule::EngineExt;

struct ScreenFixture : ::testing::Test {
    test::World w;
    std::shared_ptr<engine::Camera> cam;

    ScreenFixture() {
        engine::RegisterEngineTypes();
        PModule::PSltCtr::RegisterTypes();
        PModule::RegisterSchedulerTypes();
        PModule::PSltCtr::RunOnStart();
        // An orthographic main camera on which a screen pixel is one world unit.
        auto n = Node::Create("camera");
        // With a half height of 960 around y 960 the view covers y 0 to 1920, and the lower left
        // pixel falls on world (0, 0). Moving the camera or changing its size shifts the
        // coordinates expected throughout the tests.
        n->SetPosition({540, 960, -10});
        cam = n->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 960;
        cam->isMain = true;
    }
    // Runs before the world and camera members are destroyed. The locals of the test body are
    // already gone here, and poll callbacks refer to them, so no frame may be stepped from this
    // point.
    ~ScreenFixture() override { PModule::PSltCtr::RunOnStart(); }

    // The box is a cube centred on z 0. With the default size of 10 it reaches 5 units to each
    // side, and its front face lies at z -5.
    std::shared_ptr<Node> Box(Vector2 at, float size = 10) {
        auto n = Node::Create("box");
        n->SetPosition({at.x, at.y, 0});
        n->AddComponent<engine::BoxCollider>()->size = {size, size, size};
        return n;
    }
    // A button-sized UI element over the screen point.
    std::shared_ptr<Node> UiButton(Vector2 at) {
        auto canvas = Node::Create("canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::UiRaycaster>();
        auto b = Node::Create("button", canvas.get());
        b->AddComponent<engine::Image>();
        b->SetPosition({at.x, at.y, 0});
        return canvas;
    }
};

TEST_F(ScreenFixture, ScreenPointUpdateReportsEachPhaseOfTheFirstTouch) {
    std::vector<std::string> calls;
    const auto id = EngineExt::ScreenPointUpdate(
        [&](int code, Vector2 p) { calls.push_back(std::to_string(code) + "@" + std::to_string(int(p.x))); });
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(PModule::PSltCtr::Slt<PModule::PCoroutineCtr>(false)) << "the routine controller hosts it";
    // Press and move are queued before the first step, yet each frame delivers one phase: the
    // first still reports x 100, the second x 110. The codes are 1 began, 2 moved, 4 stationary, 3
    // ended, and 0 with the point (0, 0) once the touch is gone.
    Input& in = Input::Current();
    in.Press(0, {100, 200});
    in.Move(0, {110, 200});
    w.Steps(3);  // began, moved, stationary
    in.Release(0);
    w.Steps(2);  // ended, gone
    EXPECT_EQ(calls, (std::vector<std::string>{"1@100", "2@110", "4@110", "3@110", "0@0"}));

    calls.clear();
    // Both events are queued at once but take a frame each, so the began phase is still reported
    // before the cancel.
    in.Press(1, {5, 5});
    in.Cancel(1);
    w.Steps(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"1@5"})) << "a canceled touch gives no call";

    PModule::PSltCtr::Slt<PModule::PCoroutineCtr>(false)->UnscheduleUpdate(id);
    calls.clear();
    w.Steps(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ScreenFixture, RayPollsHitThroughTheNineRaySpreadUnlessPausedOrOverUi) {
    // The box covers x 345 to 355, so the ray through the touch at x 300 misses it.
    auto right = Box({300 + 50, 400});  // only the third ray (50 pixels right) reaches it
    std::vector<std::string> calls;
    // The poll shares this list and reads it while running, so writing its first element pauses or
    // resumes the poll without registering it again.
    auto flag = base::MakeArgs({true});
    EngineExt::ScreenPointToRayUpdate(
        [&](int phase, std::optional<engine::RayHit> hit) {
            calls.push_back(std::to_string(phase) +
                            (hit ? ":" + hit->collider->GetNode()->GetName() : ":none"));
        },
        nullptr, flag, nullptr, nullptr, 1000);
    Input& in = Input::Current();
    in.Press(0, {300, 400});
    w.Step();
    in.Move(0, {300, 300});  // nothing on any ray
    w.Step();
    w.Step();  // stationary: no call
    (*flag)[0] = false;
    // While paused, the poll reports phase 0 without a hit, although the resting touch would
    // otherwise give no call.
    w.Step();
    (*flag)[0] = true;
    in.Move(0, {300, 400});
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"1:box", "2:none", "0:none", "2:box"}));

    // A box 45 pixels right and up of the touch lies between the rays.
    engine::DestroyImmediate(right.get());
    // Covers x 340 to 350 and y 440 to 450. The ray that reached the first box passes at (350,
    // 400), well below it.
    auto between = Box({300 + 45, 400 + 45});
    calls.clear();
    in.Move(0, {300, 401});
    w.Step();
    in.Move(0, {300, 400});
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"2:none", "2:none"}));

    // Over a UI element the ray poll reports nothing; the world-point poll may look through.
    auto ui = UiButton({300, 400});
    calls.clear();
    std::vector<std::string> world;
    EngineExt::ScreenToWorldPointUpdate(
        [&](int phase, std::optional<Vector3> p) {
            world.push_back(std::to_string(phase) + (p ? ":" + std::to_string(int(p->x)) : ":none"));
        },
        nullptr, nullptr, nullptr, true);
    EngineExt::ScreenToWorldPointUpdate(
        [&](int phase, std::optional<Vector3> p) {
            world.push_back("strict" + std::to_string(phase) +
                            (p ? ":" + std::to_string(int(p->x)) : ":none"));
        },
        nullptr, nullptr, nullptr, false);
    // All three polls see this one move. The last argument decides for the world-point polls: true
    // reports the point 301 despite the button, false gives phase 0 and no point, like the ray
    // poll.
    in.Move(0, {301, 400});
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"0:none"}));
    EXPECT_EQ(world, (std::vector<std::string>{"2:301", "strict0:none"}));
}

TEST_F(ScreenFixture, PollsLiveOnTheirBundleAndPassTheirErrorsToIt) {
    auto host = Node::Create("host");
    auto bundle = host->AddComponent<PModule::PNodeUpdateBdl>();
    int calls = 0;
    const auto id = EngineExt::ScreenToWorldPointUpdate([&](int, std::optional<Vector3>) { ++calls; },
                                                        nullptr, bundle.get(), nullptr, false);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(bundle->IsScheduleUpdate(id, 1));
    EXPECT_FALSE(PModule::PSltCtr::Slt<PModule::PCoroutineCtr>(false)) << "not on the routine controller";

    // Without a main camera, a touch makes the frame fail; the poll stays.
    cam->isMain = false;
    Input::Current().Press(0, {10, 10});
    // The failing frame uses up the began phase. That is why the next step, with the camera back,
    // finds only a resting touch and makes no call.
    w.Step();
    EXPECT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors().front().find("no main camera"), std::string::npos) << w.Errors().front();
    cam->isMain = true;
    w.Step();
    EXPECT_EQ(calls, 0) << "a resting touch reports nothing";
    Input::Current().Move(0, {20, 10});
    w.Step();
    EXPECT_EQ(calls, 1);

    engine::DestroyImmediate(host.get());
    w.Steps(2);
    EXPECT_EQ(calls, 1) << "the poll ended with its node";

    auto bare = Node::Create("bare")->AddComponent<PModule::PNodeBdlBase>();
    EXPECT_EQ(EngineExt::ScreenPointUpdate([](int, Vector2) {}, nullptr, bare.get()), 0u)
        << "a bundle without update lists hosts nothing";
    // An id of 0 means that nothing was registered, here because there is no callback.
    EXPECT_EQ(EngineExt::ScreenPointUpdate(nullptr), 0u);
}

TEST_F(ScreenFixture, OneShotQueriesFindHitsAndWorldPoints) {
    auto nearBox = Box({500, 500}, 10);
    auto farBox = Node::Create("far");
    farBox->SetPosition({500, 500, 40});
    farBox->AddComponent<engine::BoxCollider>()->size = {10, 10, 10};

    auto p = EngineExt::HitWorldPos(nullptr, {500, 500, 0}, -1, 1000);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->z, -5, 1e-3);
    // The ray starts 0.3 in front of the camera, at z -9.7. A length of 2 ends at z -7.7, short of
    // the front face at -5.
    EXPECT_FALSE(EngineExt::HitWorldPos(cam.get(), {500, 500, 0}, -1, 2)) << "beyond the distance";

    const engine::Ray ray({500, 500, -100}, {0, 0, 1});
    ASSERT_TRUE(EngineExt::ScreenPointToRay(nullptr, ray, -1, 1000));
    EXPECT_EQ(EngineExt::ScreenPointToRay(nullptr, ray, -1, 1000)->collider->GetNode(), nearBox.get());
    EXPECT_EQ(EngineExt::ScreenPointToRayList(nullptr, ray, -1, 1000, 0)->collider->GetNode(), farBox.get())
        << "the list runs farthest first";
    EXPECT_EQ(EngineExt::ScreenPointToRayList(nullptr, ray, -1, 1000, 1)->collider->GetNode(), nearBox.get());
    EXPECT_FALSE(EngineExt::ScreenPointToRayList(nullptr, ray, -1, 1000, 2));
    EXPECT_FALSE(EngineExt::ScreenPointToRayList(nullptr, ray, -1, 1000, -1));

    EXPECT_EQ(EngineExt::GetMousePosition(nullptr), Vector3(0, 0, -10))
        << "no touch: the screen point (0, 0)";
    Input::Current().Press(0, {100, 50});
    // The press becomes visible to queries only after a frame has run. The z of -10 is the
    // camera's own.
    w.Step();
    EXPECT_EQ(EngineExt::GetMousePosition(nullptr), Vector3(100, 50, -10));
}

TEST_F(ScreenFixture, WorldRectanglesOverlapOnlyWhenTheyShareArea) {
    auto rectNode = [](Vector3 at, Vector2 size, Vector2 pivot, float scale) {
        auto n = Node::Create("r");
        auto rt = n->AddComponent<engine::RectTransform>();
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        n->SetPosition(at);
        n->SetLocalScale({scale, scale, 1});
        return n;
    };
    auto a = rectNode({100, 100, 0}, {100, 50}, {0, 0}, 2);
    const engine::Rect r = EngineExt::WorldRect(a.get());
    // The pivot (0, 0) makes the node's position the lower left corner, and the scale of 2 doubles
    // the size (100, 50) to (200, 100).
    EXPECT_EQ(r, engine::Rect(100, 100, 200, 100));
    auto b = rectNode({250, 150, 0}, {100, 100}, {0.5f, 0.5f}, 1);  // (200, 100, 100, 100)
    engine::Rect area;
    ASSERT_TRUE(EngineExt::OverlapsArea(a.get(), b.get(), false, area));
    // The first rectangle spans x 100 to 300 and y 100 to 200, so the second lies wholly inside it
    // and is itself the shared area.
    EXPECT_EQ(area, engine::Rect(200, 100, 100, 100));
    auto edge = rectNode({300, 100, 0}, {40, 40}, {0, 0}, 1);  // touches a's right edge only
    EXPECT_FALSE(EngineExt::Overlaps(a.get(), edge.get()));
    EXPECT_FALSE(EngineExt::OverlapsArea(a.get(), edge.get(), false, area));
    // A failed overlap resets the out rectangle, so the area of the earlier success does not
    // linger.
    EXPECT_EQ(area, engine::Rect::zero);

    // The scale of -1 gives a negative width and height. The shared region, x 250 to 300 and y 150
    // to 200, counts only when the third argument allows inverted rectangles.
    auto flipped = rectNode({350, 250, 0}, {100, 100}, {0, 0}, -1);  // spans (250..350, 150..250) backwards
    EXPECT_FALSE(EngineExt::Overlaps(b.get(), flipped.get()));
    EXPECT_TRUE(EngineExt::Overlaps(b.get(), flipped.get(), true));
    EXPECT_FALSE(EngineExt::Overlaps(a.get(), nullptr));
}

}  // namespace

namespace {

TEST_F(ScreenFixture, ScriptsStartPollsByLayerNamesAndReadHitsAsTables) {
    PModule::RegisterEngineExtTypes();
    PModule::RegisterEngineExtScreenTypes();
    engine::LayerNames::SetName(9, "Units");
    auto unit = Box({200, 200});
    unit->SetLayer(9);
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.EngineExt");
    ASSERT_TRUE(t);
    std::vector<base::Value> got;
    auto cb = base::MakeFunction([&](std::span<const base::Value> a) { got.assign(a.begin(), a.end()); });
    std::vector<base::Value> args = {base::Value(cb), base::Value(base::MakeList({"Units"}))};
    // The overload is chosen from the argument values: a list in second place selects the form
    // that takes layer names.
    auto m = base::SelectOverload(
        t->FindMethods("ScreenPointToRayUpdate", base::Bind::Static | base::Bind::Public), args);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->params[1].name, "layerNames");
    EXPECT_GT(m->Invoke(base::Value(), args).AsInt64(), 0);
    Input::Current().Press(0, {200, 200});
    w.Step();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].AsInt64(), 1);
    const auto& hit = got[1].AsDict();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Find("node")->As<Node>(), unit);
    // From the ray's start at z -9.7 to the box's front at -5 is 4.7.
    EXPECT_NEAR(hit->Find("distance")->AsDouble(), 4.7, 1e-3);
}

}  // namespace
