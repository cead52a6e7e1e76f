/*
 * Sends pointer events and direct presses to a button and counts what its listeners hear, then
 * reads input action maps from JSON text, both well-formed and malformed.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputActions.h"
#include "support/World.h"

namespace {

using engine::PointerEventKind;

TEST(Button, ClicksReachListenersWhileInteractableAndTriggersByKind) {
    test::World w;
    auto node = engine::Node::Create("Ok");
    auto child = engine::Node::Create("Label", node.get());
    auto button = node->AddComponent<engine::Button>();
    int clicks = 0;
    const std::uint32_t id = button->OnClick().Add([&] { ++clicks; });
    engine::PointerEventData data;
    // The label has no handler, so the event climbs to its parent; the result is the node that
    // took it.
    EXPECT_EQ(engine::EventSystem::ExecuteHierarchy(child.get(), PointerEventKind::Click, data), node.get());
    EXPECT_EQ(clicks, 1) << "a click on the label below reaches the button";
    button->interactable = false;
    button->Press();
    node->SetActive(false);
    // Made interactable again while the node is inactive, so this second press is held back by the
    // inactive node alone.
    button->interactable = true;
    button->Press();
    EXPECT_EQ(clicks, 1);
    node->SetActive(true);
    // The button is active and interactable by now, so only the removed listener can keep the
    // count at 1.
    button->OnClick().Remove(id);
    button->Press();
    EXPECT_EQ(clicks, 1);

    auto trigger = child->AddComponent<engine::PointerTriggers>();
    std::vector<PointerEventKind> seen;
    trigger->Entry(PointerEventKind::Down).Add([&](engine::PointerEventData&) {
        seen.push_back(PointerEventKind::Down);
    });
    EXPECT_TRUE(engine::EventSystem::Execute(child.get(), PointerEventKind::Down, data));
    // Execute reports whether the node handled the event, and the trigger has an entry for Down
    // only.
    EXPECT_FALSE(engine::EventSystem::Execute(child.get(), PointerEventKind::Up, data)) << "no list for it";
    EXPECT_EQ(seen, std::vector<PointerEventKind>{PointerEventKind::Down});
}

TEST(InputActions, MapsOfNamedActionsAndTheirErrors) {
    std::string error;
    auto asset = engine::InputActionAsset::Read(
        R"({"maps": [{"name": "UI", "actions": [{"name": "Point"}]}]})", "defaults", error);
    ASSERT_TRUE(asset) << error;
    EXPECT_TRUE(asset->Find("UI", "Point"));
    EXPECT_FALSE(asset->Find("UI", "Click"));
    EXPECT_FALSE(asset->Find("Game", "Point"));
    asset->Enable();
    EXPECT_TRUE(asset->Find("UI", "Point")->enabled);
    // In turn: maps that are an object instead of a list, a map without a name, and an action that
    // is a number instead of an object.
    for (const char* bad : {R"({"maps": {}})", R"({"maps": [{"actions": []}]})",
                            R"({"maps": [{"name": "UI", "actions": [3]}]})"}) {
        EXPECT_FALSE(engine::InputActionAsset::Read(bad, "bad", error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
