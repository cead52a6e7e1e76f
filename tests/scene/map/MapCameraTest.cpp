/*
 * Plays scripted touches on a small map and compares what MapCamera posts on the bus, frame by
 * frame, with the expected text. The fixture listens to the camera's events, turns their arguments
 * into text and gathers them in a trace, and Play returns one string per frame, empty when nothing
 * was posted. The touches cover taps, holds and drags of ground, items and floating items, a
 * second finger, pinching and scrolling at the screen edge. Touch state, zoom and root position
 * carry over from one Play to the next within a test, so the order of the steps matters. The last
 * test turns to layers, levels of detail, following a target and a Lua listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PNotifyCtr.h"
#include "engine/physics/Physics.h"
#include "scene/SceneFixture.h"
#include "scene/camera/CameraTestSupport.h"
#include "scene/map/MapCamera.h"
#include "scene/ui/PLodFilter.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using PModule::MapCamera;
using PModule::PSltCtr;
using test::Cancel;
using test::Down;
using test::Hold;
using test::Move;
using test::TouchScript;
using test::Up;
using V = std::vector<std::string>;
using ES = MapCamera::ETouchState;

// Numbers rounded to four places, so that ray arithmetic reads plainly.
std::string Text(const base::Value& v) {
    if (v.IsNull()) return "null";
    // Adding 0.0 turns a negative zero into a plain one. Without it a tiny negative value such as
    // -0.00001 would round to -0 and fail to match "0".
    if (v.IsNumber()) return cameratest::Num(std::round(v.AsDouble() * 1e4) / 1e4 + 0.0);
    if (v.IsDict()) {
        // Only the values are written, not the keys, so a vector reads (x,y,z). A length above 1
        // means that something already follows the bracket and a comma is due.
        std::string s = "(";
        for (const auto& [k, x] : *v.AsDict()) s += (s.size() > 1 ? "," : "") + Text(x);
        return s + ")";
    }
    if (v.IsList()) {
        std::string s = "[";
        for (const auto& x : *v.AsList()) s += (s.size() > 1 ? " " : "") + Text(x);
        return s + "]";
    }
    return cameratest::Text(v);
}

// A map seen from above by an orthographic camera: the ground (layer 7, "BackMap") under an
// item "House" (its collider two levels down, on "Item") and a floating "Balloon". With the
// start zoom of 1.5 a pixel is 3/1920 world units and the screen centre looks at the root.
struct MapCameraTest : scenetest::SceneFixture {
    std::shared_ptr<PModule::PNotifyCtr> bus = PSltCtr::Slt<PModule::PNotifyCtr>();
    std::shared_ptr<engine::Node> root, camNode, ground, house, balloon;
    std::shared_ptr<MapCamera> map;
    V posts;
    cameratest::Trace trace;
    // The camera shows twice its orthographic size, 3 units, over the 1920 pixels of the screen's
    // height.
    static constexpr float kPx = 3.0f / 1920;

    MapCameraTest() {
        // The hit tests tell ground, item and floating item apart by these layers.
        engine::LayerNames::SetName(7, "BackMap");
        engine::LayerNames::SetName(9, "Item");
        engine::LayerNames::SetName(10, "FloatItem");
        // A round number for the drag and pinch arithmetic, which divides pixels by it: 90 pixels
        // count as 0.5.
        world.Engine().Screen().dpi = 180;
        for (const char* e :
             {"cameramove", "camerazoom", "cameraclick", "itemselect", "itemclick", "floatitemselect",
              "floatitemclick", "holditem", "moveitem", "movefloatitem", "setitem", "releaseitem"})
            bus->AddNotify(
                std::string("map_mapcamera_") + e,
                PModule::NotifyCallback([this](const std::string& name, std::uint32_t, const base::Args& a) {
                    // 14 is the length of "map_mapcamera_", so the trace keeps just the event's
                    // own name.
                    trace.Add(name.substr(14) + " " + Text(base::Value(a)));
                }));
        root = engine::Node::Create("CameraRoot");
        camNode = engine::Node::Create("MapCam", root.get());
        // The camera hangs 50 above its root and looks straight down, so moving the root moves the
        // view without changing its height.
        camNode->SetLocalPosition({0, 50, 0});
        camNode->SetLocalEulerAngles({90, 0, 0});
        auto cam = camNode->AddComponent<engine::Camera>();
        cam->orthographic = true;
        // One unit thick and centred at 0, so the surface that rays hit is at y = 0.5, the height
        // seen in the posts for the ground.
        ground = Box("Ground", nullptr, 7, {0, 0, 0}, {100, 1, 100});
        house = engine::Node::Create("House");
        auto model = engine::Node::Create("Model", house.get());
        // The top of this collider is at 0.5 + 0.5 = 1, hence the hit point (0.5,1,0). Posts must
        // name House although the ray meets Col.
        Box("Col", model.get(), 9, {0.5f, 0.5f, 0}, {0.2f, 1, 0.2f});
        balloon = Box("Balloon", nullptr, 10, {-0.5f, 1, 0}, {0.2f, 0.2f, 0.2f});
        // The component is added while its node is inactive, so the fields below are filled in
        // before it starts up. Activating the node afterwards lets it begin with them.
        root->SetActive(false);
        map = root->AddComponent<MapCamera>();
        map->cameraRoot = root;
        map->cameraMap = cam;
        map->zoomMin = 1;
        root->SetActive(true);
        world.Step(0.25);
    }
    std::shared_ptr<engine::Node> Box(const char* name, engine::Node* parent, int layer, Vector3 pos,
                                      Vector3 size) {
        auto n = engine::Node::Create(name, parent);
        n->SetLayer(layer);
        n->SetPosition(pos);
        n->AddComponent<engine::BoxCollider>()->size = size;
        return n;
    }
    // Screen pixels of a world point on the map.
    static Vector2 Px(float x, float z) { return {540 + x / kPx, 960 + z / kPx}; }
    // Only the trace is cleared. A finger left down by one call is still down in the next, which
    // some tests use to continue a gesture.
    V Play(const TouchScript& s) {
        trace.frames.clear();
        s.Run(world, [this](std::size_t) { trace.EndFrame(); });
        return trace.frames;
    }
};

TEST_F(MapCameraTest, InitSetsTheZoomAndTheDragSpeed) {
    EXPECT_FLOAT_EQ(map->cameraMap.Get()->orthographicSize, 1.5f);
    EXPECT_FLOAT_EQ(map->GetZoomValue(), 1.5f);
    // 0.005 times the zoom of 1.5 times 0.5 gives 0.00375, so dragging gets faster the further the
    // camera is zoomed out.
    EXPECT_FLOAT_EQ(map->m_MoveDampening, 0.005f * 1.5f * 0.5f);
    EXPECT_EQ(map->GetFocusPos(), Vector2(0, 0));
    // x = 0.5 is 320 pixels right of the centre, so the finger lands at (860, 960).
    EXPECT_EQ(map->HitTest(Px(0.5f, 0)), MapCamera::EHitType::Item);
    EXPECT_EQ(map->HitTest(Px(-0.5f, 0)), MapCamera::EHitType::Float);
    EXPECT_EQ(map->HitTest(Px(0, 0.3f)), MapCamera::EHitType::Back);
    map->zoomMin = 2;
    map->zoomMax = 2;
    // With equal limits the range is 0, and the share must come out as 0 and not as a division by
    // it.
    EXPECT_EQ(map->GetZoomValuePercent(), 0) << "an empty range";
}

TEST_F(MapCameraTest, TapsHoldsAndDragsGiveTheirPostsFrameByFrame) {
    struct Case {
        const char* name;
        TouchScript script;
        V expected;
    };
    const Vector2 item = Px(0.5f, 0), floater = Px(-0.5f, 0), groundPt = Px(0, 0.375f);
    // Items post at the press and the ground only at the release, since a press there may still
    // become a drag. In the item drag 40 pixels are 0.0625 units; the further 0.2 pixels are too
    // few for a move post, yet the drop uses them and lands at 0.5628. Dropping a floating item
    // posts nothing.
    const std::vector<Case> cases = {
        {"ground tap", {{Down(0, groundPt.x, groundPt.y)}, {Up(0)}}, {"", "cameraclick [(0,0.5,0.375)]"}},
        {"item tap",
         {{Down(0, item.x, item.y)}, {Up(0)}},
         {"itemselect [House (0.5,1,0)]", "itemclick [House (0.5,1,0)]"}},
        {"item hold and release",
         {{Down(0, item.x, item.y)}, {Hold(0)}, {Hold(0)}, {Up(0)}},
         {"itemselect [House (0.5,1,0)]", "holditem [(0.5,1,0)]", "holditem [(0.5,1,0)]",
          "releaseitem null"}},
        {"item drag and drop",
         {{Down(0, item.x, item.y)},
          {Move(0, item.x + 40, item.y)},
          {Move(0, item.x + 40.2f, item.y)},
          {Up(0)}},
         {"itemselect [House (0.5,1,0)]", "moveitem [(0.5625,0.5,0)]", "", "setitem [(0.5628,0.5,0)]"}},
        {"a second finger drops a dragged item",
         {{Down(0, item.x, item.y)}, {Move(0, item.x + 40, item.y)}, {Down(1, 100, 100)}, {Up(0), Up(1)}},
         {"itemselect [House (0.5,1,0)]", "moveitem [(0.5625,0.5,0)]", "setitem [(0.5625,0.5,0)]", ""}},
        {"a second finger releases a held item",
         {{Down(0, item.x, item.y)}, {Hold(0)}, {Down(1, 100, 100)}, {Up(0), Up(1)}},
         {"itemselect [House (0.5,1,0)]", "holditem [(0.5,1,0)]", "releaseitem null", ""}},
        {"floating item tap and drag",
         {{Down(0, floater.x, floater.y)},
          {Up(0)},
          {Down(0, floater.x, floater.y)},
          {Move(0, floater.x, floater.y + 64)},
          {Up(0)}},
         {"floatitemselect [Balloon (-0.5,1.1,0)]", "floatitemclick [Balloon (-0.5,1.1,0)]",
          "floatitemselect [Balloon (-0.5,1.1,0)]", "movefloatitem [(-0.5,0.5,0.1)]", ""}},
        {"a cancelled hold ends quietly",
         {{Down(0, item.x, item.y)}, {Hold(0)}, {Cancel(0)}, {Down(0, groundPt.x, groundPt.y)}, {Up(0)}},
         {"itemselect [House (0.5,1,0)]", "holditem [(0.5,1,0)]", "", "", "cameraclick [(0,0.5,0.375)]"}},
        {"nothing under the finger", {{Down(0, 1e6f, 1e6f)}, {Up(0)}}, {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Play(c.script), c.expected);
        // The cases share one map, so each has to leave the state machine at rest for the next.
        EXPECT_EQ(map->TouchState(), ES::None);
        world.Step(0.25);
    }
    // The log names the collider that was hit, not the item it belongs to.
    EXPECT_TRUE(Logged("we hit Col (0.50, 1.00, 0.00)"));
    EXPECT_TRUE(Logged("we hit Ground (-0.50, 0.50, 0.10)"));
}

TEST_F(MapCameraTest, DragsMoveTheRootWithinItsBoundsAndSlideOut) {
    const Vector2 g = Px(0, 0.375f);
    // World units the root moves for one pixel of drag: 0.00375 / 180, about 0.00002.
    const float k = map->m_MoveDampening / 180;
    // Moves of exactly the threshold do not count.
    map->distance = 0.25f;
    // The threshold is held against the squared length. A step of 0.5 pixels gives exactly 0.25
    // and is ignored; the next one, 0.5 by 0.25, gives 0.3125 and moves the root.
    EXPECT_EQ(Play({{Down(0, g.x, g.y)}, {Move(0, g.x + 0.5f, g.y)}, {Move(0, g.x + 1, g.y + 0.25f)}}),
              (V{"", "", "cameramove [true (0,0)]"}));
    // The root goes against the finger, so the ground seems to follow it, and only the step that
    // counted is applied. The post shows (0,0) because this is far below four decimal places.
    EXPECT_FLOAT_EQ(root->GetPosition().x, -0.5f * k);
    EXPECT_FLOAT_EQ(root->GetPosition().z, -0.25f * k);
    // Carries on with the finger still down from the call above. Lifting it in the middle of a
    // fast drag starts the slide.
    Play({{Move(0, g.x + 181, g.y)}, {Up(0)}});
    EXPECT_TRUE(map->IsSliding());
    world.Steps(5, 0.25);
    EXPECT_FALSE(map->IsSliding()) << "the slide ended";

    // Bounds from P0 (smallest x, largest z) and P3 (largest x, smallest z).
    root->SetPosition({0, 0, 0});
    // Only the first and last point set the bounds here; the two between them stay at their
    // defaults.
    map->points = {{-0.001f, 0.001f}, {}, {}, {0.001f, -0.001f}};
    // Unbounded, 5000 pixels would move the root by about 0.104 on both axes, so it must stop at
    // the corner (-0.001, 0.001) and the slide must not carry it beyond.
    Play({{Down(0, g.x, g.y)}, {Move(0, g.x + 5000, g.y - 5000)}, {Up(0)}});
    world.Steps(5, 0.25);
    EXPECT_FLOAT_EQ(root->GetPosition().x, -0.001f);
    EXPECT_FLOAT_EQ(root->GetPosition().z, 0.001f);

    // Switched off: no drag, no slide, no move post; the state machine still runs.
    map->moveSwitch = false;
    // The release posts no click either, because the gesture still counts as a drag.
    EXPECT_EQ(Play({{Down(0, g.x, g.y)}, {Move(0, g.x + 50, g.y)}, {Up(0)}}), (V{"", "", ""}));
    EXPECT_FLOAT_EQ(root->GetPosition().x, -0.001f);
}

TEST_F(MapCameraTest, PinchZoomsWithinItsLimitsAndTheEdgeScrollsADraggedItem) {
    const Vector2 g = Px(0, 0.375f);
    // 90 pixels apart on a 180-dpi screen: 0.0005 less zoom.
    EXPECT_EQ(
        Play({{Down(0, g.x, g.y)}, {Down(1, g.x, g.y - 500)}, {Move(1, g.x, g.y - 590)}, {Up(1)}, {Up(0)}}),
        (V{"", "", "camerazoom []", "", ""}));
    EXPECT_FLOAT_EQ(map->GetZoomValue(), 1.5f - 0.0005f);
    EXPECT_FLOAT_EQ(map->cameraMap.Get()->orthographicSize, 1.4995f);
    map->ChangeZoom(0.5f);
    // ChangeZoom takes the value as it is, even below zoomMin = 1; the limits apply to pinching.
    EXPECT_FLOAT_EQ(map->GetZoomValue(), 0.5f) << "no limits";
    map->ChangeZoom(1.5f);
    Play({{Down(0, g.x, g.y)}, {Down(1, g.x, g.y - 500)}, {Move(1, g.x, g.y + 1e6f)}, {Up(1)}, {Up(0)}});
    EXPECT_FLOAT_EQ(map->GetZoomValue(), 1) << "held at the lower limit";

    // Edge scrolling: the border is inclusive, one pixel further scrolls (one smoothing step of
    // 0.0028 towards a target 0.005 away), and the ground point under the finger is posted again.
    map->ChangeZoom(1.5f);
    const Vector2 item = Px(0.5f, 0);
    // At the border, pixel 10, the ground point is (10 - 540) * 3 / 1920 = -0.8281. One pixel on
    // it is -0.8297, and after the camera has scrolled by 0.0028 the same finger points at
    // -0.8325, hence two posts in one frame.
    EXPECT_EQ(Play({{Down(0, item.x, item.y)},
                    {Move(0, map->BorderLeft, 960)},
                    {Move(0, map->BorderLeft - 1, 960)}}),
              (V{"itemselect [House (0.5,1,0)]", "moveitem [(-0.8281,0.5,0)]",
                 "moveitem [(-0.8297,0.5,0)]; moveitem [(-0.8325,0.5,0)]"}));
    EXPECT_LT(root->GetPosition().x, 0);
    // Read before the finger is held still, so that scrolling without movement would show as a
    // difference.
    const float after = root->GetPosition().x;
    Play({{Hold(0)}, {Up(0)}});
    EXPECT_EQ(root->GetPosition().x, after) << "a still finger does not scroll";
}

TEST_F(MapCameraTest, LayersLevelsAndFollowing) {
    engine::Camera* cam = map->cameraMap.Get();
    cam->visibleLayers = 0;
    map->AddLayer(3);
    map->AddLayer(35);  // the low five bits: 3 again
    map->AddLayer(31);
    // Layer 31 is the sign bit of the mask, so both sides are compared as unsigned numbers.
    EXPECT_EQ(static_cast<unsigned>(cam->visibleLayers), (1u << 3) | (1u << 31));
    map->RemoveLayer(3);
    EXPECT_EQ(static_cast<unsigned>(cam->visibleLayers), 1u << 31);

    std::vector<int> heard;
    auto fn = base::MakeFunction([&heard](std::span<const base::Value> a) { heard.push_back(a[0].AsInt()); });
    // The list of listeners is static and the function refers to a local vector, so it has to be
    // cleared again before this test ends.
    PModule::PLodFilter::onLodChange().push_back(fn);
    for (int level : {1, 4, 0}) map->ChangeLod(level);
    PModule::PLodFilter::onLodChange().clear();
    // Level n becomes bit n - 1: level 1 gives 1 and level 4 gives 8. Level 0 asks for bit -1,
    // whose low five bits are 31, and so ends at the top bit.
    EXPECT_EQ(heard, (std::vector<int>{1, 8, static_cast<int>(1u << 31)}));
    EXPECT_EQ(MapCamera::currentLodLevel, static_cast<int>(1u << 31));
    // The level is static too; it is put back so that other tests do not start from the top bit.
    MapCamera::currentLodLevel = 1;

    map->FollowTarget(house.get());
    EXPECT_TRUE(map->isFollowing);
    EXPECT_EQ(map->followTarget.Get(), house.get());
    map->UnFollow();
    EXPECT_FALSE(map->isFollowing || map->followTarget.Get());

    // Scripts hear the posts; a release carries no argument list.
    Run(R"(
local bus = PSltCtr.Slt("PNotifyCtr")
heard = {}
bus:AddNotify("map_mapcamera_releaseitem", function(name, id, args) table.insert(heard, tostring(args)) end)
)");
    const Vector2 item = Px(0.5f, 0);
    Play({{Down(0, item.x, item.y)}, {Hold(0)}, {Up(0)}});
    // tostring(args) gives "nil", so a script that listens for releases must not index its third
    // parameter.
    EXPECT_EQ(Eval("heard[1]").AsString(), "nil");
}

}  // namespace
