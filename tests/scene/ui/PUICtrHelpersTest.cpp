/*
 * Tests the PUICtr helpers for sibling order, lookups, sizes, string length, camera zoom and
 * coordinate conversion. The first tests build a node tree and compare what the helpers return
 * with known names, indices and sizes. The zoom test plays the camera itself through two
 * notifications, one asking for the zoom and one setting it, and advances the world to let the
 * zoom run. The coordinate tests share a fixture with a parent of known size and place, so the
 * expected points follow by simple sums.
 */
#include <gtest/gtest.h>

#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scene/SceneFixture.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/SlicedFilledImage.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using PModule::PUICtr;

// The parent keeps the new node alive, so callers may drop the returned pointer when they only
// need the node in the tree.
std::shared_ptr<Node> Child(Node* parent, const std::string& name) {
    return Node::Create(name, parent);
}

TEST(PUICtrLookupTest, SiblingOrderAndItsGlobalKey) {
    test::World w;
    auto root = Node::Create("root");
    // The key starts with the root's own index, so it is fixed here to make the first part "00".
    root->SetSiblingIndex(0);
    Child(root.get(), "a");
    auto b = Child(root.get(), "b");
    Child(b.get(), "b0");
    Child(b.get(), "b1");
    auto b2 = Child(b.get(), "b2");
    // The key joins the indices from the root down, each padded to the given width: root 0, b 1
    // and b2 2 give "000102", or "000001002" with three digits.
    EXPECT_EQ(PUICtr::GetSublingGlobal(b2.get()), "000102");
    EXPECT_EQ(PUICtr::GetSublingGlobal(b2.get(), 3), "000001002");
    EXPECT_EQ(PUICtr::GetSublingGlobal(nullptr), "");
    // Only the sign counts. Child 0 of b comes before child 2, and b at index 1 comes after its
    // sibling a at index 0.
    EXPECT_LT(PUICtr::CompareSublingGlobal(b->GetChild(0), b2.get()), 0);
    EXPECT_GT(PUICtr::CompareSublingGlobal(b.get(), root->GetChild(0)), 0);

    PUICtr::ChangeSibling(b2.get(), 0);
    EXPECT_EQ(b2->GetSiblingIndex(), 0);
    PUICtr::ChangeSibling(b2.get(), 999);
    EXPECT_EQ(b2->GetSiblingIndex(), 2) << "999 is the end with fewer children";
    PUICtr::ChangeSibling(b2.get(), 1);
    EXPECT_EQ(b2->GetSiblingIndex(), 1);
    PUICtr::ChangeSibling(nullptr, 1);
}

TEST(PUICtrLookupTest, GettersSizesAndStrings) {
    test::World w;
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto bar = Child(canvas.get(), "bar");
    auto sf = bar->AddComponent<PModule::SlicedFilledImage>();
    auto icon = Child(bar.get(), "icon");
    icon->AddComponent<engine::Image>();
    EXPECT_EQ(PUICtr::GetImageSF(bar.get(), ""), sf.get());
    EXPECT_EQ(PUICtr::GetImageSF(canvas.get(), "bar"), sf.get());
    // The node is found but carries a plain Image, which does not count as a SlicedFilledImage.
    EXPECT_EQ(PUICtr::GetImageSF(canvas.get(), "icon"), nullptr);
    EXPECT_EQ(PUICtr::GetImageSF(nullptr, "bar"), nullptr);

    auto rt = icon->GetComponent<RectTransform>();
    rt->SetSizeDelta({30, 40});
    PUICtr::ResizeImage(canvas.get(), "icon", 50, 0);
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(50, 40)) << "0 keeps the height";
    // The width of 0 leaves the 100 that the bar had without ever being given a size.
    PUICtr::ResizeImageSF(canvas.get(), "bar", 0, 12);
    EXPECT_EQ(bar->GetComponent<RectTransform>()->GetSizeDelta(), Vector2(100, 12));
    PUICtr::SetSizeGameObject(icon.get(), {7, 8});
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(7, 8));
    PUICtr::ResizeImage(canvas.get(), "missing", 5, 5);

    EXPECT_EQ(PUICtr::GetStrLength("ab"), 2);
    // Length is counted in UTF-16 units, not bytes: the six bytes hold an accented letter of one
    // unit and an emoji of two, 1 + 2 = 3.
    EXPECT_EQ(PUICtr::GetStrLength("\xC3\xA9\xF0\x9F\x98\x80"), 3) << "an emoji is a pair of units";
    EXPECT_EQ(PUICtr::GetStrLength(""), 0);

    auto camNode = Node::Create("UICam");
    auto cam = camNode->AddComponent<engine::Camera>();
    EXPECT_EQ(PUICtr::GetCameraByName("UICam"), cam.get());
    EXPECT_EQ(PUICtr::GetCameraByName(""), nullptr);
    EXPECT_EQ(PUICtr::GetCameraByName("nope"), nullptr);
}

