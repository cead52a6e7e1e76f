/*
 * Checks that linking a text adds a child copy named "Underline", filled with as many line
 * characters as the text is wide. Links are made either by calling CreateLink from a host
 * component on another node, or by the component waking on the text's own node. Both ways are read
 * back through the copy's text and rectangle, and a click action is followed through to the button
 * on the source.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "engine/object/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/ui/widgets/UnderLineText.h"
#include "support/World.h"

namespace {

using engine::Node;
using PModule::UnderLineText;
using PModule::UnderLineType;

struct UnderLineTextTest : ::testing::Test {
    test::World world;
    std::shared_ptr<Node> canvas = Node::Create("canvas");

    UnderLineTextTest() {
        // Copies of a node are made by type name: the component must be known by its name.
        PModule::RegisterUnderLineTextTypes();
        canvas->AddComponent<engine::Canvas>();
    }

    // Horizontal overflow keeps a label on one line, so its preferred width can be compared with
    // the width of one fill character.
    std::shared_ptr<engine::Text> Label(const std::string& s) {
        auto t = Node::Create("label", canvas.get())->AddComponent<engine::Text>();
        t->GetRectTransform()->SetSizeDelta({800, 60});
        t->SetHorizontalOverflow(engine::HorizontalFit::Overflow);
        t->SetText(s);
        return t;
    }
    static Node* Underline(engine::Text& t) { return t.GetNode()->Find("Underline"); }
    // The marker text tells a missing copy apart from a copy whose line is empty.
    static std::string LineOf(engine::Text& t) {
        Node* u = Underline(t);
        return u ? u->GetComponent<engine::Text>()->GetText() : std::string("<none>");
    }
};

// The fill count is the width ratio rounded to the nearest, ties to even, and at least one.
TEST_F(UnderLineTextTest, TheLineHoldsAsManyFillCharactersAsTheTextIsWide) {
    auto probe = Label("_");
    const float one = probe->PreferredWidth();
    // The width of one fill character is the divisor of the ratio, so the cases mean nothing if it
    // is 0.
    ASSERT_GT(one, 0);
    struct Case {
        std::string text;
        std::size_t fill;
    } cases[] = {{"_", 1}, {"__", 2}, {"____", 4}, {"", 1}, {"i", 1}};
    // One host serves all the labels: the copy goes under the text that is passed in, not under
    // the host's own node. An empty text has ratio 0, which is raised to one character.
    auto host = Node::Create("host")->AddComponent<UnderLineText>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = Label(c.text);
        host->CreateLink(t.get());
        EXPECT_EQ(LineOf(*t), std::string(c.fill, '_'));
        // The copy covers the source exactly.
        auto rt = Underline(*t)->GetComponent<engine::RectTransform>();
        // Stretched anchors with a zero size delta make the copy's rectangle equal to its
        // parent's.
        EXPECT_EQ(rt->GetAnchorMin(), engine::Vector2(0, 0));
        EXPECT_EQ(rt->GetAnchorMax(), engine::Vector2(1, 1));
        EXPECT_EQ(rt->GetSizeDelta(), engine::Vector2(0, 0));
        EXPECT_EQ(rt->GetRect().size(), t->GetRectTransform()->GetRect().size());
    }
}

TEST_F(UnderLineTextTest, OnTheTextItselfItUnderlinesOnceAndTheCopyStaysStill) {
    auto t = Label("Terms of service");
    auto u = t->GetNode()->AddComponent<UnderLineText>();
    u->linkText = t;
    u->underLineType = UnderLineType::Center;
    u->Awake();  // the type was set after creation: choose the fill again, as a template would
    world.Step();
    // A second frame would reveal an underline added per frame, or one that the copy makes for
    // itself.
    world.Step();
    int copies = 0;
    for (auto& child : t->GetNode()->Children()) copies += child->GetName() == "Underline";
    EXPECT_EQ(copies, 1);
    Node* line = Underline(*t);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Find("Underline"), nullptr);
    ASSERT_NE(line->GetComponent<UnderLineText>(), nullptr);
    // Copying the node copies this component as well; with autoLink off the copy doesn't link
    // itself, which would otherwise nest underlines without end.
    EXPECT_FALSE(line->GetComponent<UnderLineText>()->autoLink);
    // The center type fills with '-' instead of '_', and no other character may be in the line.
    EXPECT_EQ(LineOf(*t).find_first_not_of('-'), std::string::npos);
}

TEST_F(UnderLineTextTest, AClickActionMakesTheSourceAButton) {
    auto t = Label("link");
    int clicks = 0;
    Node::Create("host")->AddComponent<UnderLineText>()->CreateLink(t.get(), [&] { ++clicks; });
    auto button = t->GetNode()->GetComponent<engine::Button>();
    // The label had no button, so linking with an action must have added one.
    ASSERT_NE(button, nullptr);
    button->OnClick().Invoke();
    EXPECT_EQ(clicks, 1);
    // No text: nothing happens.
    Node::Create("host2")->AddComponent<UnderLineText>()->CreateLink(nullptr);
}

}  // namespace
