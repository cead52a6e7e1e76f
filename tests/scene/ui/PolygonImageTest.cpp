/*
 * Pins down the mesh of the polygon widget: a fan of triangles around a centre vertex and, when
 * the fade is wide enough, a rim that runs out to alpha 0. Vertex 0 is the centre, vertices 1 to n
 * are the inner corners and n + 1 to 2n the rim, and the checks below index by that layout. Most
 * tests set properties and rebuild the mesh by hand; the template and drawing tests let a frame do
 * it. Clamping is checked on both ways in, through the setters and through loaded templates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MaskImageSupport.h"
#include "boot/Boot.h"
#include "engine/object/Node.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "scene/ui/widgets/PolygonImage.h"
#include "support/World.h"

namespace {

using engine::Color;
using engine::Node;
using engine::RectTransform;
using engine::Rgba8;
using engine::Vector2;
using masktest::Indices;
using masktest::V;
using PModule::PolygonImage;

constexpr Rgba8 kWhite{255, 255, 255, 255};
// Rim vertices keep the RGB of their corner and drop the alpha alone, so the colour fades out
// across the rim without shifting towards black.
constexpr Rgba8 kClear{255, 255, 255, 0};

// Members are destroyed in reverse order, so the canvas pointer is released while the world still
// exists. Keep the world declared first.
struct PolygonImageTest : ::testing::Test {
    test::World w;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    PolygonImageTest() { canvas->AddComponent<engine::Canvas>(); }

    std::shared_ptr<PolygonImage> Make(Vector2 size) {
        auto n = Node::Create("chart", canvas.get());
        auto img = n->AddComponent<PolygonImage>();
        n->GetComponent<RectTransform>()->SetSizeDelta(size);
        return img;
    }
    // Rebuilds at once instead of waiting for a frame. The result refers to the widget's own mesh,
    // so the next rebuild changes what an earlier reference shows.
    const engine::VertexList& Built(PolygonImage& img) {
        img.RebuildMesh();
        masktest::ExpectSound(img.GetMesh(), "mesh");
        return img.GetMesh();
    }
};

TEST_F(PolygonImageTest, DefaultsDrawATriangleWithItsFirstCornerUpAndAOneUnitRim) {
    auto img = Make({200, 200});
    const float sx = std::sqrt(3.0f) / 2;  // sin 120°
    const auto& m = Built(*img);
    // With a radius of 100 and a fade of 1 the corners sit at 99 and the rim at 100. Texture
    // coordinates are 0.5 plus the offset divided by 200: the top corner gets 0.5 + 99 / 200 =
    // 0.995.
    masktest::ExpectVertices(m,
                             {{0, 0, 0.5f, 0.5f, kWhite},
                              {0, 99, 0.5f, 0.995f, kWhite},
                              {99 * sx, -49.5f, 0.5f + 99 * sx / 200, 0.2525f, kWhite},
                              {-99 * sx, -49.5f, 0.5f - 99 * sx / 200, 0.2525f, kWhite},
                              {0, 100, 0.5f, 1, kClear},
                              {100 * sx, -50, 0.5f + 100 * sx / 200, 0.25f, kClear},
                              {-100 * sx, -50, 0.5f - 100 * sx / 200, 0.25f, kClear}},
                             "defaults");
    // Three fan triangles come first, then two for each side of the rim. The closing side is cut
    // along the other diagonal: 1, 4, 2 and 2, 4, 5 share the edge 2-4, while 3, 4, 1 and 3, 6, 4
    // share 3-4. A loop that merely wraps its indices would give a different list.
    EXPECT_EQ(Indices(m), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 4, 2, 2, 4,
                                            5, 2, 5, 3, 3, 5, 6, 3, 4, 1, 3, 6, 4}));
}

TEST_F(PolygonImageTest, AFadeOfHalfAUnitOrLessDrawsNoRim) {
    auto img = Make({200, 200});
    // 0.5 is the largest fade without a rim, so the mesh shrinks from 7 vertices to the centre and
    // three corners.
    img->SetFadeOut(0.5f);
    const auto& m = Built(*img);
    ASSERT_EQ(m.VertexCount(), 4);
    EXPECT_EQ(Indices(m), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 1}));
    EXPECT_NEAR(m.Vertex(1).position.y, 99.5f, 1e-4) << "the corners still sit half a unit inside";
}

TEST_F(PolygonImageTest, CountsFromThreeToThirtyTwoMakeClosedFansAndRims) {
    for (int n = 3; n <= 32; ++n) {
        auto img = Make({300, 300});
        img->SetCount(n);
        img->SetFadeOut(2);
        const auto& m = Built(*img);
        ASSERT_EQ(m.VertexCount(), 1 + 2 * n) << n;
        // The fan takes 3n indices and the rim 6n, so a triangle has 27 and 32 corners have 288.
        ASSERT_EQ(m.IndexCount(), 9 * n) << n;
        // The fan closes on corner 1, the rim on corners 1 and n + 1.
        const auto idx = Indices(m);
        EXPECT_EQ(std::vector<int>(idx.begin() + 3 * (n - 1), idx.begin() + 3 * n),
                  (std::vector<int>{0, n, 1}));
        // For n = 3 this is 3, 4, 1 and 3, 6, 4, the end of the list in the first test.
        EXPECT_EQ(std::vector<int>(idx.end() - 6, idx.end()),
                  (std::vector<int>{n, n + 1, 1, n, 2 * n, n + 1}));
        // Corners go clockwise from straight up, at radius 98 inside and 100 outside.
        for (int i = 0; i < n; ++i) {
            // Sine gives x and cosine gives y, which starts at the top and turns clockwise: for n
            // = 4, corner 1 has theta = π/2 and lies at (98, 0).
            const float theta = 6.2831855f / static_cast<float>(n) * static_cast<float>(i);
            EXPECT_NEAR(m.Vertex(1 + i).position.x, 98 * std::sin(theta), 1e-3) << n << " corner " << i;
            EXPECT_NEAR(m.Vertex(1 + i).position.y, 98 * std::cos(theta), 1e-3) << n << " corner " << i;
            EXPECT_NEAR(m.Vertex(1 + n + i).position.y, 100 * std::cos(theta), 1e-3) << n << " rim " << i;
        }
    }
}

TEST_F(PolygonImageTest, SettersClampAndEveryWriteRebuilds) {
    auto img = Make({150, 80});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    img->SetCount(2);
    EXPECT_EQ(img->GetCount(), 3);
    img->SetCount(40);
    EXPECT_EQ(img->GetCount(), 32);
    // The count is 32 at this point, yet the limit is still 120: the angle's range does not follow
    // the step between corners, which would be 11.25 degrees.
    img->SetAngle(200);
    EXPECT_EQ(img->GetAngle(), 120);
    img->SetAngle(-5);
    EXPECT_EQ(img->GetAngle(), 0);
    // The node is 150 × 80, so the limit comes from the width even where the height is smaller.
    img->SetRadius(500);
    EXPECT_EQ(img->GetRadius(), 150) << "no more than the width";
    img->SetFadeOut(200);
    EXPECT_EQ(img->GetFadeOut(), 150) << "no more than the radius";
    img->SetRadius(40);
    EXPECT_EQ(img->GetFadeOut(), 150) << "the fade was clamped when it was written";
    img->SetCenter({2, -3});
    EXPECT_EQ(img->GetCenter(), Vector2(1, -1));
    // NaN fails both comparisons of an ordinary clamp and could pass through it, so it needs its
    // own case. It turns into 0, and the other component keeps its value.
    img->SetCenter({nan, 0.25f});
    EXPECT_EQ(img->GetCenter(), Vector2(0, 0.25f));
    img->SetRadius(nan);
    EXPECT_EQ(img->GetRadius(), 0);

    // This build clears the dirty flag, so the flag seen below can come from nothing but the
    // repeated SetCount.
    Built(*img);
    const auto builds = img->MeshBuildCount();
    img->SetCount(img->GetCount());
    EXPECT_TRUE(img->IsMeshDirty());
    w.Step();
    EXPECT_EQ(img->MeshBuildCount(), builds + 1);
}

TEST_F(PolygonImageTest, CornerModifiersMoveRecolourAndStretchSingleCorners) {
    auto img = Make({200, 200});
    img->SetColor({0, 0, 1, 1});
    // These lists are plain fields without a setter; the mesh picks them up because Built rebuilds
    // it explicitly. Entry i belongs to corner i, which is vertex 1 + i inside and 4 + i on the
    // rim.
    img->m_ModifierPoints = {{0.5f, 0}};
    img->m_ModifierColors = {Color(1, 1, 1, 1), Color(1, 0, 0, 0)};
    img->m_ModifierRadius = {0, 0, 10, 7, 7};  // longer than the corners: the rest is ignored
    const auto& m = Built(*img);
    ASSERT_EQ(m.VertexCount(), 7);
    // Corner 0 moves right by half its radius, no further up.
    EXPECT_NEAR(m.Vertex(1).position.x, 49.5f, 1e-4);
    // A modifier point is scaled by the radius of the vertex it moves: 0.5 × 99 = 49.5 inside and
    // 0.5 × 100 = 50 on the rim. It is added to the position, so y stays at 99.
    EXPECT_NEAR(m.Vertex(1).position.y, 99, 1e-4);
    EXPECT_NEAR(m.Vertex(4).position.x, 50, 1e-4) << "on the rim too";
    // Corner 1 fades to nothing; its rim keeps the corner's red at alpha 0.
    EXPECT_EQ(m.Vertex(2).color, Rgba8(255, 0, 0, 0));
    EXPECT_EQ(m.Vertex(5).color, Rgba8(255, 0, 0, 0));
    EXPECT_EQ(m.Vertex(0).color, Rgba8(0, 0, 255, 255)) << "the centre keeps the graphic colour";
    EXPECT_EQ(m.Vertex(1).color, kWhite);
    EXPECT_EQ(m.Vertex(3).color, Rgba8(0, 0, 255, 255)) << "past the colour list: the graphic colour";
    // Corner 2 is 10 units further out, inside and on the rim.
    EXPECT_NEAR(std::hypot(m.Vertex(3).position.x, m.Vertex(3).position.y), 109, 1e-3);
    // The extra radius is added after the fade is taken off: 99 + 10 = 109 inside and 100 + 10 =
    // 110 on the rim, which keeps the rim one unit wide.
    EXPECT_NEAR(std::hypot(m.Vertex(6).position.x, m.Vertex(6).position.y), 110, 1e-3);
}

TEST_F(PolygonImageTest, TheCentreMovesWithItsTexture) {
    auto img = Make({200, 100});
    // The centre is given as a fraction of the node's size, so 0.5 of a width of 200 is 100 units.
    // The corner lies another 100 to the right, and its coordinate is 0.5 + 200 / 200 = 1.5,
    // outside the texture and not clamped.
    img->SetCenter({0.5f, 0});
    img->SetFadeOut(0);
    img->SetAngle(90);  // the first corner points right
    const auto& m = Built(*img);
    EXPECT_EQ(m.Vertex(0).position, engine::Vector3(100, 0, 0)) << "on the right edge";
    EXPECT_EQ(m.Vertex(0).uv0, Vector2(1, 0.5f)) << "the texture's right edge under the centre";
    EXPECT_NEAR(m.Vertex(1).position.x, 200, 1e-3);
    EXPECT_NEAR(m.Vertex(1).uv0.x, 1.5f, 1e-5) << "offsets divided by the width";
}

TEST_F(PolygonImageTest, TemplateValuesOutOfRangeDrawAValidPolygon) {
    // The types have to be registered before the load, because the template refers to the widget
    // by its type name.
    PModule::RegisterAllTypes();
    const char* scene = R"({
      "name": "Charts",
      "nodes": [ { "name": "Canvas", "components": [ { "type": "engine.Canvas" } ],
                   "children": [
                     { "name": "Two", "components": [
                       { "type": "engine.RectTransform", "properties": { "sizeDelta": [100, 100] } },
                       { "type": "PModule.PolygonImage", "properties": {
                           "m_Count": 2, "m_FadeOut": 400, "m_Angle": 999, "m_Center": [5, -5],
                           "m_ModifierRadius": [3], "m_ModifierPoints": [[0, 0.5]] } } ] },
                     { "name": "None", "components": [
                       { "type": "engine.RectTransform", "properties": { "sizeDelta": [0, 0] } },
                       { "type": "PModule.PolygonImage", "properties": { "m_Count": 0, "m_Radius": 60 } } ] } ] } ]
    })";
    std::string error;
    Node* root = w.LoadSceneJson(scene, error);
    ASSERT_TRUE(root) << error;
    // The frame itself builds both meshes here; nothing in this test calls RebuildMesh.
    w.Step();
    auto two = root->Find("Two")->GetComponent<PolygonImage>();
    ASSERT_TRUE(two);
    EXPECT_EQ(two->GetCount(), 3);
    EXPECT_EQ(two->GetFadeOut(), 100) << "no more than the radius";
    EXPECT_EQ(two->GetAngle(), 120);
    EXPECT_EQ(two->GetCenter(), Vector2(1, -1));
    EXPECT_EQ(two->m_ModifierRadius, std::vector<float>{3});
    EXPECT_EQ(two->GetMesh().VertexCount(), 7);
    masktest::ExpectSound(two->GetMesh(), "three corners");

    // A rectangle of no size keeps the authored radius and adds nothing to the texture.
    auto none = root->Find("None")->GetComponent<PolygonImage>();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetRadius(), 60);
    masktest::ExpectSound(none->GetMesh(), "no size");
    // A width of 0 cannot serve as a divisor, so the corner takes the centre's coordinate instead
    // of an infinite or NaN one.
    EXPECT_EQ(none->GetMesh().Vertex(1).uv0, Vector2(0.5f, 0.5f));
}

TEST_F(PolygonImageTest, ADrawnChartFillsItsFanAndLeavesTheNodeCornersEmpty) {
    w.Engine().Screen().width = 64;
    w.Engine().Screen().height = 64;
    // The screen size is set first so that the canvas follows the 64 × 64 area that is read back
    // below.
    canvas->GetComponent<engine::Canvas>()->FollowScreen();
    auto img = Make({48, 48});
    img->SetCount(4);
    img->SetRadius(24);
    img->SetColor({1, 1, 0, 1});
    w.Step();
    std::vector<Rgba8> px(64 * 64);
    ASSERT_TRUE(w.Engine().Service<engine::Renderer>().ReadScreenPixels({0, 0, 64, 64}, px));
    // Rows are stored one after another and y counts upwards. The diamond holds points whose
    // horizontal and vertical distances from the centre add up to at most 23: pixel (32, 52) is
    // 0.5 + 20.5 = 21 away and filled, while (9, 9) is 22.5 + 22.5 = 45 away though still inside
    // the node.
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 64 + x)]; };
    // A diamond around the screen's centre, corners 23 units up, right, down and left.
    EXPECT_EQ(at(32, 32), Rgba8(255, 255, 0, 255));
    EXPECT_EQ(at(32, 52), Rgba8(255, 255, 0, 255)) << "near the top corner";
    EXPECT_EQ(at(12, 32), Rgba8(255, 255, 0, 255)) << "near the left corner";
    for (auto [x, y] : {std::pair{9, 9}, {54, 9}, {9, 54}, {54, 54}})
        EXPECT_EQ(at(x, y), Rgba8(0, 0, 0, 255)) << "node corner " << x << ", " << y;
}

}  // namespace
