/*
 * Checks the screen controller, which turns the pixel size and safe area of the screen into canvas
 * units and sets up cameras, canvases and input. The expected numbers come from a design screen of
 * 1080 by 1920 that is fitted by width in mode 0 or by height in mode 1. Screen values are written
 * straight into the engine, and the controller takes them over when ScreenAdjust, one of the Init
 * calls or a world step runs. Four-part vectors hold the shift of the left, top, right and bottom
 * edge, with x to the right and y upwards.
 */
#include "scene/screen/PScreenCtr.h"

#include "core/EngineExt.h"
#include "core/MGameCfg.h"
#include "core/PNotifyCtr.h"
#include "engine/anim/SoundSource.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputActions.h"
#include "scene/SceneFixture.h"

namespace {

using engine::Int2;
using engine::Vector4;
using PModule::PScreenCtr;
using PModule::PSltCtr;

struct Screen : scenetest::SceneFixture {
    std::shared_ptr<PScreenCtr> screen = PSltCtr::Slt<PScreenCtr>();
    void SetScreen(int w, int h, engine::Rect safe) {
        world.Engine().Screen().width = w;
        world.Engine().Screen().height = h;
        world.Engine().Screen().safeArea = safe;
    }
    // Without a safe rectangle given, the whole screen is safe and every inset is zero.
    void SetScreen(int w, int h) {
        SetScreen(w, h, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    }
};

// Worked example for 1080x2400: by width the scale is 1 and the canvas 2400 high, 480 more than
// the design, so top and bottom move out by 240. By height the scale is 2400 / 1920 = 1.25 and the
// canvas 1080 / 1.25 = 864 wide, so each side moves in by (1080 - 864) / 2 = 108. For 1536x2048
// the height fit gives 1440 by 1920, which is 180 more on each side.
TEST_F(Screen, TheModelFollowsTheWorkedExamples) {
    struct Case {
        int w, h, mode;
        Vector4 matchHeight, matchWidth;
        Int2 adj;
    } cases[] = {
        {1080, 2400, 0, {108, 0, -108, 0}, {0, 240, 0, -240}, {1080, 2400}},
        {1536, 2048, 1, {-180, 0, 180, 0}, {0, -240, 0, 240}, {1440, 1920}},
        {1080, 1920, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {1080, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetScreen(c.w, c.h);
        EXPECT_EQ(screen->ScreenAdjust(-1, false), c.adj);
        EXPECT_EQ(screen->GetAlignment(), c.mode);
        EXPECT_EQ(screen->GetScreenEdge(1), c.matchHeight);
        EXPECT_EQ(screen->GetScreenEdge(2), c.matchWidth) << "any other value is the width";
        // The value -1 stands for the mode now in force, so it must agree with the explicit query
        // for that mode.
        EXPECT_EQ(screen->GetScreenEdge(-1), c.mode == 1 ? c.matchHeight : c.matchWidth);
        EXPECT_EQ(screen->GetScreenRatio(-1), 1);
        EXPECT_EQ(screen->GetScreenRatio(c.mode), 1);
    }
    // The notched phone: its safe area, ratios, and a forced mode.
    SetScreen(1080, 2400, {0, 0, 1080, 2300});
    screen->ScreenAdjust();
    // The safe rectangle counts from the bottom and ends at 2300 of 2400 pixels. At scale 1 the
    // top edge therefore moves down by 100, hence the minus sign.
    EXPECT_EQ(screen->GetSafeArea(), Vector4(0, -100, 0, 0));
    EXPECT_FLOAT_EQ(screen->GetScreenRatio(0), 1);
    // The ratio compares the scale of the asked mode with the one in force: 1.25 / 1 here, and 1 /
    // 1.25 = 0.8 once height is forced.
    EXPECT_FLOAT_EQ(screen->GetScreenRatio(1), 1.25f);
    screen->InitScreenSizeModel(1);
    EXPECT_EQ(screen->GetAlignment(), 1);
    EXPECT_FLOAT_EQ(screen->GetScreenRatio(0), 0.8f);
    EXPECT_EQ(screen->GetScreenSizeAdj(), Int2(864, 1920));
    // The value 2 is not kept as a mode: on this tall screen the result is 0, although mode 1 was
    // in force just before.
    screen->InitAlignment(2);
    EXPECT_EQ(screen->GetAlignment(), 0);
    // A screen without area counts as the design screen.
    SetScreen(0, 0);
    EXPECT_EQ(screen->ScreenAdjust(), Int2(1080, 1920));
    EXPECT_EQ(screen->GetSafeArea(), Vector4(0, 0, 0, 0));
}

// A half goes to the nearest even number: 0.5 becomes 0, while 1.5 and 2.5 both become 2. The
// padding is taken off an inset larger than itself, 25 - 20 = 5, but an inset of 15 under a
// padding of 20 stays 15. The right side has no padding here and keeps its full value.
TEST_F(Screen, SafeAreaInsetsRoundToEvenAndLoseThePadding) {
    // On the design screen one pixel is one canvas unit. The safe rectangle is inset by `side`
    // on the left and the right and by `bottom` at the bottom.
    struct Case {
        float side, bottom;
        Vector4 padding;
        Vector4 expected;
    } cases[] = {
        {0.5f, 1.5f, {0, 0, 0, 0}, {0, 0, 0, 2}},
        {2.5f, 0, {0, 0, 0, 0}, {2, 0, -2, 0}},
        {25, 0, {20, 0, 0, 0}, {5, 0, -25, 0}},
        {15, 0, {20, 0, 0, 0}, {15, 0, -15, 0}},
    };
    for (const auto& c : cases) {
        PModule::MGameCfg::ScreenSafeAreaPadding = c.padding;
        // The rectangle starts at the bottom inset and loses the same amount in height, so it
        // reaches the upper edge and the top inset is zero in each case.
        SetScreen(1080, 1920, {c.side, c.bottom, 1080 - 2 * c.side, 1920 - c.bottom});
        screen->InitSafeArea();
        EXPECT_EQ(screen->GetSafeArea(), c.expected) << c.side << " " << c.bottom;
    }
    // The padding is static and outlives the test, so it has to be put back for the tests that run
    // afterwards in the same process.
    PModule::MGameCfg::ScreenSafeAreaPadding = {0, 0, 0, 0};
}

TEST_F(Screen, RatioAndMarginInBothFormsAndFromLua) {
    SetScreen(1080, 2400);
    screen->ScreenAdjust();
    // A node taller than the screen's proportion fits its height.
    auto [ratio, margin] = screen->GetScreenRatioAndMargin(-1, {1000, 2500});
    EXPECT_FLOAT_EQ(ratio, (2400.0f / 2500) / (1080.0f / 1080));
    EXPECT_FLOAT_EQ(margin.x, -(2500.0f * 1080 / 2400 - 1000) / 2);
    auto [wr, wm] = screen->GetScreenRatioAndMargin(0, 540, 960);
    // By width the scale is 1080 / 540 = 2. The screen is then 2400 / 2 = 1200 node units high,
    // and the 240 beyond the node's 960 are split into 120 above and below.
    EXPECT_FLOAT_EQ(wr, 2);
    EXPECT_EQ(wm, Vector4(0, 120, 0, -120));
    auto [hr, hm] = screen->GetScreenRatioAndMargin(1, {1080, 1920});
    EXPECT_FLOAT_EQ(hr, 1.25f);
    EXPECT_EQ(hm, Vector4(108, 0, -108, 0));

    Lua();
    // Lua receives the pair as two results. The table form shows that a size may also come as one
    // value with x and y; there the second result is dropped.
    Run(R"(local s = PSltCtr.Slt("PScreenCtr")
           ratio, margin = s:GetScreenRatioAndMargin(0, 540, 960)
           ratio2 = s:GetScreenRatioAndMargin(0, {x = 540, y = 960}))");
    EXPECT_EQ(Eval("ratio").AsDouble(), 2);
    EXPECT_EQ(Eval("margin.y").AsDouble(), 120);
    EXPECT_EQ(Eval("ratio2").AsDouble(), 2);
}

TEST_F(Screen, InitMakesCamerasCanvasesAndTheStackAndASecondRunFindsThem) {
    SetScreen(1080, 2400, {0, 0, 1080, 2300});
    // Init also applies the screen values set above, which is why the safe area can be checked
    // further down without a call of ScreenAdjust.
    screen->Init();
    EXPECT_TRUE(engine::Input::Current().enhancedTouch);
    engine::Camera* base = screen->GetBaseCamera();
    engine::Camera* ui = screen->GetUiCamera();
    ASSERT_TRUE(base && ui);
    EXPECT_EQ(base->GetNode()->GetName(), "BaseCamera");
    // This camera sits far behind the scene and its view ends one unit ahead, so scene content
    // near the origin is out of its reach.
    EXPECT_EQ(base->GetNode()->GetLocalPosition(), engine::Vector3(0, 0, -9999));
    EXPECT_EQ(base->farDistance, 1);
    EXPECT_EQ(ui->GetNode()->GetName(), "UICamera");
    EXPECT_TRUE(ui->orthographic);
    EXPECT_EQ(ui->clearMode, engine::CameraClear::DepthOnly);
    // The mask has just the bit of layer 5 set, so nodes on other layers are not drawn by this
    // camera.
    EXPECT_EQ(ui->visibleLayers, 1 << 5);
    EXPECT_TRUE(ui->GetNode()->GetComponent<engine::SoundListener>());
    auto data = base->GetNode()->GetComponent<engine::CameraRenderData>();
    ASSERT_EQ(data->overlays.size(), 1u);
    EXPECT_EQ(data->overlays[0].Get(), ui);
    EXPECT_EQ(ui->GetNode()->GetComponent<engine::CameraRenderData>()->role, engine::CameraRole::Overlay);

    engine::Canvas* canvas = screen->GetCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->GetNode()->GetName(), "UICanvas");
    EXPECT_EQ(canvas->renderMode, engine::CanvasMode::ScreenCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), ui);
    EXPECT_TRUE(canvas->GetNode()->GetComponent<PModule::PScreenNode>());
    engine::Canvas* still = screen->GetCanvasStatic();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->GetNode()->GetName(), "UICanvasStatic");
    EXPECT_FALSE(still->GetNode()->GetComponent<PModule::PScreenNode>())
        << "cloned before the size component";
    EXPECT_TRUE(still->GetNode()->GetComponent<engine::UiRaycaster>());
    EXPECT_EQ(still->GetNode()->GetComponent<engine::CanvasScaler>()->referenceResolution,
              engine::Vector2(1080, 1920));
    EXPECT_EQ(screen->GetSafeArea(), Vector4(0, -100, 0, 0));

