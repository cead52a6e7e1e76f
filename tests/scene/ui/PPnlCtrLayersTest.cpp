/*
 * Checks the node tree that panels are opened in: a game-world root, a panel root on the main
 * canvas and a static root on the other canvas, each with its layer nodes. Building runs through
 * OnInitSlt, which reuses roots and layers it finds by name and creates the rest. GetLayer then
 * maps a numeric id to a layer node. The second test takes roots away and expects opening a panel
 * to bring them back.
 */
#include "core/EngineExt.h"
#include "engine/ui/RectTransform.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PanelFixture.h"

namespace {

using PModule::EngineExt;
using PModule::PScreenCtr;
using PModule::PSltCtr;

struct Layers : paneltest::PanelFixture {
    engine::Node* Canvas() { return PSltCtr::Slt<PScreenCtr>()->GetCanvas()->GetNode(); }
    engine::Node* StaticCanvas() { return PSltCtr::Slt<PScreenCtr>()->GetCanvasStatic()->GetNode(); }
};

TEST_F(Layers, RootsHoldTheirLayerNodesInOrderOnTheUiLayer) {
    engine::Node* gw = EngineExt::GetNodeFromRoot("GameWorldRoot");
    ASSERT_TRUE(gw);
    EXPECT_EQ(gw->GetParent(), nullptr);
    EXPECT_EQ(gw->GetLayer(), 0) << "the game-world root keeps the default layer";
    ASSERT_EQ(gw->GetChildCount(), 4u);
    EXPECT_EQ(gw->GetChild(0)->GetName(), "GameWorld_1");
    EXPECT_EQ(gw->GetChild(3)->GetLocalPosition(), engine::Vector3(0, 0, 0));

    engine::Node* root = Canvas()->Find("PanelRoot");
    ASSERT_TRUE(root);
    auto rect = root->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(rect);
    // Anchors from (0,0) to (1,1) with no size delta stretch the root over its whole parent
    // canvas.
    EXPECT_EQ(rect->GetAnchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->GetAnchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rect->GetSizeDelta(), engine::Vector2(0, 0));
    ASSERT_EQ(root->GetChildCount(), 20u);
    const int ui = PModule::PPnlCtr::uiLayer();
    EXPECT_EQ(root->GetLayer(), ui);
    for (int id = 1; id <= 20; ++id) {
        // Ids start at 1 and children at 0, so layer 9 is child 8 and lies at z -900.
        engine::Node* layer = root->GetChild(static_cast<std::size_t>(id - 1));
        EXPECT_EQ(layer->GetName(), PModule::PnlLayerName(id));
        EXPECT_EQ(layer->GetLayer(), ui);
        EXPECT_EQ(layer->GetLocalPosition(), engine::Vector3(0, 0, -100.0f * id));
        EXPECT_EQ(pnl->GetLayer(id), layer);
    }
    engine::Node* outer = StaticCanvas()->Find("PanelRootStatic");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->GetChild(1)->GetName(), "OUTER_2");
    // The static layers start at id 21, so 22 is the second child. Negative ids belong to the
    // game-world root, and 0 and 25 belong to no layer.
    EXPECT_EQ(pnl->GetLayer(22), outer->GetChild(1));
    EXPECT_EQ(pnl->GetLayer(-2), gw->GetChild(2));
    EXPECT_EQ(pnl->GetLayer(0), nullptr);
    EXPECT_EQ(pnl->GetLayer(25), nullptr);

    // Building again makes nothing; a static layer is found while the dynamic map is gone.
    const auto before = world.Engine().AllNodes().size();
    // A second run must find every node by name, or each layer would exist twice.
    pnl->OnInitSlt();
    EXPECT_EQ(world.Engine().AllNodes().size(), before);
    pnl->layerNodes = nullptr;
    EXPECT_EQ(pnl->GetLayer(21), outer->GetChild(0));
    EXPECT_EQ(pnl->GetLayer(5), nullptr);
}

TEST_F(Layers, FoundRootsKeepTheirLayersAndRootsThatGoAreBuiltAgain) {
    // A scene that brings its own panel root with a layer of its own content.
    world.Engine().DestroyImmediate(Canvas()->Find("PanelRoot"));
    auto own = engine::Node::Create("PanelRoot", Canvas());
    auto top = engine::Node::Create("TOP_1", own.get());
    auto content = engine::Node::Create("Content", top.get());
    // This adopts the scene's root: TOP_1 becomes layer 9 with its content untouched, and the 19
    // layers it lacks are added behind it. Child order therefore no longer follows the ids here.
    pnl->OnInitSlt();
    EXPECT_EQ(pnl->GetLayer(9), top.get());
    EXPECT_EQ(top->GetChild(0), content.get());
    EXPECT_EQ(own->GetChildCount(), 20u);
    EXPECT_EQ(own->GetChild(0), top.get()) << "an existing layer keeps its place";

    // The found root has no hook of ours: its going is noticed by its dead layers all the same.
    world.Engine().DestroyImmediate(own.get());
    Template("Box");
    // The layer nodes are dead at this point, so PanelOn has to build the root again before it can
    // attach the panel.
    auto node = pnl->PanelOn(Record("Box", 9));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetParent(), pnl->GetLayer(9));
    EXPECT_EQ(node->GetParent()->GetParent()->GetName(), "PanelRoot");

    // A destroyed game-world root comes back; one that is still there is reused by name.
    engine::Node* gw = EngineExt::GetNodeFromRoot("GameWorldRoot");
    world.Engine().DestroyImmediate(gw);
    // Losing a root that the controller built itself drops the map at once, unlike the adopted
    // root above.
    EXPECT_FALSE(pnl->layerNodes);
    auto second = Record("Box", -3);
    // With unique at 0, a second Box can open although the first one is still there.
    second->unique = 0;
    EXPECT_TRUE(pnl->PanelOn(second));
    engine::Node* again = EngineExt::GetNodeFromRoot("GameWorldRoot");
    ASSERT_TRUE(again);
    EXPECT_NE(again, gw);
    // Only the map is dropped this time and the root stays alive, so the rebuild must come back
    // with the same node.
    pnl->layerNodes = nullptr;
    pnl->OnInitSlt();
    EXPECT_EQ(EngineExt::GetNodeFromRoot("GameWorldRoot"), again);
}

}  // namespace
