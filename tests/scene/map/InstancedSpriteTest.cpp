/*
 * Checks that InstancedSpriteRenderer draws a sprite through a child quad whose material reads
 * from one shared texture array. The fixture's Show builds a node with a sprite renderer and an
 * instanced renderer and runs a frame, in which the quad is made and its layer, UV rectangle,
 * scale and position are worked out. Textures get layers in order of arrival, so the layer tests
 * depend on the order of their Show calls and on an array that is empty at the start. Other tests
 * cover a sprite that arrives or changes later, textures that the array refuses, the shader's
 * sampling, and the copies made by GPUInstance.
 */
#include <gtest/gtest.h>

#include "engine/object/Node.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderers.h"
#include "engine/render/TextureArray.h"
#include "scene/SceneTypes.h"
#include "scene/map/InstancedSpriteRenderer.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using PModule::InstancedSpriteRenderer;

// Each call makes a new texture object. Layers go by object and not by content, so two calls with
// the same colour take two layers.
std::shared_ptr<engine::Texture2D> Filled(int w, int h, engine::Rgba8 c) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    for (auto& p : t->MutablePixels()) p = c;
    return t;
}

// Allows a small error, because scale and position come from divisions by pixels per unit and from
// pivot arithmetic.
void ExpectVec(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// Red and blue have the same size on purpose: the first texture to arrive fixes the size of the
// array, and another size would be refused.
struct InstancedSprites : ::testing::Test {
    test::World world;
    test::ConsoleCapture console;
    std::shared_ptr<engine::Mesh> quad = std::make_shared<engine::Mesh>();
    std::shared_ptr<engine::Material> mat = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Texture2D> red = Filled(200, 100, {255, 0, 0, 255});
    std::shared_ptr<engine::Texture2D> blue = Filled(200, 100, {0, 0, 255, 255});

    InstancedSprites() { PModule::RegisterSceneTypes(); }

    // A node showing `sprite` with an instanced renderer over it; runs one frame.
    std::pair<std::shared_ptr<Node>, std::shared_ptr<InstancedSpriteRenderer>> Show(
        const std::string& name, engine::SpritePtr sprite) {
        auto node = Node::Create(name);
        // A layer other than the default, so that the quad's layer can be seen to come from the
        // node.
        node->SetLayer(5);
        node->AddComponent<engine::SpriteRenderer>()->sprite = std::move(sprite);
        auto inst = node->AddComponent<InstancedSpriteRenderer>();
        // Mesh and material are set before the frame runs, since that is when the quad is built
        // from them.
        inst->quadMesh = quad;
        inst->mat = mat;
        world.Step();
        return {node, inst};
    }
};

TEST_F(InstancedSprites, TexturesShareOneArrayLayerEachAndTheChildQuadCarriesTheParameters) {
    auto [a, ia] = Show("a", engine::Sprite::Create(red, Rect(0, 0, 100, 50), {0.5f, 0.5f}));
    auto [b, ib] = Show("b", engine::Sprite::Create(red, Rect(100, 50, 100, 50), {0.5f, 0.5f}));
    auto [c, ic] = Show("c", engine::Sprite::Create(blue, Rect(0, 0, 100, 50), {0.5f, 0.5f}));
    // The two red sprites show different regions but share a texture, so they share layer 0; blue
    // is the second texture and gets layer 1.
    EXPECT_EQ(ia->LayerIndex(), 0);
    EXPECT_EQ(ib->LayerIndex(), 0);
    EXPECT_EQ(ic->LayerIndex(), 1);
    EXPECT_EQ(InstancedSpriteRenderer::LayerOf(blue.get()), 1);

    auto array = InstancedSpriteRenderer::TextureArrayOf();
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Width(), 200);
    EXPECT_EQ(array->Height(), 100);
    EXPECT_EQ(array->Depth(), 15);
    EXPECT_EQ(array->Layer(1)[0], (engine::Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(mat->GetTextureArray("_Textures"), array);

    // The sprite renderer is off and the quad "<name>_mesh" draws instead, on the node's layer.
    EXPECT_FALSE(a->GetComponent<engine::SpriteRenderer>()->GetEnabled());
    Node* q = ic->Quad();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetName(), "c_mesh");
    EXPECT_EQ(q->GetParent(), c.get());
    EXPECT_EQ(q->GetLayer(), 5);
    EXPECT_EQ(q->GetComponent<engine::MeshFilter>()->mesh, quad);
    auto mr = q->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(mr->GetEnabled());
    // The material is shared by the quads, so what differs between sprites, such as layer and UV
    // rectangle, has to travel in the parameter block.
    EXPECT_EQ(mr->GetSharedMaterial(), mat);
    const engine::ParameterBlock& p = mr->GetParameters();
    EXPECT_FLOAT_EQ(p.GetFloat("_TextureIndex"), 1);
    EXPECT_EQ(p.GetVector("_Pivot"), Vector4(1, 1, 0, 0));
    // UV width and height, then left and bottom: the lower-left quarter of the texture.
    EXPECT_EQ(p.GetVector("_NewUV"), Vector4(0.5f, 0.5f, 0, 0));
    // The region starts at pixel (100, 50) of a 200 by 100 texture, so left and bottom are 100 /
    // 200 and 50 / 100, both 0.5.
    EXPECT_EQ(ib->Quad()->GetComponent<engine::MeshRenderer>()->GetParameters().GetVector("_NewUV"),
              Vector4(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(InstancedSprites, TheQuadIsScaledToTheSpriteAndShiftedSoThePivotSitsAtTheNode) {
    struct Case {
        Vector2 pivot;  // normalised
        Vector3 position;
    };
    // The shift is (0.5 - pivot) times the size. A region of 100 by 50 pixels at 100 pixels per
    // unit measures 1 by 0.5, so pivot (0, 0) moves the centred quad by (0.5, 0.25) and pivot (1,
    // 1) by the opposite.
    for (const Case& k :
         {Case{{0.5f, 0.5f}, {0, 0, 0}}, Case{{0, 0}, {0.5f, 0.25f, 0}}, Case{{1, 1}, {-0.5f, -0.25f, 0}}}) {
        auto [n, inst] = Show("s", engine::Sprite::Create(red, Rect(0, 0, 100, 50), k.pivot, 100));
        ASSERT_NE(inst->Quad(), nullptr);
        ExpectVec(inst->Quad()->GetLocalScale(), {1, 0.5f, 1});
        ExpectVec(inst->Quad()->GetLocalPosition(), k.position);
    }
}

TEST_F(InstancedSprites, ANewRegionOfTheSameTextureIsAppliedNextFrameOnTheSameLayer) {
    // Blue takes layer 0 first, so red sits on layer 1 and an index that fell back to 0 on the
    // change of sprite would show.
    Show("first", engine::Sprite::Create(blue, Rect(0, 0, 10, 10), {0.5f, 0.5f}));
    auto [n, inst] = Show("s", engine::Sprite::Create(red, Rect(0, 0, 100, 50), {0.5f, 0.5f}, 100));
    ASSERT_EQ(inst->LayerIndex(), 1);
    n->GetComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::Create(red, Rect(100, 0, 100, 100), {0, 0}, 50);
    world.Step();
    // 100 by 100 pixels at 50 pixels per unit give a quad of 2 by 2, and the pivot at the lower
    // left corner shifts it by half of that.
    ExpectVec(inst->Quad()->GetLocalScale(), {2, 2, 1});
    ExpectVec(inst->Quad()->GetLocalPosition(), {1, 1, 0});
    // Width 100 / 200, height 100 / 100, left 100 / 200, bottom 0.
    EXPECT_EQ(inst->UvRect(), Vector4(0.5f, 1, 0.5f, 0));
    EXPECT_EQ(inst->LayerIndex(), 1);
    EXPECT_FLOAT_EQ(
        inst->Quad()->GetComponent<engine::MeshRenderer>()->GetParameters().GetFloat("_TextureIndex"), 1);
    // The quad is updated in place; a second child would mean that it had been built again.
    EXPECT_EQ(n->GetChildCount(), 1u);
}

TEST_F(InstancedSprites, ATextureTheArrayCannotTakeLeavesTheSpriteRendererDrawing) {
    // This first texture sets the array to 200 by 100 and takes layer 0.
    Show("first", engine::Sprite::Create(red, Rect(0, 0, 10, 10), {0.5f, 0.5f}));
    // Another size, then more distinct textures than layers.
    auto [odd, io] = Show("odd", engine::Sprite::Create(Filled(64, 64, {}), Rect(0, 0, 8, 8), {0, 0}));
    // A refused texture must leave the node visible: there is no quad, and the sprite renderer is
    // not switched off.
    EXPECT_EQ(io->Quad(), nullptr);
    EXPECT_TRUE(odd->GetComponent<engine::SpriteRenderer>()->GetEnabled());
    EXPECT_NE(console.Text().find("does not fit the sprite array"), std::string::npos);
    std::vector<std::shared_ptr<InstancedSpriteRenderer>> all;
    // With layer 0 taken, the first fourteen of these fill layers 1 to 14 and the fifteenth finds
    // no room. The odd-sized texture above used up no layer.
    for (int i = 0; i < 15; ++i) {
        auto [n, inst] = Show("n", engine::Sprite::Create(Filled(200, 100, {}), Rect(0, 0, 8, 8), {0, 0}));
        all.push_back(inst);
    }
    for (int i = 0; i < 14; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->LayerIndex(), i + 1);
    EXPECT_EQ(all.back()->Quad(), nullptr);
    // A sprite of a texture already in the array still works once the array is full.
    auto [again, ia] = Show("again", engine::Sprite::Create(red, Rect(0, 0, 20, 20), {0, 0}));
    EXPECT_EQ(ia->LayerIndex(), 0);
    EXPECT_NE(ia->Quad(), nullptr);
}

TEST_F(InstancedSprites, ANodeWithoutASpriteSetsItselfUpWhenOneArrives) {
    auto [n, inst] = Show("late", nullptr);
    // No sprite means no quad yet, but the component keeps looking in later frames, so a sprite
    // set afterwards needs no further call.
    EXPECT_EQ(inst->Quad(), nullptr);
    n->GetComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::Create(red, Rect(0, 0, 100, 50), {0, 0});
    world.Step();
    ASSERT_NE(inst->Quad(), nullptr);
    // No pixels per unit are given here, and the result shows a default of 100: half of 1 by 0.5.
    ExpectVec(inst->Quad()->GetLocalPosition(), {0.5f, 0.25f, 0});
}

TEST_F(InstancedSprites, StressComponentsCloneTheTemplate) {
    auto tmpl = Node::Create("tmpl");
    tmpl->SetActive(false);
    auto root = Node::Create("root");
    auto gpu = root->AddComponent<PModule::GPUInstance>();
    gpu->template_ = tmpl;
    gpu->instanceCount = 20;
    gpu->range = 10;
    world.Step();
    int copies = 0;
    for (Node* r : world.Engine().GetActiveScene()->GetRootNodes()) {
        // Copies are root nodes that carry the template's name within their own; the template
        // itself is left out of the count.
        if (r == tmpl.get() || r->GetName().find("tmpl") == std::string::npos) continue;
        ++copies;
        // The slack covers rounding for a copy placed right at the edge of the range.
        EXPECT_LE(r->GetPosition().Length(), 10.0f + 1e-3f);
        const float s = r->GetLocalScale().x;
        // The scale may be negative, which mirrors the copy, but it is the same on all three axes.
        EXPECT_TRUE(s >= -2 && s <= 2);
        EXPECT_EQ(r->GetLocalScale(), Vector3(s, s, s));
    }
    EXPECT_EQ(copies, 20);
}

}  // namespace

namespace {

// Each channel a function of the pixel, so that a wrong part or layer shows.
std::shared_ptr<engine::Texture2D> Gradient(int w, int h, std::uint8_t blue) {
    // Width and height must be at least 2, since the ramps divide by w - 1 and h - 1. At a width
    // of 64, red runs from 0 in column 0 through 4 in column 1 to 255 in column 63.
    auto t = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        {static_cast<std::uint8_t>(x * 255 / (w - 1)),
                         static_cast<std::uint8_t>(y * 255 / (h - 1)), blue, 255});
    return t;
}

TEST_F(InstancedSprites, TheQuadShaderShowsTheSpritesPixelsFromItsLayer) {
    // Only blue tells the two textures apart, so sampling layer 0 in place of layer 1 would give
    // 10 instead of 200.
    auto first = Gradient(64, 32, 10), second = Gradient(64, 32, 200);
    Show("a", engine::Sprite::Create(first, Rect(0, 0, 64, 32), {0.5f, 0.5f}));
    // Off the corner and unlike the texture in its proportions, so a lost offset or swapped axes
    // change the colours.
    const Rect part(8, 4, 40, 20);
    auto [n, inst] = Show("b", engine::Sprite::Create(second, part, {0, 0}));
    auto array = InstancedSpriteRenderer::TextureArrayOf();
    const auto& block = inst->Quad()->GetComponent<engine::MeshRenderer>()->GetParameters();
    // At each pixel centre of the sprite, the quad shows what the sprite renderer would sample.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // The quad's own coordinates run from 0 to 1 over the region. For x = 0 this is
            // 0.0125, which the UV rectangle maps to 8 / 64 + 0.0125 * 40 / 64 = 0.1328, the same
            // as (8 + 0.5) / 64 on the direct path below.
            const Vector2 q((x + 0.5f) / 40, (y + 0.5f) / 20);
            const engine::Color got = InstancedSpriteRenderer::Shade(*array, block, q);
            const engine::Color want =
                second->GetPixelBilinear((part.x + x + 0.5f) / 64, (part.y + y + 0.5f) / 32);
            // One step of an 8-bit channel is allowed. The assertion ends the test at the first
            // wrong pixel instead of reporting up to 800 of them.
            ASSERT_NEAR(got.r, want.r, 1 / 255.0f) << x << "," << y;
            ASSERT_NEAR(got.g, want.g, 1 / 255.0f) << x << "," << y;
            ASSERT_NEAR(got.b, want.b, 1 / 255.0f) << x << "," << y;
        }
}

}  // namespace
