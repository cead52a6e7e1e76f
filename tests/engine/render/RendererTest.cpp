/*
 * Drives the renderer through a real engine world and checks single pixels of the 20 × 20 screen
 * it produces. Scene owns the world, MakeCamera and MakeSprite put nodes into it, and a step
 * followed by At reads back what the cameras drew. With a full-screen camera at the origin, a
 * world coordinate becomes a pixel by adding 10, which is how the expected positions come about.
 * Changes to cameras or sprites are checked after a further step.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/render/CameraRenderData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "support/World.h"

namespace {

using engine::Camera;
using engine::Node;
using engine::Renderer;
using engine::Rgba8;

// The screen size is set before a test's first step. At writes the row stride of 20 out by hand,
// so the width here and the stride there have to change together.
struct Scene {
    test::World w;
    Scene() {
        w.Engine().Screen().width = 20;
        w.Engine().Screen().height = 20;
    }
    Renderer& R() { return w.Engine().Service<Renderer>(); }
    Rgba8 At(int x, int y) { return R().Screen().Pixels()[static_cast<std::size_t>(y * 20 + x)]; }
};

// An orthographic camera over 20 × 20 world units, one pixel a unit, from z = -10.
std::shared_ptr<Camera> MakeCamera(float depth, engine::Color background) {
    auto n = Node::Create("camera");
    n->SetPosition({0, 0, -10});
    auto c = n->AddComponent<Camera>();
    c->orthographic = true;
    // Half the height of the view: 10 units up and 10 down over 20 pixels make one pixel a unit.
    c->orthographicSize = 10;
    c->depth = depth;
    c->clearMode = engine::CameraClear::Flat;
    c->clearColor = background;
    // A test may drop the returned pointer, as the first one does, and the camera still draws.
    return c;
}

// A solid sprite of `size` units centred at (x, y, z).
std::shared_ptr<engine::SpriteRenderer> MakeSprite(Rgba8 c, float size, engine::Vector3 at) {
    auto t = std::make_shared<engine::Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    auto n = Node::Create("sprite");
    n->SetPosition(at);
    auto sr = n->AddComponent<engine::SpriteRenderer>();
    // The last argument is pixels per unit, so one texel at 1 / size covers `size` units: a size
    // of 4 gives 0.25 pixels per unit and a sprite 4 units wide.
    sr->sprite = engine::Sprite::Create(t, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f / size);
    return sr;
}

TEST(RendererTest, FramesAreDrawnOnlyWhenReadOrSwitchedOn) {
    Scene s;
    MakeCamera(0, {1, 0, 0, 1});
    s.w.Steps(3);
    EXPECT_EQ(s.R().FramesDrawn(), 0u) << "headless frames draw nothing";
    std::vector<Rgba8> px;
    // Reading is what draws here, since the three steps before it left the count at 0.
    ASSERT_TRUE(s.R().ReadScreenPixels({2, 3, 2, 2}, px));
    EXPECT_EQ(px, std::vector<Rgba8>(4, Rgba8(255, 0, 0, 255)));
    ASSERT_TRUE(s.R().ReadScreenPixels({0, 0, 20, 20}, px));
    EXPECT_EQ(s.R().FramesDrawn(), 1u) << "a second read in the same frame reads the same frame";
    // 15 + 6 is 21, one past the width; such a rectangle is refused rather than cut to fit.
    EXPECT_FALSE(s.R().ReadScreenPixels({15, 0, 6, 1}, px)) << "leaves the screen";
    EXPECT_FALSE(s.R().ReadScreenPixels({-1, 0, 1, 1}, px));
    s.R().SetDrawingEnabled(true);
    s.w.Steps(2);
    // One frame drawn for the reads above and one for each of the two steps.
    EXPECT_EQ(s.R().FramesDrawn(), 3u);
    // Without an active render target a texture reads the screen.
    engine::Texture2D copy(2, 2);
    ASSERT_TRUE(copy.ReadPixels({0, 0, 2, 2}, 0, 0));
    EXPECT_EQ(copy.GetPixel(1, 1), Rgba8(255, 0, 0, 255));
    EXPECT_EQ(s.R().FramesDrawn(), 3u);
}

TEST(RendererTest, CamerasByDepthIntoTheirTargetsSeeingTheirLayers) {
    Scene s;
    auto back = MakeCamera(0, {0, 0, 1, 1});
    auto front = MakeCamera(1, {0, 1, 0, 1});
    front->screenArea = {0.5f, 0, 0.5f, 1};  // the right half only
    front->visibleLayers = 1 << 3;
    // The two masks are complements, so each sprite is seen by exactly one camera.
    back->visibleLayers = ~(1 << 3);
    auto onLayer3 = MakeSprite({255, 255, 0, 255}, 4, {0, 0, 0});
    onLayer3->GetNode()->SetLayer(3);
    MakeSprite({255, 255, 255, 255}, 4, {-6, 0, 0});
    s.w.Step();
    EXPECT_EQ(s.At(1, 1), Rgba8(0, 0, 255, 255)) << "the back camera's background, left";
    EXPECT_EQ(s.At(18, 1), Rgba8(0, 255, 0, 255)) << "the front camera cleared its half";
    EXPECT_EQ(s.At(4, 10), Rgba8(255, 255, 255, 255)) << "the default-layer sprite, by the back camera";
    // The front camera's view is 10 units wide, centred on it: the sprite spans 13..17.
    EXPECT_EQ(s.At(15, 10), Rgba8(255, 255, 0, 255)) << "the layer 3 sprite, by the front camera";
    // Were layer 3 visible to the back camera, the sprite at the origin would cover its pixels 8
    // to 11, and 9 would be yellow.
    EXPECT_EQ(s.At(9, 10), Rgba8(0, 0, 255, 255)) << "the back camera does not see layer 3";

    // A camera with a target texture draws there and leaves the screen alone; the screen stays
    // opaque, a target texture keeps the background's alpha.
    auto target = std::make_shared<engine::RenderTexture>(10, 10);
    front->renderTarget = target;
    front->screenArea = {0, 0, 1, 1};
    front->clearColor = {0, 1, 0, 0.5f};
    back->clearColor = {0, 0, 1, 0};
    s.w.Step();
    // The front camera has left the screen, so the back camera's blue shows, opaque although it
    // was cleared with alpha 0.
    EXPECT_EQ(s.At(18, 1), Rgba8(0, 0, 255, 255));
    // An alpha of 0.5 is 127.5 of 255 and is stored as 128.
    EXPECT_EQ(target->GetPixel(0, 0), Rgba8(0, 255, 0, 128));
    // Twenty units over ten pixels put the sprite's -2..2 on pixels 4 and 5, so 5 is inside and 7
    // is not.
    EXPECT_EQ(target->GetPixel(5, 5), Rgba8(255, 255, 0, 255)) << "half a pixel a unit there";
    EXPECT_EQ(target->GetPixel(7, 5), Rgba8(0, 255, 0, 128));
}

TEST(RendererTest, OverlayCamerasDrawInTheirBaseCamerasStack) {
    Scene s;
    auto base = MakeCamera(0, {0, 0, 1, 1});
    base->visibleLayers = 1;
    // The depth is below the base camera's, so drawing by depth alone would put this picture
    // underneath.
    auto overlay = MakeCamera(-5, {1, 0, 0, 1});  // its clear is not used: overlays do not clear
    overlay->visibleLayers = 1 << 5;
    overlay->GetNode()->AddComponent<engine::CameraRenderData>()->role = engine::CameraRole::Overlay;
    auto ui = MakeSprite({255, 255, 255, 255}, 4, {0, 0, 0});
    ui->GetNode()->SetLayer(5);
    s.w.Step();
    EXPECT_EQ(s.At(10, 10), Rgba8(0, 0, 255, 255)) << "an overlay camera in no stack draws nothing";
    auto data = base->GetNode()->AddComponent<engine::CameraRenderData>();
    data->overlays.push_back(engine::Ref<Camera>::FromRaw(overlay.get()));
    s.w.Step();
    EXPECT_EQ(s.At(10, 10), Rgba8(255, 255, 255, 255)) << "drawn over the base camera's picture";
    EXPECT_EQ(s.At(1, 1), Rgba8(0, 0, 255, 255)) << "without clearing it";
}

TEST(RendererTest, SpritesBySortingOrderThenTheFartherFirst) {
    Scene s;
    MakeCamera(0, {0, 0, 0, 1});
    // Red covers x pixels 7 to 12 at distance 9 from the camera, green 9 to 14 at distance 15, so
    // pixel 11 lies in both. Red is made first, so creation order alone would put green on top.
    auto nearRed = MakeSprite({255, 0, 0, 255}, 6, {0, 0, -1});
    auto farGreen = MakeSprite({0, 255, 0, 255}, 6, {2, 0, 5});
    s.w.Step();
    EXPECT_EQ(s.At(11, 10), Rgba8(255, 0, 0, 255)) << "the nearer one lies on top";
    farGreen->sortingOrder = 1;
    s.w.Step();
    EXPECT_EQ(s.At(11, 10), Rgba8(0, 255, 0, 255)) << "a higher sorting order wins over distance";
    farGreen->SetEnabled(false);
    // The sprite is centred on its pivot, so flipping leaves it on pixels 7 to 12 and pixel 13
    // shows only the background.
    nearRed->flipX = true;
    s.w.Step();
    EXPECT_EQ(s.At(13, 10), Rgba8(0, 0, 0, 255)) << "a disabled sprite is gone";
}

// Sprites of equal order and distance draw in the order they were enabled, the last on top,
// however many others left the list before them.
TEST(RendererTest, EqualSpritesDrawInTheOrderTheyWereEnabled) {
    Scene s;
    MakeCamera(0, {0, 0, 0, 1});
    auto red = MakeSprite({255, 0, 0, 255}, 6, {0, 0, 0});
    std::vector<std::shared_ptr<engine::SpriteRenderer>> gone;
    for (int i = 0; i < 40; ++i) gone.push_back(MakeSprite({0, 0, 255, 255}, 6, {0, 0, 0}));
    auto green = MakeSprite({0, 255, 0, 255}, 6, {0, 0, 0});
    // Taking 40 entries out from between red and green would upset a list that fills gaps by
    // moving its last entry.
    for (auto& g : gone) g->SetEnabled(false);
    s.w.Step();
    EXPECT_EQ(s.At(10, 10), Rgba8(0, 255, 0, 255)) << "the later of the two is on top";
    // Both are switched off and on again, red last, which reverses the order they started with.
    green->SetEnabled(false);
    green->SetEnabled(true);
    red->SetEnabled(false);
    red->SetEnabled(true);
    s.w.Step();
    EXPECT_EQ(s.At(10, 10), Rgba8(255, 0, 0, 255)) << "enabled again, it comes last";
    red->SetEnabled(false);
    s.w.Step();
    EXPECT_EQ(s.At(10, 10), Rgba8(0, 255, 0, 255));
}

}  // namespace