struct Zoom : scenetest::SceneFixture {};

TEST_F(Zoom, ASecondZoomReplacesTheRunningOneFromTheReportedZoom) {
    test::World& w = world;
    auto notify = PModule::PSltCtr::Slt<PModule::PNotifyCtr>(true);
    float current = 2.0f;
    std::vector<float> set;
    // The question is answered in place: the second argument is a list, and the zoom is written
    // into its first slot for the asker to read.
    notify->AddNotify("sys_camnode_getzoom", [&](const std::string&, std::uint32_t, const base::Args& args) {
        if (args && args->size() == 2 && (*args)[0].AsString() == "MainCam")
            (*(*args)[1].AsList())[0] = base::Value(static_cast<double>(current));
    });
    // Stores each value as the camera's zoom, so a later question gets the latest one, and records
    // it for the checks.
    notify->AddNotify("sys_camnode_setzoom", [&](const std::string&, std::uint32_t, const base::Args& args) {
        current = (*args)[1].AsFloat();
        set.push_back(current);
    });
    auto node = Node::Create("cam holder");
    auto bdl = node->AddComponent<PModule::PNodeBdl>();
    bdl->componentFlag = 1;  // with a scheduler
    bdl->Init({});
    // The last number is the target. After 30 steps the zoom is still between its start of 2 and
    // the target of 4.
    PUICtr::ZoomCameraByName(bdl.get(), "MainCam", 1.0f, 4.0f);
    w.Steps(30);
    ASSERT_FALSE(set.empty());
    const float mid = current;
    EXPECT_GT(mid, 2.0f);
    EXPECT_LT(mid, 4.0f);
    PUICtr::ZoomCameraByName(node.get(), "", "MainCam", 1.0f, 0.0f);
    // Cleared so that the list holds only values sent from here on. If the first zoom were still
    // running towards 4, values above mid would show up.
    set.clear();
    w.Steps(90);
    ASSERT_FALSE(set.empty());
    EXPECT_LE(set.front(), mid) << "the new zoom starts where the camera was";
    for (float v : set) EXPECT_LE(v, mid) << "the first zoom no longer runs";
    EXPECT_FLOAT_EQ(current, 0.0f);
    // Both handlers hold references to locals of this test, so they are removed before those go
    // out of scope.
    notify->RemoveNotifyByName("sys_camnode_getzoom");
    notify->RemoveNotifyByName("sys_camnode_setzoom");
}

struct PUICtrCoordsTest : ::testing::Test {
    test::World w;
    // A 200 × 100 parent centred at world (100, 50), a 20 × 20 child in it; no camera, so screen
    // pixels are world units.
    std::shared_ptr<Node> parent = Node::Create("parent");
    std::shared_ptr<Node> child;
    RectTransform* prt = nullptr;
    RectTransform* crt = nullptr;
    PUICtrCoordsTest() {
        prt = parent->AddComponent<RectTransform>().get();
        prt->SetSizeDelta({200, 100});
        // The parent now covers 0 to 200 across and 0 to 100 up in world units, and the child
        // starts at its centre.
        parent->SetPosition({100, 50, 0});
        child = Node::Create("child", parent.get());
        crt = child->AddComponent<RectTransform>().get();
        crt->SetSizeDelta({20, 20});
    }
};

