#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "scene/SceneTypes.h"
#include "scene/camera/PCamNode.h"
#include "scene/map/MapCamera.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr double kFrame = 0.016;
constexpr int kFrames = 10000;

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine{engine::EngineOptions{clock, nullptr}};
    Scene() {
        PModule::RegisterSceneTypes();
        PModule::PSltCtr::RunOnStart();
        engine.GetTime().fixedStep = 0;
        // Every game has the UI event system following the first touch (the screen controller
        // makes it); both sides of a comparison carry it, so that only the gestures differ.
        engine::EventSystem::Current();
    }
    ~Scene() {
        PModule::PSltCtr::DestroySltAll();
        PModule::PSltCtr::RunOnStart();
    }
    void Frame() {
        clock->Advance(kFrame);
        engine.RunFrame(kFrame);
    }
};

// A drag then a pinch, one finger step a frame, alternating every 100 frames.
void Step(engine::Input& in, int frame) {
    const int phase = frame % 200, k = frame % 100;
    const float t = static_cast<float>(k);
    if (phase == 0) in.Press(0, {500, 500});
    if (phase > 0 && phase < 99) in.Move(0, {500 + t, 500 + t / 2});
    if (phase == 99) in.Release(0);
    if (phase == 100) {
        in.Press(0, {400, 900});
        in.Press(1, {700, 900});
    }
    if (phase > 100 && phase < 199) {
        in.Move(0, {400 - t, 900});
        in.Move(1, {700 + t, 900});
    }
    if (phase == 199) {
        in.Release(0);
        in.Release(1);
    }
}

// Scripted touches through the touch node and a camera gesture posting to one listener.
void BM_GestureDragAndPinch(benchmark::State& state) {
    Scene s;
    auto bus = PModule::PSltCtr::Slt<PModule::PNotifyCtr>();
    int heard = 0;
    for (const char* e : {"sys_camgesture_zoom", "sys_camgesture_pan"})
        bus->AddNotify(e, PModule::NotifyCallback(
                              [&heard](const std::string&, std::uint32_t, const base::Args&) { ++heard; }));
    auto node = engine::Node::Create("Cam");
    node->SetActive(false);
    node->AddComponent<engine::Camera>();
    auto cam = node->AddComponent<PModule::PCamNode>();
    auto cfg = std::make_shared<PModule::PCamCfg>();
    cfg->camGesture->gestureType = 1 | 2;
    cfg->camGesture->sendNotify = 1 | 2;
    cfg->camGesture->lockType = PModule::PCamGesture::LockType::LockWithoutPriority;
    cam->camsArr = std::vector<std::shared_ptr<PModule::PCamCfg>>{cfg};
    node->SetActive(true);
    auto& in = engine::Input::Current();
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f) {
            Step(in, f);
            s.Frame();
        }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_GestureDragAndPinch)->Unit(benchmark::kMillisecond);

// The same number of frames making the same kind of posts from precomputed increments.
void BM_PrecomputedPosts(benchmark::State& state) {
    Scene s;
    auto bus = PModule::PSltCtr::Slt<PModule::PNotifyCtr>();
    int heard = 0;
    for (const char* e : {"sys_camgesture_zoom", "sys_camgesture_pan"})
        bus->AddNotify(e, PModule::NotifyCallback(
                              [&heard](const std::string&, std::uint32_t, const base::Args&) { ++heard; }));
    auto& in = engine::Input::Current();
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f) {
            Step(in, f);
            s.Frame();
            const int phase = f % 200;
            if (phase > 0 && phase < 99)
                bus->SendNotify("sys_camgesture_pan",
                                base::MakeArgs({"Cam", base::Conv<Vector2>::To({1, 0.5f}), 0.5f, 0.5f}));
            else if (phase > 100 && phase < 199)
                bus->SendNotify("sys_camgesture_zoom", base::MakeArgs({"Cam", 2.0f, 0.5f}));
        }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PrecomputedPosts)->Unit(benchmark::kMillisecond);

// A ground drag per frame among N item colliders.
struct MapScene : Scene {
    std::shared_ptr<engine::Node> root, camNode, ground;
    std::vector<std::shared_ptr<engine::Node>> items;
    std::shared_ptr<PModule::MapCamera> map;
    explicit MapScene(int n) {
        engine::LayerNames::SetName(7, "BackMap");
        engine::LayerNames::SetName(9, "Item");
        engine::LayerNames::SetName(10, "FloatItem");
        root = engine::Node::Create("Root");
        camNode = engine::Node::Create("MapCam", root.get());
        camNode->SetLocalPosition({0, 50, 0});
        camNode->SetLocalEulerAngles({90, 0, 0});
        auto cam = camNode->AddComponent<engine::Camera>();
        cam->orthographic = true;
        ground = engine::Node::Create("Ground");
        ground->SetLayer(7);
        ground->AddComponent<engine::BoxCollider>()->size = {1000, 1, 1000};
        for (int i = 0; i < n; ++i) {
            auto item = engine::Node::Create("Item");
            item->SetLayer(9);
            item->SetPosition(
                {static_cast<float>(i % 100) * 3 + 200, 0.5f, static_cast<float>(i / 100) * 3 + 200});
            item->AddComponent<engine::BoxCollider>()->size = {0.5f, 1, 0.5f};
            items.push_back(item);
        }
        root->SetActive(false);
        map = root->AddComponent<PModule::MapCamera>();
        map->cameraRoot = root;
        map->cameraMap = cam;
        root->SetActive(true);
        Frame();
    }
};

void BM_MapCameraGroundDrag(benchmark::State& state) {
    MapScene s(static_cast<int>(state.range(0)));
    auto& in = engine::Input::Current();
    in.Press(0, {540, 900});
    s.Frame();
    int f = 0;
    for (auto _ : state) {
        in.Move(0, {540.0f + static_cast<float>(f % 50) * 2, 900});
        ++f;
        s.Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapCameraGroundDrag)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The ray cast of that drag alone (the focus point posted with each step), per frame.
void BM_MapCameraRaysAlone(benchmark::State& state) {
    MapScene s(static_cast<int>(state.range(0)));
    const engine::Camera* cam = s.camNode->GetComponent<engine::Camera>().get();
    for (auto _ : state) {
        engine::RayHit hit;
        const engine::Ray focus = cam->RayThroughScreen({540, 960, 0});
        benchmark::DoNotOptimize(engine::Physics::Raycast(focus, hit, 100, 128));
        s.Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapCameraRaysAlone)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
