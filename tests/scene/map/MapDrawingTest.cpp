/*
 * Renders small scenes through the engine and checks the pixels of mesh outlines, instanced
 * sprites and the map's grid lines. A test calls Screen() to size the picture and place the
 * camera, builds its nodes, then calls Frame(), which steps the world and returns the pixels. The
 * outline and sprite tests take a reference frame first and compare later frames with it, so the
 * order of frames matters. The grid test compares the pixels with the line segments that were
 * submitted. Pixel (x, y) sits at index y * w + x, with w and h kept in the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "scene/SceneTypes.h"
#include "scene/map/InstancedSpriteRenderer.h"
#include "scene/map/OutlineMeshesInLayerFeature.h"
#include "scene/map/OutlineShader.h"
#include "scene/map/SlgMapCtr.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Rgba8;
using engine::Vector2;
using engine::Vector3;

// An engine with a screen of w × h pixels and an orthographic camera showing one world unit a
// pixel, looking along +z from z = -10 (or down from above when `topDown`).
struct Drawing : ::testing::Test {
    test::World world;
    int w = 48, h = 40;
    std::shared_ptr<engine::Camera> camera;

    // As a base constructor this runs before the body of OutlineOnScreen's constructor, so the
    // scene types are registered before a material is created there by shader name.
    Drawing() { PModule::RegisterSceneTypes(); }

    // Call this before Frame() and before indexing pixels with w and h: it sets the engine's
    // screen size and the fixture's copies together, and the pixel checks rely on the two
    // agreeing.
    void Screen(int width, int height, bool topDown = false, Vector3 at = {0, 0, -10}) {
        w = width;
        h = height;
        world.Engine().Screen().width = w;
        world.Engine().Screen().height = h;
        auto n = Node::Create("camera");
        n->SetPosition(at);
        if (topDown) n->SetRotation(engine::Quaternion::FromEuler(90, 0, 0));
        camera = n->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // The size is half the view height: 40 rows give 20 units above and 20 below the centre,
        // which makes one row one unit. The pixel-to-world sums in the tests depend on this.
        camera->orthographicSize = static_cast<float>(h) / 2;
        camera->clearMode = engine::CameraClear::Flat;
        camera->clearColor = {0, 0, 0, 1};
    }
    // Each call advances the world by one step before reading the screen, so changes made since
    // the last call take part in the returned picture.
    std::vector<Rgba8> Frame() {
        world.Step();
        return world.Engine().Service<engine::Renderer>().Screen().Pixels();
    }
};

// A convex polygon of `corners` corners around a centre in the z = 0 plane.
std::shared_ptr<Node> Polygon(Vector2 centre, float radius, int corners, int layer, engine::MaterialPtr mat) {
    auto mesh = std::make_shared<engine::Mesh>();
    // Vertex 0 is the centre, so the corners start at index 1 and the triangles fan out from the
    // middle.
    std::vector<Vector3> v{{centre.x, centre.y, 0}};
    std::vector<int> t;
    for (int i = 0; i < corners; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners) + 0.3f;
        v.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0});
        // The modulo closes the fan: with 7 corners, i = 6 gives (0, 7, 1), joining the last
        // corner to the first.
        t.insert(t.end(), {0, 1 + i, 1 + (i + 1) % corners});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    auto n = Node::Create("polygon");
    n->SetLayer(layer);
    n->AddComponent<engine::MeshFilter>()->mesh = mesh;
    n->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return n;
}

// Installs a render pipeline whose one renderer carries the outline feature, and makes it the
// current pipeline. The outline pointer is the same object the renderer data holds, so tests
// change the live feature through it.
struct OutlineOnScreen : Drawing {
    std::shared_ptr<engine::RenderPipelineAsset> asset = std::make_shared<engine::RenderPipelineAsset>();
    std::shared_ptr<PModule::OutlineMeshesInLayerFeature> outline =
        std::make_shared<PModule::OutlineMeshesInLayerFeature>();
    OutlineOnScreen() {
        auto data = std::make_shared<engine::RendererData>();
        data->rendererFeatures = {outline};
        asset->m_RendererDataList = {data};
        engine::RenderPipelineAsset::SetCurrent(asset);
        outline->settings->outlineMaterial =
            std::make_shared<engine::Material>(PModule::OutlineShader::kName);
        outline->settings->outlineColor = {1, 0, 0, 1};
        // This is a bit mask, while Polygon() takes a layer index: 1 << 3 is 8 and selects layer
        // 3.
        outline->settings->layerToRender = 1 << 3;
    }
};

TEST_F(OutlineOnScreen, MeshesOnTheLayerGetARingOfTheWidthOutsideTheirSilhouette) {
    Screen(48, 40);
    auto blue = std::make_shared<engine::Material>();
    blue->SetMainColor({0, 0, 1, 1});
    // With the camera at the origin, world x = -8 falls at pixel column 16 and radius 9 keeps the
    // shape left of column 26. The second polygon is centred at column 38 and stays right of
    // column 32.
    Polygon({-8, 0}, 9, 7, 3, blue);
    Polygon({14, 6}, 5, 5, 0, blue);  // on another layer: no outline
    // The reference picture needs the feature off. It supplies both the silhouette and the colours
    // expected away from the ring.
    outline->SetActive(false);
    const auto plain = Frame();
    const Rgba8 red{255, 0, 0, 255}, mesh{0, 0, 255, 255};
    auto silhouette = [&](int x, int y) {
        // Both polygons are blue, so column 30, in the gap between them, tells them apart.
        return x < 30 && plain[static_cast<std::size_t>(y) * w + x] == mesh;  // the outlined one
    };
    outline->SetActive(true);
    for (float width : {1.0f, 3.0f}) {
        outline->settings->outlinePixelWidth = width;
        // The bool is the index: pictures[1] holds the separable method and pictures[0] the other
        // one.
        std::vector<Rgba8> pictures[2];
        for (bool separable : {true, false}) {
            outline->settings->useSeperableAxisMethod = separable;
            // Settings are written first, then Create() is called, then the frame is drawn; the
            // same order is kept for the zero width below.
            outline->Create();
            pictures[separable] = Frame();
        }
        EXPECT_EQ(pictures[0], pictures[1]) << width;
        const auto& px = pictures[1];
        int ring = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Searches the whole picture for the nearest silhouette pixel. The distance is 0
                // on the mesh itself.
                float d = INFINITY;
                for (int v = 0; v < h; ++v)
                    for (int u = 0; u < w; ++u)
                        if (silhouette(u, v)) d = std::min(d, std::hypot(float(u - x), float(v - y)));
                const Rgba8 p = px[static_cast<std::size_t>(y) * w + x];
                const Rgba8 before = plain[static_cast<std::size_t>(y) * w + x];
                // Pixels between width and width + 1 are left unchecked, as the ring fades out
                // there. For width 3, distance 3 must be pure red, 3.16 may be a blend, and 4 must
                // be unchanged.
                if (d == 0 || d >= width + 1) {
                    ASSERT_EQ(p, before) << width << " at " << x << "," << y;
                } else if (d <= width) {
                    ASSERT_EQ(p, red) << width << " at " << x << "," << y;
                    ++ring;
                }
            }
        // Without this count the loop could pass on a picture in which no pixel fell inside the
        // ring.
        EXPECT_GT(ring, 20);
        EXPECT_EQ(plain[20 * w + 14], mesh);  // the other mesh drew as it was
    }
    outline->settings->outlinePixelWidth = 0;
    outline->Create();
    EXPECT_EQ(Frame(), plain);
}

TEST_F(Drawing, InstancedSpritesShowThePixelsOfPlainSprites) {
    Screen(40, 24);
    // Red and green encode the texel's column and row, so a wrong texture part or a flip shows as
    // a colour difference. Blue is 90 throughout and marks sprite pixels for the count below.
    auto tex = std::make_shared<engine::Texture2D>(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            tex->SetPixel(x, y,
                          {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 16), 90, 255});
    auto quad = std::make_shared<engine::Mesh>();
    quad->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    quad->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    quad->SetTriangles({0, 1, 2, 2, 3, 0});
    auto mat = std::make_shared<engine::Material>(PModule::InstancedSpriteRenderer::kShader);
    struct Case {
        engine::Rect part;
        Vector2 pivot;
        float ppu;
        Vector3 at;
    };
    // The cases vary the texture part, the pivot (the middle, then two opposite corners) and the
    // ppu, so an error in offset or scale moves at least one picture.
    const Case cases[] = {{{0, 0, 32, 16}, {0.5f, 0.5f}, 1, {-3, 1, 0}},
                          {{4, 2, 12, 10}, {0, 0}, 0.5f, {-18, -10, 0}},
                          {{20, 8, 12, 8}, {1, 1}, 2, {17, 11, 0}}};
    std::vector<std::shared_ptr<Node>> nodes;
    for (const Case& c : cases) {
        auto n = Node::Create("sprite");
        n->SetPosition(c.at);
        n->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprite::Create(tex, c.part, c.pivot, c.ppu);
        nodes.push_back(n);
    }
    const auto plain = Frame();
    for (auto& n : nodes) {
        auto inst = n->AddComponent<PModule::InstancedSpriteRenderer>();
        inst->quadMesh = quad;
        inst->mat = mat;
    }
    // This extra step must come before the comparison frame: the assertion after it proves that
    // the plain renderers are off, so the next picture cannot simply show them again.
    world.Step();  // the instances start
    for (auto& n : nodes) ASSERT_FALSE(n->GetComponent<engine::SpriteRenderer>()->GetEnabled());
    const auto instanced = Frame();
    int lit = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const Rgba8 a = plain[i], b = instanced[i];
        // One level of difference is allowed for rounding. The bytes are promoted to int before
        // subtracting, so a negative difference does not wrap.
        ASSERT_LE(std::abs(a.r - b.r), 1) << i % w << "," << i / w;
        ASSERT_LE(std::abs(a.g - b.g), 1) << i % w << "," << i / w;
        ASSERT_LE(std::abs(a.b - b.b), 1) << i % w << "," << i / w;
        lit += a.b == 90;
    }
    // Two black pictures would also match, so enough pixels of the reference must carry the marker
    // blue.
    EXPECT_GT(lit, 300);
    // One material for all, no copies.
    for (auto& n : nodes)
        EXPECT_EQ(n->GetComponent<PModule::InstancedSpriteRenderer>()
                      ->Quad()
                      ->GetComponent<engine::MeshRenderer>()
                      ->GetSharedMaterial(),
                  mat);
}

TEST_F(Drawing, TheGridOutlineSeenFromAboveLiesOnCellEdgesOnly) {
    Screen(64, 64, true, {6, 20, 6});
    auto node = Node::Create("map");
    // The node stays inactive until the map's fields are filled in, so the component first becomes
    // active with its final size, radius and material.
    node->SetActive(false);
    auto map = node->AddComponent<PModule::SlgMapCtr>();
    map->mapSize = {3, 3};
    map->radius = 4;
    map->tileRealRraw = false;
    map->outlineMat = std::make_shared<engine::Material>("Standard/Unlit");
    map->showOutline = true;
    node->SetActive(true);
    const auto px = Frame();
    const auto& drawn = engine::ImmediateLines::Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    std::vector<std::pair<Vector3, Vector3>> segments;
    // Points come in pairs, one pair a segment, and are moved to world space by the batch's
    // matrix. Testing i + 1 against the size also copes with an empty list.
    for (std::size_t i = 0; i + 1 < drawn[0].points.size(); i += 2)
        segments.push_back({drawn[0].matrix.TransformPoint(drawn[0].points[i]),
                            drawn[0].matrix.TransformPoint(drawn[0].points[i + 1])});
    const auto rot = camera->GetNode()->GetRotation();
    const Vector3 right = rot * Vector3(1, 0, 0), up = rot * Vector3(0, 1, 0),
                  eye = camera->GetNode()->GetPosition();
    // Measures in the x-z plane and ignores height, since the camera looks straight down. Clamping
    // t to 0..1 keeps the nearest point on the segment instead of on its endless line.
    auto distance = [&](Vector3 p) {
        float best = INFINITY;
        for (const auto& [a, b] : segments) {
            const Vector2 pa(p.x - a.x, p.z - a.z), ab(b.x - a.x, b.z - a.z);
            const float t = std::clamp((pa.x * ab.x + pa.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
            best = std::min(best, std::hypot(pa.x - ab.x * t, pa.y - ab.y * t));
        }
        return best;
    };
    int lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps a pixel's centre to the world: at w = 64, column 32 is 0.5 units right of the
            // eye, so world x is 6.5.
            const Vector3 p = eye + right * (x + 0.5f - w / 2.0f) + up * (y + 0.5f - h / 2.0f);
            const bool on = px[static_cast<std::size_t>(y) * w + x] != Rgba8(0, 0, 0, 255);
            if (on) {
                ++lit;
                ASSERT_LE(distance(p), 1.0f) << x << "," << y;
            }
        }
    // Every segment shows: a pixel next to its middle is lit (a line along pixel edges lights the
    // row or column on one side).
    for (const auto& [a, b] : segments) {
        // The reverse mapping: a middle straight below the eye gives 0 + 32, hence pixel 32 on
        // both axes.
        const Vector3 m = (a + b) * 0.5f - eye;
        const int x = static_cast<int>(std::floor(Vector3::Dot(m, right) + w / 2.0f));
        const int y = static_cast<int>(std::floor(Vector3::Dot(m, up) + h / 2.0f));
        // Keeps the 3 × 3 neighbourhood read below inside the picture.
        ASSERT_TRUE(x >= 1 && y >= 1 && x < w - 1 && y < h - 1);
        bool seen = false;
        for (int v = y - 1; v <= y + 1; ++v)
            for (int u = x - 1; u <= x + 1; ++u)
                seen |= px[static_cast<std::size_t>(v) * w + u] != Rgba8(0, 0, 0, 255);
        EXPECT_TRUE(seen) << x << "," << y;
    }
    EXPECT_GT(lit, 60);
}

}  // namespace
