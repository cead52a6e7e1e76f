/*
 * Builds small canvases, runs whole frames through a test world and compares the pixels on the
 * renderer's screen with values worked out by hand and, in several tests, with a stored picture. A
 * test makes its Scene first, then the canvas and its images, and reads pixels only after a Step.
 * Rows count from the bottom, the same direction in which the images are placed, while the
 * immediate interface counts from the top. One test runs no frame and asks the event system which
 * graphic lies under a point, holding touches to the same clips and masks.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "support/GoldenImage.h"
#include "support/World.h"

namespace {

using engine::Camera;
using engine::Canvas;
using engine::Color;
using engine::Image;
using engine::Node;
using engine::RectTransform;
using engine::Renderer;
using engine::Rgba8;
using engine::Vector2;
using engine::Vector3;

// A world with a small screen, so pictures stay small.
struct Scene {
    test::World w;
    explicit Scene(int width = 64, int height = 48) {
        w.Engine().Screen().width = width;
        w.Engine().Screen().height = height;
    }
    Renderer& R() { return w.Engine().Service<Renderer>(); }
    Rgba8 At(int x, int y) {
        // Rows are stored bottom first, so on the 64 by 48 screen (0, 47) is the top-left pixel,
        // at index 47 * 64 + 0 = 3008. Both x and y must lie inside the screen.
        return R().Screen().Pixels()[static_cast<std::size_t>(y * R().Screen().Width() + x)];
    }
    // The whole frame as a script reads it back.
    std::shared_ptr<engine::Texture2D> ReadBack() {
        const int width = w.Engine().Screen().width, height = w.Engine().Screen().height;
        auto frame = std::make_shared<engine::Texture2D>(width, height);
        EXPECT_TRUE(R().ReadScreenPixels({0, 0, width, height}, frame->MutablePixels()));
        return frame;
    }
};

std::shared_ptr<Node> MakeCanvas(engine::CanvasMode mode = engine::CanvasMode::ScreenOverlay,
                                 Camera* cam = nullptr) {
    auto n = Node::Create("Canvas");
    auto c = n->AddComponent<Canvas>();
    c->renderMode = mode;
    if (cam) c->worldCamera = engine::Ref<Camera>::FromRaw(cam);
    c->FollowScreen();
    return n;
}

// An image of `size` whose bottom-left corner sits at `corner` (canvas units from the canvas's
// bottom-left corner).
std::shared_ptr<Image> MakeImage(Node* parent, Vector2 corner, Vector2 size, Color color,
                                 engine::SpritePtr sprite = nullptr) {
    auto n = Node::Create("image", parent);
    auto img = n->AddComponent<Image>();
    // Adding the image gives the node its RectTransform, so the lookup has to come after
    // AddComponent.
    auto rt = n->GetComponent<RectTransform>();
    // With both anchors and the pivot at the bottom left, the size delta is the size itself and
    // the anchored position is the corner. Directly on the canvas, a corner of (20, 12) with size
    // (32, 24) covers pixels 20 to 51 across and 12 to 35 up.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(corner);
    img->SetColor(color);
    img->SetSprite(std::move(sprite));
    return img;
}

// A 4 × 4 sprite of red and white squares of 2 × 2 pixels.
engine::SpritePtr Checker() {
    auto t = std::make_shared<engine::Texture2D>(4, 4);
    // Halving the coordinates gives the square, and the parity of their sum gives its colour: (0,
    // 0) sums to 0 and is red, (2, 0) to 1 and is white, (2, 2) to 2 and is red again.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t->SetPixel(x, y, ((x / 2 + y / 2) % 2) ? Rgba8{255, 255, 255, 255} : Rgba8{255, 0, 0, 255});
    return engine::Sprite::Create(t, {0, 0, 4, 4}, {0.5f, 0.5f});
}

TEST(DrawingTest, OverlappingTintedAndHalfTransparentImages) {
    Scene s;
    auto canvas = MakeCanvas();
    MakeImage(canvas.get(), {4, 4}, {32, 32}, Color::white, Checker());
    MakeImage(canvas.get(), {20, 12}, {32, 24}, {0, 0, 1, 0.5f});
    auto tinted = MakeImage(canvas.get(), {44, 28}, {16, 16}, {0, 1, 0, 1}, Checker());
    auto group = tinted->GetNode()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    s.w.Step();

    EXPECT_EQ(s.At(0, 0), Rgba8(0, 0, 0, 255)) << "nothing drawn: the cleared screen";
    // The checker is stretched 8 times: texel centres lie 8 pixels apart, from 4 pixels in.
    EXPECT_EQ(s.At(8, 8), Rgba8(255, 0, 0, 255));
    // 7/16 of the way from the second (red) texel to the third (white): 255 * 112 / 256.
    EXPECT_EQ(s.At(19, 8), Rgba8(255, 112, 112, 255));
    // Half-transparent blue over black and over the checker's red.
    EXPECT_EQ(s.At(50, 20), Rgba8(0, 0, 128, 255));
    // An alpha of 0.5 becomes 128 of 255: the blue adds 128 and leaves 255 - 128 = 127 of the red.
    EXPECT_EQ(s.At(24, 24), Rgba8(127, 0, 128, 255));
    // A green tint at half the group's alpha over black: red texels tinted green are black.
    EXPECT_EQ(s.At(56, 42), Rgba8(0, 0, 0, 255));
    // Four texels over 16 pixels make each 4 wide, so this pixel falls in the white top-left
    // square. White tinted green is full green, and half of that over black is 128.
    EXPECT_EQ(s.At(46, 42), Rgba8(0, 128, 0, 255));
    EXPECT_TRUE(test::MatchesGolden(*s.ReadBack(), "overlap"));
}

TEST(DrawingTest, TwoTextSizes) {
    Scene s(96, 48);
    auto canvas = MakeCanvas();
    for (int size : {12, 24}) {
        auto n = Node::Create("text", canvas.get());
        auto t = n->AddComponent<engine::Text>();
        t->SetText("Ag");
        t->SetFontSize(size);
        t->SetColor(size == 12 ? Color(1, 1, 0.5f, 1) : Color::white);
        auto rt = n->GetComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({44, 40});
        rt->SetAnchoredPosition({size == 12 ? 4.0f : 48.0f, 4});
    }
    s.w.Step();
    EXPECT_TRUE(test::MatchesGolden(*s.ReadBack(), "texts"));
}

TEST(DrawingTest, AClippedChild) {
    Scene s;
    auto canvas = MakeCanvas();
    auto parent = MakeImage(canvas.get(), {8, 8}, {24, 16}, {0.2f, 0.2f, 0.2f, 1});
    parent->GetNode()->AddComponent<engine::RectClip>();
    // Placed from the parent's corner at (8, 8), the child starts at (20, 12) and would reach (60,
    // 42). The clip ends at x = 32 and y = 24, so the two black pixels checked beyond it lie in
    // the child's own box and are black only because of the clip.
    auto child = MakeImage(parent->GetNode(), {12, 4}, {40, 30}, {1, 0, 0, 1});
    s.w.Step();
    EXPECT_EQ(s.At(9, 9), Rgba8(51, 51, 51, 255)) << "the parent is not clipped by its own clip";
    EXPECT_EQ(s.At(21, 13), Rgba8(255, 0, 0, 255)) << "the child inside the parent's rectangle";
    EXPECT_EQ(s.At(31, 23), Rgba8(255, 0, 0, 255)) << "the last pixel inside";
    EXPECT_EQ(s.At(32, 23), Rgba8(0, 0, 0, 255)) << "right of the parent";
    EXPECT_EQ(s.At(31, 24), Rgba8(0, 0, 0, 255)) << "above the parent";
    EXPECT_TRUE(test::MatchesGolden(*s.ReadBack(), "clipped"));
}

TEST(DrawingTest, ACameraCanvasOverAWorldSprite) {
    Scene s;
    auto camNode = Node::Create("camera");
    camNode->SetPosition({0, 0, -10});
    auto cam = camNode->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 2.4f;  // 48 pixels over 4.8 units: 10 pixels a unit
    cam->clearMode = engine::CameraClear::Flat;
    cam->clearColor = {0, 0, 0.25f, 1};
    auto sprite = Node::Create("sprite");
    auto sr = sprite->AddComponent<engine::SpriteRenderer>();
    sr->sprite =
        engine::Sprite::Create(Checker()->Texture(), {0, 0, 4, 4}, {0.5f, 0.5f}, 1.0f);  // 4 × 4 units
    // Turned by 45 degrees, the 40-pixel square reaches 28 pixels from the centre, so its corners
    // run off the 48-pixel height. Both pixels checked below lie outside it, and only the stored
    // picture tests the sprite.
    sprite->SetLocalEulerAngles({0, 0, 45});

    // Nearer than the sprite, so drawn after it.
    auto canvas = MakeCanvas(engine::CanvasMode::ScreenCamera, cam.get());
    canvas->GetComponent<Canvas>()->planeDistance = 5;
    MakeImage(canvas.get(), {4, 4}, {20, 10}, {1, 1, 0, 0.75f});
    s.w.Step();
    // Yellow gives 255 * 0.75 = 191, and a quarter of the background's 64 leaves 16 of blue.
    EXPECT_EQ(s.At(5, 5), Rgba8(191, 191, 16, 255)) << "three quarters yellow over the background";
    EXPECT_EQ(s.At(1, 46), Rgba8(0, 0, 64, 255)) << "the camera's background";
    EXPECT_TRUE(test::MatchesGolden(*s.ReadBack(), "camera-canvas"));
}

TEST(DrawingTest, StencilMasksShowWhatIsBelowOnlyInsideTheirShape) {
    Scene s(24, 16);
    auto canvas = MakeCanvas();
    // The mask's sprite is transparent on its left and opaque on its right, stretched over 8
    // pixels: the first two pixels sample alpha 0 and stay outside the shape.
    auto tex = std::make_shared<engine::Texture2D>(2, 1);
    tex->SetPixel(0, 0, {255, 255, 255, 0});
    tex->SetPixel(1, 0, {255, 255, 255, 255});
    auto mask = MakeImage(canvas.get(), {4, 4}, {8, 8}, Color::white,
                          engine::Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}));
    auto m = mask->GetNode()->AddComponent<engine::StencilMask>();
    m->showGraphic = false;
    // Its corner lands on (0, 0) of the canvas and it is 20 by 12, so it covers (12, 6) and (8, 3)
    // as well; they are black only because the mask cuts it off there.
    MakeImage(mask->GetNode(), {-4, -4}, {20, 12}, {1, 0, 0, 1});
    // A mask inside the mask: only where both shapes are.
    auto inner = MakeImage(mask->GetNode(), {6, 4}, {4, 2}, {0, 0, 1, 1});
    // The inner box starts at (10, 8) on the canvas and has no sprite, so all of it counts as
    // shape. The outer shape ends at x = 12, which leaves pixels 10 and 11 of rows 8 and 9 common
    // to both.
    inner->GetNode()->AddComponent<engine::StencilMask>()->showGraphic = false;
    MakeImage(inner->GetNode(), {-10, -10}, {30, 30}, {0, 1, 0, 1});
    // A later sibling outside both shapes: a stencil test left on after the mask's subtree would
    // hide it.
    auto after = MakeImage(canvas.get(), {20, 0}, {2, 2}, {1, 1, 1, 1});
    s.w.Step();
    EXPECT_EQ(s.At(5, 6), Rgba8(0, 0, 0, 255)) << "where the shape is transparent";
    // The transparent texel's centre lies at x = 6 and the opaque one's at 10, so this pixel,
    // centred on 6.5, samples an alpha of 0.5 / 4 = 1/8. That is already enough to be inside the
    // shape.
    EXPECT_EQ(s.At(6, 6), Rgba8(255, 0, 0, 255)) << "a hidden shape draws nothing of its own";
    EXPECT_EQ(s.At(11, 11), Rgba8(255, 0, 0, 255));
    EXPECT_EQ(s.At(12, 6), Rgba8(0, 0, 0, 255)) << "right of the shape";
    EXPECT_EQ(s.At(8, 3), Rgba8(0, 0, 0, 255)) << "below the shape";
    EXPECT_EQ(s.At(10, 8), Rgba8(0, 255, 0, 255)) << "inside both masks";
    EXPECT_EQ(s.At(14, 8), Rgba8(0, 0, 0, 255)) << "inside the inner shape's box, outside the outer";
    EXPECT_EQ(s.At(20, 0), Rgba8(255, 255, 255, 255)) << "masks end with their subtree";
    m->showGraphic = true;
    s.w.Step();
    EXPECT_EQ(s.At(13, 13), Rgba8(0, 0, 0, 255));
    EXPECT_EQ(s.At(4, 4), Rgba8(0, 0, 0, 255)) << "the shown shape is transparent there";
}

TEST(DrawingTest, ClipsAndMasksKeepTouchesOutLikePixels) {
    Scene s;
    auto canvas = MakeCanvas();
    canvas->AddComponent<engine::UiRaycaster>();
    auto clip = MakeImage(canvas.get(), {0, 0}, {10, 10}, Color::white);
    clip->GetNode()->AddComponent<engine::RectClip>();
    // The point (5, 5) lies on both images and the child, drawn over its parent, wins; (20, 20)
    // lies on the child alone, outside the 10 by 10 clip.
    auto child = MakeImage(clip->GetNode(), {0, 0}, {30, 30}, Color::white);
    auto& events = engine::EventSystem::Current();
    // Takes the first hit as the one on top and turns an empty result into null. The changes below
    // reach the next query without a Step between them.
    auto top = [&](Vector2 p) {
        auto hits = events.RaycastAll(p);
        return hits.empty() ? nullptr : hits.front().graphic.Get();
    };
    EXPECT_EQ(top({5, 5}), child.get());
    EXPECT_EQ(top({20, 20}), nullptr) << "the child's part outside the clip";
    clip->GetNode()->GetComponent<engine::RectClip>()->SetEnabled(false);
    clip->GetNode()->AddComponent<engine::StencilMask>();
    EXPECT_EQ(top({20, 20}), nullptr) << "outside the mask's shape";
    // Here clip is the Image, not the RectClip: the mask loses the graphic that gives it its
    // shape.
    clip->SetEnabled(false);
    EXPECT_EQ(top({20, 20}), child.get()) << "a mask without a graphic masks nothing";
}

// Fills the top-left corner and counts the pointer presses it hears.
class Corner : public engine::GuiDrawer {
public:
    int presses = 0;
    void DrawGui(engine::GuiPass& pass) override {
        for (auto& e : pass.Events())
            if (e.kind == engine::GuiEvent::Kind::PointerDown && !e.used) {
                e.used = true;
                ++presses;
            }
        // The rectangle runs from the top down, so its 4 rows are 47 to 44 in the count from the
        // bottom, and row 43 still shows the canvas.
        pass.FillRect({0, 0, 10, 4}, {1, 0, 0, 1});
        pass.DrawText({0, 4, 64, 20}, "gui", 12, Color::white);
    }
};

TEST(DrawingTest, TheImmediateInterfaceDrawsLastFromTheTopLeft) {
    Scene s;
    auto canvas = MakeCanvas();
    MakeImage(canvas.get(), {0, 0}, {64, 48}, {0, 0, 1, 1});
    auto gui = Node::Create("gui")->AddComponent<Corner>();
    s.w.Engine().Service<engine::ImmediateGui>().PostPointer(engine::GuiEvent::Kind::PointerDown, {3, 3});
    s.w.Step();
    EXPECT_EQ(gui->presses, 1);
    EXPECT_EQ(s.At(0, 47), Rgba8(255, 0, 0, 255)) << "over the canvas, at the top";
    EXPECT_EQ(s.At(0, 43), Rgba8(0, 0, 255, 255));
    const auto& calls = s.w.Engine().Service<engine::ImmediateGui>().Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, "gui");
    s.w.Step();
    EXPECT_EQ(gui->presses, 1) << "an event is heard in one pass";
    gui->SetEnabled(false);
    s.w.Step();
    EXPECT_EQ(s.At(0, 47), Rgba8(0, 0, 255, 255));
}

}  // namespace

namespace {

// A button's look follows its state on its own image: the pressed tint fades in over the fade
// duration on the unscaled clock and reaches the pixels; a sprite swap shows the state's sprite.
TEST(DrawingTest, AButtonShowsItsStateOnItsImage) {
    Scene s;
    s.w.Engine().GetTime().timeScale = 0;  // the look runs on unscaled time
    auto canvas = MakeCanvas();
    auto img = MakeImage(canvas.get(), {0, 0}, {64, 48}, Color::white);
    auto button = img->GetNode()->AddComponent<engine::Button>();
    button->colors.fadeDuration = 0.1f;
    s.w.Step();
    EXPECT_EQ(s.At(10, 10), (Rgba8{255, 255, 255, 255}));

    engine::PointerEventData data;
    engine::EventSystem::Execute(img->GetNode(), engine::PointerEventKind::Enter, data);
    engine::EventSystem::Execute(img->GetNode(), engine::PointerEventKind::Down, data);
    EXPECT_EQ(button->CurrentSelectionState(), engine::SelectionState::Pressed);
    // Half of the 0.1 second fade: from 255 towards 200 a linear fade would stand near 227, and
    // the bounds leave room on both sides.
    s.w.Step(0.05);
    const Rgba8 half = s.At(10, 10);
    EXPECT_GT(half.r, 200);
    EXPECT_LT(half.r, 250) << "half way between white and the pressed grey";
    s.w.Steps(10);
    EXPECT_NEAR(s.At(10, 10).r, 200, 1) << "the pressed grey 0.784";

    // The pointer entered and never left, yet the state becomes Selected: selection outranks
    // hovering.
    engine::EventSystem::Execute(img->GetNode(), engine::PointerEventKind::Up, data);
    EXPECT_EQ(button->CurrentSelectionState(), engine::SelectionState::Selected) << "a press selects";
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrentSelectionState(), engine::SelectionState::Disabled);
    s.w.Steps(10);
    EXPECT_LT(s.At(10, 10).r, 255) << "the disabled tint is half transparent over black";

    button->SetInteractable(true);
    button->transition = engine::Transition::SpriteSwap;
    auto pressed = Checker();
    button->stateSprites.pressed = pressed;
    engine::EventSystem::Execute(img->GetNode(), engine::PointerEventKind::Down, data);
    EXPECT_EQ(img->GetOverrideSprite(), pressed);
    engine::EventSystem::Execute(img->GetNode(), engine::PointerEventKind::Up, data);
    EXPECT_EQ(img->GetOverrideSprite(), nullptr) << "no selected sprite: the image's own";
    img->GetNode()->SetActive(false);
    EXPECT_EQ(img->GetOverrideSprite(), nullptr);
}

}  // namespace
