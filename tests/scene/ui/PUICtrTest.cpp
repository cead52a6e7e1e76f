#include "scene/ui/PUICtr.h"

#include "scene/SceneFixture.h"
#include "scene/ui/PointerEvtClick.h"

namespace {

using PModule::PUICtr;

using Binding = scenetest::SceneFixture;

TEST_F(Binding, RebindingReplacesOnlyWhatTheLibraryInstalled) {
    auto node = engine::Node::Create("Btn");
    auto button = node->AddComponent<engine::Button>();
    std::vector<std::string> heard;
    button->OnClick().Add([&] { heard.push_back("other"); });
    EXPECT_EQ(PUICtr::BindBtn(node.get(), [&](engine::Ref<engine::Node>) { heard.push_back("A"); }),
              node.get());
    EXPECT_EQ(PUICtr::BindBtn(node.get(),
                              [&](engine::Ref<engine::Node> n) { heard.push_back("B " + n->GetName()); }),
              node.get());
    button->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"other", "B Btn"}));
    // Unbinding removes every listener; a later binding still works.
    PUICtr::UnbindBtn(node.get());
    heard.clear();
    button->Press();
    EXPECT_TRUE(heard.empty());
    PUICtr::BindBtnByName(node.get(), "Btn", [&](engine::Ref<engine::Node>) { heard.push_back("C"); });
    button->Press();
    EXPECT_EQ(heard, std::vector<std::string>{"C"});
    EXPECT_EQ(PUICtr::BindBtn(nullptr, nullptr), nullptr);
    EXPECT_EQ(PUICtr::BindBtn(engine::Node::Create("Plain").get(), nullptr), nullptr);

    // Trigger types have slots of their own; the same node as a button keeps its button slot.
    PUICtr::BindEventTrigger(node.get(), [&](engine::Ref<engine::Node>) { heard.push_back("click"); });
    PUICtr::BindEventTrigger(
        node.get(), [&](engine::Ref<engine::Node>) { heard.push_back("down"); }, 2);
    PUICtr::BindEventTriggerByName(node.get(), "Btn",
                                   [&](engine::Ref<engine::Node>) { heard.push_back("click2"); });
    heard.clear();
    auto triggers = node->GetComponent<engine::PointerTriggers>();
    engine::PointerEventData data;
    triggers->OnPointerEvent(engine::PointerEventKind::Click, data);
    triggers->OnPointerEvent(engine::PointerEventKind::Down, data);
    button->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"click2", "down", "C"}));

    // Destroying the node unbinds both kinds.
    world.Engine().DestroyImmediate(node.get());
    EXPECT_EQ(button->OnClick().Size(), 0u);
    EXPECT_FALSE(triggers->HasEntry(engine::PointerEventKind::Click));

    // A text's links: the second binding replaces the first.
    auto text = engine::Node::Create("Rich");
    text->AddComponent<engine::RichText>();
    std::vector<int> links;
    EXPECT_TRUE(PUICtr::TextTmpBindLink(text.get(), "", [&](int i, std::string) { links.push_back(i); }));
    EXPECT_TRUE(
        PUICtr::TextTmpBindLink(text.get(), "", [&](int i, std::string) { links.push_back(10 + i); }));
    EXPECT_EQ(text->GetComponents<PModule::PointerEvtClick>().size(), 1u);
    EXPECT_EQ(PUICtr::TextTmpBindLink(engine::Node::Create("Bare").get()), nullptr);
}

}  // namespace
