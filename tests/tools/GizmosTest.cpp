/*
 * Tests the gizmo list held by a singleton: how ids are given out, which camera draws which shape,
 * and what remains after the singleton is destroyed. Most checks go through Draw, which replays
 * one camera's pass into a text recorder, while the last test looks at the line batches made for a
 * real camera. Passes also prune the list, so the order of Draw calls within a test matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "GizmoRecorder.h"
#include "boot/Boot.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateLines.h"
#include "support/World.h"
#include "tools/PGizmosCtr.h"

namespace {

using engine::Node;
using engine::Vector3;
using PModule::PGizmosCtr;
using PModule::PSltCtr;

struct Gizmos : ::testing::Test {
    test::World w;
    std::shared_ptr<PGizmosCtr> g;
    Gizmos() {
        PModule::RegisterAllTypes();
        // Run before the singleton is fetched and again in the destructor, whose body executes
        // while the world and its engine are still alive.
        PSltCtr::RunOnStart();
        g = PSltCtr::Slt<PGizmosCtr>();
    }
    ~Gizmos() override { PSltCtr::RunOnStart(); }

    // Not a pure query: a pass removes shapes of this camera whose nodes are gone, so a second
    // call can give a different text.
    std::string Draw(const std::string& cam) {
        toolstest::GizmoRecorder r;
        g->DrawGizmos(cam, r);
        return r.Text();
    }
    // Gives the ids in list order. The list must exist, so this cannot be used once the singleton
    // is destroyed.
    std::vector<std::int32_t> Ids() {
        std::vector<std::int32_t> out;
        for (const auto& i : *g->items) out.push_back(i->id);
        return out;
    }
};

TEST_F(Gizmos, IdsAreKeptOrHandedOutDownwards) {
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetNode()->GetName(), "singleton_PModule.PGizmosCtr");
    auto n = Node::Create("n");
    // Id 0 asks for an automatic one, counting down from -1. Explicit ids such as 7 do not use up
    // a number, so the next automatic one after -2 is -3.
    EXPECT_EQ(g->CreateGizmos(0, n.get(), 1), -1);
    EXPECT_EQ(g->CreateGizmos(0, n.get(), 1), -2);
    EXPECT_EQ(g->CreateGizmos(7, n.get(), 2, Vector3(3, 0, 0)), 7);
    ASSERT_NE(g->GetGizmos(7), nullptr);
    EXPECT_EQ(g->GetGizmos(7)->type, 2);
    EXPECT_EQ(g->GetGizmos(7)->cam, "UICamera");
    EXPECT_EQ(g->GetGizmos(7)->c, engine::Color::white);
    EXPECT_EQ(g->GetGizmos(-1)->size, Vector3());
    g->SetGizmosOrCreate(7, nullptr, 1);
    EXPECT_EQ(g->GetGizmos(7)->type, 2) << "an existing id is left alone";
    g->SetGizmosOrCreate(0, n.get(), 3);
    // Since 0 does not name an existing shape, the same call twice makes two shapes, -3 and -4.
    g->SetGizmosOrCreate(0, n.get(), 3);
    g->SetGizmosOrCreate(9, n.get(), 3);
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{-1, -2, 7, -3, -4, 9}));
    g->RemoveGizmos(-3);
    g->RemoveGizmos(12345);
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{-1, -2, 7, -4, 9}));
    EXPECT_EQ(g->GetGizmos(-3), nullptr);
    g->ClearGizmos();
    EXPECT_TRUE(g->items->empty());
    // The lowest id wraps to -1 instead of overflowing.
    g->autoId = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(g->CreateGizmos(0, n.get(), 1), -1);
}

TEST_F(Gizmos, EachCameraDrawsItsOwnShapesAndDropsThoseWhoseNodesAreGone) {
    auto a = Node::Create("a");
    a->SetPosition({1, 2, 3});
    auto b = Node::Create("b");
    b->SetPosition({4, 0, 0});
    const engine::Color red{1, 0, 0, 1};
    // The offset is added to the node's position: (1, 2, 3) + (0, 1, 0) puts the box at (1, 3, 3).
    g->CreateGizmos(1, a.get(), 1, Vector3(2, 2, 2), Vector3(0, 1, 0), red);
    // A sphere takes its radius from the x of the size, 5 here; the two nines have no effect.
    g->CreateGizmos(2, b.get(), 2, Vector3(5, 9, 9), std::nullopt, std::nullopt, std::nullopt, "MainCamera");
    g->CreateGizmos(
        3, nullptr, 3, std::nullopt, std::nullopt, std::nullopt,
        std::vector<engine::Ref<Node>>{engine::Ref<Node>(a), engine::Ref<Node>(b), engine::Ref<Node>(a)});
    g->CreateGizmos(4, nullptr, 3);  // a polyline without points draws nothing and stays
    g->CreateGizmos(5, a.get(), 9);  // an unknown type is never drawn

    // The colour is set before the shape is looked at, so shapes 4 and 5 leave a colour without a
    // drawing. The points a, b, a make two lines.
    EXPECT_EQ(Draw("UICamera"),
              "colour (1, 0, 0, 1); box (1, 3, 3) (2, 2, 2); colour (1, 1, 1, 1); line (1, 2, 3) (4, 0, 0); "
              "line (4, 0, 0) (1, 2, 3); colour (1, 1, 1, 1); colour (1, 1, 1, 1); ");
    EXPECT_EQ(Draw("MainCamera"), "colour (1, 1, 1, 1); sphere (4, 0, 0) 5; ");
    EXPECT_EQ(Draw("Other"), "");
    EXPECT_NE(Draw("SceneCamera").find("sphere"), std::string::npos) << "the scene view sees all";

    // b dies: the UI camera drops the polyline through it but keeps the other camera's sphere,
    // which it does not visit; the walk goes on with the shape that took the dropped one's place.
    engine::DestroyImmediate(b.get());
    EXPECT_EQ(Draw("UICamera"),
              "colour (1, 0, 0, 1); box (1, 3, 3) (2, 2, 2); colour (1, 1, 1, 1); "
              "colour (1, 1, 1, 1); colour (1, 1, 1, 1); ");
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 4, 5}));
    // This pass does visit the sphere, sets its colour, finds b gone and drops it, leaving ids 1,
    // 4 and 5.
    EXPECT_EQ(Draw("MainCamera"), "colour (1, 1, 1, 1); ");
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 4, 5}));
}

TEST_F(Gizmos, AfterDestructionNothingIsKept) {
    auto n = Node::Create("n");
    g->CreateGizmos(3, n.get(), 1);
    PSltCtr::DestroySlt<PGizmosCtr>();
    EXPECT_EQ(g->items, nullptr);
    // g still holds the object after its destruction. Calls keep returning ids, but nothing is
    // stored, so the lookup of 5 below finds none.
    EXPECT_EQ(g->CreateGizmos(0, n.get(), 1), -1);
    EXPECT_EQ(g->CreateGizmos(5, n.get(), 1), 5);
    EXPECT_EQ(g->GetGizmos(5), nullptr);
    g->SetGizmosOrCreate(6, n.get(), 1);
    g->RemoveGizmos(5);
    g->ClearGizmos();
    EXPECT_EQ(Draw("UICamera"), "");
}

TEST_F(Gizmos, CamerasDrawTheShapesIntoTheirImagesWhenTheSettingIsOn) {
    auto n = Node::Create("n");
    g->CreateGizmos(1, n.get(), 1, Vector3(2, 2, 2), std::nullopt, engine::Color(0, 1, 0, 1));
    g->CreateGizmos(2, n.get(), 2, Vector3(1, 0, 0));
    auto camNode = Node::Create("UICamera");
    auto cam = camNode->AddComponent<engine::Camera>();
    for (bool on : {false, true}) {
        w.Engine().SetSettings(std::make_shared<base::Dict>(base::Dict{{"drawGizmos", base::Value(on)}}));
        // The drawn lines are shared static state, so they are emptied before each pass.
        engine::ImmediateLines::ClearDrawn();
        engine::ImmediateLines::AfterCamera(*cam);
        const auto& drawn = engine::ImmediateLines::Drawn();
        if (!on) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 2u) << "one run of lines per colour";
        // 12 edges with two end points each give 24 points.
        EXPECT_EQ(drawn[0].points.size(), 24u) << "the twelve edges of the box";
        EXPECT_EQ(drawn[0].material->GetMainColor(), engine::Color(0, 1, 0, 1));
        // Three circles stand for the sphere, with two points per segment.
        EXPECT_EQ(drawn[1].points.size(), 2u * 3u * engine::LineGizmoDrawer::kCircleSegments);
        // The node is at the origin and the radius is 1, so each point's length must be 1 within
        // rounding.
        for (const Vector3& p : drawn[1].points) EXPECT_NEAR(p.Length(), 1.0f, 1e-5f);
    }
}

}  // namespace
