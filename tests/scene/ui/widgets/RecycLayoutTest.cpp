/*
 * Checks the parts beneath a recycling scroll list without scrolling one: the ring buffer, the
 * node pool, the rectangle tests and the list and grid layouts. The pool turns an item's key into
 * a node made from a template, and a layout uses the same templates to work out item positions and
 * the content's extent. Building a layout already sizes the content. For later changes the tests
 * edit the item list first and then tell the layout the index, and they compare the returned
 * offset with the new positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Node.h"
#include "scene/ui/widgets/CircularDeque.h"
#include "scene/ui/widgets/LayoutManager.h"
#include "scene/ui/widgets/RecycErrors.h"
#include "scene/ui/widgets/RecycGridLayout.h"
#include "scene/ui/widgets/RecycPoolManager.h"
#include "scene/ui/widgets/RecycScrollTool.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Ref;
using engine::Vector2;
using PModule::LayoutInfo;
using PModule::RecycItem;
using PModule::RecycItemList;
using PModule::RecycPoolManager;
using E = PModule::RecycScrollEnum;

// The node's name matters as well as its size, since a pool with several templates uses the names
// as keys.
std::shared_ptr<Node> Template(const std::string& name, Vector2 size) {
    auto n = Node::Create(name);
    n->AddComponent<RectTransform>()->SetSizeDelta(size);
    return n;
}

Ref<RectTransform> RectOf(const std::shared_ptr<Node>& n) {
    return n->GetComponent<RectTransform>();
}

// An empty key picks the template only when the pool has exactly one ordinary template; with two
// it finds nothing.
RecycItem Item(const std::string& key = "") {
    RecycItem i;
    i.prefabName = key;
    return i;
}

// A ring made for 20 elements has 21 slots. With a shift of 7 the elements take slots 7 to 20 and
// then 0 to 5, so growing has to join two stretches in the right order.
TEST(CircularDequeTest, GrowingKeepsTheOrderAlsoWhenTheElementsWrap) {
    for (int shift : {0, 7, 19}) {
        PModule::CircularDeque<int> ring(20);
        // Move the front `shift` slots on, so the 20 elements wrap around the end.
        for (int i = 0; i < shift; ++i) ring.InsertRear(-1);
        for (int i = 0; i < shift; ++i) ring.DeleteFront();
        for (int i = 0; i < 20; ++i) ring.InsertRear(i);
        EXPECT_TRUE(ring.IsFull());
        EXPECT_EQ(ring.Capacity(), 21u);
        ring.InsertRear(20);
        // The insert into the full ring grows it to 2 * 21 + 1 = 43 slots.
        EXPECT_EQ(ring.Capacity(), 43u) << shift;
        ring.InsertFront(-5);
        // Index 0 expects 0 - 1 - 4 = -5, the element put in front; each later index i expects i -
        // 1, which gives 0 to 20.
        for (int i = 0; i <= 21; ++i)
            EXPECT_EQ(ring.GetByIndex(static_cast<std::size_t>(i)), i - 1 + (i == 0 ? -4 : 0)) << shift;
        EXPECT_EQ(ring.GetByIndex(22), 0) << "none past the elements";
        EXPECT_EQ(ring.GetRear(), 20);
    }
    PModule::CircularDeque<int> empty(2);
    EXPECT_FALSE(empty.DeleteRear());
    // Reading an empty ring returns the element type's default instead of failing, so a 0 alone
    // does not prove that an element exists.
    EXPECT_EQ(empty.GetByIndex(0), 0);
}

struct PoolFixture : ::testing::Test {
    test::World world;
    std::shared_ptr<Node> content = Node::Create("Content");
    std::shared_ptr<Node> a = Template("A", {100, 40}), b = Template("B", {100, 60}),
                          title = Template("T", {300, 30});
};

TEST_F(PoolFixture, KeysPickTheirTemplatesAndRecycledNodesWaitOffScreen) {
    // With one ordinary template the key is "Single" and the node's own name is not accepted,
    // which is why "A" finds nothing below.
    RecycPoolManager single({RectOf(a)}, RectOf(title), E::DirectionType::Vertical);
    for (const char* key : {"", "Single"}) EXPECT_EQ(single.GetItem(key)->itemType, "Single") << key;
    EXPECT_EQ(single.GetItem("Title")->itemType, "Title");
    EXPECT_FALSE(single.GetItem("A"));
    EXPECT_EQ(single.GetItemInfo(""), Vector2(100, 40));
    EXPECT_EQ(single.GetItemInfo("Title"), Vector2(300, 30));

    RecycPoolManager two({RectOf(a), RectOf(b)}, {}, E::DirectionType::Horizontal);
    EXPECT_FALSE(two.GetItem(""));
    EXPECT_FALSE(two.GetItem("C"));
    // No title template was handed to this pool, so the title key has nothing to make a node from.
    EXPECT_FALSE(two.GetItem("Title"));
    auto item = two.GetItem("B");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->rectNode->GetAnchorMin(), Vector2(0, 0.5f));
    EXPECT_EQ(item->rectNode->GetPivot(), Vector2(0.5f, 0.5f));
    // The item gets its parent here so that the checks below can show that recycling leaves the
    // parent unchanged.
    item->node->SetParent(content.get(), false);
    two.InsertActivePoolRear(item);
    // The first call takes the only active item and parks it; the second finds the active ring
    // empty and returns false.
    EXPECT_TRUE(two.PopActivePoolRearAndRecyc());
    EXPECT_FALSE(two.PopActivePoolRearAndRecyc());
    EXPECT_EQ(item->node->GetPosition(), engine::Vector3(-10000, -10000, 0));
    EXPECT_EQ(item->node->GetParent(), content.get());
    // A recycled node stays active and is hidden by its far position alone, so its active flag
    // cannot tell whether it is in use.
    EXPECT_TRUE(item->node->ActiveFlag());
    // The free node comes back before a new one is made.
    EXPECT_EQ(two.GetItem("B"), item);
    EXPECT_EQ(two.MadeCount("B"), 1);

    // The second template is also named "A", so one key would stand for two templates and the
    // constructor throws.
    auto twin = Template("A", {1, 1});
    EXPECT_THROW(RecycPoolManager({RectOf(a), RectOf(twin)}, {}, E::DirectionType::Vertical),
                 PModule::RecycArgumentError);
}

TEST_F(PoolFixture, OverlapIsStrictAndCoverInclusive) {
    using PModule::RectInfo;
    using PModule::RecycScrollTool;
    // The corners run from the lower left to the upper left, upper right and lower right; the
    // cases below are built in the same order.
    const RectInfo view({0, 0}, {0, 100}, {100, 100}, {100, 0});
    struct Case {
        Vector2 min, max;
        bool overlap;
    };
    // The first three rectangles share only an edge or a corner with the view and do not count as
    // overlapping. The fourth reaches one unit inside, which is enough.
    for (const Case& c : {Case{{100, 0}, {200, 100}, false}, Case{{0, 100}, {100, 200}, false},
                          Case{{-100, -100}, {0, 0}, false}, Case{{99, 99}, {200, 200}, true},
                          Case{{10, 10}, {20, 20}, true}}) {
        const RectInfo r(c.min, {c.min.x, c.max.y}, c.max, {c.max.x, c.min.y});
        EXPECT_EQ(RecycScrollTool::IsOverLap(view, r), c.overlap) << c.min.x << "," << c.min.y;
    }
    EXPECT_FALSE(RecycScrollTool::IsOverLap(view, static_cast<RectTransform*>(nullptr)));
    // A rectangle covers itself, so equal edges count as covered although they would not count as
    // overlapping.
    EXPECT_TRUE(RecycScrollTool::IsCover(RectOf(a).Get(), RectOf(a).Get()));
}

// The layouts over items of the templates above, in a content 300 wide and 200 high.
struct LayoutFixture : PoolFixture {
    std::shared_ptr<RectTransform> rect = content->AddComponent<RectTransform>();
    // The layout and the test share this list, so tests replace its contents instead of pointing
    // to a new list.
    std::shared_ptr<RecycItemList> items = std::make_shared<RecycItemList>();

    LayoutFixture() { rect->SetSizeDelta({300, 200}); }
    // Each call makes a fresh pool. The manager is a temporary, and the returned shared pointer
    // keeps the layout alive after it is gone.
    std::shared_ptr<PModule::RecycLayoutBase> Build(const LayoutInfo& info, E::DirectionType dir,
                                                    std::vector<Ref<RectTransform>> templates) {
        auto pool = std::make_shared<RecycPoolManager>(templates, RectOf(title), dir);
        return PModule::LayoutManager(info, rect, items, pool, dir, false, {}).GetRecycleLayout();
    }
};

TEST_F(LayoutFixture, AVerticalListStacksItemsFromTheTopAndMovesTheRestOnChanges) {
    using VA = E::VerticalChildAlignment;
    const PModule::RectPadding pad(10, 0, 5, 7);
    // The content spans x -150 to 150 and items are 100 wide. Left gives -150 + 10 + 50 = -90,
    // right gives 150 - 0 - 50 = 100, and middle is shifted by the full padding difference, 10 -
    // 0.
    for (const auto& [align, x] : std::vector<std::pair<VA, float>>{
             {VA::VerticalLeft, -90}, {VA::VerticalMiddle, 10}, {VA::VerticalRight, 100}}) {
        *items = {Item("A"), Item("B"), Item("Title"), Item("A")};
        auto layout = Build(LayoutInfo(E::LayoutType::List, pad, 4, {}, {}, align, {}),
                            E::DirectionType::Vertical, {RectOf(a), RectOf(b)});
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->GetLocalPos(0), Vector2(x, -25)) << static_cast<int>(align);
        // The centre lies below the top padding, the first item, the gap and half of this item: 5
        // + 40 + 4 + 30 = 79, negative because y runs downward.
        EXPECT_EQ(layout->GetLocalPos(1), Vector2(x, -79));
        EXPECT_EQ(layout->GetLocalPos(2), Vector2(0, -128));  // a title is centred
        EXPECT_EQ(layout->GetLocalPos(3), Vector2(x, -167));
        EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, 5 + 7 + 40 + 60 + 30 + 40 + 3 * 4);
        // An index past the last item yields the zero vector, not an error.
        EXPECT_EQ(layout->GetLocalPos(9), Vector2(0, 0));
    }
    auto layout = Build(LayoutInfo(E::LayoutType::List, pad, 4, {}, {}, VA::VerticalLeft, {}),
                        E::DirectionType::Vertical, {RectOf(a), RectOf(b)});
    // An insert at the top: the new item's top edge at -top, the rest down by h + s.
    items->insert(items->begin(), Item("B"));
    EXPECT_EQ(layout->AddContentSize(items->front(), 0, *items), Vector2(0, 64));
    EXPECT_EQ(layout->GetLocalPos(0).y, -35);
    EXPECT_EQ(layout->GetLocalPos(1).y, -25 - 64);
    items->erase(items->begin() + 4);
    // The item has left the list by now, so its 40 + 4 cannot be read from there; the call gets
    // only the index it had.
    EXPECT_EQ(layout->ReduceContentSize(4, *items), Vector2(0, 44));
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, 5 + 7 + 60 + 40 + 60 + 30 + 3 * 4);
    // The empty list: top + bottom - s.
    items->clear();
    Build(LayoutInfo(E::LayoutType::List, pad, 4, {}, {}, VA::VerticalLeft, {}), E::DirectionType::Vertical,
          {RectOf(a)});
    // Without items the gap is still taken off once: 5 + 7 - 4 = 8.
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, 8);
}

TEST_F(LayoutFixture, AHorizontalListRunsRightwardAndGivesNegativeOffsets) {
    using HA = E::HorizontalChildAlignment;
    const PModule::RectPadding pad(10, 6, 0, 10);
    *items = {Item(), Item(), Item("Title")};
    auto layout = Build(LayoutInfo(E::LayoutType::List, pad, 10, {}, {}, {}, HA::HorizontalMiddle),
                        E::DirectionType::Horizontal, {RectOf(a)});
    ASSERT_TRUE(layout);
    // The x is 10 + 50 = 60. The y is the bottom padding less the top, 10 - 0, and is not halved.
    EXPECT_EQ(layout->GetLocalPos(0), Vector2(60, 10));  // the whole padding difference
    EXPECT_EQ(layout->GetLocalPos(1), Vector2(170, 10));
    // The title's centre is at 10 + 100 + 10 + 100 + 10 + 150 = 380, and it ignores the padding
    // difference in y.
    EXPECT_EQ(layout->GetLocalPos(2), Vector2(380, 0));
    EXPECT_EQ(layout->GetSizeByIndex(0), Vector2(0, 0));
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 10 + 6 + 100 + 100 + 300 + 2 * 10);
    items->insert(items->begin(), Item());
    // The content runs rightward, so the offset is negative: one width and one gap, -(100 + 10).
    EXPECT_EQ(layout->AddContentSize(items->front(), 0, *items), Vector2(-110, 0));
    EXPECT_EQ(layout->GetLocalPos(0).x, 60);
    EXPECT_EQ(layout->GetLocalPos(1).x, 170);
    EXPECT_THROW(layout->ChangeContentSize(items->front(), 0), PModule::RecycNotSupported);
}

TEST_F(LayoutFixture, AGridFillsRowsBreaksAtTitlesAndReflowsAfterChanges) {
    using VA = E::VerticalChildAlignment;
    const PModule::RectPadding pad(0, 0, 10, 10);
    // The 3 is the number of cells per line.
    const LayoutInfo info(E::LayoutType::Grid, pad, 0, {3, 0}, {5, 2}, VA::VerticalLeft, {});
    *items = {Item(), Item(), Item(), Item(), Item("Title"), Item()};
    auto layout = Build(info, E::DirectionType::Vertical, {RectOf(a)});
    ASSERT_TRUE(layout);
    // Cells of 100 x 40 from the left edge (-150), gaps 5 across and 2 down.
    const std::vector<Vector2> expected = {{-100, -30}, {5, -30},  {110, -30},
                                           {-100, -72}, {0, -109}, {-100, -146}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(layout->GetLocalPos(i), expected[static_cast<std::size_t>(i)]) << i;
    // A fresh build adds a gap after every line, the last one included, for 178 in all.
    const float built = 10 + 10 + (40 + 2) + (40 + 2) + (30 + 2) + (40 + 2);
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, built);
    // A cell inserted into the first row shifts the later cells by one slot; the offset is zero
    // and the re-flowed extent one gap shorter than a fresh build.
    items->insert(items->begin() + 1, Item());
    // The second row had two free slots, so the new cell adds no line and the title stays where it
    // was.
    EXPECT_EQ(layout->AddContentSize((*items)[1], 1, *items), Vector2(0, 0));
    EXPECT_EQ(layout->GetLocalPos(1), Vector2(5, -30));
    EXPECT_EQ(layout->GetLocalPos(3), Vector2(-100, -72));
    EXPECT_EQ(layout->GetLocalPos(4), Vector2(5, -72));
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, built - 2);
    EXPECT_THROW(layout->GetDynamicSetInfoByIndex(0), PModule::RecycNotSupported);
    // No cell per line is refused with one error.
    EXPECT_THROW(Build(LayoutInfo(E::LayoutType::Grid, pad, 0, {0.5f, 0}, {}, VA::VerticalLeft, {}),
                       E::DirectionType::Vertical, {RectOf(a)}),
                 PModule::RecycArgumentError);
}

}  // namespace
