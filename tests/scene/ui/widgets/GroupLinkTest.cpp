/*
 * Tests a group that lines up its members and fits a target rectangle around them, and links that
 * mirror a text, image or sprite onto other nodes. In the group, a member waking, leaving or
 * changing size triggers a new layout, which places the members after the first and then resizes
 * the target; this happens within the call, so no frames are stepped. Text links copy at the end
 * of the frame and need a world step, whereas image links follow the source immediately. Binding
 * and unbinding report through their result whether anything changed.
 */
#include <gmock/gmock.h>

#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "scene/SceneFixture.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/widgets/PImageLink.h"
#include "scene/ui/widgets/PTextLink.h"
#include "scene/ui/widgets/PVerHorGroup.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using PModule::PSltCtr;
using PModule::PVerHorGroup;
using PModule::PVerHorGroupDirection;
using PModule::PVerHorItem;

struct GroupLink : scenetest::SceneFixture {
    engine::Node* canvas = PSltCtr::Slt<PModule::PScreenCtr>()->GetCanvas()->GetNode();

    // The anchors and pivot stay at their defaults, so positions are measured between centers; the
    // edge arithmetic in the layout cases relies on this.
    static std::shared_ptr<RectTransform> RectNode(const std::string& name, engine::Node* parent,
                                                   Vector2 size, Vector2 pos) {
        auto n = engine::Node::Create(name, parent);
        auto rt = n->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
};

// A row of three members 100, 50 and 80 wide (the first from 0 to 100), built inactive so the
// group's settings are in place when it wakes, and a target 300 by 60 around the origin.
struct Row : GroupLink {
    std::shared_ptr<PVerHorGroup> group;
    std::shared_ptr<RectTransform> target, a, b, c;

