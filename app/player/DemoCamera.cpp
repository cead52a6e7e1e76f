// The demo's camera step: two virtual cameras under a camera node take a scripted pinch and
// drag (the field of view, the position and the posts are printed per frame), a Lua post
// switches the live camera, and a map camera over a small ground with one item reports a ground
// tap and an item drag.

#include <cstdio>
#include <string>

#include "Demo.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/physics/Physics.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Input.h"
#include "lua/PLuaCtr.h"
#include "scene/camera/PCamNode.h"
#include "scene/map/MapCamera.h"

namespace player::demo {

namespace {

// Turns a scripted run of touches into printed lines and pass or fail checks. CameraStep is a
// coroutine: it posts input, gives up its turn with NextFrame so the engine can react, then reads
// the cameras back. Notifications do not come back as return values; the handlers add them to the
// one string "heard", which is printed and then cleared, so each line holds what arrived since the
// last clear. Text and Num turn the posted values into that string. The gestures come first, then
// the switch through Lua, then the map.
std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// Lists recurse, so nested values print in full, while a dictionary shows its values without keys,
// each read as a number: x = 1 and y = 2 print as "(1.00, 2.00)". A kind with no branch here
// prints as "?".
std::string Text(const base::Value& v) {
    if (v.IsNull()) return "none";
    if (v.IsNumber()) return Num(v.AsDouble());
    if (v.IsString()) return v.AsString();
    if (v.IsBool()) return v.AsBool() ? "true" : "false";
    if (v.IsDict()) {
        std::string s = "(";
        // The opening bracket alone makes the size 1, so the separator is left out before the
        // first value only.
        for (const auto& [k, x] : *v.AsDict()) s += (s.size() > 1 ? ", " : "") + Num(x.AsDouble());
        return s + ")";
    }
    if (v.IsList()) {
        std::string s = "[";
        for (const auto& x : *v.AsList()) s += (s.size() > 1 ? " " : "") + Text(x);
        return s + "]";
    }
    return "?";
}

}  // namespace

engine::Routine CameraStep(Context& ctx) {
    auto bus = PModule::PSltCtr::Slt<PModule::PNotifyCtr>();
    std::string heard;
    // Every handler's id is kept, because RemoveNotify at the end needs them.
    std::vector<std::uint32_t> ids;
    for (const char* e : {"sys_camgesture_zoom", "sys_camgesture_pan", "map_mapcamera_cameraclick",
                          "map_mapcamera_itemselect", "map_mapcamera_moveitem", "map_mapcamera_setitem",
                          "map_mapcamera_cameramove"})
        ids.push_back(bus->AddNotify(
            e, PModule::NotifyCallback([&heard](const std::string& name, std::uint32_t, const base::Args& a) {
                heard += (heard.empty() ? "" : "; ") + name + " " + Text(base::Value(a));
            })));

    auto root = engine::Node::Create("DemoCam");
    // The node stays inactive while its parts are added, so nothing on it is active before camsArr
    // is filled.
    root->SetActive(false);
    auto cam = root->AddComponent<engine::Camera>();
    root->AddComponent<engine::CameraDirector>();
    // The virtual cameras stand apart: the director moves the camera's own node.
    auto near = engine::Node::Create("Near");
    near->AddComponent<engine::VirtualCamera>()->priority = 20;
    auto far = engine::Node::Create("Far");
    far->AddComponent<engine::VirtualCamera>()->priority = 10;
    auto node = root->AddComponent<PModule::PCamNode>();
    auto cfg = std::make_shared<PModule::PCamCfg>();
    cfg->camTransform = near;
    // Both fields take two bits, 1 | 2 = 3. Only Near's entry is set up for gestures; Far's keeps
    // its defaults.
    cfg->camGesture->gestureType = 1 | 2;
    cfg->camGesture->sendNotify = 1 | 2;
    auto cfgFar = std::make_shared<PModule::PCamCfg>();
    cfgFar->camTransform = far;
    node->camsArr = std::vector<std::shared_ptr<PModule::PCamCfg>>{cfg, cfgFar};
    root->SetActive(true);

    auto& in = engine::Input::Current();
    // Clearing "heard" after the print ties each post to a single line.
    auto say = [&](int frame) {
        ctx.Say("frame " + std::to_string(frame) + ": fov " + Num(cam->fieldOfView) + ", near at " +
                Num(near->GetPosition().x) + "," + Num(near->GetPosition().y) +
                (heard.empty() ? "" : " | " + heard));
        heard.clear();
    };
    // A pinch closing by 20 pixels a frame, then a drag.
    in.Press(0, {400, 900});
    // The touches start 300 pixels apart, and the three passes below bring them to 280, 260 and
    // 240.
    in.Press(1, {700, 900});
    int frame = 0;
    // Each pass waits and prints before it moves the touches, so the line for frame 1 comes before
    // any movement.
    for (int i = 1; i <= 3; ++i) {
        co_await engine::NextFrame{};
        say(++frame);
        in.Move(0, {400.0f + 10 * i, 900});
        in.Move(1, {700.0f - 10 * i, 900});
    }
    in.Release(0);
    in.Release(1);
    // Both touches are up for a frame before the next press, which keeps the drag apart from the
    // pinch. This wait is not counted: "frame" numbers the printed lines, 1 to 7, not the engine's
    // frames.
    co_await engine::NextFrame{};
    in.Press(0, {500, 500});
    for (int i = 1; i <= 3; ++i) {
        co_await engine::NextFrame{};
        say(++frame);
        in.Move(0, {500.0f - 5 * i, 500});
    }
    in.Release(0);
    co_await engine::NextFrame{};
    say(++frame);
    // Taken before the switch, since the same camera shows Far's view afterwards. The check below
    // wants it above 60.
    const float widened = cam->fieldOfView;

    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
    // A Lua state that already exists is used again; one is created only when there is none.
    std::shared_ptr<PModule::LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    std::string error;
    if (!env || !env->Run(R"(PSltCtr.Slt("PNotifyCtr"):SendNotify("sys_camnode_setcamprime", {"Far"}))",
                          "=demo.camera", &error)) {
        ctx.Fail("the camera script failed: " + error);
        co_return;
    }
    // The post only asks for the switch; a frame has to pass before the director's current camera
    // is read.
    co_await engine::NextFrame{};
    auto* director = root->GetComponent<engine::CameraDirector>().get();
    ctx.Say("after \"sys_camnode_setcamprime\" Far: live camera " +
            (director->Current() ? director->Current()->GetNode()->GetName() : std::string("none")) +
            ", fov " + Num(cam->fieldOfView));
    // The live camera is compared by node, not by its printed name.
    if (widened <= 60 || !director->Current() || director->Current()->GetNode() != far.get())
        ctx.Fail("the pinch or the prime switch did not show");

    // The map: a ground and one item seen from above.
    engine::LayerNames::SetName(7, "BackMap");
    // The numbers must agree with the SetLayer calls below: the ground is on 7 and the item's
    // collider on 9.
    engine::LayerNames::SetName(9, "Item");
    engine::LayerNames::SetName(10, "FloatItem");
    auto mapRoot = engine::Node::Create("MapRoot");
    auto mapCamNode = engine::Node::Create("MapCam", mapRoot.get());
    mapCamNode->SetLocalPosition({0, 50, 0});
    // Turned 90 degrees about x from 50 units up, the camera looks straight down.
    mapCamNode->SetLocalEulerAngles({90, 0, 0});
    auto mapCam = mapCamNode->AddComponent<engine::Camera>();
    mapCam->orthographic = true;
    auto ground = engine::Node::Create("Ground");
    ground->SetLayer(7);
    ground->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
    auto house = engine::Node::Create("House");
    auto model = engine::Node::Create("Model", house.get());
    auto col = engine::Node::Create("Col", model.get());
    col->SetLayer(9);
    // With boxes centred on their nodes, the item's top is at y = 1 and the ground's at 0.5, so a
    // ray from above meets the item first.
    col->SetPosition({0.5f, 0.5f, 0});
    col->AddComponent<engine::BoxCollider>()->size = {0.2f, 1, 0.2f};
    // As with the first camera, the root is switched off so that MapCamera has both its fields
    // before it becomes active.
    mapRoot->SetActive(false);
    auto map = mapRoot->AddComponent<PModule::MapCamera>();
    map->cameraRoot = mapRoot;
    map->cameraMap = mapCam;
    mapRoot->SetActive(true);
    co_await engine::NextFrame{};
    // World units per pixel, taking the screen's height as 3 units. At a height of 1080, 0.5 / px
    // is 180, so the item's collider at x = 0.5 lies 180 pixels right of the centre.
    const float px = 3.0f / static_cast<float>(ctx.Engine().Screen().height);
    const engine::Vector2 item{ctx.Engine().Screen().width / 2 + 0.5f / px,
                               static_cast<float>(ctx.Engine().Screen().height / 2)};
    // A point well off the item but still over the ground: at a height of 1080, 400 pixels are
    // about 1.1 units, and the ground reaches 10 units each way.
    in.Press(0, {item.x - 400, item.y + 100});
    co_await engine::NextFrame{};
    in.Release(0);
    // The map camera reads the touches after this routine's turn in the frame.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    ctx.Say("ground tap: " + heard);
    // Kept in a flag because "heard" is cleared before the drag, and the final check needs both
    // results.
    const bool tapped = heard.find("cameraclick") != std::string::npos;
    heard.clear();
    in.Press(0, item);
    co_await engine::NextFrame{};
    in.Move(0, {item.x + 60, item.y});
    co_await engine::NextFrame{};
    in.Release(0);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    ctx.Say("item drag: " + heard);
    if (!tapped || heard.find("setitem") == std::string::npos)
        ctx.Fail("the map camera's posts did not show");
    // The handlers write to "heard", a local of this coroutine, so they are taken off before it
    // ends.
    for (std::uint32_t id : ids) bus->RemoveNotify(id);
    // Only top nodes are listed; MapCam, Model and Col go with their parents.
    for (auto* n : {root.get(), near.get(), far.get(), mapRoot.get(), ground.get(), house.get()})
        engine::Engine::Current().DestroyImmediate(n);
}

}  // namespace player::demo
