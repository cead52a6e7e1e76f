/*
 * Pins down the mesh of an image that shows a cut-out window of its sprite, with optional lean,
 * fading edge and rounded corners. Margins shrink the quad and its texture window together,
 * scrolling moves the window alone, and a lean shears both. Three mesh shapes result: a plain
 * quad, a quad with a fading ring, and three bands with four corner fans, where a lean or a small
 * radius rules out the rounded one. Expected vertices are written out in build order, so
 * reordering the mesh code breaks these tests even if the picture stays the same. Later tests
 * cover clamping in setters and templates, the square thumbnail, and the pixels drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MaskImageSupport.h"
#include "boot/Boot.h"
#include "engine/object/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "scene/ui/widgets/RectMaskImage.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Rgba8;
using engine::Sprite;
using engine::Vector2;
using engine::Vector4;
using masktest::Indices;
using masktest::V;
using PModule::RectMaskImage;

constexpr Rgba8 kWhite{255, 255, 255, 255};

// A sprite over the whole of a w × h texture, or over its left half.
engine::SpritePtr MakeSprite(float w, float h, bool leftHalf = false) {
    // For the left half the texture is made twice as wide while the sprite's rectangle stays w ×
    // h, so the sprite ends at u = 0.5 instead of 1.
    auto t = std::make_shared<engine::Texture2D>(static_cast<int>(leftHalf ? 2 * w : w), static_cast<int>(h));
    return Sprite::Create(t, {0, 0, w, h}, {0.5f, 0.5f});
}

struct RectMaskImageTest : ::testing::Test {
    test::World w;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    RectMaskImageTest() { canvas->AddComponent<engine::Canvas>(); }

    // The default sprite is created anew for each call that leaves the argument out. Passing
    // nullptr gives an image without a sprite, which is a case of its own below.
    std::shared_ptr<RectMaskImage> Make(Vector2 size, engine::SpritePtr s = MakeSprite(100, 100)) {
        auto n = Node::Create("masked", canvas.get());
        auto img = n->AddComponent<RectMaskImage>();
        n->GetComponent<RectTransform>()->SetSizeDelta(size);
        img->SetSprite(std::move(s));
        return img;
    }
    // Builds immediately and returns a reference to the widget's own mesh. Copy the result if it
    // has to outlive the next rebuild.
    const engine::VertexList& Built(RectMaskImage& img) {
        img.RebuildMesh();
        masktest::ExpectSound(img.GetMesh(), "mesh");
        return img.GetMesh();
    }
};

TEST_F(RectMaskImageTest, DefaultsDrawTheMiddleHalfOfTheSpriteOverTheMiddleHalfOfTheNode) {
    auto img = Make({200, 100});
    // Channels round half to even: 0.7 × 255 = 178.5 → 178, 0.3 → 76.5 → 76, 0.5 → 127.5 → 128.
    img->SetColor({0.7f, 0.3f, 0.5f, 1});
    const Rgba8 c{178, 76, 128, 255};
    const auto& m = Built(*img);
    // The default margins are a quarter on each side: a width of 200 leaves x from -50 to 50 and u
    // from 0.25 to 0.75. Corners run bottom left, top left, top right, bottom right, and the other
    // plain quads below use the same order.
    masktest::ExpectVertices(m,
                             {{-50, -25, 0.25f, 0.25f, c},
                              {-50, 25, 0.25f, 0.75f, c},
                              {50, 25, 0.75f, 0.75f, c},
                              {50, -25, 0.75f, 0.25f, c}},
                             "defaults");
    EXPECT_EQ(Indices(m), (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST_F(RectMaskImageTest, LeansShearTheQuadAndItsTextureWindow) {
    auto img = Make({200, 100});
    // Margins of 0 leave the full quad of ±100 by ±50, so the offsets below come from the leans
    // alone. Horizontally the shift is 0.1 × 200 = 20 and vertically 0.2 × 100 = 20: the bottom
    // left corner goes from (-100, -50) to (-120, -30), and its texture coordinate from (0, 0) to
    // (-0.1, 0.2).
    img->Mask({0, 0, 0, 0});
    img->SetLeanHorizontal(0.1f);
    img->SetLeanVertical(-0.2f);
    // The top edge moves right and the bottom edge left; the right edge down, the left edge up.
    masktest::ExpectVertices(Built(*img),
                             {{-120, -30, -0.1f, 0.2f, kWhite},
                              {-80, 70, 0.1f, 1.2f, kWhite},
                              {120, 30, 1.1f, 0.8f, kWhite},
                              {80, -70, 0.9f, -0.2f, kWhite}},
                             "leaning");
}

TEST_F(RectMaskImageTest, AFadeAddsATransparentRingOutsideTheFadedQuad) {
    auto img = Make({200, 100});
    // A radius below twice the smoothness keeps the plain mesh, and lets the fade rise to it.
    img->SetRadius(7);
    // The fade is a fraction of the node's size and has to be set after the radius, since it is
    // clamped against the radius when written.
    img->SetFadeOut(0.1f);
    const Rgba8 clear{255, 255, 255, 0};
    const auto& m = Built(*img);
    // The transparent ring keeps the outline of the unfaded quad and the opaque part moves
    // inwards: by 0.1 × 200 = 20 horizontally, from 50 to 30, and by 0.1 × 100 = 10 vertically,
    // from 25 to 15.
    masktest::ExpectVertices(m,
                             {{-30, -15, 0.35f, 0.35f, kWhite},
                              {-30, 15, 0.35f, 0.65f, kWhite},
                              {30, 15, 0.65f, 0.65f, kWhite},
                              {30, -15, 0.65f, 0.35f, kWhite},
                              {-50, -25, 0.25f, 0.25f, clear},
                              {-50, 25, 0.25f, 0.75f, clear},
                              {50, 25, 0.75f, 0.75f, clear},
                              {50, -25, 0.75f, 0.25f, clear}},
                             "faded");
    // Vertices 4 to 7 lie outside 0 to 3 in the same order. After the inner quad come two
    // triangles a side: bottom, right, top, left.
    EXPECT_EQ(Indices(m), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 0, 3, 3, 7, 4, 7, 3, 2,
                                            2, 6, 7, 6, 2, 1, 1, 5, 6, 5, 1, 0, 0, 4, 5}));
}

TEST_F(RectMaskImageTest, RoundedCornersFanOutAroundTheirCentres) {
    auto img = Make({200, 100});
    img->Mask({0, 0, 0, 0});
    img->SetRadius(16);  // smoothness 4: four points a corner, two of them on the arc
    const auto& m = Built(*img);
    // Three bands of four vertices make 12, and two arc points at each of four corners add 8. The
    // bands give 6 triangles and each corner fan 3, so 18 in all.
    ASSERT_EQ(m.VertexCount(), 20);
    ASSERT_EQ(m.IndexCount(), 18 * 3);
    const float s = 8, l = 16 * std::sqrt(3.0f) / 2;  // 16 sin 30°, 16 cos 30°
    // Texture offsets use the node's size on each axis: 16 / 200 = 0.08 in u and 16 / 100 = 0.16
    // in v. The corner is round on screen but not in texture coordinates.
    const float us = 0.08f * 0.5f, ul = 0.08f * std::sqrt(3.0f) / 2;
    const float vs = 0.16f * 0.5f, vl = 0.16f * std::sqrt(3.0f) / 2;
    // The arc centres lie 16 units in from both edges, at (±84, ±34). These are vertices 7, 6, 9
    // and 8 of the side bands, so the fans need no centre vertices of their own.
    masktest::ExpectVertices(m,
                             {// the middle band
                              {-84, -50, 0.08f, 0, kWhite},
                              {-84, 50, 0.08f, 1, kWhite},
                              {84, 50, 0.92f, 1, kWhite},
                              {84, -50, 0.92f, 0, kWhite},
                              // the left band
                              {-100, -34, 0, 0.16f, kWhite},
                              {-100, 34, 0, 0.84f, kWhite},
                              {-84, 34, 0.08f, 0.84f, kWhite},
                              {-84, -34, 0.08f, 0.16f, kWhite},
                              // the right band
                              {84, -34, 0.92f, 0.16f, kWhite},
                              {84, 34, 0.92f, 0.84f, kWhite},
                              {100, 34, 1, 0.84f, kWhite},
                              {100, -34, 1, 0.16f, kWhite},
                              // arcs at 30° and 60°: bottom left, top left, top right, bottom right
                              {-84 - s, -34 - l, 0.08f - us, 0.16f - vl, kWhite},
                              {-84 - l, -34 - s, 0.08f - ul, 0.16f - vs, kWhite},
                              {-84 - l, 34 + s, 0.08f - ul, 0.84f + vs, kWhite},
                              {-84 - s, 34 + l, 0.08f - us, 0.84f + vl, kWhite},
                              {84 + s, 34 + l, 0.92f + us, 0.84f + vl, kWhite},
                              {84 + l, 34 + s, 0.92f + ul, 0.84f + vs, kWhite},
                              {84 + l, -34 - s, 0.92f + ul, 0.16f - vs, kWhite},
                              {84 + s, -34 - l, 0.92f + us, 0.16f - vl, kWhite}},
                             "rounded");
    // The first 18 indices are the bands. A fan starts and ends on existing band vertices: the
    // bottom left one runs 0, 12, 13, 4 around vertex 7.
    EXPECT_EQ(Indices(m),
              (std::vector<int>{0, 1,  2, 2,  3,  0, 4,  5,  6, 6,  7,  4, 8,  9,  10, 10, 11, 8,
                                0, 12, 7, 12, 13, 7, 13, 4,  7, 5,  14, 6, 14, 15, 6,  15, 1,  6,
                                2, 16, 9, 16, 17, 9, 17, 10, 9, 11, 18, 8, 18, 19, 8,  19, 3,  8}));

    // Two points a corner make a bevel.
    img->SetRadius(8);
    const auto& bevel = Built(*img);
    EXPECT_EQ(bevel.VertexCount(), 12);
    // 8 / 4 = 2 points are just the two ends of the arc, so no vertex is added and each corner is
    // a single triangle. The offset of 18 skips the three bands.
    EXPECT_EQ(std::vector<int>(bevel.Indices().begin() + 18, bevel.Indices().end()),
              (std::vector<int>{0, 4, 7, 5, 1, 6, 2, 10, 9, 11, 3, 8}));
}

TEST_F(RectMaskImageTest, ThePlainMeshServesWhatCannotBeRounded) {
    // Vertices and triangles follow from radius / smoothness = p points a corner: 12 + 4 (p - 2)
    // and 6 + 4 (p - 1). For 64 / 4 = 16 points that is 68 vertices and 66 triangles. The radius
    // of 600 is first cut to 512, which gives 512 / 2 = 256 points.
    struct Case {
        const char* what;
        float radius, smoothness, lean;
        Vector2 size;
        int vertices, triangles;
    } cases[] = {
        {"radius 16, smoothness 4", 16, 4, 0, {200, 100}, 20, 18},
        {"radius below twice the smoothness", 7, 4, 0, {200, 100}, 4, 2},
        {"a lean of 0.01", 64, 4, 0.01f, {200, 100}, 4, 2},
        {"a lean just below 0.01", 64, 4, 0.0099f, {200, 100}, 12 + 4 * 14, 6 + 4 * 15},
        {"a node of no width", 16, 4, 0, {0, 100}, 4, 2},
        {"the largest radius over the finest steps", 600, 2, 0, {2000, 2000}, 12 + 4 * 254, 6 + 4 * 255},
    };
    for (const Case& k : cases) {
        auto img = Make(k.size);
        img->SetSmoothness(k.smoothness);
        img->SetRadius(k.radius);
        img->SetLeanVertical(k.lean);
        // The default margins stay on, so a 200 × 100 node shows a quad of 100 × 50. The point
        // count still follows the radius as set, even for 64, which is more than that height.
        const auto& m = Built(*img);
        EXPECT_EQ(m.VertexCount(), k.vertices) << k.what;
        EXPECT_EQ(m.IndexCount(), 3 * k.triangles) << k.what;
    }
}

TEST_F(RectMaskImageTest, ScrollingMovesTheWindowAcrossTheCutAwayMargin) {
    // The shift is the scroll amount times the margin on the side it moves towards: half way left
    // over a margin of 0.4 is -0.5 × 0.4 = -0.2. A full scroll therefore stops exactly at the
    // sprite's edge, as 0.75 + 0.25 = 1, and never shows texture beyond it.
    struct Case {
        const char* what;
        Vector2 scroll;
        // The order is top, bottom, left, right, as Mask takes it.
        Vector4 tblr;
        bool leftHalf;
        Vector2 shift;
    } cases[] = {
        {"right by the right margin", {1, 0}, {0.25f, 0.25f, 0.25f, 0.25f}, false, {0.25f, 0}},
        {"no right margin: no effect", {1, 0}, {0.25f, 0.25f, 0.25f, 0}, false, {0, 0}},
        {"half way left", {-0.5f, 0}, {0.25f, 0.25f, 0.4f, 0.25f}, false, {-0.2f, 0}},
        {"down by the bottom margin", {0, -1}, {0.1f, 0.3f, 0.25f, 0.25f}, false, {0, -0.3f}},
        // A sprite on half of its texture: the margin is half as wide in texture coordinates.
        {"an atlas sprite", {1, 0}, {0.25f, 0.25f, 0.25f, 0.25f}, true, {0.125f, 0}},
    };
    for (const Case& k : cases) {
        auto img = Make({200, 100}, MakeSprite(100, 100, k.leftHalf));
        img->Mask(k.tblr);
        // A copy, because the rebuild after Scroll overwrites the mesh that Built refers to.
        const engine::VertexList still = Built(*img);
        img->Scroll(k.scroll);
        const auto& moved = Built(*img);
        ASSERT_EQ(moved.VertexCount(), 4) << k.what;
        for (int i = 0; i < 4; ++i) {
            // Scrolling may change texture coordinates but must leave the quad where it is.
            EXPECT_EQ(moved.Vertex(i).position, still.Vertex(i).position) << k.what;
            EXPECT_NEAR(moved.Vertex(i).uv0.x - still.Vertex(i).uv0.x, k.shift.x, 1e-6) << k.what;
            EXPECT_NEAR(moved.Vertex(i).uv0.y - still.Vertex(i).uv0.y, k.shift.y, 1e-6) << k.what;
        }
    }
}

TEST_F(RectMaskImageTest, SettersClampAndEveryWriteRebuilds) {
    auto img = Make({200, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    img->SetSmoothness(1);
    EXPECT_EQ(img->GetSmoothness(), 2u);
    // The limit is applied to the float before it is stored as a whole number, so 200.7 gives 128
    // and 5.9 gives 5.
    img->SetSmoothness(200.7f);
    EXPECT_EQ(img->GetSmoothness(), 128u);
    img->SetSmoothness(5.9f);
    EXPECT_EQ(img->GetSmoothness(), 5u) << "stored truncated";
    img->SetRadius(1000);
    EXPECT_EQ(img->GetRadius(), 512u);
    // The stored radius is unsigned, so a negative value has to be cut to 0 before the conversion
    // or it would end up as something else. The zero also sets up the next check: a fade of 0.3 is
    // limited to a radius of 0.
    img->SetRadius(-3);
    EXPECT_EQ(img->GetRadius(), 0u);
    img->SetFadeOut(0.3f);
    EXPECT_EQ(img->GetFadeOut(), 0) << "no fade without a radius";
    // Converting NaN to an unsigned integer is undefined in C++, so it has to be caught before the
    // value is stored.
    img->SetRadius(nan);
    EXPECT_EQ(img->GetRadius(), 0u);
    img->SetMaskTop(1.5f);
    img->SetMaskBottom(-1);
    img->SetMaskLeft(nan);
    EXPECT_EQ(Vector2(img->GetMaskTop(), img->GetMaskBottom()), Vector2(1, 0));
    EXPECT_EQ(img->GetMaskLeft(), 0);
    // Leans stop at ±0.5, margins at 0 and 1, and scrolling at ±1.
    img->SetLeanHorizontal(0.9f);
    img->SetLeanVertical(-0.9f);
    EXPECT_EQ(Vector2(img->GetLeanHorizontal(), img->GetLeanVertical()), Vector2(0.5f, -0.5f));
    img->Mask({2, -2, 0.5f, nan});
    EXPECT_EQ(Vector4(img->GetMaskTop(), img->GetMaskBottom(), img->GetMaskLeft(), img->GetMaskRight()),
              Vector4(1, 0, 0.5f, 0));
    img->Scroll({3, -3});
    EXPECT_EQ(Vector2(img->GetScrollX(), img->GetScrollY()), Vector2(1, -1));

    // A write of the value it already has still rebuilds.
    Built(*img);
    // The build just before cleared the dirty flag, so the flag and the one extra build must come
    // from writing the same margin again.
    const auto builds = img->MeshBuildCount();
    img->SetMaskTop(img->GetMaskTop());
    EXPECT_TRUE(img->IsMeshDirty());
    w.Step();
    EXPECT_EQ(img->MeshBuildCount(), builds + 1);
}

TEST_F(RectMaskImageTest, ASquareThumbnailShowsTheCentredSquareOfTheSprite) {
    struct Case {
        const char* what;
        engine::SpritePtr sprite;
        float side;
        // The order here is left, right, top, bottom, unlike the argument of Mask.
        Vector4 lrtb;
        Vector2 size;
    } cases[] = {
        {"wide", MakeSprite(200, 100), 50, {0.25f, 0.25f, 0, 0}, {100, 50}},
        {"tall, the node's smaller side", MakeSprite(100, 200), 0, {0, 0, 0.25f, 0.25f}, {60, 120}},
        {"square", MakeSprite(64, 64), 30, {0, 0, 0, 0}, {30, 30}},
        {"no sprite", nullptr, 40, {0, 0, 0, 0}, {40, 40}},
    };
    for (const Case& k : cases) {
        auto img = Make({80, 60}, k.sprite);
        // The longer side is cut equally at both ends. A 200 × 100 sprite loses (200 - 100) / 2 /
        // 200 = 0.25 left and right, and the node becomes 100 × 50 so that the visible half is a
        // square of 50. A side of 0 takes the smaller side of the 80 × 60 node, 60, so the tall
        // sprite ends up in 60 × 120.
        img->SetSquareThumbnail(k.side);
        EXPECT_EQ(Vector4(img->GetMaskLeft(), img->GetMaskRight(), img->GetMaskTop(), img->GetMaskBottom()),
                  k.lrtb)
            << k.what;
        EXPECT_EQ(img->GetNode()->GetComponent<RectTransform>()->GetSizeDelta(), k.size) << k.what;
    }
}

TEST_F(RectMaskImageTest, WithoutSpriteTheMeshIsBuiltInTheColourOrInvisible) {
    auto img = Make({100, 100}, nullptr);
    img->SetColor({1, 0, 0, 1});
    // The margins still apply, which turns 100 × 100 into ±25. There is nothing to sample, so all
    // texture coordinates are 0.
    masktest::ExpectVertices(Built(*img),
                             {{-25, -25, 0, 0, {255, 0, 0, 255}},
                              {-25, 25, 0, 0, {255, 0, 0, 255}},
                              {25, 25, 0, 0, {255, 0, 0, 255}},
                              {25, -25, 0, 0, {255, 0, 0, 255}}},
                             "coloured");
    img->m_SupportNoneSprite = false;
    img->SetOverrideSprite(MakeSprite(10, 10));  // only the image's own sprite counts
    const auto& m = Built(*img);
    // The mesh is not empty in this case: the quad is still built, and its vertices are fully
    // transparent.
    ASSERT_EQ(m.VertexCount(), 4);
    for (const auto& v : m.Vertices()) EXPECT_EQ(v.color, Rgba8(0, 0, 0, 0));
}

TEST_F(RectMaskImageTest, TemplateValuesAreClampedOnceWhenTheImageWakes) {
    PModule::RegisterAllTypes();
    // The fade comes before the radius it is clamped against, and a smoothness of 0 would divide
    // by zero.
    const char* scene = R"({
      "name": "Masks",
      "nodes": [ { "name": "Canvas", "components": [ { "type": "engine.Canvas" } ],
                   "children": [ { "name": "Thumb", "components": [
                       { "type": "engine.RectTransform", "properties": { "sizeDelta": [200, 100] } },
                       { "type": "PModule.RectMaskImage", "properties": {
                           "m_FadeOut": 5, "m_Radius": 16, "m_Smoothness": 0, "m_MaskTop": 3,
                           "m_LeanVertical": -2, "m_ScrollX": 9 } } ] } ] } ]
    })";
    std::string error;
    Node* root = w.LoadSceneJson(scene, error);
    ASSERT_TRUE(root) << error;
    // The values are read before the first frame, so the clamping has to happen while the scene
    // loads.
    auto img = root->Find("Thumb")->GetComponent<RectMaskImage>();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->GetSmoothness(), 2u);
    EXPECT_EQ(img->GetRadius(), 16u);
    // The authored fade of 5 survives because it is compared with the loaded radius of 16,
    // although it comes first in the template.
    EXPECT_EQ(img->GetFadeOut(), 5);
    EXPECT_EQ(img->GetMaskTop(), 1);
    EXPECT_EQ(img->GetLeanVertical(), -0.5f);
    EXPECT_EQ(img->GetScrollX(), 1);
    w.Step();
    masktest::ExpectSound(img->GetMesh(), "loaded");
    // 16 / 2 = 8 points a corner would allow rounding, but the lean of -0.5 rules it out. What
    // remains is 4 vertices for the quad and 4 for its fading ring.
    EXPECT_EQ(img->GetMesh().VertexCount(), 8) << "a full lean keeps the plain mesh, with its fade";

    // Once awake, the stored names clamp like the properties.
    base::Value self(std::static_pointer_cast<base::Object>(img));
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.RectMaskImage");
    ASSERT_TRUE(t);
    const base::FieldInfo* smooth = t->FindField("m_Smoothness", base::Bind::Instance | base::Bind::Public);
    ASSERT_TRUE(smooth);
    // Writing the field by name through the type registry must end in the same limit as
    // SetSmoothness; storing the raw 0 would bring back the division by zero.
    smooth->Set(self, base::Value(0));
    EXPECT_EQ(img->GetSmoothness(), 2u);
}

TEST_F(RectMaskImageTest, RoundedCornersLeaveTheCornerPixelsOfTheImageEmpty) {
    w.Engine().Screen().width = 64;
    w.Engine().Screen().height = 64;
    canvas->GetComponent<engine::Canvas>()->FollowScreen();
    auto img = Make({40, 40}, nullptr);
    img->Mask({0, 0, 0, 0});
    img->SetRadius(16);
    img->SetColor({0, 1, 0, 1});
    w.Step();
    std::vector<Rgba8> px(64 * 64);
    ASSERT_TRUE(w.Engine().Service<engine::Renderer>().ReadScreenPixels({0, 0, 64, 64}, px));
    // The arc centre nearest the lower left corner is at 12 + 16 = 28 on both axes. Pixel (14, 14)
    // has its middle 13.5 away on each axis, about 19.1 in all and outside the radius of 16; (17,
    // 17) is 10.5 away on each, about 14.8 and inside.
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 64 + x)]; };
    // The image covers pixels 12..51 on both axes around the screen's centre.
    EXPECT_EQ(at(32, 32), Rgba8(0, 255, 0, 255));
    EXPECT_EQ(at(32, 12), Rgba8(0, 255, 0, 255)) << "the middle of the bottom edge";
    EXPECT_EQ(at(12, 32), Rgba8(0, 255, 0, 255)) << "the middle of the left edge";
    for (auto [x, y] : {std::pair{12, 12}, {51, 12}, {12, 51}, {51, 51}, {14, 14}})
        EXPECT_EQ(at(x, y), Rgba8(0, 0, 0, 255)) << "corner pixel " << x << ", " << y;
    EXPECT_EQ(at(17, 17), Rgba8(0, 255, 0, 255)) << "inside the arc";
}

}  // namespace
