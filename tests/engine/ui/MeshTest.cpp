/*
 * Checks the vertices that images and texts build, and when they build them. Some tests change a
 * graphic on a canvas and let Step rebuild what is marked dirty, after which the mesh effects on
 * the node edit the result; others call the ImageMesh builders directly with a rectangle and
 * compare corners and texture coordinates. The Bordered sprites lie on a 100 by 100 texture, so a
 * coordinate of 0.3 there means texel 30. Late atlases give a waiting sprite its texture, and the
 * layout test ends by rebuilding without a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphTextures.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "support/World.h"

namespace {

using engine::Color;
using engine::FillShape;
using engine::Image;
using engine::ImageType;
using engine::MeshVertex;
using engine::Node;
using engine::Rect;
using engine::RectTransform;
using engine::Rgba8;
using engine::Sprite;
using engine::Vector2;
using engine::Vector3;
using engine::VertexList;

std::shared_ptr<Node> MakeCanvas() {
    auto n = Node::Create("Canvas");
    n->AddComponent<engine::Canvas>();
    return n;
}

template <class T>
std::shared_ptr<T> Add(Node* parent, Vector2 size) {
    auto n = Node::Create("g", parent);
    auto g = n->AddComponent<T>();
    // The rectangle comes with the component. The pivot stays in the centre, so a size of (10, 20)
    // runs from (-5, -10) to (5, 10).
    n->GetComponent<RectTransform>()->SetSizeDelta(size);
    return g;
}

// A sprite over a 100 × 100 texture.
engine::SpritePtr Bordered(Rect rect, engine::Vector4 border, Rect textureRect = {}) {
    auto t = std::make_shared<engine::Texture2D>(100, 100);
    auto s = textureRect.width > 0 ? Sprite::CreateTrimmed(t, rect, textureRect, {0.5f, 0.5f})
                                   : Sprite::Create(t, rect, {0.5f, 0.5f});
    // The order is left, bottom, right, top, as the sprite metrics below show with a border of (8,
    // 2, 6, 50).
    s->SetBorder(border);
    return s;
}

// Appends a vertex and records how many vertices it saw.
class Counter : public engine::Component, public engine::MeshEffect {
public:
    // Shared by several counters so that their order shows; it has to be set before the first mesh
    // is built, since EditMesh writes through it.
    std::vector<int>* seen = nullptr;
    void EditMesh(VertexList& mesh) override {
        // Counts before adding, so two effects on a quad see 4 and 5 vertices and leave 6.
        seen->push_back(mesh.VertexCount());
        mesh.AddVertex({1, 2, 0}, {1, 2, 3, 4}, {0, 0});
    }
};

class Failing : public engine::Component, public engine::MeshEffect {
public:
    void EditMesh(VertexList&) override { throw std::runtime_error("effect failed"); }
};

TEST(MeshPathTest, DirtyGraphicsRebuildAfterLateUpdatesThenTheirEffects) {
    test::World w;
    auto canvas = MakeCanvas();
    auto img = Add<Image>(canvas.get(), {10, 20});
    int dirtied = 0;
    img->MeshDirtied().Add([&] { ++dirtied; });
    std::vector<int> seen;
    auto first = img->GetNode()->AddComponent<Counter>();
    auto second = img->GetNode()->AddComponent<Counter>();
    first->seen = second->seen = &seen;
    w.Step();
    ASSERT_EQ(img->GetMesh().VertexCount(), 6) << "a quad and one vertex from each effect";
    EXPECT_EQ(seen, (std::vector<int>{4, 5})) << "effects in component order";
    EXPECT_EQ(img->GetMesh().Vertex(0).position, Vector3(-5, -10, 0));
    EXPECT_EQ(img->GetMesh().Vertex(2).position, Vector3(5, 10, 0));
    EXPECT_EQ(img->MeshBuildCount(), 1u);

    // The same value marks nothing; a change marks once, tells, and rebuilds in the next pass.
    dirtied = 0;
    img->SetColor(Color::white);
    img->SetSprite(nullptr);
    EXPECT_FALSE(img->IsMeshDirty());
    second->SetEnabled(false);
    img->SetColor({1, 0, 0, 0.5f});
    EXPECT_TRUE(img->IsMeshDirty());
    EXPECT_EQ(dirtied, 1);
    w.Step();
    EXPECT_EQ(img->MeshBuildCount(), 2u);
    EXPECT_EQ(img->GetMesh().VertexCount(), 5) << "a disabled effect does not run";
    EXPECT_EQ(img->GetMesh().Vertex(0).color, Rgba8(255, 0, 0, 128));

    // Moving the rectangle around its pivot marks the mesh; an inactive graphic waits.
    img->GetNode()->GetComponent<RectTransform>()->SetPivot({0, 0});
    EXPECT_TRUE(img->IsMeshDirty());
    img->GetNode()->SetActive(false);
    w.Step();
    // The mark outlives the time spent inactive: this Step built nothing, and the one after
    // SetActive(true) builds the moved mesh.
    EXPECT_EQ(img->MeshBuildCount(), 2u);
    img->GetNode()->SetActive(true);
    w.Step();
    EXPECT_EQ(img->GetMesh().Vertex(0).position, Vector3(0, 0, 0));

    // A failing effect is reported; the frame and other graphics go on.
    img->GetNode()->AddComponent<Failing>();
    auto other = Add<Image>(canvas.get(), {4, 4});
    img->MarkMeshDirty();
    w.Step();
    ASSERT_FALSE(w.Errors().empty());
    EXPECT_NE(w.Errors().back().find("effect failed"), std::string::npos);
    EXPECT_EQ(other->GetMesh().VertexCount(), 4);
}

// The quads of a mesh as {x0, y0, x1, y1} of positions (bottom-left and top-right corners).
std::vector<std::array<float, 4>> Quads(const VertexList& m) {
    std::vector<std::array<float, 4>> out;
    // Each quad has four vertices of its own, with opposite corners at offsets 0 and 2; a
    // remainder of fewer than four is left out.
    for (int i = 0; i + 3 < m.VertexCount(); i += 4)
        out.push_back({m.Vertex(i).position.x, m.Vertex(i).position.y, m.Vertex(i + 2).position.x,
                       m.Vertex(i + 2).position.y});
    return out;
}

TEST(ImageMeshTest, SimpleAndSlicedKeepTrimAndBorders) {
    const Rgba8 c{255, 255, 255, 255};
    // Simple: the trimmed margins stay in proportion; the texture is the kept part.
    auto trimmed = Bordered({0, 0, 40, 20}, {}, {10, 0, 20, 20});
    VertexList m;
    engine::ImageMesh::Simple(m, trimmed.get(), {0, 0, 80, 40}, c, false);
    ASSERT_EQ(Quads(m).size(), 1u);
    // The kept part leaves 10 of 40 pixels free on either side. Scaled by 2 to the 80 by 40 target
    // that is 20, hence 20 to 60.
    EXPECT_EQ(Quads(m)[0], (std::array<float, 4>{20, 0, 60, 40}));
    EXPECT_EQ(m.Vertex(2).uv0, Vector2(0.3f, 0.2f));
    m.Clear();
    engine::ImageMesh::Simple(m, trimmed.get(), {-40, -10, 80, 20}, c, true);
    // Height 20 allows a width of 40 at the sprite's 2 to 1, so the whole sprite runs from -20 to
    // 20; the trimmed margins take 10 off each side.
    EXPECT_EQ(Quads(m)[0], (std::array<float, 4>{-10, -10, 10, 10})) << "kept aspect around the pivot";

    // Sliced: nine slices, 36 vertices and 54 indices; 32 without the middle.
    auto framed = Bordered({0, 0, 30, 30}, {10, 10, 10, 10});
    m.Clear();
    engine::ImageMesh::Sliced(m, *framed, {0, 0, 100, 50}, c, 1, true);
    EXPECT_EQ(m.VertexCount(), 36);
    EXPECT_EQ(m.IndexCount(), 54);
    EXPECT_EQ(Quads(m)[4], (std::array<float, 4>{10, 10, 90, 40})) << "the middle stretches";
    EXPECT_EQ(m.Vertex(16).uv0, Vector2(0.1f, 0.1f)) << "inner texture corner";
    m.Clear();
    engine::ImageMesh::Sliced(m, *framed, {0, 0, 100, 50}, c, 1, false);
    EXPECT_EQ(m.VertexCount(), 32);
    // Narrower than the borders: both shrink in proportion and the middle column has no width.
    m.Clear();
    engine::ImageMesh::Sliced(m, *framed, {0, 0, 10, 50}, c, 2, true);
    const auto q = Quads(m);
    // Two borders of 10 / 2 = 5 fill the width of 10. The middle column is left out, so two
    // columns by three rows remain.
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0], (std::array<float, 4>{0, 0, 5, 5})) << "borders of 10 pixels at 2 per unit";
    EXPECT_EQ(q[3][0], 5.0f);
}

TEST(ImageMeshTest, TiledRepeatsAndStaysBounded) {
    const Rgba8 c{255, 255, 255, 255};
    auto plain = Bordered({0, 0, 10, 10}, {});
    VertexList m;
    engine::ImageMesh::Tiled(m, *plain, {0, 0, 35, 10}, c, 1, true);
    const auto q = Quads(m);
    ASSERT_EQ(q.size(), 4u);
    // The tile starting at 30 has room for 5 of its 10 pixels; vertex 14 = 3 * 4 + 2 is its
    // top-right corner, at 5 of 100 texels.
    EXPECT_EQ(q[3], (std::array<float, 4>{30, 0, 35, 10}));
    EXPECT_FLOAT_EQ(m.Vertex(14).uv0.x, 0.05f) << "the last tile is cut with its texture";
    m.Clear();
    engine::ImageMesh::Tiled(m, *plain, {0, 0, 1e6f, 1e6f}, c, 1, true);
    // Uncapped, this would take 100,000 by 100,000 tiles, 10 to the power of 10, more than a
    // 32-bit int can count.
    EXPECT_LE(m.VertexCount() / 4, Image::kMaxTiles);
    EXPECT_GT(m.VertexCount(), 0);
}

TEST(ImageMeshTest, FillsCutLinearlyAndRadially) {
    const Rgba8 c{255, 255, 255, 255};
    // In the straight fills the last vertex is the bottom-right corner: a quarter from the left
    // ends at 40 * 0.25 = 10, while from the right the quad spans 30 to 40 and ends at 40. The
    // corner turn of 0.25 is 22.5 degrees, whose tangent 0.4142 times the height 20 gives 8.28.
    const Rect r{0, 0, 40, 20};
    struct Case {
        FillShape method;
        int origin;
        bool clockwise;
        float amount;
        int vertices;
        Vector3 last;  // the last vertex written
    } cases[] = {
        {FillShape::Horizontal, 0, true, 0.25f, 4, {10, 0, 0}},
        {FillShape::Horizontal, 1, true, 0.25f, 4, {40, 0, 0}},
        {FillShape::Vertical, 1, true, 0.5f, 4, {40, 10, 0}},
        // Half a quarter turn from the bottom left reaches the opposite corner.
        {FillShape::AroundCorner, 0, true, 0.5f, 4, {40, 20, 0}},
        {FillShape::AroundCorner, 0, false, 0.25f, 4, {40, 20 * 0.41421354f, 0}},
        // From below, clockwise: the two left quarters first, full.
        {FillShape::AroundCentre, 0, true, 0.5f, 8, {20, 10, 0}},
        {FillShape::AroundEdge, 0, true, 1.0f, 8, {40, 0, 0}},
        {FillShape::Horizontal, 0, true, 0.0005f, 0, {}},
    };
    for (const Case& k : cases) {
        VertexList m;
        engine::ImageMesh::Filled(m, nullptr, r, c, k.method, k.origin, k.clockwise, k.amount, false);
        const int n = m.VertexCount();
        ASSERT_EQ(n, k.vertices) << static_cast<int>(k.method) << " " << k.amount;
        // An empty mesh has no last vertex, and n - 1 would be -1.
        if (n == 0) continue;
        const Vector3 got = m.Vertex(n - 1).position;
        EXPECT_NEAR(got.x, k.last.x, 1e-3) << static_cast<int>(k.method) << " " << k.amount;
        EXPECT_NEAR(got.y, k.last.y, 1e-3) << static_cast<int>(k.method) << " " << k.amount;
    }
}

TEST(ImageMeshTest, ImagesPickTheirKindAndReportLayoutValues) {
    test::World w;
    auto canvas = MakeCanvas();
    auto img = Add<Image>(canvas.get(), {100, 50});
    img->SetSprite(Bordered({0, 0, 30, 30}, {10, 10, 10, 10}));
    img->SetImageType(ImageType::Sliced);
    w.Step();
    EXPECT_EQ(img->GetMesh().VertexCount(), 36);
    img->SetImageType(ImageType::Filled);
    img->SetFillAmount(2.0f);
    EXPECT_EQ(img->GetFillAmount(), 1.0f);
    // NaN compares false with every bound, so clamping by comparison alone can let it through;
    // here it becomes 0.
    img->SetFillAmount(std::nanf(""));
    EXPECT_EQ(img->GetFillAmount(), 0.0f);
    w.Step();
    EXPECT_EQ(img->GetMesh().VertexCount(), 0);
    const engine::LayoutValues v = img->GetLayoutValues();
    EXPECT_EQ(v.preferredWidth, 30);
    EXPECT_EQ(v.minWidth, 0) << "only sliced and tiled images have a minimum";
}

TEST(SpriteTest, MetricsAndLateAtlases) {
    auto s = Bordered({10, 10, 40, 20}, {8, 2, 6, 50}, {12, 10, 30, 20});
    // Of the 20 in height the bottom border takes 2, which leaves 18 for the top instead of 50.
    EXPECT_EQ(s->Border(), engine::Vector4(8, 2, 6, 18)) << "the top keeps within the rect";
    EXPECT_EQ(s->Padding(), engine::Vector4(2, 0, 8, 0));
    EXPECT_EQ(s->OuterUv(), engine::Vector4(0.12f, 0.1f, 0.42f, 0.3f));
    // Borders count from the full rect, not the trimmed one. On the left 8 - 2 = 6 texels remain
    // past the padding, so 0.12 + 0.06 = 0.18; on the right the padding of 8 is wider than the
    // border of 6, so the inner edge stays at the outer 0.42.
    EXPECT_EQ(s->InnerUv(), engine::Vector4(0.18f, 0.12f, 0.42f, 0.12f));
    EXPECT_EQ(s->MinimumSize(), Vector2(14, 20));

    test::World w;
    auto late = Sprite::CreateLate("hero", "atlas1", {0, 0, 8, 8}, {0.5f, 0.5f});
    EXPECT_FALSE(late->HasTexture());
    auto canvas = MakeCanvas();
    auto img = Add<Image>(canvas.get(), {8, 8});
    img->SetSprite(late);
    w.Step();
    EXPECT_EQ(img->GetMesh().VertexCount(), 0) << "nothing to draw while the atlas is missing";
    std::vector<std::string> heard;
    const auto id = engine::LateAtlas::Registered().Add([&](const engine::LateAtlas& a) {
        heard.push_back(a.Tag() + (a.CanBindTo(*late) ? ":binds" : ":not"));
    });
    auto tex = std::make_shared<engine::Texture2D>(32, 32);
    engine::LateAtlas::Register(std::make_shared<engine::LateAtlas>(
        "other", tex, std::vector<std::pair<std::string, Rect>>{{"hero", {0, 0, 4, 4}}}));
    // The first atlas holds the same sprite name, hero, but another tag, and the name alone does
    // not bind.
    EXPECT_FALSE(late->HasTexture());
    engine::LateAtlas::Register(std::make_shared<engine::LateAtlas>(
        "atlas1", tex, std::vector<std::pair<std::string, Rect>>{{"hero", {16, 0, 16, 8}}}));
    // The callback captures locals of this test by reference, while the list of listeners belongs
    // to no object of the test, so it has to go before they do.
    engine::LateAtlas::Registered().Remove(id);
    EXPECT_EQ(heard, (std::vector<std::string>{"other:not", "atlas1:binds"}));
    ASSERT_EQ(late->Texture(), tex);
    EXPECT_EQ(late->GetRect(), Rect(16, 0, 16, 8));
    EXPECT_EQ(late->Pivot(), Vector2(8, 4));
    EXPECT_TRUE(img->IsMeshDirty()) << "the waiting image heard of the atlas";
    w.Step();
    EXPECT_EQ(img->GetMesh().VertexCount(), 4);
    EXPECT_EQ(img->GetMesh().Vertex(2).uv0, Vector2(1, 0.25f));
}

TEST(TextMeshTest, GlyphQuadsFromTheGlyphTextures) {
    test::World w;
    auto canvas = MakeCanvas();
    auto text = Add<engine::Text>(canvas.get(), {200, 100});
    text->SetText("Ab c\nd");
    w.Step();
    const VertexList& m = text->GetMesh();
    ASSERT_EQ(m.VertexCount(), 16) << "no quads for the space and the line break";
    ASSERT_EQ(m.Parts().size(), 1u) << "one page for one font and size";
    const auto page = m.Parts()[0].texture;
    ASSERT_TRUE(page);
    EXPECT_EQ(text->MainTexture(), page);
    // The quad of 'A' samples an ink box that holds covered texels.
    const Vector2 uvMin = m.Vertex(3).uv0, uvMax = m.Vertex(1).uv0;
    // Text quads hold these corners at offsets 3 and 1, unlike the image quads with 0 and 2.
    EXPECT_LT(uvMin.x, uvMax.x);
    EXPECT_LT(uvMin.y, uvMax.y);
    int covered = 0;
    for (int y = static_cast<int>(uvMin.y * page->Height()); y < static_cast<int>(uvMax.y * page->Height());
         ++y)
        for (int x = static_cast<int>(uvMin.x * page->Width()); x < static_cast<int>(uvMax.x * page->Width());
             ++x)
            covered += page->GetPixel(x, y).a > 128;
    EXPECT_GT(covered, 10);
    // A second size is a second page; glyphs render once.
    auto& textures = text->GetFont()->Textures();
    const auto renders = textures.RenderCount();
    text->SetFontSize(30);
    w.Step();
    EXPECT_NE(text->GetMesh().Parts()[0].texture, page);
    text->SetText("Ab");
    w.Step();
    // The count was taken before the size change. The Step at size 30 adds four glyphs and the
    // shorter text adds none, as both its letters are already rendered at that size.
    EXPECT_EQ(textures.RenderCount(), renders + 4) << "A, b, c, d once at the new size";

    // A rich text lays out and rebuilds its mesh at once when asked.
    auto rich = Add<engine::RichText>(canvas.get(), {200, 50});
    rich->SetText("<b>x</b>y", true);
    // The tags take no quads: x and y alone make 2 * 4 = 8, without a Step.
    EXPECT_EQ(rich->GetMesh().VertexCount(), 8);
}

TEST(LayoutTest, SizeToContentFollowsTheTextAndRebuildsAtOnceWhenAsked) {
    test::World w;
    auto canvas = MakeCanvas();
    auto text = Add<engine::Text>(canvas.get(), {10, 10});
    text->SetText("hello");
    auto fit = text->GetNode()->AddComponent<engine::SizeToContent>();
    fit->SetWidthFit(engine::SizeFit::Preferred);
    fit->SetHeightFit(engine::SizeFit::Preferred);
    w.Step();
    auto rt = text->GetNode()->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->GetRect().width, text->PreferredWidth());
    EXPECT_GT(rt->GetRect().height, 0);
    const float before = rt->GetRect().width;
    const auto builds = text->MeshBuildCount();
    text->SetText("hello, world");
    // Does the sizing and the mesh in one go. Text and width have both changed, but the mesh is
    // built once.
    engine::UiLayout::RebuildNow(*rt);
    EXPECT_GT(rt->GetRect().width, before) << "sized now, not at the next frame";
    EXPECT_EQ(text->MeshBuildCount(), builds + 1);
    EXPECT_FALSE(text->IsMeshDirty());
    EXPECT_EQ(engine::UiLayout::Of(*text->GetNode()).preferredWidth, text->PreferredWidth());
}

}  // namespace
