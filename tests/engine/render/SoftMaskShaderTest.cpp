/*
 * Draws a white image through a soft-mask material and compares the red channel of screen pixels
 * with the alpha the mask should leave. White blended over a black screen gives a red value equal
 * to that alpha, so one channel is enough. The fixture builds the canvas, image and material; each
 * test then edits the material in place, marks the image's material dirty and steps the world
 * before reading.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftMaskShader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/World.h"

namespace {

using engine::Material;
using engine::Node;
using engine::RectTransform;
using engine::Rgba8;
using engine::Vector2;
namespace mask = engine::SoftMaskShader;

// A white 40 × 40 image in the middle of a 64 × 64 screen (pixels 12..51), drawn through a
// soft-mask material whose rectangle is the image's left half in canvas units (-20..0 across,
// -20..20 up).
struct SoftMaskDrawing : ::testing::Test {
    // The world is the first member, so it exists before the nodes and is destroyed after the
    // pointers to them.
    test::World w;
    std::shared_ptr<Node> canvas;
    std::shared_ptr<engine::Image> image;
    std::shared_ptr<Material> material = std::make_shared<Material>(mask::kName);

    SoftMaskDrawing() {
        w.Engine().Screen().width = 64;
        w.Engine().Screen().height = 64;
        canvas = Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->FollowScreen();
        auto n = Node::Create("masked", canvas.get());
        image = n->AddComponent<engine::Image>();
        n->GetComponent<RectTransform>()->SetSizeDelta({40, 40});
        image->SetMaterial(material);
        // Scale and offset turn a canvas position into a mask coordinate, 0 to 1 inside the
        // rectangle. Across, -20 / 20 + 1 is 0 and 0 / 20 + 1 is 1; upwards, -20 / 40 + 0.5 is 0
        // and 20 / 40 + 0.5 is 1.
        material->SetTextureScale(mask::kAlphaMask, {1.0f / 20, 1.0f / 40});
        material->SetTextureOffset(mask::kAlphaMask, {1, 0.5f});
    }
    // The red channel of the pixels at x 22 (inside the mask's rectangle) and 42 (outside it).
    std::pair<int, int> Drawn() {
        w.Step();
        std::vector<Rgba8> px(64 * 64);
        EXPECT_TRUE(w.Engine().Service<engine::Renderer>().ReadScreenPixels({0, 0, 64, 64}, px));
        // Pixel 22 has its centre at canvas x -9.5, mask coordinate 0.525; pixel 42 is at 10.5,
        // coordinate 1.525. Both are inside the image, so only the mask tells them apart.
        return {px[32 * 64 + 22].r, px[32 * 64 + 42].r};
    }
};

// A mask of one pixel of alpha 128 everywhere.
engine::AnyTexturePtr HalfMask() {
    auto t = std::make_shared<engine::Texture2D>(1, 1);
    t->SetPixel(0, 0, {0, 0, 0, 128});
    return t;
}

TEST_F(SoftMaskDrawing, TheGraphicsAlphaIsTimesTheMasksAsTheSwitchesSay) {
    // The mask's alpha is 128 / 255, about 0.502: flipping leaves 127, a cut-off of 0.6 lies above
    // it and one of 0.3 below it.
    struct Case {
        const char* what;
        bool texture;
        float cutOff, hard;
        int flip, repeat;
        std::pair<int, int> red;
    } cases[] = {
        {"plain: half inside, nothing outside", true, 0, 0, 0, 0, {128, 0}},
        {"flipped", true, 0, 0, 1, 0, {127, 0}},
        {"at or below the cut-off", true, 0.6f, 0, 0, 0, {0, 0}},
        {"hard above the cut-off", true, 0.3f, 1, 0, 0, {255, 0}},
        {"repeating past the rectangle", true, 0, 0, 0, 1, {128, 128}},
        {"no mask texture: opaque inside", false, 0, 0, 0, 0, {255, 0}},
    };
    for (const Case& k : cases) {
        // Every row sets all five properties, so nothing carries over from the row before.
        material->SetTexture(mask::kAlphaMask, k.texture ? HalfMask() : nullptr);
        material->SetFloat(mask::kCutOff, k.cutOff);
        material->SetFloat(mask::kHardBlend, k.hard);
        material->SetInt(mask::kFlipAlphaMask, k.flip);
        material->SetInt(mask::kNoOuterClip, k.repeat);
        image->MarkMaterialDirty();
        EXPECT_EQ(Drawn(), k.red) << k.what;
    }
}

TEST_F(SoftMaskDrawing, TheMaskIsPlacedInCanvasUnitsAndFollowsAGradient) {
    // Alpha rising from 0 to 255 across four texels, over the whole image.
    auto t = std::make_shared<engine::Texture2D>(4, 1);
    for (int x = 0; x < 4; ++x) t->SetPixel(x, 0, {0, 0, 0, static_cast<std::uint8_t>(x * 85)});
    material->SetTexture(mask::kAlphaMask, t);
    // Widens the mask's rectangle to the whole image: -20 / 40 + 0.5 is 0 and 20 / 40 + 0.5 is 1.
    material->SetTextureScale(mask::kAlphaMask, {1.0f / 40, 1.0f / 40});
    material->SetTextureOffset(mask::kAlphaMask, {0.5f, 0.5f});
    image->MarkMaterialDirty();
    w.Step();
    std::vector<Rgba8> px(64 * 64);
    ASSERT_TRUE(w.Engine().Service<engine::Renderer>().ReadScreenPixels({0, 0, 64, 64}, px));
    // Starts below any channel value, so the first pixel passes; after that no pixel may be darker
    // than its left neighbour.
    int previous = -1;
    for (int x = 12; x < 52; ++x) {
        const int r = px[static_cast<std::size_t>(32 * 64 + x)].r;
        EXPECT_GE(r, previous) << "x " << x;
        previous = r;
    }
    // The outermost pixel centres lie half a unit inside the rectangle, at coordinates 0.0125 and
    // 0.9875, hence the small tolerance.
    EXPECT_LE(px[32 * 64 + 12].r, 3);
    EXPECT_GE(px[32 * 64 + 51].r, 252);
    // The mask reads 0 at the rectangle's left edge and 1 at its right.
    EXPECT_NEAR(mask::MaskAt(*material, {-20, 0}), 0, 1e-6);
    EXPECT_NEAR(mask::MaskAt(*material, {20, 0}), 1, 1e-6);
}

TEST_F(SoftMaskDrawing, AScaleOfZeroHidesTheGraphic) {
    material->SetTexture(mask::kAlphaMask, HalfMask());
    // Repeating is on so that the outer clip cannot be what hides the image. With a scale and
    // offset of zero every point maps to (0, 0), where the mask itself reads 128, so the expected
    // 0 needs the zero scale to be treated as a case of its own.
    material->SetInt(mask::kNoOuterClip, 1);
    material->SetTextureScale(mask::kAlphaMask, {0, 0});
    material->SetTextureOffset(mask::kAlphaMask, {0, 0});
    image->MarkMaterialDirty();
    EXPECT_EQ(Drawn(), std::make_pair(0, 0));
}

}  // namespace
