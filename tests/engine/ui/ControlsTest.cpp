/*
 * Works toggles, an input field and dropdowns through pointer events and through their setters,
 * recording what listeners hear. The recurring rule is that a plain setter notifies only when the
 * value really changes, while the WithoutNotify setters update the display in silence. The
 * recorded lists are compared whole, so an extra, missing or misplaced notice fails the test.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::PointerEventKind;

TEST(Toggle, ClicksFlipItAndAGroupKeepsOneOn) {
    test::World w;
    auto groupNode = Node::Create("Group");
    auto group = groupNode->AddComponent<engine::ToggleGroup>();
    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        auto n = Node::Create("T" + std::to_string(i), groupNode.get());
        auto check = Node::Create("Check", n.get())->AddComponent<engine::Image>();
        auto t = n->AddComponent<engine::Toggle>();
        t->graphic = engine::Ref<engine::Graphic>(check);
        // `i` is captured by value because the listener outlives the loop; the list is captured by
        // reference so that all three toggles write to the same one.
        t->ValueChanged().Add(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    engine::PointerEventData data;
    // The click lands on the check mark, which does not handle it, and climbs to the toggle's
    // node.
    EXPECT_EQ(
        engine::EventSystem::ExecuteHierarchy(toggles[0]->graphic->GetNode(), PointerEventKind::Click, data),
        toggles[0]->GetNode());
    EXPECT_TRUE(toggles[0]->GetIsOn());
    EXPECT_TRUE(toggles[0]->graphic->GetEnabled());
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(heard, std::vector<std::string>{"0+"}) << "no notice without a change";

    // Only toggle 0 is on at this point, so joining the group switches nothing off and adds no
    // notice.
    for (auto& t : toggles) t->SetGroup(group.get());
    toggles[2]->SetIsOn(true);
    // The toggle that gives way is heard before the one that takes over.
    EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(toggles[0]->graphic->GetEnabled());
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->GetIsOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    // Allowed now that the group may be empty; the count below stays at 3 because this setter is
    // silent.
    toggles[2]->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(heard.size(), 3u);

    toggles[1]->interactable = false;
    toggles[1]->Flip();
    EXPECT_FALSE(toggles[1]->GetIsOn());
    // A listener that destroys its toggle.
    toggles[0]->ValueChanged().Add([&](bool) { w.Engine().DestroyImmediate(toggles[0]->GetNode()); });
    // The toggle's node is destroyed in the middle of this call. `toggles` still shares ownership
    // of the toggle, so its memory lasts and IsLive can be asked afterwards.
    toggles[0]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->IsLive());
    // The group must still work after one of its members was destroyed while being switched on.
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(toggles[2]->GetIsOn());
}

TEST(InputField, TypingEditsAndLeavingReportsTheText) {
    test::World w;
    auto n = Node::Create("Field");
    auto label = Node::Create("Text", n.get())->AddComponent<engine::Text>();
    auto hint = Node::Create("Placeholder", n.get())->AddComponent<engine::Text>();
    auto field = n->AddComponent<engine::InputField>();
    field->textComponent = engine::Ref<engine::TextElement>(label);
    field->placeholder = engine::Ref<engine::Graphic>(hint);
    std::vector<std::string> changed, ended;
    field->ValueChanged().Add([&](const std::string& s) { changed.push_back(s); });
    field->EndEdit().Add([&](const std::string& s) { ended.push_back(s); });

    field->Type("ignored");
    EXPECT_EQ(field->GetText(), "") << "typing needs the focus";
    engine::PointerEventData data;
    // The click gives the field the focus that typing needs.
    engine::EventSystem::Execute(n.get(), PointerEventKind::Click, data);
    ASSERT_TRUE(field->IsFocused());
    field->Type("h\xC3\xA9");
    EXPECT_FALSE(hint->GetEnabled());
    // The last character takes two bytes in UTF-8, and removing one byte alone would leave broken
    // text.
    field->Backspace();
    EXPECT_EQ(field->GetText(), "h") << "a whole character goes";
    field->inputType = engine::InputType::Password;
    field->SetText("ab\xC3\xA9");
    // Three characters in four bytes: the mask counts characters.
    EXPECT_EQ(label->GetText(), "***");
    // The same text again, so no second notice appears in `changed`.
    field->SetText("ab\xC3\xA9");
    // Silent for listeners, yet the placeholder still has to come back because the text is empty.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(hint->GetEnabled());
    EXPECT_EQ(changed, (std::vector<std::string>{"h\xC3\xA9", "h", "ab\xC3\xA9"}));
    // Taking the selection away ends the editing, and the listener gets the text as it stands
    // then, which is empty.
    engine::Navigator::Current().SetSelected(nullptr);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{""});
}

TEST(Dropdown, TheValueStaysAmongTheOptionsAndTheCaptionShowsIt) {
    test::World w;
    auto n = Node::Create("Drop");
    auto caption = Node::Create("Label", n.get())->AddComponent<engine::Text>();
    auto icon = Node::Create("Icon", n.get())->AddComponent<engine::Image>();
    auto drop = n->AddComponent<engine::Dropdown>();
    drop->captionText = engine::Ref<engine::TextElement>(caption);
    drop->captionImage = icon;
    std::vector<int> heard;
    drop->ValueChanged().Add([&](int v) { heard.push_back(v); });
    auto sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
    drop->AddOptions({{"a", nullptr}, {"b", sprite}, {"c", nullptr}});
    EXPECT_EQ(caption->GetText(), "a");
    // Three options give indices 0 to 2, so 7 becomes 2; listeners hear the limited value.
    drop->SetValue(7);
    EXPECT_EQ(drop->GetValue(), 2);
    drop->SetValue(1);
    EXPECT_EQ(caption->GetText(), "b");
    // The icon shows only while the chosen option has a sprite, which of the three only "b" does.
    EXPECT_TRUE(icon->GetEnabled());
    // Neither call is heard: the first changes nothing and the second is the silent setter, which
    // still raises -3 to 0.
    drop->SetValue(1);
    drop->SetValueWithoutNotify(-3);
    EXPECT_EQ(drop->GetValue(), 0);
    EXPECT_FALSE(icon->GetEnabled());
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
    drop->SetValue(2);
    // The value drops from 2 to 0 with no options left, and unlike other changes this one is not
    // announced.
    drop->ClearOptions();
    EXPECT_EQ(drop->GetValue(), 0);
    EXPECT_EQ(caption->GetText(), "");
    EXPECT_EQ(heard, (std::vector<int>{2, 1, 2})) << "clearing says nothing";
}

// A click opens a copy of the template with one item per option; picking one chooses it and
// closes the list; the template itself is never touched.
TEST(Dropdown, AClickOpensTheOptionListAndPickingAnItemChoosesIt) {
    test::World w;
    auto n = Node::Create("Drop");
    auto drop = n->AddComponent<engine::Dropdown>();
    auto tmpl = Node::Create("Template", n.get());
    auto item = Node::Create("Item", Node::Create("Viewport", tmpl.get()).get());
    item->AddComponent<engine::Toggle>();
    auto label = Node::Create("Item Label", item.get())->AddComponent<engine::Text>();
    // The template stays hidden; the opened list is a separate copy that has to be active.
    tmpl->SetActive(false);
    drop->listTemplate = engine::Ref<Node>::FromRaw(tmpl.get());
    drop->itemLabel = engine::Ref<engine::TextElement>(label);
    drop->AddOptions({{"low", nullptr}, {"mid", nullptr}, {"high", nullptr}});
    // Picks "mid" before the listener is added, so the opened list should show its second item
    // switched on.
    drop->SetValueWithoutNotify(1);
    std::vector<int> heard;
    drop->ValueChanged().Add([&](int v) { heard.push_back(v); });

    engine::PointerEventData data;
    engine::EventSystem::Execute(n.get(), PointerEventKind::Click, data);
    Node* list = drop->OpenedList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->ActiveInTree());
    w.Step();  // the prototype item copied into the list goes at the end of the frame
    std::vector<std::string> labels;
    std::vector<bool> on;
    for (const auto& t : list->GetComponentsInSubtree<engine::Toggle>()) {
        labels.push_back(t->GetNode()->Find("Item Label")->GetComponent<engine::Text>()->GetText());
        on.push_back(t->GetIsOn());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"low", "mid", "high"}));
    EXPECT_EQ(on, (std::vector<bool>{false, true, false}));

    auto items = list->GetComponentsInSubtree<engine::Toggle>();
    // Picking sets the value, notifies once and closes the list within the click.
    engine::EventSystem::Execute(items[2]->GetNode(), PointerEventKind::Click, data);
    EXPECT_EQ(drop->GetValue(), 2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_FALSE(drop->OpenedList());
    // OpenedList is empty at once, but the list's nodes are counted only after the frame has
    // ended.
    w.Step();
    // The argument includes inactive nodes, without which the hidden template's item would not be
    // found.
    EXPECT_EQ(tmpl->GetComponentsInSubtree<engine::Toggle>(true).size(), 1u)
        << "the template keeps its one item";
    EXPECT_EQ(n->Children().size(), 1u) << "the list is gone, the template stays";

    // The first click opens the list and the second closes it.
    engine::EventSystem::Execute(n.get(), PointerEventKind::Click, data);
    engine::EventSystem::Execute(n.get(), PointerEventKind::Click, data);
    EXPECT_FALSE(drop->OpenedList()) << "a second click closes it";
    drop->listTemplate = {};
    engine::EventSystem::Execute(n.get(), PointerEventKind::Click, data);
    EXPECT_FALSE(drop->OpenedList()) << "no template, no list";
}

}  // namespace
