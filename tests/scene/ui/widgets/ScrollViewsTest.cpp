/*
 * Checks how nested scroll views share one drag, where a scroll view puts its cells and when it
 * creates them, and how code-built images take their size. The drag test feeds simulated touches
 * through Input and steps the world a frame at a time, then reads content offsets. The cell test
 * needs no touches: it installs callbacks, sets the data, calls UpdateView and reads local
 * positions. The image test first registers a small packaged PNG, which CreateImage then looks up
 * by name.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiLayout.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/PScrollView.h"
#include "scene/ui/widgets/ScrollRectNested.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace {

using engine::Input;
using engine::Node;
using engine::RectTransform;
using engine::Vector2;
using PModule::NestedAxis;
using PModule::ScrollRectNested;

// Both anchors get the same point, so the rect does not stretch with its parent and the size delta
// is its actual size. The zero anchored position puts the pivot exactly on the anchor: with {0.5,
// 1} for both, the rect hangs from the middle of its parent's top edge. It is also the zero offset
// that the drag checks start from.
std::shared_ptr<RectTransform> Rect(Node& n, Vector2 anchor, Vector2 pivot, Vector2 size) {
    auto rt = n.GetComponent<RectTransform>();
    if (!rt) rt = n.AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(Vector2::zero);
    return rt;
}

// A vertical nested view of 400 x 400 in the middle of the screen (y 760 to 1160) whose
// content holds, at its top, a horizontal nested view of 400 x 200 (y 960 to 1160).
struct NestedFixture : ::testing::Test {
    // Declared first, so it is built before the nodes and outlives the pointers below, since
    // members are destroyed in reverse order.
    test::World world;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    std::shared_ptr<ScrollRectNested> outer, inner;
    std::shared_ptr<RectTransform> outerContent, innerContent;

    NestedFixture() {
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::UiRaycaster>();
        engine::EventSystem::Current();
        auto o = Node::Create("Outer", canvas.get());
        // Kept inactive until both views have their axis, inertia and content, so that neither
        // becomes active half configured.
        o->SetActive(false);
        o->AddComponent<engine::Image>();
        Rect(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
        auto oc = Node::Create("OuterContent", o.get());
        outerContent = Rect(*oc, {0.5f, 1}, {0.5f, 1}, {400, 2000});
        auto i = Node::Create("Inner", oc.get());
        i->AddComponent<engine::Image>();
        Rect(*i, {0.5f, 1}, {0.5f, 1}, {400, 200});
        auto ic = Node::Create("InnerContent", i.get());
        innerContent = Rect(*ic, {0, 0.5f}, {0, 0.5f}, {2000, 200});
        outer = o->AddComponent<ScrollRectNested>();
        outer->scrollsHorizontally = false;
        // Without inertia the content stays where a drag leaves it, so an offset read after one
        // drag can be compared exactly after the next.
        outer->inertia = false;
        outer->content = outerContent;
        inner = i->AddComponent<ScrollRectNested>();
        inner->scrollsVertically = false;
        inner->inertia = false;
        inner->content = innerContent;
        o->SetActive(true);
        world.Step();
    }
    // A drag from (540, 1060) on the inner view by (dx, dy) in five frames.
    void Drag(float dx, float dy) {
        Input::Current().Press(0, {540, 1060});
        world.Step();
        // One step per move, so each position is seen in its own frame. Drag(-10, 100) visits
        // (538, 1080), (536, 1100) and so on up to (530, 1160).
        for (int s = 1; s <= 5; ++s) {
            Input::Current().Move(
                0, Vector2(540 + dx * static_cast<float>(s) / 5, 1060 + dy * static_cast<float>(s) / 5));
            world.Step();
        }
        Input::Current().Release(0);
        world.Step();
    }
};

// The three drags build on each other, as offsets are not reset between them. The first one also
// lifts the inner view with the outer content: its lower edge goes from 960 to 1060 at most, which
// is the height where the next drag presses. A longer first drag could make the later ones miss
// the strip.
TEST_F(NestedFixture, ADragAlongTheOtherAxisGoesToTheOuterView) {
    EXPECT_EQ(inner->Outer(), outer.get());
    EXPECT_EQ(outer->Outer(), nullptr);
    EXPECT_EQ(inner->OwnAxis(), NestedAxis::Horizontal);
    EXPECT_EQ(outer->OwnAxis(), NestedAxis::Vertical);

    Drag(-10, 100);  // mostly up: the outer list moves, the strip does not
    EXPECT_EQ(inner->DragAxis(), NestedAxis::Vertical);
    // Asks for more than half of the drag's 100 units rather than an exact distance.
    EXPECT_GT(outerContent->GetAnchoredPosition().y, 50);
    EXPECT_FLOAT_EQ(innerContent->GetAnchoredPosition().x, 0);

    const float y = outerContent->GetAnchoredPosition().y;
    Drag(-100, 20);  // mostly sideways: the strip moves
    EXPECT_EQ(inner->DragAxis(), NestedAxis::Horizontal);
    EXPECT_LT(innerContent->GetAnchoredPosition().x, -50);
    EXPECT_FLOAT_EQ(outerContent->GetAnchoredPosition().y, y);

    const float x = innerContent->GetAnchoredPosition().x;
    Drag(-60, 60);  // exactly 45 degrees counts as horizontal
    EXPECT_EQ(inner->DragAxis(), NestedAxis::Horizontal);
    EXPECT_LT(innerContent->GetAnchoredPosition().x, x);
    EXPECT_FLOAT_EQ(outerContent->GetAnchoredPosition().y, y);
}

TEST(PScrollViewTest, CellsSitInRowsFromTheTopLeftCorner) {
    test::World world;
    auto parent = Node::Create("Parent");
    parent->AddComponent<RectTransform>();
    engine::Ref<RectTransform> content;
    auto sv = PModule::PScrollView::CreateSv(parent.get(), {300, 400}, {1, 2, 0}, content);
    ASSERT_TRUE(sv && content.Get());
    Node* root = sv->GetNode();
    EXPECT_EQ(root->GetName(), "ScrollView");
    EXPECT_EQ(root->GetParent(), parent.get());
    EXPECT_EQ(root->GetLocalPosition(), engine::Vector3(1, 2, 0));
    Node* viewport = root->Find("Viewport");
    ASSERT_TRUE(viewport);
    EXPECT_EQ(content->GetNode()->GetParent(), viewport);
    ASSERT_TRUE(viewport->GetComponent<engine::StencilMask>());
    EXPECT_FALSE(viewport->GetComponent<engine::StencilMask>()->showGraphic);
    EXPECT_EQ(sv->scrollView->viewport.Get(), viewport->GetComponent<RectTransform>().get());
    // The pivot is the top left corner, so cells lie at positive x and negative y.
    EXPECT_EQ(content->GetPivot(), Vector2(0, 1));
    EXPECT_EQ(sv->contentTr.Get(), content.Get());
    EXPECT_EQ(sv->viewSize, Vector2(300, 400));

    int made = 0;
    // Counts creations, which lets the checks below tell a new cell from a reused one.
    sv->CbCellCreate = [&](int) {
        ++made;
        return engine::Ref<Node>(Node::Create("Made"));
    };
    sv->CbCellSize = [](int) { return Vector2(100, 50); };
    sv->margin = {10, 20, 0, 0};
    sv->padding = {5, 6};
    // Seven cells, three to a row: rows 0 and 1 are full and cell 6 stands alone in row 2.
    sv->SetCellsData(7, {100, 50}, 0, 3);
    sv->UpdateView();
    ASSERT_EQ(sv->cellsData.size(), 7u);
    EXPECT_EQ(made, 7);
    auto at = [&](int i) {
        const auto p = sv->cellsData[static_cast<std::size_t>(i)]->tr->GetNode()->GetLocalPosition();
        return Vector2(p.x, p.y);
    };
    // Each offset is margin + index * size + (index - 1) * padding. Column 1 gives 10 + 100 + 0 =
    // 110 and row 1 gives 20 + 50 + 0 = 70, negated because y points up.
    EXPECT_EQ(at(4), Vector2(110, -70));  // row 1, column 1
    EXPECT_EQ(at(0), Vector2(5, -14));    // the first row and column sit at margin - padding
    EXPECT_EQ(at(6), Vector2(5, -(20 + 100 + 6)));
    // The created node hangs under a separate slot node, and it is the slot that carries the
    // position.
    EXPECT_EQ(sv->cellsData[0]->child->GetParent(), sv->cellsData[0]->tr->GetNode());

    // Queued cells are taken first; cells of different sizes place nothing; a row of no cells
    // is refused.
    sv->ReusePush("key", sv->cellsData[0]);
    sv->UpdateView();
    // Seven cells are needed again and one comes from the queue, so six are created: 7 + 6 = 13.
    EXPECT_EQ(made, 13);
    sv->SetCellsData({{1, 1}, {2, 2}}, 1, 2);
    sv->UpdateView();
    EXPECT_EQ(made, 13);
    sv->SetCellsData(3, {10, 10}, 0, 0);
    sv->UpdateView();
    EXPECT_EQ(made, 13);
}

struct CellImage : scenetest::SceneFixture {};

TEST_F(CellImage, ThePlaceholderCellAndTheImagesThatCodeBuilds) {
    // The sprite name maps to a path without extension, while the bytes are stored under the path
    // with it. The 8 x 4 picture is not square, so swapped width and height would show in the size
    // check.
    Packaged({{"img_101_1_1.png", "ui/img_101_1_1"}}, {{"ui/img_101_1_1.png", test::PngBytes(8, 4)}});
    engine::Ref<RectTransform> content;
    auto sv = PModule::PScrollView::CreateSv(nullptr, {300, 400}, {0, 0, 0}, content);
    // The cell's sprite comes from the downloaded content, which holds none here.
    auto cell = sv->GetCell("key", {1, 1});
    ASSERT_TRUE(cell.Get());
    EXPECT_EQ(cell->GetName(), "ViewCell");
    EXPECT_EQ(cell->GetComponent<RectTransform>()->GetSizeDelta(), Vector2(100, 100));
    EXPECT_TRUE(cell->Children().empty());
    // From the packaged store: an image at the sprite's size, not hit by touches.
    auto made = PModule::PUICtr::CreateImage("img_101_1_1.png", cell.Get(), 2);
    ASSERT_TRUE(made.Get());
    EXPECT_EQ(made->GetParent(), cell.Get());
    auto image = made->GetComponent<engine::Image>();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(made->GetComponent<RectTransform>()->GetSizeDelta(), Vector2(8, 4));
    // A sprite that does not load makes no node.
    EXPECT_FALSE(PModule::PUICtr::CreateImage("missing", cell.Get(), 2).Get());
    // Still only the first image, so the failed call left no empty child behind.
    EXPECT_EQ(cell->Children().size(), 1u);
}

}  // namespace