TEST_F(PUICtrCoordsTest, ScreenToCanvasWritesAndReturnsTheSumWithItsOffset) {
    // The result is measured from the parent's centre: (110, 60) - (100, 50) = (10, 10).
    EXPECT_EQ(PUICtr::Screen2Canvas(child.get(), {110, 60}), Vector2(10, 10));
    EXPECT_EQ(crt->GetAnchoredPosition(), Vector2(0, 0)) << "nothing written by default";
    // The offset is part of both the result and the written position: (10, 10) + (10, 0) = (20,
    // 10). The child's centre is then at world (120, 60), which the next calls rely on.
    EXPECT_EQ(PUICtr::Screen2Canvas(child.get(), {110, 60}, Vector2{10, 0}, true), Vector2(20, 10));
    EXPECT_EQ(crt->GetAnchoredPosition(), Vector2(20, 10));
    EXPECT_EQ(PUICtr::Screen2CanvasSelf(child.get(), {120, 60}), Vector2(0, 0));
    EXPECT_EQ(PUICtr::Screen2CanvasSelf(child.get(), {120, 60}, Vector2{1, 2}), Vector2(1, 2));
    EXPECT_EQ(PUICtr::Screen2World(child.get(), {30, 40}), Vector2(30, 40));
    EXPECT_EQ(PUICtr::World2Canvas(child.get(), {100, 50, 0}), Vector2(0, 0));
    // Measured from the parent's centre at (100, 50), not from the child, which has moved to (120,
    // 60).
    EXPECT_EQ(PUICtr::World2Local(child.get(), {101, 52, 0}), Vector3(1, 2, 0));
    EXPECT_EQ(PUICtr::LocalToWorldPos(nullptr, {1, 2, 3}), Vector3(0, 0, 0));
    PUICtr::SetCanvasPos(child.get(), {3, 4});
    EXPECT_EQ(crt->GetAnchoredPosition(), Vector2(3, 4));
}

TEST_F(PUICtrCoordsTest, ScreenPointsOnTheEdgeAreOutside) {
    // The parent's right edge is at x = 200 and its bottom edge at y = 0, and both count as
    // outside.
    EXPECT_TRUE(PUICtr::ScreenPosInRect({199, 50}, prt, nullptr));
    EXPECT_FALSE(PUICtr::ScreenPosInRect({200, 50}, prt, nullptr));
    EXPECT_FALSE(PUICtr::ScreenPosInRect({100, 0}, prt, nullptr));
    EXPECT_FALSE(PUICtr::ScreenPosInRect({100, 50}, nullptr, nullptr));
    EXPECT_EQ(PUICtr::GetCorners(prt).size(), 4u);
    EXPECT_EQ(PUICtr::GetCorners(prt)[0], Vector3(0, 0, 0));
}

TEST_F(PUICtrCoordsTest, AnchoredPositionPutsThePivotAtTheLocalPoint) {
    struct Case {
        Vector2 aMin, aMax, pivot;
    };
    // The cases cover anchors at one point and anchors that stretch with the parent, with pivots
    // in and off the centre.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{0, 0}, {0, 0}, {0, 0}},
        {{1, 1}, {1, 1}, {0.2f, 0.9f}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}},
        {{0.25f, 0}, {0.75f, 1}, {1, 0}},
    };
    for (const Case& c : cases) {
        crt->SetAnchorMin(c.aMin);
        crt->SetAnchorMax(c.aMax);
        crt->SetPivot(c.pivot);
        const Vector2 p{-37, 21};
        // A round trip: the anchored position is written and the local position must come back as
        // p. With anchors and pivot at (0, 0) the anchor lies at (-100, -50) from the parent's
        // centre, so (-37, 21) becomes (63, 71).
        crt->SetAnchoredPosition(PUICtr::LocalPos2AnchoredPos(crt, p));
        const Vector3 local = child->GetLocalPosition();
        EXPECT_NEAR(local.x, p.x, 1e-4f);
        EXPECT_NEAR(local.y, p.y, 1e-4f);
    }
    // Without a parent rectangle: the current anchored position.
    auto lone = Node::Create("lone");
    auto rt = lone->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({5, 6});
    EXPECT_EQ(PUICtr::LocalPos2AnchoredPos(rt.get(), {1, 1}), Vector2(5, 6));
}

TEST_F(PUICtrCoordsTest, PivotPositions) {
    crt->SetAnchoredPosition({10, 20});
    child->SetLocalScale({2, 1, 1});
    EXPECT_EQ(PUICtr::GetPivotPos(crt, {0.5f, 0.5f}), Vector2(10, 20)) << "its own pivot: its position";
    // From the centre to the lower right corner is (10, -10). The x scale of 2 makes that (20,
    // -10), and adding the position (10, 20) gives (30, 10). The Self form leaves out both scale
    // and position.
    EXPECT_EQ(PUICtr::GetPivotPos(crt, {1, 0}), Vector2(30, 10));
    EXPECT_EQ(PUICtr::GetPivotPosSelf(crt, {1, 0}), Vector2(10, -10));
}

}  // namespace
