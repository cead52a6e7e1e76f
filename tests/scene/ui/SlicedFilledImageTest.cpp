/*
 * Builds the mesh of a bordered, partly filled image and compares its quads, texture coordinates,
 * layout values and hit tests with numbers worked out by hand. The tests create an image under the
 * fixture's canvas, change it through its setters, rebuild the mesh directly and read corner pairs
 * back from the vertex list. Two cases reach past the mesh: the static count of images waiting for
 * a late atlas, and hit tests, which read the alpha of the sprite's texture. Rectangles are
 * centred on their node, so a 200 × 100 image runs from (-100, -50) to (100, 50).
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "scene/ui/widgets/SlicedFilledImage.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RectTransform;
using engine::Sprite;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using PModule::SlicedFilledImage;
using Dir = PModule::SlicedFilledImage::FillDirection;

// Members are destroyed in reverse order, so the canvas pointer is released while the world still
// exists; keep the world declared first.
struct SlicedFilledImageTest : ::testing::Test {
    test::World w;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    SlicedFilledImageTest() { canvas->AddComponent<engine::Canvas>(); }

    // The size is set through a RectTransform that is fetched, not added, so adding the image must
    // already have given the node one.
    std::shared_ptr<SlicedFilledImage> Make(Vector2 size, engine::SpritePtr s) {
        auto n = Node::Create("bar", canvas.get());
        auto img = n->AddComponent<SlicedFilledImage>();
        n->GetComponent<RectTransform>()->SetSizeDelta(size);
        img->SetSprite(std::move(s));
        return img;
    }
    // Rebuilds at once, without running a frame. The result refers to the image's own mesh, so a
    // later rebuild changes what an earlier reference shows; tests that compare several states
    // copy the corners out with Quads first.
    const engine::VertexList& Built(SlicedFilledImage& img) {
        img.RebuildMesh();
        return img.GetMesh();
    }
};

// 100 × 100 pixels, border left 10, bottom 20, right 30, top 40.
engine::SpritePtr Bordered(Vector4 border = {10, 20, 30, 40}) {
    auto t = std::make_shared<engine::Texture2D>(100, 100);
    auto s = Sprite::Create(t, {0, 0, 100, 100}, {0.5f, 0.5f});
    s->SetBorder(border);
    return s;
}

// (xMin, yMin, xMax, yMax) of each quad, and its uv corners.
std::vector<Vector4> Quads(const engine::VertexList& m, bool uv = false) {
    // Vertices i and i + 2 are the bottom left and top right corners, because each quad is written
    // bottom left, top left, top right, bottom right. The bound i + 3 keeps an incomplete last
    // group from being read.
    std::vector<Vector4> out;
    for (int i = 0; i + 3 < m.VertexCount(); i += 4) {
        const auto& a = m.Vertex(i);
        const auto& c = m.Vertex(i + 2);
        if (uv)
            out.push_back({a.uv0.x, a.uv0.y, c.uv0.x, c.uv0.y});
        else
            out.push_back({a.position.x, a.position.y, c.position.x, c.position.y});
    }
    return out;
}

TEST_F(SlicedFilledImageTest, FullNineSliceComesColumnByColumnBottomToTop) {
    auto img = Make({200, 100}, Bordered());
    img->SetColor({1, 0.5f, 0.25f, 1});
    const auto& m = Built(*img);
    // Nine quads of 4 vertices and 6 indices each give 36 and 54.
    ASSERT_EQ(m.VertexCount(), 36);
    ASSERT_EQ(m.IndexCount(), 54);
    // The rectangle runs from (-100, -50) to (100, 50); the slices cut at x -90, 70 and y -30, 10.
    EXPECT_EQ(Quads(m), (std::vector<Vector4>{
                            {-100, -50, -90, -30},
                            {-100, -30, -90, 10},
                            {-100, 10, -90, 50},
                            {-90, -50, 70, -30},
                            {-90, -30, 70, 10},
                            {-90, 10, 70, 50},
                            {70, -50, 100, -30},
                            {70, -30, 100, 10},
                            {70, 10, 100, 50},
                        }));
    // Quad 4 is the centre: column 1 × 3 rows + row 1. Its texture range leaves out the border: 10
    // / 100 and 20 / 100 at the bottom left, (100 - 30) / 100 and (100 - 40) / 100 at the top
    // right.
    EXPECT_EQ(Quads(m, true)[4], Vector4(0.1f, 0.2f, 0.7f, 0.6f));
    // Corners in order bottom left, top left, top right, bottom right; two triangles per quad.
    EXPECT_EQ(m.Vertex(1).position, Vector3(-100, -30, 0));
    EXPECT_EQ(m.Vertex(3).position, Vector3(-90, -50, 0));
    const std::vector<int> first(m.Indices().begin(), m.Indices().begin() + 12);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    // 0.5 × 255 = 127.5 and 0.25 × 255 = 63.75 round to 128 and 64.
    EXPECT_EQ(m.Vertex(0).color, engine::Rgba8(255, 128, 64, 255));

    // Without the centre, 8 quads of 4 vertices remain.
    img->SetFillCenter(false);
    EXPECT_EQ(Built(*img).VertexCount(), 32);
    img->SetFillAmount(0.0009f);
    EXPECT_EQ(Built(*img).VertexCount(), 0) << "below 0.001 nothing is drawn";
}

TEST_F(SlicedFilledImageTest, FillCutsSlicesAlongItsDirection) {
    auto img = Make({200, 100}, Bordered());
    // Right, ending inside the left border column: its three slices, each cut to half.
    img->SetFillAmount(0.025f);
    // The amount is a share of the whole rectangle, not of a slice: 0.025 × 200 = 5 units, so the
    // fill ends at -100 + 5 = -95, halfway through the 10-unit border.
    auto q = Quads(Built(*img));
    ASSERT_EQ(q.size(), 3u);
    for (const auto& quad : q) EXPECT_FLOAT_EQ(quad.z, -95);
    // The texture range shrinks with the quad: half of 0..0.1 is 0.05.
    EXPECT_FLOAT_EQ(Quads(img->GetMesh(), true)[0].z, 0.05f);

    // Left from the right edge: the right column (range 0..0.15) whole, the middle cut.
    img->SetFillDirection(Dir::Left);
    img->SetFillAmount(0.5f);
    // Half of 200 units from the right edge reaches x 0. The left column lies wholly beyond it and
    // is dropped. Columns still come left to right, so q[0] belongs to the middle column and q[3]
    // to the right one.
    q = Quads(Built(*img));
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NEAR(q[0].x, 0, 1e-4) << "middle column cut from its right end at 100 - 0.5 × 200";
    EXPECT_FLOAT_EQ(q[3].x, 70);

    // Up: bottom row whole, middle row cut at y 0.
    img->SetFillDirection(Dir::Up);
    // The amount is still 0.5, here 50 of 100 units: from -50 up to 0. The top row starts at 10
    // and drops out, leaving two quads per column; q[1] is the middle row of the left column.
    q = Quads(Built(*img));
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NEAR(q[1].w, 0, 1e-4);
    img->SetFillDirection(Dir::Down);
    q = Quads(Built(*img));
    ASSERT_EQ(q.size(), 6u);
    // Filling from the top drops the bottom row, so the middle row, -30 to 10, is now first in its
    // column and keeps 0 to 10.
    EXPECT_NEAR(q[0].y, 0, 1e-4) << "middle row cut from the top";
}

TEST_F(SlicedFilledImageTest, NarrowRectanglesShrinkTheBorderAndZeroSlicesAtTheFarEdgeStayOut) {
    // 20 wide with borders 10 + 30: both scaled by 0.5, the middle column has no width.
    auto img = Make({20, 100}, Bordered());
    // Borders of 10 and 30 need 40 units but have 20, so they become 5 and 15: the left column is
    // -10 to -5, the right one -5 to 10. The empty middle column still yields its three quads,
    // hence 9.
    auto q = Quads(Built(*img));
    ASSERT_EQ(q.size(), 9u);
    EXPECT_FLOAT_EQ(q[0].z, -5);
    EXPECT_FLOAT_EQ(q[3].x, -5);
    EXPECT_FLOAT_EQ(q[3].z, -5);
    EXPECT_FLOAT_EQ(q[6].z, 10);

    // No right border: the last column starts at the far edge and is never drawn.
    auto edge = Make({200, 100}, Bordered({10, 10, 0, 10}));
    // Two columns of three rows remain: 6 quads, 24 vertices.
    EXPECT_EQ(Built(*edge).VertexCount(), 24);
}

TEST_F(SlicedFilledImageTest, SpriteWithoutBorderIsOneTrimmedQuadCutDirectly) {
    auto t = std::make_shared<engine::Texture2D>(100, 100);
    auto s = Sprite::CreateTrimmed(t, {0, 0, 100, 100}, {10, 20, 80, 60}, {0.5f, 0.5f});
    auto img = Make({200, 100}, s);
    img->SetFillAmount(0.5f);
    const auto& m = Built(*img);
    ASSERT_EQ(m.VertexCount(), 4);
    // The trimmed part spans 10..90 by 20..80 of the 100-pixel sprite. Stretched over 200 × 100
    // that is x -80..80 and y -30..30, and the half fill cuts it at x 0, where the texture
    // coordinate is 0.5.
    EXPECT_EQ(Quads(m)[0], Vector4(-80, -30, 0, 30));
    EXPECT_EQ(Quads(m, true)[0], Vector4(0.1f, 0.2f, 0.5f, 0.8f));
    EXPECT_FALSE(img->HasBorder());

    img->SetSprite(nullptr);
    EXPECT_EQ(Built(*img).VertexCount(), 4) << "without a sprite, a plain graphic's quad";
}

TEST_F(SlicedFilledImageTest, SettersMarkOnlyOnChange) {
    auto img = Make({200, 100}, Bordered());
    // Clears the mark left by creation. The four calls that follow pass the values already held,
    // so they also pin the defaults: amount 1, centre filled, direction right.
    img->Rebuild();
    img->SetFillAmount(1.0f);
    img->SetFillCenter(true);
    img->SetFillDirection(Dir::Right);
    img->SetSprite(img->GetSprite());
    EXPECT_FALSE(img->IsMeshDirty());
    img->SetFillAmount(3.0f);
    EXPECT_FALSE(img->IsMeshDirty()) << "clamped to 1, unchanged";
    img->SetFillAmount(-1.0f);
    EXPECT_TRUE(img->IsMeshDirty());
    EXPECT_EQ(img->GetFillAmount(), 0.0f);
    img->Rebuild();
    // The multiplier has a lower limit of 0.01, which keeps later divisions by it away from zero.
    // Changing it does not mark the mesh.
    img->SetPixelsPerUnitMultiplier(0);
    EXPECT_EQ(img->GetPixelsPerUnitMultiplier(), 0.01f);
    EXPECT_FALSE(img->IsMeshDirty());
    EXPECT_FLOAT_EQ(img->PixelsPerUnit(), 0.01f);

    auto lv = Make({10, 10}, Bordered());
    lv->SetPixelsPerUnitMultiplier(2);
    const auto v = lv->GetLayoutValues();
    EXPECT_FLOAT_EQ(v.preferredWidth, 20);   // (10 + 30) / 2
    EXPECT_FLOAT_EQ(v.preferredHeight, 30);  // (20 + 40) / 2
    EXPECT_EQ(v.flexibleWidth, -1);
}

TEST_F(SlicedFilledImageTest, WaitsOnceForItsAtlasAndLeavesWhenDisabled) {
    // The count is static and shared by all images in the process, so the checks are relative to
    // its starting value.
    const std::size_t before = SlicedFilledImage::WaitingCount();
    auto late = Sprite::CreateLate("bar", "ui", {0, 0, 8, 8}, {0.5f, 0.5f});
    auto img = Make({20, 20}, late);
    // The override waits for the same atlas as the sprite, and switching the node off and on
    // enters the list anew; the image must still count once.
    img->SetOverrideSprite(Sprite::CreateLate("bar", "ui", {0, 0, 8, 8}, {0.5f, 0.5f}));
    img->GetNode()->SetActive(false);
    img->GetNode()->SetActive(true);
    EXPECT_EQ(SlicedFilledImage::WaitingCount(), before + 1) << "never twice";
    EXPECT_EQ(Built(*img).VertexCount(), 0);
    img->GetNode()->SetActive(false);
    EXPECT_EQ(SlicedFilledImage::WaitingCount(), before);
    // The image has to be active again before the atlas is registered, since a disabled one is not
    // on the list.
    img->GetNode()->SetActive(true);

    auto tex = std::make_shared<engine::Texture2D>(16, 16);
    // Registering ends the wait: the count falls back, the mesh is marked, and the image that gave
    // no vertices now gives one quad.
    engine::LateAtlas::Register(std::make_shared<engine::LateAtlas>(
        "ui", tex, std::vector<std::pair<std::string, Rect>>{{"bar", {0, 0, 8, 8}}}));
    EXPECT_EQ(SlicedFilledImage::WaitingCount(), before);
    EXPECT_TRUE(img->IsMeshDirty());
    EXPECT_EQ(Built(*img).VertexCount(), 4);

    // A destroyed waiting image leaves the list.
    auto other = Make({20, 20}, Sprite::CreateLate("x", "later", {0, 0, 8, 8}, {0.5f, 0.5f}));
    EXPECT_EQ(SlicedFilledImage::WaitingCount(), before + 1);
    // The atlas "later" is not registered in this test, so the destruction alone must take the
    // image off the list.
    w.Engine().DestroyImmediate(other->GetNode());
    EXPECT_EQ(SlicedFilledImage::WaitingCount(), before);
}

TEST_F(SlicedFilledImageTest, HitTestHonoursThresholdFillAndAlpha) {
    auto tex = std::make_shared<engine::Texture2D>(100, 100);
    // With each pixel opaque, a refused point can only come from the fill or the threshold.
    for (auto& p : tex->MutablePixels()) p = {255, 255, 255, 255};
    auto s = Sprite::Create(tex, {0, 0, 100, 100}, {0.5f, 0.5f});
    auto img = Make({100, 100}, s);
    w.Step();
    const auto corners = img->GetRectTransform()->WorldCorners();
    // Turns a fraction of the image into a world point: (0, 0) is the bottom left corner, (1, 1)
    // the top right.
    auto at = [&](float fx, float fy) {
        return Vector2{corners[0].x + fx * (corners[2].x - corners[0].x),
                       corners[0].y + fy * (corners[2].y - corners[0].y)};
    };
    img->SetFillAmount(0.5f);
    EXPECT_TRUE(img->IsRaycastLocationValid(at(0.9f, 0.5f), nullptr)) << "threshold 0: every point";
    img->SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_TRUE(img->IsRaycastLocationValid(at(0.25f, 0.5f), nullptr));
    EXPECT_FALSE(img->IsRaycastLocationValid(at(0.75f, 0.5f), nullptr)) << "opaque but not filled";
    // Alpha reaches at most 1, so a threshold of 1.5 refuses even an opaque, filled point.
    img->SetAlphaHitTestMinimumThreshold(1.5f);
    EXPECT_FALSE(img->IsRaycastLocationValid(at(0.25f, 0.5f), nullptr));

    img->SetAlphaHitTestMinimumThreshold(0.5f);
    for (auto& p : tex->MutablePixels()) p.a = 0;
    EXPECT_FALSE(img->IsRaycastLocationValid(at(0.25f, 0.5f), nullptr)) << "transparent";

    test::ConsoleCapture console;
    tex->SetReadable(false);
    // The pixels are still transparent, yet the point counts as hit: when the texture cannot be
    // read the test accepts it and logs a message. The capture has to exist before this call.
    EXPECT_TRUE(img->IsRaycastLocationValid(at(0.25f, 0.5f), nullptr));
    ASSERT_FALSE(console.Lines().empty());
    EXPECT_NE(
        console.Lines().back().find("Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite "
                                    "texture cannot be read. "),
        std::string::npos);
}

}  // namespace