    // The stack: one entry per camera, ordered by priority (the UI camera of start-up on top).
    auto extra = engine::Node::Create("FxCamera")->AddComponent<engine::Camera>();
    EXPECT_TRUE(screen->ChangeBaseCamera(1, extra.get()));
    // Adding the same camera a second time succeeds without a second entry, so callers need not
    // track what they have added.
    EXPECT_TRUE(screen->ChangeBaseCamera(1, extra.get()));
    ASSERT_EQ(data->overlays.size(), 2u);
    // The last overlay is drawn on top, so the UI camera has to stay behind the camera added after
    // it.
    EXPECT_EQ(data->overlays[1].Get(), ui);
    // A first argument of 0 takes the camera off the stack again, leaving the UI camera as the
    // only overlay.
    EXPECT_TRUE(screen->ChangeBaseCamera(0, extra.get()));
    EXPECT_EQ(data->overlays.size(), 1u);
    EXPECT_FALSE(screen->ChangeBaseCamera(1, nullptr));

    // Settings.
    screen->KeepAwake(true);
    EXPECT_EQ(world.Engine().Screen().sleepTimeout, -1);
    screen->KeepAwake(false);
    EXPECT_EQ(world.Engine().Screen().sleepTimeout, -2);
    // The alpha is set to an unusual value first, because the form with three numbers has to keep
    // it and the form with four replaces it.
    base->clearColor = {1, 1, 1, 0.25f};
    screen->SetBaseCameraColor(0, 0, 0);
    EXPECT_EQ(base->clearColor, engine::Color(0, 0, 0, 0.25f));
    screen->SetBaseCameraColor(0, 0, 0, 0.5f);
    EXPECT_EQ(base->clearColor.a, 0.5f);
    screen->EnablePostProcessing(true);
    EXPECT_TRUE(ui->GetNode()->GetComponent<engine::CameraRenderData>()->postProcessing);

