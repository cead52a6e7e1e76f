/*
 * Checks the cell shapes used by the map: their radii and corners, the position of a cell from its
 * column and row, and the tile nodes built from them. Shapes() supplies the expected numbers at
 * radius 1 to both the geometry test and the tile test. The later tests change public fields or
 * call Init() again to pin down when values are recomputed. Tests that create tile nodes hold a
 * test::World, while the purely numeric ones do without it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/object/Node.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderers.h"
#include "scene/map/Metrics.h"
#include "support/World.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using namespace PModule;

// Compares without tolerance, so the expected values have to be the exact floats the arithmetic
// yields. The actual vector is printed on failure.
void ExpectVec(const Vector3& got, const Vector3& want) {
    EXPECT_TRUE(got.EqualsExact(want)) << got.x << ", " << got.y << ", " << got.z;
}

// The corner order matters, because tiles are fanned from corner 0. The vectors right and bottom
// are the x-z steps to the next column and the next row.
struct Shape {
    std::shared_ptr<Metrics> m;
    const char* name;
    float out, in;
    std::vector<Vector3> corners;
    Vector2 right, bottom;
};

// The four shapes at radius 1, exactly as single-precision arithmetic gives them.
std::vector<Shape> Shapes() {
    // These are the square root of one half and half the square root of three. For Metrics4_90 the
    // radius given is the side length: corners lie at ±0.5, which puts them 0.7071 from the
    // centre.
    const float s = 0.70710677f, h = 0.8660254f;
    return {
        {std::make_shared<Metrics4_0>(1),
         "Metrics4_0",
         1,
         s,
         {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}},
         {2, 0},
         {1, -1}},
        {std::make_shared<Metrics4_90>(1),
         "Metrics4_90",
         s,
         1,
         {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}},
         {1, 0},
         {0, -1}},
        {std::make_shared<Metrics6_0>(1),
         "Metrics6_0",
         1,
         h,
         {{0, 0, 1}, {h, 0, 0.5f}, {h, 0, -0.5f}, {0, 0, -1}, {-h, 0, -0.5f}, {-h, 0, 0.5f}},
         {2 * h, 0},
         {h, -1.5f}},
        {std::make_shared<Metrics6_90>(1),
         "Metrics6_90",
         1,
         h,
         {{-1, 0, 0}, {-0.5f, 0, h}, {0.5f, 0, h}, {1, 0, 0}, {0.5f, 0, -h}, {-0.5f, 0, -h}},
         {1.5f, -h},
         {0, -2 * h}},
    };
}

TEST(Metrics, ShapesHaveTheirRadiiCornersAndOffsets) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.m->MeshName(), s.name);
        EXPECT_EQ(s.m->RadiusOut, s.out);
        EXPECT_EQ(s.m->RadiusIn, s.in);
        EXPECT_EQ(s.m->EdgeNum, static_cast<int>(s.corners.size()));
        // Asserted before the dereference below, since a shape without corners has no array.
        ASSERT_TRUE(s.m->VerticsArr);
        ASSERT_EQ(s.m->VerticsArr->size(), s.corners.size());
        for (std::size_t i = 0; i < s.corners.size(); ++i) ExpectVec((*s.m->VerticsArr)[i], s.corners[i]);
        EXPECT_TRUE(s.m->cellDtRight.EqualsExact(s.right));
        EXPECT_TRUE(s.m->cellDtBottom.EqualsExact(s.bottom));
    }
    EXPECT_EQ(Metrics(1).MeshName(), "Metrics");
    EXPECT_EQ(Metrics(1).EdgeNum, 0);
}

TEST(Metrics, CellPositions) {
    struct Case {
        std::shared_ptr<Metrics> m;
        int x, y;
        Vector3 want;
    };
    // Shapes with staggered cells shift odd columns or odd rows. For Metrics6_90 column 1 gives
    // (1.5, -0.866), while column 2 gives (3, 0), the shift being gone again. For Metrics4_0 cell
    // (1, 1) gives x = 1 * 2 + 1 = 3, the last 1 coming from the odd row.
    const Case cases[] = {
        {std::make_shared<Metrics4_90>(2), 3, 2, {6, 0, -4}},
        {std::make_shared<Metrics6_90>(1), 1, 0, {1.5f, 0, -0.8660254f}},
        {std::make_shared<Metrics6_90>(1), 2, 0, {3, 0, 0}},
        {std::make_shared<Metrics6_90>(1), 0, 1, {0, 0, -1.7320508f}},
        {std::make_shared<Metrics6_90>(1), -1, 0, {-1.5f, 0, -0.8660254f}},  // odd by the lowest bit
        {std::make_shared<Metrics4_0>(1), 0, 1, {1, 0, -1}},
        {std::make_shared<Metrics4_0>(1), 1, 1, {3, 0, -1}},
        {std::make_shared<Metrics4_0>(1), 0, -1, {1, 0, 1}},
        {std::make_shared<Metrics6_0>(1), 1, 1, {3 * 0.8660254f, 0, -1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m->MeshName() + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        ExpectVec(c.m->GetPositon(c.x, c.y), c.want);
    }
    auto sq = std::make_shared<Metrics4_90>(2);
    EXPECT_FLOAT_EQ(sq->RadiusOut, 1.4142135f);
    // The offsets are read at call time.
    sq->cellDtRight = {5, 9};
    sq->cellDtBottom = {7, -3};
    // Square cells use just right.x and bottom.y, so the 9 and the 7 must not appear in the
    // result.
    ExpectVec(sq->GetPositon(1, 1), {5, 0, -3});
}

TEST(Metrics, InitWithinToleranceChangesNothing) {
    Metrics4_90 m(1);
    // Overwritten values act as markers: they survive if Init() leaves early and are replaced if
    // it rebuilds.
    m.RadiusOut = 7;
    m.EdgeNum = 2;
    m.Init(1.0000001f);  // within a millionth of the last radius
    EXPECT_EQ(m.RadiusOut, 7);
    EXPECT_EQ(m.EdgeNum, 2);
    // A real change of radius restores both fields: 2 * 0.7071 for RadiusOut and 4 edges.
    m.Init(2);
    EXPECT_FLOAT_EQ(m.RadiusOut, 1.4142135f);
    EXPECT_EQ(m.EdgeNum, 4);
    EXPECT_EQ(m.CurRadius(), 2);
    // Zero, negative zero and a denormal number all count as no radius, leaving zero edges and a
    // null corner array.
    for (float r : {0.0f, 5e-45f, -0.0f}) {
        Metrics6_90 none(r);
        EXPECT_EQ(none.EdgeNum, 0);
        EXPECT_FALSE(none.VerticsArr);
        EXPECT_EQ(none.RadiusOut, 0);
    }
}

TEST(Metrics, TilesAreFansWithCornersOfTheirOwn) {
    test::World world;
    auto mat = std::make_shared<engine::Material>("Standard/Unlit");
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        auto tile = s.m->CreateTile({mat, true, false});
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->GetParent(), nullptr);
        ExpectVec(tile->GetPosition(), Vector3::zero);
        auto filter = tile->GetComponent<engine::MeshFilter>();
        auto collider = tile->GetComponent<engine::MeshCollider>();
        auto renderer = tile->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(filter && collider && renderer);
        // Filter and collider share one mesh, so what is drawn and what rays hit have the same
        // shape.
        EXPECT_EQ(filter->mesh, collider->sharedMesh);
        EXPECT_TRUE(collider->convex);
        EXPECT_EQ(renderer->GetSharedMaterial(), mat);
        const engine::Mesh& mesh = *filter->mesh;
        EXPECT_EQ(mesh.GetName(), s.name);
        // A fan over c corners has c - 2 triangles, and vertices are not shared: a square gives 6
        // and a hexagon 12. That is why index i simply equals i.
        const std::size_t n = 3 * (s.corners.size() - 2);
        ASSERT_EQ(mesh.Vertices().size(), n);
        ASSERT_EQ(mesh.Triangles().size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(mesh.Triangles()[i], static_cast<int>(i));
            ExpectVec(mesh.Normals()[i], Vector3::up);  // clockwise from above: every face up
        }
        // Triangle k is (corner 0, corner k, corner k + 1).
        ExpectVec(mesh.Vertices()[3], s.corners[0]);
        // Entries 3 to 5 form the triangle with k = 2, which a square has too.
        ExpectVec(mesh.Vertices()[4], s.corners[2]);
        ExpectVec(mesh.Vertices()[5], s.corners[3]);
        EXPECT_EQ(mesh.GetBounds().extents.y, 0);
    }
}

TEST(Metrics, TileRequestsWithoutNodeAndWithoutCorners) {
    test::World world;
    Metrics6_90 hex(1);
    // A false second flag yields no node, yet the vertex lists are still built: 4 triangles of 3
    // vertices.
    EXPECT_EQ(hex.CreateTile({nullptr, false, true}), nullptr);
    EXPECT_EQ(hex.TileVertices().size(), 12u);  // the lists keep what was built
    auto a = hex.CreateTile({nullptr, true, false});
    auto b = hex.CreateTile({nullptr, true, false});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    auto ma = a->GetComponent<engine::MeshFilter>()->mesh;
    auto mb = b->GetComponent<engine::MeshFilter>()->mesh;
    // Tiles must not share a mesh, or changing one would alter the other.
    EXPECT_NE(ma, mb);
    EXPECT_EQ(mb->Vertices().size(), 12u);  // the second build started from empty lists

    // Radius 0 still gives a node, with an empty mesh instead of null.
    Metrics4_90 none(0);
    auto empty = none.CreateTile({nullptr, true, false});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetComponent<engine::MeshFilter>()->mesh->VertexCount(), 0);
    // A corner count set from outside never reaches past the corners.
    hex.EdgeNum = 40;
    // Even with 40 edges requested, the six existing corners limit the fan to 4 triangles, 12
    // vertices.
    auto clamped = hex.CreateTile({nullptr, true, false});
    EXPECT_EQ(clamped->GetComponent<engine::MeshFilter>()->mesh->VertexCount(), 12);
}

TEST(Metrics, RaysHitTheTileCollider) {
    test::World world;
    Metrics4_90 sq(2);
    auto tile = sq.CreateTile({nullptr, true, false});
    // With side 2 the tile covers x from 5 to 7 and z from -5 to -3. The rays at x = 6.5 therefore
    // meet it and the one at 7.5 passes by.
    tile->SetPosition({6, 0, -4});
    engine::RayHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({6.5f, 10, -4.5f}, Vector3::down), hit));
    EXPECT_FLOAT_EQ(hit.distance, 10);
    EXPECT_EQ(hit.collider.Get()->GetNode(), tile.get());
    ExpectVec(hit.normal, Vector3::up);
    // Convex: the flat tile is hit from below too; outside the square it is not hit.
    EXPECT_TRUE(engine::Physics::Raycast(engine::Ray({6.5f, -3, -4.5f}, Vector3::up), hit));
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({7.5f, 10, -4.5f}, Vector3::down), hit));
    // Without the convex flag the mesh is hit only from the side its faces point to, so the same
    // ray from below now misses.
    tile->GetComponent<engine::MeshCollider>()->convex = false;
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({6.5f, -3, -4.5f}, Vector3::up), hit));
}

}  // namespace
