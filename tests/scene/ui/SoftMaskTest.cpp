/*
 * Renders graphics under soft masks and checks the material values, the drawn pixels and the
 * lifetime of the mask components. The parent mask covers a list of target nodes, while the child
 * mask covers the graphic of the node above it; both place an alpha texture over their own
 * rectangle, measured in canvas space. Tests set up a mask, run a frame with Step so that the
 * material and the screen are up to date, and then read either the material or a row of pixels.
 * The last case compares a whole frame with a stored picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/SoftMaskShader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "scene/SceneFixture.h"
#include "scene/ui/widgets/PSoftMaskChild.h"
#include "scene/ui/widgets/PSoftMaskParent.h"
#include "scene/ui/widgets/PolygonImage.h"
#include "scene/ui/widgets/RectMaskImage.h"
#include "support/AssetFixtures.h"
#include "support/GoldenImage.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Ref;
using engine::Rgba8;
using engine::Vector2;
using PModule::PSoftMaskChild;
using PModule::PSoftMaskParent;
namespace mask = engine::SoftMaskShader;

// A mask opaque on its left half and clear on its right, 40 texels wide: over a 40-unit area
// the edge blurs across one pixel only.
engine::AnyTexturePtr LeftHalf() {
    auto t = std::make_shared<engine::Texture2D>(40, 1);
    for (int x = 0; x < 40; ++x) t->SetPixel(x, 0, {0, 0, 0, static_cast<std::uint8_t>(x < 20 ? 255 : 0)});
    return t;
}

// A 64 × 64 screen with an overlay canvas; nodes are centred in their parents.
struct SoftMaskTest : scenetest::SceneFixture {
    // The default screen is 64 × 64, so canvas x 0 falls on pixel 32 and a centred 40-unit image
    // covers pixels 12 to 51.
    std::shared_ptr<Node> canvas;
    SoftMaskTest() {
        // The size has to be set before FollowScreen. Tests that choose another size call
        // FollowScreen again for the canvas to take it.
        world.Engine().Screen().width = 64;
        world.Engine().Screen().height = 64;
        canvas = Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->FollowScreen();
    }
    std::shared_ptr<Node> Rect(const char* name, Node* parent, Vector2 size) {
        auto n = Node::Create(name, parent);
        n->AddComponent<RectTransform>()->SetSizeDelta(size);
        return n;
    }
    std::shared_ptr<engine::Image> Image(const char* name, Node* parent, Vector2 size) {
        auto img = Rect(name, parent, size)->AddComponent<engine::Image>();
        return img;
    }
    // A parent mask on an inactive node, set up, then switched on.
    std::shared_ptr<PSoftMaskParent> Masker(Vector2 size, std::vector<Node*> targets, bool isStatic = false) {
        auto n = Rect("Masker", canvas.get(), size);
        // Materials are made when the node is switched on, so the targets must be in the list by
        // then. Without this the component would start with an empty list. Fields changed after
        // the return reach the material with the next frame.
        n->SetActive(false);
        auto m = n->AddComponent<PSoftMaskParent>();
        for (Node* t : targets) m->targets.push_back(Ref<Node>::FromRaw(t));
        m->AlphaMask = LeftHalf();
        m->IsStatic = isStatic;
        n->SetActive(true);
        return m;
    }
    // Red channels along the middle row.
    std::vector<int> Row() {
        // Reads the last drawn frame, so a Step has to come first. The 64s are the fixture's
        // screen size: pixel x of row 32 is at 32 × 64 + x. The white test images give 255 where
        // they show and 0 where the mask hides them.
        std::vector<Rgba8> px(64 * 64);
        EXPECT_TRUE(world.Engine().Service<engine::Renderer>().ReadScreenPixels({0, 0, 64, 64}, px));
        std::vector<int> row;
        for (int x = 0; x < 64; ++x) row.push_back(px[static_cast<std::size_t>(32 * 64 + x)].r);
        return row;
    }
};

TEST_F(SoftMaskTest, TheMaterialMapsTheMaskAreaOntoZeroToOneWithTheSevenWrites) {
    world.Engine().Screen().width = 1080;
    world.Engine().Screen().height = 1920;
    canvas->GetComponent<engine::Canvas>()->FollowScreen();
    auto img = Image("target", canvas.get(), {300, 300});
    auto m = Masker({200, 100}, {img->GetNode()});
    // These fields are set after the material was made, so the values checked below prove that the
    // frame's update writes them.
    m->CutOff = 0.25f;
    m->HardBlend = true;
    m->FlipAlphaMask = true;
    m->OuterClipRepeat = true;
    world.Step();
    ASSERT_EQ(m->matList.size(), 1u);
    const engine::Material& mat = *m->matList[0];
    EXPECT_EQ(img->GetMaterial(), m->matList[0]);
    EXPECT_EQ(mat.Shader(), "UI/Default/SoftMask");
    // The area's bottom-left corner is at (-100, -50) in the canvas.
    EXPECT_EQ(m->GetCanvasRect(m->canvasTrList[0]), engine::Rect(-100, -50, 200, 100));
    // The scale is one over the area's size, 1 / 200 and 1 / 100, and the offset is minus its
    // lower corner over the size, 100 / 200 and 50 / 100. Canvas x -100 thus maps to -100 × 0.005
    // + 0.5 = 0, and x 100 maps to 1.
    EXPECT_NEAR(mat.GetTextureScale(mask::kAlphaMask).x, 0.005f, 1e-7);
    EXPECT_NEAR(mat.GetTextureScale(mask::kAlphaMask).y, 0.01f, 1e-7);
    EXPECT_EQ(mat.GetTextureOffset(mask::kAlphaMask), Vector2(0.5f, 0.5f));
    EXPECT_EQ(mat.GetTexture(mask::kAlphaMask), m->AlphaMask);
    EXPECT_EQ(mat.GetFloat(mask::kHardBlend), 1.0f);
    EXPECT_EQ(mat.GetInt(mask::kFlipAlphaMask), 1);
    // OuterClipRepeat is what sets the no-outer-clip switch.
    EXPECT_EQ(mat.GetInt(mask::kNoOuterClip), 1);
    EXPECT_EQ(mat.GetFloat(mask::kCutOff), 0.25f);
}

TEST_F(SoftMaskTest, EachTargetGetsItsOwnMaterialAndTextsDisableTheirParentsMask) {
    auto img = Image("image", canvas.get(), {10, 10});
    auto box = Rect("box", canvas.get(), {50, 50});
    box->AddComponent<engine::StencilMask>();  // an enabled mask of its own, switched off
    auto text = Rect("label", box.get(), {40, 20});
    text->AddComponent<engine::Text>();
    // A node with no graphic at all, to be passed over when materials are handed out.
    auto bare = Rect("bare", canvas.get(), {10, 10});
    auto holder = Rect("holder", canvas.get(), {60, 60});
    auto loose = Rect("loose", holder.get(), {30, 30});
    loose->AddComponent<engine::RichText>();
    auto gone = Image("gone", canvas.get(), {10, 10});
    Node* goneNode = gone->GetNode();
    // Destroyed before the mask is set up, so the list holds a target that is already dead.
    world.Engine().DestroyImmediate(goneNode);

    auto m = Masker({64, 64}, {img->GetNode(), text.get(), bare.get(), loose.get(), goneNode});
    // Both lists hold one entry per accepted target, in target order: image, label, loose. Skipped
    // nodes leave no gap, so an index here is not an index into the targets.
    ASSERT_EQ(m->matList.size(), 3u) << "nodes without a live graphic are skipped";
    ASSERT_EQ(m->canvasTrList.size(), 3u);
    EXPECT_NE(m->matList[0], m->matList[1]);
    EXPECT_EQ(text->GetComponent<engine::Text>()->GetMaterial(), m->matList[1]);
    EXPECT_EQ(loose->GetComponent<engine::RichText>()->GetMaterial(), m->matList[2]);
    for (const auto& c : m->canvasTrList) EXPECT_EQ(c.Get(), canvas.get());
    auto boxMask = box->GetComponent<engine::StencilMask>();
    EXPECT_FALSE(boxMask->GetEnabled());
    // The mask already on the box is switched off in place; a second one must not be added.
    EXPECT_EQ(box->GetComponents<engine::StencilMask>().size(), 1u);
    auto added = holder->GetComponent<engine::StencilMask>();
    ASSERT_TRUE(added) << "added when missing";
    EXPECT_FALSE(added->GetEnabled());
    EXPECT_FALSE(canvas->GetComponent<engine::StencilMask>()) << "an image's parent is left alone";

    // Masks follow the list, a target destroyed later included.
    world.Engine().DestroyImmediate(img->GetNode());
    world.Step();
    // Takes away the rectangle the mask measures itself by. The following frame must cope with
    // that as well as with the dead target; the error check covers both frames.
    world.Engine().DestroyImmediate(m->GetNode()->GetComponent<RectTransform>().get());
    world.Step();
    EXPECT_TRUE(world.Errors().empty());
}

TEST_F(SoftMaskTest, DrawnPixelsFollowTheMaskAndStayPutWhileStatic) {
    // Both rounds share one canvas, so each destroys its image and mask at the end; otherwise the
    // first image would still be drawn in the second round.
    for (bool isStatic : {false, true}) {
        auto img = Image(isStatic ? "still" : "moving", canvas.get(), {40, 40});
        auto m = Masker({40, 40}, {img->GetNode()}, isStatic);
        world.Step();
        auto row = Row();
        // The image covers 12..51; the mask's opaque half the left 20 pixels of it.
        EXPECT_EQ(row[14], 255) << isStatic;
        EXPECT_EQ(row[28], 255) << isStatic;
        EXPECT_EQ(row[36], 0) << isStatic;
        EXPECT_EQ(row[50], 0) << isStatic;

        // Moving the mask area 12 units right moves the opaque half with it, unless static.
        m->GetNode()->GetComponent<RectTransform>()->SetAnchoredPosition({12, 0});
        world.Step();
        row = Row();
        // The moved area covers pixels 24 to 63 with its opaque half on 24 to 43. Pixel 14 is now
        // outside and pixel 40 inside the opaque half; a static mask keeps the earlier result for
        // both.
        EXPECT_EQ(row[14], isStatic ? 255 : 0) << isStatic;
        EXPECT_EQ(row[40], isStatic ? 0 : 255) << isStatic;
        // Resetting the material is what makes a static mask take its present position, so from
        // here both rounds expect the same pixels.
        m->ResetMaterial();
        world.Step();
        row = Row();
        EXPECT_EQ(row[14], 0) << "placed again: " << isStatic;
        EXPECT_EQ(row[40], 255) << "placed again: " << isStatic;
        world.Engine().DestroyImmediate(img->GetNode());
        world.Engine().DestroyImmediate(m->GetNode());
    }
}

TEST_F(SoftMaskTest, AChildMasksItsParentAndCarriesTheMaskWithIt) {
    auto img = Image("picture", canvas.get(), {40, 40});
    auto holder = Rect("maskNode", img->GetNode(), {40, 40});
    // Kept inactive until the texture is set, as with the parent mask.
    holder->SetActive(false);
    auto child = holder->AddComponent<PSoftMaskChild>();
    child->AlphaMask = LeftHalf();
    holder->SetActive(true);
    world.Step();
    ASSERT_TRUE(child->maskMaterial);
    EXPECT_EQ(img->GetMaterial(), child->maskMaterial);
    EXPECT_EQ(child->targetCanvas.Get(), canvas->GetComponent<engine::Canvas>().get());
    EXPECT_EQ(child->canvasTransform.Get(), canvas.get());
    // A centred 40 × 40 area starts at -20 on both axes of the canvas.
    EXPECT_EQ(child->GetCanvasRect(), engine::Rect(-20, -20, 40, 40));
    auto row = Row();
    EXPECT_EQ(row[20], 255);
    EXPECT_EQ(row[40], 0);

    // Only the mask's node moves, not the picture. The area now starts at pixel 32 and its opaque
    // half ends at 51, so pixel 40 shows and pixel 20 is outside.
    holder->GetComponent<RectTransform>()->SetAnchoredPosition({20, 0});
    world.Step();
    row = Row();
    EXPECT_EQ(row[20], 0);
    EXPECT_EQ(row[40], 255);

    // Gone, it stops placing the mask; the picture keeps its material.
    world.Engine().DestroyImmediate(child.get());
    EXPECT_FALSE(child->targetCanvas);
    EXPECT_EQ(child->GetCanvasRect(), engine::Rect());
    EXPECT_EQ(img->GetMaterial(), child->maskMaterial);
    holder->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    world.Step();
    // With the holder back at 0 a live mask would hide pixel 40 again. It still shows, so the
    // material keeps the last placement.
    EXPECT_EQ(Row()[40], 255);

    // Under a node without a graphic there is nothing to mask.
    auto plain = Rect("plain", canvas.get(), {10, 10});
    auto orphan = Rect("orphan", plain.get(), {10, 10})->AddComponent<PSoftMaskChild>();
    world.Step();
    EXPECT_FALSE(orphan->maskMaterial);
    // Calling it by hand without a material must do nothing and log no error.
    orphan->SetMask();
    EXPECT_TRUE(world.Errors().empty());
}

TEST_F(SoftMaskTest, AZeroSizeMaskAreaHidesAndAMissingMaskTextureShowsTheArea) {
    auto img = Image("target", canvas.get(), {40, 40});
    // A width of 0 would make the scale 1 / 0. It is written as 0 instead, and the target is
    // hidden entirely.
    auto m = Masker({0, 40}, {img->GetNode()});
    world.Step();
    EXPECT_EQ(m->matList[0]->GetTextureScale(mask::kAlphaMask), Vector2(0, 0)) << "no infinite scale";
    EXPECT_EQ(Row()[30], 0);

    // The area now covers pixels 22 to 41 of an image on 12 to 51. Without a texture the whole
    // area counts as opaque, but the clipping around it still applies, so pixels 18 and 44 stay
    // dark although the image covers them.
    m->GetNode()->GetComponent<RectTransform>()->SetSizeDelta({20, 40});
    m->AlphaMask = nullptr;
    world.Step();
    auto row = Row();
    EXPECT_EQ(row[24], 255) << "inside the area";
    EXPECT_EQ(row[18], 0) << "outside it";
    EXPECT_EQ(row[44], 0) << "outside it";
}

TEST_F(SoftMaskTest, ChangeAlphaMaskKeepsTheOldTextureWhenTheNewOneDoesNotLoad) {
    // Puts the picture into a catalog under the name the calls below ask for; "missing.png" and
    // "nothing.png" have no entry.
    Packaged({{"mask_round.png", "masks/mask_round"}}, {{"masks/mask_round.png", test::PngBytes(8, 8)}});
    auto img = Image("target", canvas.get(), {40, 40});
    auto m = Masker({40, 40}, {img->GetNode()});
    const auto old = m->AlphaMask;
    // A failed load returns an empty pointer and must leave the field untouched.
    EXPECT_FALSE(m->ChangeAlphaMask("missing.png", 2, ""));
    EXPECT_EQ(m->AlphaMask, old);
    auto loaded = m->ChangeAlphaMask("mask_round.png", 2, "");
    ASSERT_TRUE(loaded);
    // The first mask is 40 texels wide, so a width of 8 shows that the new one was taken.
    EXPECT_EQ(loaded->Width(), 8);
    EXPECT_EQ(m->AlphaMask, loaded);
    world.Step();
    EXPECT_EQ(m->matList[0]->GetTexture(mask::kAlphaMask), loaded) << "the material has it after the frame";

    // From Lua, through the registry.
    auto child = Rect("child", img->GetNode(), {10, 10})->AddComponent<PSoftMaskChild>();
    // The function stores its argument in a Lua global, which lets the later expressions reach the
    // component by name.
    Run("function keepChild(c) maskChild = c end");
    const base::Value arg(std::static_pointer_cast<base::Object>(child));
    ASSERT_TRUE(Lua()->luaState->CallPath("keepChild", {&arg, 1}, nullptr));
    EXPECT_TRUE(Eval("maskChild:ChangeAlphaMask('mask_round.png', 2, '') ~= nil").AsBool());
    EXPECT_TRUE(Eval("maskChild:ChangeAlphaMask('nothing.png', 2, '') == nil").AsBool());
    // The failed load from Lua came last, so this also shows that it kept the 8-texel texture.
    EXPECT_EQ(child->AlphaMask->Width(), 8);
}

}  // namespace

namespace {

// Squares of two colours, `cell` pixels a side.
engine::SpritePtr Checker(int size, int cell, Rgba8 a, Rgba8 b) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    // Integer division gives the cell's column and row, and an odd sum picks the first colour.
    // With cells of 4, texel (5, 0) gives 1 + 0 and takes a, while the corner (0, 0) takes b.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? a : b);
    return engine::Sprite::Create(t, {0, 0, static_cast<float>(size), static_cast<float>(size)},
                                  {0.5f, 0.5f});
}

TEST_F(SoftMaskTest, TheRoundedImageTheChartAndTheSoftMaskedPictureMatchTheirPicture) {
    // Three columns of 64 pixels, centred at -64, 0 and 64. Each graphic is 60 wide, which leaves
    // 2 pixels free on either side.
    world.Engine().Screen().width = 192;
    world.Engine().Screen().height = 64;
    canvas->GetComponent<engine::Canvas>()->FollowScreen();
    auto place = [](engine::Graphic& g, Vector2 size, float x) {
        auto rt = g.GetNode()->GetComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({x, 0});
    };
    auto thumb = Node::Create("rounded", canvas.get())->AddComponent<PModule::RectMaskImage>();
    place(*thumb, {60, 60}, -64);
    thumb->SetSprite(Checker(16, 4, {250, 150, 40, 255}, {40, 90, 200, 255}));
    thumb->Mask({0, 0, 0, 0});
    thumb->SetRadius(16);
    auto chart = Node::Create("chart", canvas.get())->AddComponent<PModule::PolygonImage>();
    place(*chart, {60, 60}, 0);
    // One offset for each of the five corners asked for by SetCount below; the two numbers have to
    // stay in step.
    chart->m_ModifierRadius = {0, -10, -4, -18, -6};
    chart->SetCount(5);
    chart->SetRadius(30);
    chart->SetFadeOut(2);
    chart->SetColor({0.2f, 0.85f, 0.6f, 1});
    auto picture = Image("picture", canvas.get(), {60, 60});
    place(*picture, {60, 60}, 64);
    picture->SetSprite(Checker(12, 2, {240, 240, 240, 255}, {200, 40, 60, 255}));
    auto round = std::make_shared<engine::Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distance from the middle of the 16 texels, 1 at the middle of an edge. Alpha falls
            // from about 230 at texel (7, 7) to 0. In the corners d is about 1.41, and the clamp
            // keeps the negative result from being converted to an unsigned byte.
            const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 7.5f;
            round->SetPixel(x, y,
                            {255, 255, 255, static_cast<std::uint8_t>(std::clamp(1 - d, 0.0f, 1.0f) * 255)});
        }
    auto m = Masker({60, 60}, {picture->GetNode()});
    // The mask is a sibling of the picture, not its child, so it has to be moved to the same place
    // by hand.
    m->GetNode()->GetComponent<RectTransform>()->SetAnchoredPosition({64, 0});
    // Replaces the half mask given by the helper, in time for the frame drawn next.
    m->AlphaMask = round;
    world.Step();
    // The texture must have the size of the area read, since its pixels receive the frame
    // directly.
    auto frame = std::make_shared<engine::Texture2D>(192, 64);
    ASSERT_TRUE(
        world.Engine().Service<engine::Renderer>().ReadScreenPixels({0, 0, 192, 64}, frame->MutablePixels()));
    EXPECT_TRUE(test::MatchesGolden(*frame, "mask-images"));
}

}  // namespace