    // After a restart of all singletons a new controller finds what survives and makes a new
    // main canvas for the loaded scene.
    const int cameras = static_cast<int>(engine::Camera::All().size());
    PSltCtr::RestartSltAll();
    // The restart switches enhanced touch off again, so the setting does not outlast the
    // controller that turned it on.
    EXPECT_FALSE(engine::Input::Current().enhancedTouch);
    auto again = PSltCtr::Slt<PScreenCtr>();
    again->Init();
    EXPECT_EQ(again->GetBaseCamera(), base);
    EXPECT_EQ(again->GetUiCamera(), ui);
    EXPECT_EQ(again->GetCanvasStatic(), still);
    EXPECT_NE(again->GetCanvas(), canvas);
    // An equal count shows that the second Init reused the cameras and made no further ones beside
    // them.
    EXPECT_EQ(static_cast<int>(engine::Camera::All().size()), cameras);
}

TEST_F(Screen, TheCanvasSizeEventFollowsTheScreen) {
    SetScreen(1080, 1920);
    screen->Init();
    // This step lets the size of start-up settle before anything listens, so the counts below hold
    // real changes only.
    world.Step();
    std::vector<engine::Vector2> sizes;
    // The controller takes a script function, so the C++ callable is wrapped into one. The same
    // wrapped value is kept in a variable because it is also what identifies the listener when it
    // is removed.
    auto listener = base::ToValue(std::function<void(engine::Vector2)>([&](engine::Vector2 s) {
                        sizes.push_back(s);
                    })).AsFunction();
    screen->RegistCanvasSizeEvent(listener);
    std::vector<Int2> posted;
    PSltCtr::Slt<PModule::PNotifyCtr>()->AddNotify(
        "ui_screennode_sizechanged", [&](const std::string&, std::uint32_t, const base::Args& args) {
            posted.push_back(base::FromValue<Int2>((*args)[0]));
        });
    SetScreen(1536, 2048);
    world.Step();
    ASSERT_EQ(sizes.size(), 1u);
    // The size is in canvas units, not pixels: 2048 / 1920 is the scale of the height fit, and
    // 1536 divided by it gives 1440.
    EXPECT_EQ(sizes[0], engine::Vector2(1440, 1920));
    EXPECT_EQ(posted, std::vector<Int2>{Int2(1440, 1920)});
    screen->UnregistCanvasSizeEvent(listener);
    SetScreen(1080, 2400);
    world.Step();
    EXPECT_EQ(sizes.size(), 1u);
    // Removing the listener leaves the bus alone, which has now heard both changes.
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(Screen, TheInputModuleIsMadeOnceWithTheUiActions) {
    // The first list ties the asset's name to a path and the second holds the text under that
    // path. The eleventh action, Extra, is there to show what happens to an action the module does
    // not use.
    Packaged({{"input_defaultInputActions.inputactions", "input/defaults"}},
             {{"input/defaults.inputactions", R"({"maps": [{"name": "UI", "actions": [
                {"name": "Point"}, {"name": "Click"}, {"name": "MiddleClick"}, {"name": "RightClick"},
                {"name": "ScrollWheel"}, {"name": "Navigate"}, {"name": "Submit"}, {"name": "Cancel"},
                {"name": "TrackedDevicePosition"}, {"name": "TrackedDeviceOrientation"}, {"name": "Extra"}]}]})"}});
    screen->InitInputSystem();
    screen->InitInputSystem();
    int modules = 0;
    for (engine::Node* n : world.Engine().AllNodes())
        if (n->GetComponent<engine::UiInputModule>()) ++modules;
    EXPECT_EQ(modules, 1);
    auto module = PModule::EngineExt::GetNodeFromRootAll("InputSystemUIInputModule")
                      ->GetComponent<engine::UiInputModule>();
    ASSERT_TRUE(module->actionsAsset);
    for (const auto* a :
         {&module->point, &module->leftClick, &module->cancel, &module->trackedDeviceOrientation}) {
        ASSERT_TRUE(*a);
        EXPECT_TRUE((*a)->enabled);
    }
    // The module's field and the action have different names here, so the pairing is checked by
    // the action's name.
    EXPECT_EQ(module->leftClick->name, "Click");
    EXPECT_FALSE(module->actionsAsset->Find("UI", "Extra")->enabled) << "only the ten are enabled";
}

}  // namespace
