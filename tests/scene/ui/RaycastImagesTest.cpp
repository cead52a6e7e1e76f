/*
 * Checks two graphics that differ from a plain image in what they draw: one never shows anything
 * but still takes touches, the other draws nothing until it has a sprite of its own. The first is
 * tested with real raycasts and taps against a button behind it, the second by looking at its mesh
 * after each change of sprite.
 */
#include <gtest/gtest.h>

#include "engine/object/Node.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "scene/ui/widgets/Empty4Raycast.h"
#include "scene/ui/widgets/NoneSpriteImage.h"
#include "support/TouchScript.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vector2;

struct RaycastImagesTest : ::testing::Test {
    test::World w;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    RaycastImagesTest() {
        // The size is set before the canvas follows the screen. Nodes are then centred on screen
        // point (100, 100), which the touch positions below rely on.
        w.Engine().Screen().width = 200;
        w.Engine().Screen().height = 200;
        canvas->AddComponent<engine::Canvas>()->FollowScreen();
        canvas->AddComponent<engine::UiRaycaster>();
    }
    std::shared_ptr<Node> Rect(const char* name, Vector2 size) {
        auto n = Node::Create(name, canvas.get());
        n->AddComponent<RectTransform>()->SetSizeDelta(size);
        return n;
    }
};

TEST_F(RaycastImagesTest, AnEmptyRaycastGraphicDrawsNothingAndBlocksTheButtonBehindIt) {
    auto behind = Rect("button", {100, 100});
    behind->AddComponent<engine::Image>();
    int clicks = 0;
    behind->AddComponent<engine::Button>()->OnClick().Add([&] { ++clicks; });
    // Created after the button under the same canvas, so it lies in front. It covers x from 70 to
    // 130 and the button 50 to 150: 131 and 140 hit the button alone.
    auto blocker = Rect("blocker", {60, 60})->AddComponent<PModule::Empty4Raycast>();
    w.Step();
    EXPECT_TRUE(blocker->GetMesh().Empty());
    EXPECT_EQ(blocker->GetMesh().IndexCount(), 0);
    EXPECT_TRUE(blocker->IsRaycastLocationValid({0, 0}, nullptr));

    auto& events = w.Engine().Service<engine::EventSystem>();
    auto hits = events.RaycastAll({100, 100});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node.Get(), blocker->GetNode()) << "on top, over its whole rectangle";
    EXPECT_EQ(events.RaycastAll({131, 100}).size(), 1u) << "outside its rectangle only the button";

    test::TouchScript({{test::Down(0, 100, 100)}, {test::Up(0)}, {}}).Run(w);
    EXPECT_EQ(clicks, 0) << "the tap stays on the blocker";
    test::TouchScript({{test::Down(0, 140, 100)}, {test::Up(0)}, {}}).Run(w);
    EXPECT_EQ(clicks, 1) << "beside it the button is reached";
    // The blocker stays in place and in front; the flag alone decides whether it takes part in the
    // raycast.
    blocker->raycastTarget = false;
    test::TouchScript({{test::Down(0, 100, 100)}, {test::Up(0)}, {}}).Run(w);
    EXPECT_EQ(clicks, 2) << "not a target: touches pass";
}

TEST_F(RaycastImagesTest, ASpritelessImageDrawsOnlyWithItsOwnSprite) {
    auto img = Rect("icon", {40, 40})->AddComponent<PModule::NoneSpriteImage>();
    img->RebuildMesh();
    EXPECT_TRUE(img->GetMesh().Empty()) << "no coloured rectangle without a sprite";
    auto tex = std::make_shared<engine::Texture2D>(8, 8);
    img->SetOverrideSprite(engine::Sprite::Create(tex, {0, 0, 8, 8}, {0.5f, 0.5f}));
    img->RebuildMesh();
    EXPECT_TRUE(img->GetMesh().Empty()) << "an override sprite alone does not count";

    img->SetSprite(engine::Sprite::Create(tex, {0, 0, 8, 8}, {0.5f, 0.5f}));
    img->RebuildMesh();
    EXPECT_EQ(img->GetMesh().VertexCount(), 4) << "the standard image's quad";
    // The quad spans the 40 × 40 rectangle around its centre and starts at the bottom left.
    EXPECT_EQ(img->GetMesh().Vertex(0).position, engine::Vector3(-20, -20, 0));
    img->SetSprite(nullptr);
    // Clearing the sprite just marks the mesh as dirty. The old quad is replaced in the frame that
    // follows.
    EXPECT_TRUE(img->IsMeshDirty());
    w.Step();
    EXPECT_TRUE(img->GetMesh().Empty()) << "cleared at run time: gone at the next rebuild";
}

}  // namespace
