/*
 * Checks how a rectangle's anchors, pivot, size delta and anchored position combine with the
 * parent's rectangle, first through direct setters and then through scene JSON, reflected fields
 * and cloning. The expected numbers follow one rule: the size is the parent's size times the
 * anchor span plus the size delta, and the rectangle is measured from the pivot. The anchored
 * position is the offset of the node's local position from a reference point in the parent. Tests
 * build a World before creating nodes and compare both sides of that offset, so a change in either
 * direction of the conversion shows up.
 */
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/RectTransform.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Uses EXPECT rather than ASSERT so that one wrong edge does not hide the other three. The label
// in `what` is what tells table rows apart in the output.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

TEST(RectTransform, WithoutAParentRectTheSizeIsTheSizeDelta) {
    test::World w;
    auto n = Node::Create("n");
    auto rt = n->AddComponent<RectTransform>();
    ExpectRect(rt->GetRect(), Rect(-50, -50, 100, 100), "defaults");
    n->SetLocalPosition({3, 4, 5});
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(3, 4));
    EXPECT_EQ(rt->GetAnchoredPosition3D(), Vector3(3, 4, 5));
    // With no parent rectangle the anchor span multiplies nothing, so stretching from 0 to 1 adds
    // no size and the 100 by 100 size delta still decides.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    ExpectRect(rt->GetRect(), Rect(-50, -50, 100, 100), "stretched anchors in an empty parent");
}

TEST(RectTransform, AnchorsPlaceTheNodeInsideTheParentRect) {
    test::World w;
    auto parent = Node::Create("parent");
    auto prt = parent->AddComponent<RectTransform>();
    prt->SetSizeDelta({200, 100});  // parent rect (-100, -50, 200, 100)
    auto child = Node::Create("child", parent.get());
    auto rt = child->AddComponent<RectTransform>();
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        Rect rect;
        Vector2 reference;  // the local position of anchored position (0, 0)
    };
    // For the last row the width is 200 * (1 - 0) + 0 = 200 and the height 100 * 0 + 20 = 20. Its
    // anchors start at the parent's left edge, halfway up, and pivot (0, 0) picks that corner,
    // which gives the reference (-100, 0).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {-50, -50, 100, 100}, {0, 0}},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0, 10, 10}, {-100, -50}},
        {"upper right", {1, 1}, {1, 1}, {1, 1}, {10, 10}, {-10, -10, 10, 10}, {100, 50}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {-90, -45, 180, 90}, {0, 0}},
        {"stretched across, pivot low", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 20}, {0, 0, 200, 20}, {-100, 0}},
    };
    // One component serves every row, so each pass must set the four inputs again. The anchored
    // position left by the previous row does not disturb the rectangle, which is relative to the
    // pivot.
    for (const Case& c : cases) {
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRect(rt->GetRect(), c.rect, c.what);
        rt->SetAnchoredPosition({7, 8});
        EXPECT_EQ(child->GetLocalPosition(), Vector3(c.reference.x + 7, c.reference.y + 8, 0)) << c.what;
        EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(7, 8)) << c.what;
    }
}

TEST(RectTransform, TheLocalPositionIsTheOneSourceOfTruth) {
    test::World w;
    auto parent = Node::Create("parent");
    parent->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
    auto child = Node::Create("child", parent.get());
    auto rt = child->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition3D({1, 2, 3});
    // The anchors sit at the parent's lower left corner (-100, -50), so (1, 2) lands at (-99,
    // -48). Depth has no anchor and passes through as 3.
    EXPECT_EQ(child->GetLocalPosition(), Vector3(-99, -48, 3));
    child->SetLocalPosition({0, 0, 9});
    EXPECT_EQ(rt->GetAnchoredPosition3D(), Vector3(100, 50, 9)) << "moving the node moves its rectangle";
    rt->SetAnchoredPosition({0, 0});
    EXPECT_EQ(child->GetLocalPosition().z, 9.0f) << "the two-dimensional form keeps z";
    // Off any node there is no position to read or write.
    auto loose = std::make_shared<RectTransform>();
    loose->SetAnchoredPosition({5, 5});
    EXPECT_EQ(loose->GetAnchoredPosition(), Vector2(0, 0));
}

TEST(RectTransform, RegisteredPropertiesServeTemplatesAndCopies) {
    // The scene names its component by type name and the field lookups further down go through the
    // type registry, so the types are registered before either happens.
    engine::RegisterEngineTypes();
    engine::RegisterRectTransformType();
    test::World w;
    const char* scene = R"({
      "name": "Ui",
      "nodes": [ { "name": "Canvas",
                   "components": [ { "type": "engine.RectTransform", "properties": { "sizeDelta": [400, 300] } } ],
                   "children": [ { "name": "Panel", "components": [ { "type": "engine.RectTransform",
                       "properties": { "anchorMin": [0, 0], "anchorMax": {"x": 1, "y": 0}, "pivot": [0.5, 0],
                                       "sizeDelta": [-40, 60], "anchoredPosition": [0, 10] } } ] } ] } ]
    })";
    std::string err;
    Node* root = w.LoadSceneJson(scene, err);
    ASSERT_TRUE(root) << err;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(w.Errors().empty()) << w.Errors().front();
    Node* panel = root->Find("Panel");
    ASSERT_TRUE(panel);
    auto rt = panel->GetComponent<RectTransform>();
    ASSERT_TRUE(rt);
    // The canvas is 400 wide and the panel spans it, so the width is 400 - 40 = 360, and pivot x
    // 0.5 puts the left edge at -180. The canvas's bottom is at -150, and 10 above it is the local
    // y of -140.
    ExpectRect(rt->GetRect(), Rect(-180, 0, 360, 60), "from the template");
    EXPECT_EQ(panel->GetLocalPosition(), Vector3(0, -140, 0)) << "anchored 10 above the canvas's bottom edge";

    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("engine.RectTransform");
    ASSERT_TRUE(t);
    base::Value self(std::static_pointer_cast<base::Object>(rt));
    const base::FieldInfo* size = t->FindField("sizeDelta", base::Bind::Instance | base::Bind::Public);
    ASSERT_TRUE(size);
    EXPECT_TRUE(size->Get(self) == base::Value(base::MakeDict({{"x", -40.0}, {"y", 60.0}})));
    // Two wrong shapes are tried, a string and a list that is too short. Both must leave the
    // earlier (-40, 60) whole, with no component half written.
    size->Set(self, base::Value("not a vector"));
    size->Set(self, base::Value(base::MakeList({1})));
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(-40, 60)) << "values that are no vector change nothing";
    const base::FieldInfo* rect = t->FindField("rect", base::Bind::Instance | base::Bind::Public);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(rect->Get(self) ==
                base::Value(base::MakeDict({{"x", -180.0}, {"y", 0.0}, {"width", 360.0}, {"height", 60.0}})));

    // The copy goes under the same parent, so its anchored position is measured against the same
    // canvas rectangle and can be compared directly.
    auto copy = w.Engine().Clone(panel, panel->GetParent());
    auto crt = copy->GetComponent<RectTransform>();
    ASSERT_TRUE(crt);
    EXPECT_EQ(crt->GetAnchorMax(), Vector2(1, 0));
    EXPECT_EQ(crt->GetPivot(), Vector2(0.5f, 0));
    EXPECT_EQ(crt->GetAnchoredPosition(), Vector2(0, 10));
}

}  // namespace