    // May be called repeatedly in one test, but each call adds a new row and target to the same
    // canvas, so the caller destroys the previous pair first.
    void Build(const std::function<void(PVerHorGroup&)>& set) {
        auto rt = RectNode("row", canvas, {1000, 100}, {0, 0});
        rt->GetNode()->SetActive(false);
        target = RectNode("bg", canvas, {300, 60}, {0, 0});
        a = RectNode("a", rt->GetNode(), {100, 40}, {50, 0});
        b = RectNode("b", rt->GetNode(), {50, 40}, {0, 0});
        c = RectNode("c", rt->GetNode(), {80, 40}, {0, 0});
        // The members are all in place before the group wakes, so its first scan finds the three
        // in sibling order.
        for (auto& m : {a, b, c}) m->GetNode()->AddComponent<PVerHorItem>();
        group = rt->GetNode()->AddComponent<PVerHorGroup>();
        group->target = target;
        group->m_Padding = {10, 10};
        set(*group);
        rt->GetNode()->SetActive(true);
    }
    static float X(const std::shared_ptr<RectTransform>& r) { return r->GetNode()->GetLocalPosition().x; }
    static float Y(const std::shared_ptr<RectTransform>& r) { return r->GetNode()->GetLocalPosition().y; }
};

// The first member stays put and each next one starts a padding of 10 past the previous edge. To
// the right: a ends at 100, so b is centered at 100 + 10 + 25 = 135 and ends at 160, and c at 160
// + 10 + 40 = 210. The opposite way starts from a's left edge at 0: 0 - 10 - 25 = -35. Vertically,
// heights of 40 give steps of 50. An unknown direction moves nothing.
TEST_F(Row, MembersLineUpInEachDirectionFromTheFirst) {
    struct Case {
        PVerHorGroupDirection dir;
        Vector2 second, third;
    } cases[] = {
        {PVerHorGroupDirection::HorizontalLeft, {135, 0}, {210, 0}},
        {PVerHorGroupDirection::HorizontalRight, {-35, 0}, {-110, 0}},
        {PVerHorGroupDirection::VerticalTop, {0, -50}, {0, -100}},
        {PVerHorGroupDirection::VerticalBottom, {0, 50}, {0, 100}},
        {static_cast<PVerHorGroupDirection>(9), {0, 0}, {0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.dir));
        Build([&](PVerHorGroup& g) { g.m_Direction = k.dir; });
        EXPECT_EQ(X(a), 50);
        EXPECT_EQ(Vector2(X(b), Y(b)), k.second);
        EXPECT_EQ(Vector2(X(c), Y(c)), k.third);
        EXPECT_EQ(target->GetSizeDelta(), Vector2(300, 60)) << "margins all -1: the target stays";
        EXPECT_EQ(group->items.size(), 3u);
        // The next case builds its own row and target, so both go, not just the row.
        engine::Engine::Current().DestroyImmediate(group->GetNode());
        engine::Engine::Current().DestroyImmediate(target->GetNode());
    }
}

// The members span 0 to 250 and the target -150 to 150. A left margin of 20 alone moves the left
// edge to -20 and keeps the right one at 150: 170 wide, centered at 65. Margins of 10 all round
// give -10 to 260: 270 wide, centered at 125, and 40 + 20 = 60 high. When a width limit is set, or
// the target is the parent, only the size changes and the position stays.
TEST_F(Row, TheTargetEnclosesTheMembersWithItsMarginsAndLimits) {
    using M = PModule::PVerHorGroupMargin;
    // A side of -1 is switched off and keeps its edge, while 0 is an active margin that puts the
    // edge right on the members.
    auto margin = [](float l, float r, float t, float b) {
        M m;
        m.left = l, m.right = r, m.top = t, m.bottom = b;
        return m;
    };
    struct Case {
        const char* what;
        M margin;
        float minW, maxW;
        bool isParent;
        Vector2 size;
        Vector3 pos;
    } cases[] = {
        {"left only", margin(20, -1, -1, -1), -1, -1, false, {170, 60}, {65, 0, 0}},
        {"all sides", margin(10, 10, 10, 10), -1, -1, false, {270, 60}, {125, 0, 0}},
        {"a minimum keeps the authored x", margin(0, 0, 0, 0), 300, -1, false, {300, 40}, {0, 0, 0}},
        {"a maximum alone caps", margin(0, 0, 0, 0), -1, 150, false, {150, 40}, {0, 0, 0}},
        {"the maximum wins", margin(0, 0, 0, 0), 400, 150, false, {150, 40}, {0, 0, 0}},
        {"only the size of a parent", margin(0, 0, 0, 0), -1, -1, true, {250, 40}, {0, 0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Build([&](PVerHorGroup& g) {
            g.m_Margin = k.margin;
            g.m_TargetMinWidth = k.minW;
            g.m_TargetMaxWidth = k.maxW;
            g.m_TargetIsParent = k.isParent;
        });
        EXPECT_EQ(target->GetSizeDelta(), k.size);
        EXPECT_EQ(target->GetNode()->GetLocalPosition(), k.pos);
        engine::Engine::Current().DestroyImmediate(group->GetNode());
        engine::Engine::Current().DestroyImmediate(target->GetNode());
    }
}

TEST_F(Row, MembersJoinLeaveClampAndRelayOut) {
    // With both side margins at 0 the target is exactly as wide as the members, so its width shows
    // each new layout: 250 at the start.
    Build([](PVerHorGroup& g) { g.m_Margin.left = g.m_Margin.right = 0; });
    EXPECT_EQ(group->FindChildIndex(b->GetNode()), 1);
    b->GetNode()->SetActive(false);
    EXPECT_EQ(group->items.size(), 2u);
    EXPECT_EQ(X(c), 150) << "the gap closes";
    // Without b, c is centered at 100 + 10 + 40 = 150 and ends at 190.
    EXPECT_EQ(target->GetSizeDelta().x, 190);
    b->GetNode()->SetActive(true);
    EXPECT_EQ(group->FindChildIndex(b->GetNode()), 1) << "rescanned in sibling order";
    EXPECT_EQ(X(c), 210);

    // A member past its largest width is set back and the line laid out again.
    b->GetNode()->GetComponent<PVerHorItem>()->m_MaxWidth = 60;
    b->SetSizeDelta({90, 40});
    EXPECT_EQ(b->GetSizeDelta().x, 60);
    // The layout must use the clamped width: b at 60 ends at 170, so c lands at 170 + 10 + 40 =
    // 220. The rejected 90 would put it at 250.
    EXPECT_EQ(X(c), 220);
    b->GetNode()->GetComponent<PVerHorItem>()->m_MinWidth = 30;
    b->SetSizeDelta({5, 40});
    EXPECT_EQ(b->GetSizeDelta().x, 30);
    group->SetPaddingX(20);
    // With b 30 wide and a padding of 20: b at 100 + 20 + 15 = 135 ending at 150, then c at 150 +
    // 20 + 40 = 210 ending at 250.
    EXPECT_EQ(X(b), 135);
    EXPECT_EQ(X(c), 210);
    EXPECT_EQ(target->GetSizeDelta().x, 250);

    // Removal by hand, and nodes that are no members.
    EXPECT_EQ(group->RemoveChild(c->GetNode()), 2);
    EXPECT_EQ(group->RemoveChild(c->GetNode()), -1);
    EXPECT_EQ(group->FindChildIndex(nullptr), -1);
    // A member without a group keeps its own limits only.
    auto loose = RectNode("loose", canvas, {10, 10}, {0, 0});
    auto item = loose->GetNode()->AddComponent<PVerHorItem>();
    item->m_MinWidth = 20;
    loose->SetSizeDelta({1, 10});
    EXPECT_EQ(loose->GetSizeDelta().x, 20);
    // Destroying a member takes it out.
    engine::Engine::Current().DestroyImmediate(a->GetNode());
    // c was removed by hand and a destroyed, which leaves b.
    EXPECT_EQ(group->items.size(), 1u);
    EXPECT_TRUE(world.Errors().empty());
}

TEST_F(Row, AMemberThatGrowsWithItsTargetDoesNotLayOutForever) {
    // The group fits its own rectangle, and a member is stretched across it: every fit widens
    // the member, which asks for another fit.
    Build([](PVerHorGroup& g) {
        g.m_Margin = {};
        g.m_Margin.left = g.m_Margin.right = 10;
        g.m_TargetIsParent = true;
    });
    // Swapped in after waking, so the group now resizes the very rectangle that c stretches
    // across.
    group->target = group->GetNode()->GetComponent<RectTransform>();
    c->SetAnchorMin({0, 0.5f});
    c->SetAnchorMax({1, 0.5f});
    // The group is 1000 wide, so c starts at 1000 - 900 = 100. Each widening of the group also
    // widens c, so the test passes only if the relayout ends by itself with a finite size.
    c->SetSizeDelta({-900, 40});
    EXPECT_TRUE(std::isfinite(group->target->GetSizeDelta().x));
    EXPECT_TRUE(world.Errors().empty());
}

// ---- mirrors ----

struct EndOfFrameKiller : engine::Component {
    engine::Ref<engine::Node> victim;
    // Starts another routine in each frame while enabled, which is why the test disables the
    // component after a single step.
    void Update() override { StartRoutine(Kill()); }
    engine::Routine Kill() {
        // Waits for the same point in the frame at which the text link does its copying, so the
        // victim can go while a copy is still pending.
        co_await engine::WaitForEndOfFrame{};
        // The reference yields null once the node is gone, so a later routine does nothing.
        if (engine::Node* n = victim.Get()) engine::Engine::Current().DestroyImmediate(n);
    }
};

TEST_F(GroupLink, TextLinksCopyTheSourceAtTheEndOfTheFrame) {
    auto sourceNode = engine::Node::Create("title", canvas);
    auto source = sourceNode->AddComponent<engine::Text>();
    source->SetText("first");
    auto link = sourceNode->AddComponent<PModule::PTextLink>();
    // Kind 1 stands for a plain text source and 2 for a rich one; it decides which list of labels
    // follows later changes.
    EXPECT_EQ(link->sourceKind, 1);
    auto one = engine::Node::Create("one", canvas)->AddComponent<engine::Text>();
    auto two = engine::Node::Create("two", canvas)->AddComponent<engine::Text>();
    auto rich = engine::Node::Create("rich", canvas)->AddComponent<engine::RichText>();
    EXPECT_TRUE(link->BindText(one->GetNode()));
    EXPECT_TRUE(link->BindText(two.get()));
    // Binding by node or by component leads to the same label, so mixing the two forms can't add
    // it twice.
    EXPECT_FALSE(link->BindText(two->GetNode())) << "bound once";
    EXPECT_EQ(link->texts1.size(), 2u);
    EXPECT_TRUE(link->BindTmp(rich.get()));
    EXPECT_EQ(rich->GetText(), "first") << "set once at binding, whatever its kind";
    EXPECT_EQ(one->GetText(), "first");
    EXPECT_FALSE(link->BindText(static_cast<engine::Node*>(nullptr)));

    source->SetText("second");
    // The copy is made when the frame ends, so the labels still hold the old text until this step.
    world.Step();
    EXPECT_EQ(one->GetText(), "second");
    EXPECT_EQ(two->GetText(), "second");
    EXPECT_EQ(rich->GetText(), "first") << "only the source's kind follows";

    // A label gone before the end of the frame is skipped.
    auto killer = canvas->AddComponent<EndOfFrameKiller>();
    // Two is still bound when the frame begins and is destroyed at its end; one must get its text
    // all the same.
    killer->victim = engine::Ref<engine::Node>::FromRaw(two->GetNode());
    source->SetText("third");
    world.Step();
    killer->SetEnabled(false);
    EXPECT_EQ(one->GetText(), "third");
    EXPECT_FALSE(two->IsLive());
    EXPECT_TRUE(world.Errors().empty());
    EXPECT_TRUE(link->UnbindText(one.get()));
    EXPECT_FALSE(link->UnbindText(one->GetNode()));
    source->SetText("fourth");
    world.Step();
    // After unbinding, the label keeps the last text it received instead of being cleared.
    EXPECT_EQ(one->GetText(), "third");

    // A rich source feeds the rich labels.
    auto richSource = engine::Node::Create("rs", canvas);
    auto rs = richSource->AddComponent<engine::RichText>();
    auto richLink = richSource->AddComponent<PModule::PTextLink>();
    EXPECT_EQ(richLink->sourceKind, 2);
    EXPECT_TRUE(richLink->BindTmp(rich->GetNode()));
    rs->SetText("<b>rich</b>");
    world.Step();
    EXPECT_EQ(rich->GetText(), "<b>rich</b>");
    EXPECT_TRUE(richLink->UnbindTmp(rich->GetNode()));
}

TEST_F(GroupLink, ImageLinksFollowTheSourceSpriteAndSize) {
    auto tex = std::make_shared<engine::Texture2D>(64, 32);
    auto spriteA = engine::Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f});
    auto spriteB = engine::Sprite::Create(tex, {0, 0, 32, 32}, {0.5f, 0.5f});
    auto sourceNode = engine::Node::Create("icon", canvas);
    auto source = sourceNode->AddComponent<engine::Image>();
    source->SetSprite(spriteA);
    sourceNode->GetComponent<RectTransform>()->SetSizeDelta({40, 40});
    auto link = sourceNode->AddComponent<PModule::PImageLink>();
    // Size type 2 gives the copies the source rectangle's size, both at binding and on later size
    // changes.
    link->sizeType = 2;
    auto copy = engine::Node::Create("copy", canvas)->AddComponent<engine::Image>();
    auto keep = engine::Node::Create("keep", canvas)->AddComponent<engine::Image>();
    EXPECT_TRUE(link->BindImage(copy->GetNode()));
    EXPECT_FALSE(link->BindImage(copy.get()));
    EXPECT_EQ(copy->GetSprite(), spriteA);
    EXPECT_EQ(copy->GetRectTransform()->GetSizeDelta(), Vector2(40, 40));
    sourceNode->GetComponent<RectTransform>()->SetSizeDelta({70, 20});
    source->SetSprite(spriteB);
    // No step comes before this: sprite and size changes reach the copies inside the setter calls.
    EXPECT_EQ(copy->GetRectTransform()->GetSizeDelta(), Vector2(70, 20));
    EXPECT_EQ(copy->GetSprite(), spriteB);
    // Size type 0 copies the sprite only, 1 sizes each copy to its sprite.
    link->sizeType = 0;
    EXPECT_TRUE(link->BindImage(keep.get()));
    keep->GetRectTransform()->SetSizeDelta({5, 5});
    sourceNode->GetComponent<RectTransform>()->SetSizeDelta({90, 90});
    EXPECT_EQ(keep->GetRectTransform()->GetSizeDelta(), Vector2(5, 5));
    EXPECT_EQ(keep->GetSprite(), spriteB);
    link->sizeType = 1;
    // The size now comes from the sprite, 64 by 32, and not from the source rectangle, which is
    // still 90 by 90.
    source->SetSprite(spriteA);
    EXPECT_EQ(keep->GetRectTransform()->GetSizeDelta(), Vector2(64, 32))
        << "100 pixels per unit on the canvas";
    // Unbinding, and a bound image destroyed.
    EXPECT_TRUE(link->UnbindText(keep.get()));
    // The call above already removed the image, so this finds nothing, though it uses another name
    // and the node instead of the component.
    EXPECT_FALSE(link->UnbindImage(keep->GetNode()));
    engine::Engine::Current().DestroyImmediate(copy->GetNode());
    source->SetSprite(spriteB);
    // The destroyed copy was still bound when the sprite changed; it has to be passed over without
    // an error.
    EXPECT_TRUE(world.Errors().empty());
    // A destroyed link stops listening.
    engine::Engine::Current().DestroyImmediate(link.get());
    source->SetSprite(spriteA);
    EXPECT_EQ(keep->GetSprite(), spriteA) << "unbound before";

    // Sprite renderers follow a source renderer.
    auto world2d = engine::Node::Create("unit");
    auto sr = world2d->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(spriteA);
    auto srLink = world2d->AddComponent<PModule::PImageLink>();
    auto shadow = engine::Node::Create("shadow")->AddComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(srLink->BindSpriteRenderer(shadow.get()));
    // Binding applies the current sprite at once, before the source changes.
    EXPECT_EQ(shadow->sprite, spriteA);
    sr->SetSprite(spriteB);
    EXPECT_EQ(shadow->sprite, spriteB);
    EXPECT_TRUE(srLink->UnbindSpriteRenderer(shadow->GetNode()));
    sr->SetSprite(spriteA);
    // The unbound renderer keeps the last sprite it was given.
    EXPECT_EQ(shadow->sprite, spriteB);
}

}  // namespace
