/*
 * Checks the map grid, the resource switches, the quad mesh and the mesh conversion by building
 * nodes in a test world and reading their children, vertex lists and flags. The grid is built
 * once, when its node is first activated, so the MapGrid fixture adds it to an inactive node,
 * fills the fields and activates the node last. The outline is one flat list with two points per
 * segment, and the count, position and drawing tests all read it. The closing test works with the
 * components from a Lua script.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/object/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderers.h"
#include "lua/LuaTestSupport.h"
#include "scene/SceneTypes.h"
#include "scene/map/BigMapResNode.h"
#include "scene/map/Metrics.h"
#include "scene/map/ProceduralMesh.h"
#include "scene/map/SlgMapCtr.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using PModule::SlgMapCtr;

// Compares without a tolerance, so expected values must be written as the very floats the code
// computes. The components are printed on failure, as the comparison itself yields just true or
// false.
void ExpectVec(const Vector3& got, const Vector3& want) {
    EXPECT_TRUE(got.EqualsExact(want)) << got.x << ", " << got.y << ", " << got.z;
}

struct MapGrid : ::testing::Test {
    test::World world;
    std::shared_ptr<engine::Material> tileMat = std::make_shared<engine::Material>("Standard/Unlit");
    std::shared_ptr<engine::Material> lineMat = std::make_shared<engine::Material>("Standard/Unlit");

    // A grid built on a node at (10, 0, 5); `set` fills the editor fields before creation.
    template <class F>
    std::shared_ptr<SlgMapCtr> Build(Vector2 size, F set, std::shared_ptr<Node>* out = nullptr) {
        auto node = Node::Create("map");
        node->SetPosition({10, 0, 5});
        // Off before the component is added: activation triggers the build, and it has to find the
        // size, the materials and the changes made by `set` in place.
        node->SetActive(false);
        auto map = node->AddComponent<SlgMapCtr>();
        map->mapSize = size;
        map->tileMat = tileMat;
        map->outlineMat = lineMat;
        set(*map);
        node->SetActive(true);
        if (out) *out = node;
        return map;
    }
    // Chooses only the shape; the radius and the other fields keep the component's defaults.
    std::shared_ptr<SlgMapCtr> Build(Vector2 size, int type = 1) {
        return Build(size, [type](SlgMapCtr& m) { m.metricsType = type; });
    }
};

TEST_F(MapGrid, TilesSitUnderTheNodeAtTheirCells) {
    std::shared_ptr<Node> node;
    auto map = Build(
        {2, 3}, [](SlgMapCtr& m) { m.radius = 2; }, &node);
    ASSERT_TRUE(std::dynamic_pointer_cast<PModule::Metrics4_90>(map->metricsCtr));
    // mapSize.x counts rows and mapSize.y columns, so {2, 3} gives two rows of three. With radius
    // 2, column 2 lies at x = 10 + 2 * 2 = 14 and row 1 at z = 5 - 2 = 3: rows run towards lower
    // z.
    ASSERT_EQ(node->GetChildCount(), 6u);
    // Row by row, the column first in the position.
    ExpectVec(node->GetChild(0)->GetPosition(), {10, 0, 5});
    ExpectVec(node->GetChild(2)->GetPosition(), {14, 0, 5});
    ExpectVec(node->GetChild(3)->GetPosition(), {10, 0, 3});
    ExpectVec(node->GetChild(5)->GetPosition(), {14, 0, 3});
    auto renderer = node->GetChild(4)->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->GetSharedMaterial(), tileMat);
    // Built once: later changes do nothing.
    map->mapSize = {9, 9};
    // Repeats the event that built the grid; a second build would show as more than 6 children.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(node->GetChildCount(), 6u);
}

TEST_F(MapGrid, ShapeBySizeAndType) {
    struct Case {
        Vector2 size;
        int type;
        std::size_t segments;
    };
    // Each count is the sum of all cell sides less the shared ones: four squares have 16 - 4 = 12,
    // a row of three 12 - 2 = 10, four hexagons 24 - 5 = 19. A zero or negative size has no cells,
    // and neither does 0.9, which does not make up a whole row.
    const Case cases[] = {
        {{2, 2}, 1, 12}, {{1, 3}, 1, 10}, {{2, 2}, 2, 19},  // hexagons share five edges, within the tolerance
        {{0, 4}, 1, 0},  {{-2, 3}, 1, 0}, {{0.9f, 5}, 1, 0}, {{1, 1}, 0, 4}, {{1, 1}, 3, 4}, {{1, 1}, -7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y) + " type " +
                     std::to_string(c.type));
        auto map = Build(c.size, c.type);
        EXPECT_EQ(map->OutlinePoints().size(), 2 * c.segments);
        // Any type but 1 and 2, negative numbers included, falls back to Metrics4_0 instead of
        // leaving the grid without a shape.
        if (c.type != 1 && c.type != 2) {
            EXPECT_TRUE(std::dynamic_pointer_cast<PModule::Metrics4_0>(map->metricsCtr));
        }
        if (c.type == 2) {
            EXPECT_TRUE(std::dynamic_pointer_cast<PModule::Metrics6_90>(map->metricsCtr));
        }
    }
}

TEST_F(MapGrid, SharedEdgesAreStoredOnceAsTheFirstCellAddedThem) {
    auto map = Build({1, 2});  // two unit squares side by side
    const auto& pts = map->OutlinePoints();
    // Two squares have 8 sides and share one, which leaves 7 segments of two points each.
    ASSERT_EQ(pts.size(), 14u);
    // The first cell's right side, top to bottom; the second cell's left side ran the other way.
    ExpectVec(pts[2], {10.5f, 0, 5.5f});
    ExpectVec(pts[3], {10.5f, 0, 4.5f});

    // A segment counts as known in either direction and within a small tolerance, so the reversed
    // one and the one from 1.0000001 add nothing. Having just the point (1, 0, 0) in common is not
    // enough, and the last call appends its two points.
    std::vector<Vector3> list;
    SlgMapCtr::AddOutlineSegment({0, 0, 0}, {1, 0, 0}, list);
    SlgMapCtr::AddOutlineSegment({1, 0, 0}, {0, 0, 0}, list);
    SlgMapCtr::AddOutlineSegment({1.0000001f, 0, 0}, {0, 0, 0}, list);
    EXPECT_EQ(list.size(), 2u);
    SlgMapCtr::AddOutlineSegment({1, 0, 0}, {2, 0, 0}, list);
    EXPECT_EQ(list.size(), 4u);
}

TEST_F(MapGrid, WithoutTileNodesOrCornersTheRestStands) {
    std::shared_ptr<Node> node;
    auto map = Build(
        {2, 2}, [](SlgMapCtr& m) { m.tileRealRraw = false; }, &node);
    // Switching tileRealRraw off drops the tile nodes alone. The outline still has the 12
    // segments, or 24 points, of a full 2 by 2 grid.
    EXPECT_EQ(node->GetChildCount(), 0u);
    EXPECT_EQ(map->OutlinePoints().size(), 24u);
    // Radius 0: tiles with empty meshes, no outline, no fault.
    auto flat = Build(
        {2, 2}, [](SlgMapCtr& m) { m.radius = 0; }, &node);
    ASSERT_EQ(node->GetChildCount(), 4u);
    EXPECT_EQ(node->GetChild(0)->GetComponent<engine::MeshFilter>()->mesh->VertexCount(), 0);
    EXPECT_TRUE(flat->OutlinePoints().empty());
}

TEST_F(MapGrid, OutlineIsDrawnAfterEachCameraWhileSwitchedOn) {
    auto camNode = Node::Create("cam");
    auto& cam = *camNode->AddComponent<engine::Camera>();
    std::shared_ptr<Node> node;
    auto map = Build(
        {1, 2}, [](SlgMapCtr&) {}, &node);
    // Called by hand in place of a rendered frame; the grid adds its lines in response.
    engine::ImmediateLines::AfterCamera(cam);
    EXPECT_TRUE(engine::ImmediateLines::Drawn().empty());  // off by default
    map->showOutline = true;
    engine::ImmediateLines::AfterCamera(cam);
    ASSERT_EQ(engine::ImmediateLines::Drawn().size(), 1u);
    // Refers into the recorded list, so it must not be used after ClearDrawn() below.
    const auto& batch = engine::ImmediateLines::Drawn()[0];
    EXPECT_EQ(batch.camera, &cam);
    EXPECT_EQ(batch.material, lineMat);
    EXPECT_EQ(batch.pass, 0);
    ASSERT_EQ(batch.points.size(), map->OutlinePoints().size());
    for (std::size_t i = 0; i < batch.points.size(); ++i) ExpectVec(batch.points[i], map->OutlinePoints()[i]);
    // Batches stay in the list until cleared, and the checks for an empty list that follow need it
    // empty to begin with.
    engine::ImmediateLines::ClearDrawn();
    map->SetEnabled(false);
    engine::ImmediateLines::AfterCamera(cam);
    EXPECT_TRUE(engine::ImmediateLines::Drawn().empty());
    // Enabled again first, so that the missing material alone accounts for the empty result.
    map->SetEnabled(true);
    map->outlineMat = nullptr;
    engine::ImmediateLines::AfterCamera(cam);
    EXPECT_TRUE(engine::ImmediateLines::Drawn().empty());
}

TEST(BigMapResNode, SwitchesEntriesByGridId) {
    test::World world;
    auto host = Node::Create("host");
    auto res = host->AddComponent<PModule::BigMapResNode>();
    auto a = Node::Create("a"), b = Node::Create("b"), c = Node::Create("c");
    // The three lists belong together by position but need not match in length: five keys, four
    // nodes, five states. Id 7 occurs twice, its second entry has no node, and id 12 has a state
    // but no place in goList.
    res->keyList = {7, 9, 7, 11, 12};
    res->goList = {a, b, nullptr, c};
    res->stateList = {0, 0, 0, 0, 0};
    res->SetResState(3, 1);  // no such id
    EXPECT_EQ(res->stateList, (std::vector<int>{0, 0, 0, 0, 0}));
    // A state other than 0 leaves the node on and is stored as given, here 5; 0 switches it off.
    res->SetResState(9, 5);
    EXPECT_TRUE(b->ActiveFlag());
    EXPECT_EQ(res->stateList[1], 5);
    res->SetResState(7, 0);  // the first entry of the id
    EXPECT_FALSE(a->ActiveFlag());
    EXPECT_EQ(res->stateList, (std::vector<int>{0, 5, 0, 0, 0}));
    engine::DestroyImmediate(c.get());
    res->SetResState(11, 3);  // a destroyed node is left alone, the state is kept
    EXPECT_EQ(res->stateList[3], 3);
    res->SetResState(12, 4);  // beyond goList
    EXPECT_EQ(res->stateList[4], 4);
    res->stateList.clear();
    res->SetResState(9, 0);  // beyond stateList: the node still switches
    EXPECT_FALSE(b->ActiveFlag());
}

TEST(ProceduralMesh, OneDiamondPerLocation) {
    test::World world;
    auto node = Node::Create("quads");
    // Added before ProceduralMesh, so that the filter is already there to receive the mesh that
    // component makes.
    auto filter = node->AddComponent<engine::MeshFilter>();
    auto pm = node->AddComponent<PModule::ProceduralMesh>();
    ASSERT_TRUE(pm->mesh);
    EXPECT_EQ(filter->mesh, pm->mesh);
    EXPECT_EQ(pm->mesh->GetName(), "Procedural Mesh");
    pm->UpdateMesh({});
    EXPECT_EQ(pm->mesh->VertexCount(), 0);
    pm->UpdateMesh({{0, 0}, {2, 1}, {4, 4}});
    // Three diamonds of two triangles with three indices each: 3 * 2 * 3 = 18.
    EXPECT_EQ(pm->mesh->Triangles().size(), 18u);
    pm->UpdateMesh({{0, 0}});  // a shorter list leaves exactly its quads
    const auto& v = pm->mesh->Vertices();
    // The corners come in the order bottom, right, left, top. Both triangles use the edge between
    // left and right and wind the same way, so the diamond faces one side as a whole.
    ASSERT_EQ(v.size(), 4u);
    ExpectVec(v[0], {0, -0.24999632f, 0});
    ExpectVec(v[1], {0.49998283f, 0, 0});
    ExpectVec(v[2], {-0.49998283f, 0, 0});
    ExpectVec(v[3], {0, 0.24999632f, 0});
    EXPECT_EQ(pm->mesh->Triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
}

TEST(ConvertToRegularMesh, SkinnedRendererBecomesAPlainOne) {
    test::World world;
    auto node = Node::Create("model");
    auto skinned = node->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->sharedMesh = std::make_shared<engine::Mesh>();
    auto m1 = std::make_shared<engine::Material>("a"), m2 = std::make_shared<engine::Material>("b");
    skinned->sharedMaterials = {m1, m2};
    auto convert = node->AddComponent<PModule::ConvertToRegularMesh>();
    convert->Convert();
    // The converter removes the skinned renderer and then itself too. The shared pointers held
    // here keep the objects readable, which the mesh comparison below relies on.
    EXPECT_FALSE(skinned->IsLive());
    EXPECT_FALSE(convert->IsLive());
    EXPECT_EQ(node->GetComponent<engine::MeshFilter>()->mesh, skinned->sharedMesh);
    EXPECT_EQ(node->GetComponent<engine::MeshRenderer>()->GetSharedMaterials(),
              (std::vector<engine::MaterialPtr>{m1, m2}));
    // Without a skinned renderer nothing happens.
    auto bare = Node::Create("bare")->AddComponent<PModule::ConvertToRegularMesh>();
    bare->Convert();
    // With nothing to convert the component stays in place, so it removes itself only after a
    // conversion.
    EXPECT_TRUE(bare->IsLive());
}

struct MapLua : luatest::LuaFixture {
    MapLua() { PModule::RegisterSceneTypes(); }
};

TEST_F(MapLua, ScriptsFillTheListsAndBuildQuads) {
    auto host = Node::Create("host");
    auto res = host->AddComponent<PModule::BigMapResNode>();
    auto quads = Node::Create("quads");
    quads->AddComponent<engine::MeshFilter>();
    auto pm = quads->AddComponent<PModule::ProceduralMesh>();
    auto a = Node::Create("a");
    const base::Value args[] = {base::Value(std::static_pointer_cast<base::Object>(res)),
                                base::Value(std::static_pointer_cast<base::Object>(pm)),
                                base::Value(std::static_pointer_cast<base::Object>(a))};
    // Hands the objects made in C++ to the script as globals. The chunk further down indexes `res`
    // and `pm`, so a failure in this call has to stop the test.
    Run("function __set(r, p, n) res, pm, a = r, p, n end");
    std::string error;
    ASSERT_TRUE(Env().CallPath("__set", args, nullptr, &error)) << error;
    Run(R"(
        res.keyList = {4, 8}
        res.goList = {a, a}
        res.stateList = {1, 1}
        res.resDic = {[8] = a}
        res:SetResState(8, 0)
        pm:UpdateMesh({{x = 1, y = 2}, {x = 0, y = 0}})
        m = Metrics4_90.New(2)
        pos = m:GetPositon(3, 2)
    )");
    EXPECT_FALSE(a->ActiveFlag());
    // Both ids share node `a`; id 8 is the second entry, so only the second state changes to 0.
    EXPECT_EQ(res->stateList, (std::vector<int>{1, 0}));
    EXPECT_EQ(res->resDic.count(8), 1u);
    EXPECT_EQ(pm->mesh->VertexCount(), 8);
    EXPECT_EQ(Eval("m.EdgeNum").AsInt(), 4);
    // The second argument counts along z: 2 steps of radius 2 towards lower z give -4, the same
    // direction as the rows of the grid.
    EXPECT_DOUBLE_EQ(Eval("pos.z").AsDouble(), -4);
    EXPECT_EQ(Eval("#m.VerticsArr").AsInt(), 4);
}

}  // namespace
