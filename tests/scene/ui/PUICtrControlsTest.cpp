/*
 * Tests the PUICtr helpers that find, set and bind toggles, sliders, drop-downs, input fields,
 * buttons and scroll views. The tests build a small node tree, call a helper by root and child
 * name, and read the result from the engine component itself. Callbacks append to a local list or
 * raise a counter, so the expected values show who heard a change and in what order. The scroll
 * tests share a fixture whose sizes make the positions easy to work out by hand, and one test
 * drives the same helpers from a Lua script. Steps within a test build on each other, since each
 * expectation counts on the value and listeners left by the call before.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "scene/SceneFixture.h"
#include "scene/node/PNodeEvent.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/PanelFixture.h"
#include "scene/ui/widgets/PSlider.h"

namespace {

using engine::Node;
using engine::Vector2;
using PModule::PUICtr;

using Controls = scenetest::SceneFixture;

TEST_F(Controls, GettersFindTheRootsOwnControlExceptTheSlider) {
    auto root = Node::Create("root");
    // The toggle and the slider sit on the same root, so the calls below differ only in how each
    // getter treats a name that is left out or empty.
    auto toggle = root->AddComponent<engine::Toggle>();
    auto slider = root->AddComponent<PModule::PSlider>();
    auto child = Node::Create("child", root.get());
    auto field = child->AddComponent<engine::InputField>();
    auto drop = child->AddComponent<engine::Dropdown>();
    EXPECT_EQ(PUICtr::GetToggle(root.get()), toggle.get());
    EXPECT_EQ(PUICtr::GetSlider(root.get(), ""), nullptr) << "an empty name finds no node";
    EXPECT_EQ(PUICtr::GetSlider(root.get(), "root"), slider.get());
    EXPECT_EQ(PUICtr::GetInputField(root.get(), "child"), field.get());
    EXPECT_EQ(PUICtr::GetDropdown(root.get(), "child"), drop.get());
    EXPECT_EQ(PUICtr::GetDropdown(root.get(), "nobody"), nullptr);
    EXPECT_EQ(PUICtr::GetToggle(nullptr), nullptr);
}

// The helper sets the value first and adds the callback afterwards, so only listeners that were
// there before hear that change. A callback bound through PUICtr takes the place of the one bound
// before it, while listeners added straight to the component stay.
TEST_F(Controls, ValueSettersReachOnlyTheOlderListenersAndRebindingReplaces) {
    auto root = Node::Create("root");
    auto toggle = Node::Create("tog", root.get())->AddComponent<engine::Toggle>();
    std::vector<std::string> heard;
    toggle->ValueChanged().Add([&](bool on) { heard.push_back(on ? "other+" : "other-"); });

    EXPECT_EQ(
        PUICtr::ChangeToggle(root.get(), "tog", true, [&](bool on) { heard.push_back(on ? "A+" : "A-"); }),
        toggle.get());
    EXPECT_EQ(heard, std::vector<std::string>{"other+"}) << "the new callback does not hear its own value";
    // Setting false adds only "other-": A is already gone and B is not yet listening. The
    // SetIsOn(true) that follows then reaches both remaining listeners, giving "other+" and "B+".
    PUICtr::ChangeToggle(root.get(), "tog", false, [&](bool on) { heard.push_back(on ? "B+" : "B-"); });
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"other+", "other-", "other+", "B+"}));
    // Binding directly follows the same rule as ChangeToggle: C replaces B, and the listener added
    // by the test stays in front of it.
    PUICtr::BindToggle(toggle->GetNode(), [&](bool on) { heard.push_back(on ? "C+" : "C-"); });
    heard.clear();
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"other-", "C-"}));
    EXPECT_EQ(PUICtr::ChangeToggle(root.get(), "none", true), nullptr);

    // A slider: -1 keeps a bound; whole numbers round the value.
    auto sn = Node::Create("sl", root.get());
    auto slider = sn->AddComponent<PModule::PSlider>();
    std::vector<float> values;
    slider->m_OnValueChanged->AddListener([&](float v) { values.push_back(v); });
    // 20.4 is stored as 20 and the minimum stays 0. The new callback would have added -20, so the
    // single 20 in the list shows that it did not hear the value being set.
    ASSERT_EQ(PUICtr::ChangeSlider(root.get(), "sl", 20.4f, -1, 50, [&](float v) { values.push_back(-v); }),
              slider.get());
    EXPECT_EQ(slider->GetMinValue(), 0);
    EXPECT_EQ(slider->GetMaxValue(), 50);
    EXPECT_EQ(values, std::vector<float>{20});
    // The last argument, false, switches rounding off, which is why 31.5 below gets through
    // unchanged. Had the first callback still been bound while 30 was set, -30 would be in the
    // list.
    PUICtr::ChangeSlider(
        root.get(), "sl", 30, 10, -1, [&](float v) { values.push_back(v * 100); }, false);
    EXPECT_EQ(slider->GetMinValue(), 10);
    EXPECT_EQ(values, (std::vector<float>{20, 30}));
    // Both listeners hear this one, in the order they were added: 31.5 from the test's own and
    // 31.5 * 100 = 3150 from the callback bound last.
    slider->SetValue(31.5f);
    EXPECT_EQ(values, (std::vector<float>{20, 30, 31.5f, 3150}));
    // Two calls to ChangeSlider leave one bound callback, plus the listener the test added itself.
    EXPECT_EQ(slider->m_OnValueChanged->ListenerCount(), 2u);

    // A drop-down: names with the pictures there are, an index of -1 keeps the value.
    auto dn = Node::Create("dd", root.get());
    auto drop = dn->AddComponent<engine::Dropdown>();
    auto sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
    std::vector<int> picks;
    // Three names meet two sprites, so options 0 and 1 get a picture and option 2 has none. Index
    // 2 is selected before the callback is added, so picks stays empty.
    PUICtr::ChangeDropdown(root.get(), "dd", 2, std::vector<std::string>{"a", "b", "c"},
                           [&](int v) { picks.push_back(v); }, {sprite, sprite});
    ASSERT_EQ(drop->GetOptions().size(), 3u);
    EXPECT_EQ(drop->GetOptions()[1].image, sprite);
    EXPECT_EQ(drop->GetOptions()[2].image, nullptr);
    EXPECT_EQ(drop->GetValue(), 2);
    EXPECT_TRUE(picks.empty());
    // With no names and false as the last argument the three options are kept, and the one sprite
    // becomes a fourth. The null callback leaves the earlier one bound: SetValue(0) below still
    // reaches picks.
    PUICtr::ChangeDropdown(root.get(), "dd", -1, std::nullopt, nullptr, {sprite}, false);
    EXPECT_EQ(drop->GetOptions().size(), 4u) << "kept, plus one picture-only option";
    EXPECT_EQ(drop->GetValue(), 2);
    drop->SetValue(0);
    EXPECT_EQ(picks, std::vector<int>{0});

    // Destroying the node lets every kind go, each through its own hook.
    world.Engine().DestroyImmediate(root.get());
    EXPECT_EQ(toggle->ValueChanged().Size(), 0u);
    EXPECT_EQ(slider->m_OnValueChanged->ListenerCount(), 0u);
    EXPECT_EQ(drop->ValueChanged().Size(), 0u);
}

// Button and toggle bindings on one node are kept apart: binding the toggle must not drop the
// click callback, and unbinding it must leave the button alone.
TEST_F(Controls, ANodeBoundAsAButtonAndThenAsAToggleKeepsBothBindings) {
    auto n = Node::Create("both");
    auto button = n->AddComponent<engine::Button>();
    auto toggle = n->AddComponent<engine::Toggle>();
    int clicks = 0, flips = 0;
    PUICtr::BindBtn(n.get(), [&](engine::Ref<Node>) { ++clicks; });
    PUICtr::BindToggle(n.get(), [&](bool) { ++flips; });
    // This replaces the toggle callback above, so one flip adds 10 and not 11.
    PUICtr::BindToggle(n.get(), [&](bool) { flips += 10; });
    button->Press();
    toggle->SetIsOn(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(flips, 10);
    // Unbinding returns the node when there was a toggle to unbind, and null for a node without
    // one.
    EXPECT_EQ(PUICtr::UnbindToggle(n.get()), n.get());
    EXPECT_EQ(toggle->ValueChanged().Size(), 0u);
    EXPECT_EQ(PUICtr::UnbindToggle(Node::Create("plain").get()), nullptr);
    world.Engine().DestroyImmediate(n.get());
    EXPECT_EQ(button->OnClick().Size(), 0u);
}

// A callback passed to ChangeInputField replaces the listeners of its own kind, including those
// added directly to the field. A kind passed as null keeps its listeners.
TEST_F(Controls, TheInputFieldDropsOnlyTheListenerKindsItIsGiven) {
    auto n = Node::Create("field");
    auto field = n->AddComponent<engine::InputField>();
    std::vector<std::string> heard;
    field->ValueChanged().Add([&](const std::string& s) { heard.push_back("old " + s); });
    field->EndEdit().Add([&](const std::string& s) { heard.push_back("end " + s); });
    // The empty name means the node itself. No callbacks are given, so both listeners stay, and
    // setting the text raises only the value change, not the end of editing.
    PUICtr::ChangeInputField(n.get(), "", "x");
    EXPECT_EQ(heard, std::vector<std::string>{"old x"});
    // Nobody hears "y": the old listener is removed before the text is set and the new one is
    // added after it. The last argument, 2, selects the password type.
    PUICtr::ChangeInputField(
        n.get(), "", "y", [&](std::string s) { heard.push_back("new " + s); }, nullptr, 2);
    EXPECT_EQ(field->inputType, engine::InputType::Password);
    field->SetText("z");
    EXPECT_EQ(heard, (std::vector<std::string>{"old x", "new z"}));
    EXPECT_EQ(field->EndEdit().Size(), 1u);
    EXPECT_EQ(PUICtr::ChangeInputField(n.get(), "missing", "q"), nullptr);
}

TEST_F(Controls, ColourButtonsTakeTheirStatesFromTheColoursGiven) {
    const engine::Color a(1, 0, 0, 1), b(0, 1, 0, 1), c(0, 0, 1, 1), d(1, 1, 0, 1), none(0, 0, 0, 0);
    struct Case {
        std::vector<engine::Color> given;
        engine::Color normal, highlighted, pressed, selected, disabled;
    };
    // The first colour fills the normal and selected states, the second pressed, the third
    // disabled and the fourth highlighted. A state without its own colour takes the first one, so
    // {a, b} gives a, a, b, a, a... except disabled, which follows pressed and is b. Five colours
    // match no rule and leave all states at zero.
    const std::vector<Case> cases = {
        {{a}, a, a, a, a, a},
        {{a, b}, a, a, b, a, b},
        {{a, b, c}, a, a, b, a, c},
        {{a, b, c, d}, a, d, b, a, c},
        {{a, b, c, d, a}, none, none, none, none, none},
    };
    for (const auto& k : cases) {
        auto n = PUICtr::CreateBtnColor(nullptr, k.given);
        auto button = n->GetComponent<engine::Button>();
        const auto& block = button->colors;
        EXPECT_EQ(block.normal, k.normal) << k.given.size();
        EXPECT_EQ(block.highlighted, k.highlighted) << k.given.size();
        EXPECT_EQ(block.pressed, k.pressed) << k.given.size();
        EXPECT_EQ(block.selected, k.selected) << k.given.size();
        EXPECT_EQ(block.disabled, k.disabled) << k.given.size();
        EXPECT_EQ(block.fadeDuration, 0.1f);
    }
    std::vector<std::string> clicked;
    // The callback is handed the clicked node, whose name here is the one the creator gives it.
    auto n = PUICtr::CreateBtnColor([&](engine::Ref<Node> node) { clicked.push_back(node->GetName()); },
                                    std::nullopt, {40, 20});
    auto button = n->GetComponent<engine::Button>();
    EXPECT_EQ(button->transition, engine::Transition::ColorTint);
    EXPECT_EQ(button->targetGraphic.Get(), n->GetComponent<engine::Image>().get());
    EXPECT_EQ(button->colors.normal, engine::Color::white) << "no colours: the button's own";
    EXPECT_EQ(n->GetComponent<engine::RectTransform>()->GetSizeDelta(), Vector2(40, 20));
    button->Press();
    EXPECT_EQ(clicked, std::vector<std::string>{"New Node"});
}

// A 100 × 100 viewport over a 100 × 500 content list, items 100 high from the top.
struct ScrollFixture : scenetest::SceneFixture {
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    std::shared_ptr<Node> view;
    engine::ScrollView* scroll = nullptr;
    engine::RectTransform* viewport = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<engine::RectTransform*> items;

    // Returns the node's rectangle and adds one if it has none. The pointer is not owning: the
    // node keeps the component.
    static engine::RectTransform* RectOf(Node* n) {
        auto rt = n->GetComponent<engine::RectTransform>();
        return rt ? rt.get() : n->AddComponent<engine::RectTransform>().get();
    }
    // The local shared pointers end with the constructor, so the raw pointers kept in the members
    // rely on the tree under canvas holding the nodes.
    ScrollFixture() {
        canvas->AddComponent<engine::Canvas>();
        view = Node::Create("List", canvas.get());
        RectOf(view.get())->SetSizeDelta({100, 100});
        auto vp = Node::Create("Viewport", view.get());
        viewport = RectOf(vp.get());
        viewport->SetSizeDelta({100, 100});
        auto ct = Node::Create("Content", vp.get());
        content = RectOf(ct.get());
        // With anchors and pivot at the top left, content and items are placed from the top left
        // corner of their parent, and further down means a more negative y.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({100, 500});
        content->SetAnchoredPosition({-50, 50});
        for (int i = 0; i < 5; ++i) {
            auto it = Node::Create("Item" + std::to_string(i), ct.get());
            auto rt = RectOf(it.get());
            rt->SetAnchorMin({0, 1});
            rt->SetAnchorMax({0, 1});
            rt->SetPivot({0, 1});
            rt->SetSizeDelta({100, 100});
            // Item i starts 100 * i below the top of the content, so item 2 covers 200 to 300 and
            // has its centre at 250.
            rt->SetAnchoredPosition({0, -100.0f * i});
            items.push_back(rt);
        }
        auto sv = view->AddComponent<engine::ScrollView>();
        sv->content = engine::Ref<engine::RectTransform>::FromRaw(content);
        sv->viewport = engine::Ref<engine::RectTransform>::FromRaw(viewport);
        // Only the vertical axis scrolls, so the tests below look at y alone.
        sv->scrollsHorizontally = false;
        sv->movement = engine::ScrollMovement::Clamped;
        scroll = sv.get();
    }
};

TEST_F(ScrollFixture, ScrollHelpersSetOneAxisAndNavigationCentresAnItem) {
    PUICtr::ScrollViewToPercent(canvas.get(), "", 1, 0.25f);
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 0.25f, 1e-5f) << "the first scroll view below";
    PUICtr::ScrollViewToPercent(canvas.get(), "List", 3, 0.75f);
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 0.25f, 1e-5f) << "another axis number does nothing";
    PUICtr::ScrollViewToPercent(scroll, 1, 1.0f);
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 1.0f, 1e-5f);

    // At the top, item 2's centre is 200 below the view's: 200 / 400 of the way down.
    const Vector2 at2 = PUICtr::CalculateNavPosition(items[2], view.get(), viewport, content);
    // The hidden length is 500 - 100 = 400. The item's centre at 250 lies 200 below the view's at
    // 50, and 1 is the top, so the position is 1 - 200 / 400 = 0.5.
    EXPECT_NEAR(at2.y, 0.5f, 1e-5f);
    PUICtr::Navigate(items[2], view.get(), viewport, content);
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 0.5f, 1e-5f);
    const Vector2 again = PUICtr::CalculateNavPosition(items[2], view.get(), viewport, content);
    EXPECT_NEAR(again.y, 0.5f, 1e-5f) << "a centred item keeps the position";
    // The view now stands at 0.5 with its centre at 250 in the content. Item 4's centre is at 450,
    // another 200 down: 0.5 - 200 / 400 = 0.
    EXPECT_EQ(PUICtr::CalculateNavPosition(items[4], view.get(), viewport, content).y, 0.0f)
        << "the last item clamps to the end";

    // Content no longer than the view: the position stays (never NaN).
    content->SetSizeDelta({100, 100});
    // The hidden length is now 100 - 100 = 0, which cannot be divided by, so the current position
    // comes back unchanged.
    const Vector2 none = PUICtr::CalculateNavPosition(items[3], view.get(), viewport, content);
    EXPECT_FALSE(std::isnan(none.x) || std::isnan(none.y));
    EXPECT_EQ(none, scroll->GetNormalizedPosition());
    // A null item or a null scroll view is ignored. The cast on the next line picks the overload
    // that takes a scroll view directly.
    PUICtr::Navigate(nullptr, view.get(), viewport, content);
    PUICtr::ScrollViewToPercent(static_cast<engine::ScrollView*>(nullptr), 1, 0.5f);
}

using BanScroll = paneltest::PanelFixture;

// The scroll view is found by panel name and node name, so the panel has to be on before the first
// call.
TEST_F(BanScroll, TheNamedPanelsScrollViewTurnsAnAxisOnOrOff) {
    Template("Bag", R"({"name": "List", "components": [{"type": "engine.ScrollView"}]})");
    ASSERT_TRUE(pnl->PanelOn(Record("Bag", 6, 0, "PanelRec")));
    auto view = pnl->GetCpntByName<engine::ScrollView>("Bag", "List");
    ASSERT_TRUE(view);
    // Left at their defaults, the last two arguments mean the vertical axis and off.
    PUICtr::ScrollViewBanScroll("Bag", "List");
    EXPECT_FALSE(view->scrollsVertically);
    EXPECT_TRUE(view->scrollsHorizontally);
    PUICtr::ScrollViewBanScroll("Bag", "List", 7, 0);
    EXPECT_FALSE(view->scrollsHorizontally) << "any other axis number is horizontal";
    PUICtr::ScrollViewBanScroll("Bag", "List", 1, 1);
    EXPECT_TRUE(view->scrollsVertically);
    PUICtr::ScrollViewBanScroll("Bag", "List", 2, 5);
    EXPECT_FALSE(view->scrollsHorizontally) << "only 1 turns it on";
    // An unknown panel or node changes nothing: the vertical axis, switched on above, is still on
    // afterwards.
    PUICtr::ScrollViewBanScroll("NoSuchPanel", "List", 1, 0);
    PUICtr::ScrollViewBanScroll("Bag", "Nobody", 1, 0);
    EXPECT_TRUE(view->scrollsVertically);
}

TEST_F(ScrollFixture, ScriptsSetControlsAndScrollViews) {
    auto tog = Node::Create("Tog", canvas.get())->AddComponent<engine::Toggle>();
    auto drop = Node::Create("Drop", canvas.get())->AddComponent<engine::Dropdown>();
    // The script reaches the node through a global, which this small setter fills from C++.
    Run("function __set(c) canvas = c end");
    base::Value v(std::static_pointer_cast<base::Object>(canvas));
    std::string error;
    ASSERT_TRUE(Lua()->luaState->CallPath("__set", std::span<const base::Value>(&v, 1), nullptr, &error))
        << error;
    // Setting true and index 1 is not heard by the new callbacks. The later assignments to isOn
    // and value are, in that order, which gives "false,pick0".
    Run(R"(
        heard = {}
        PUICtr.ChangeToggle(canvas, "Tog", true, function(on) heard[#heard + 1] = tostring(on) end)
        PUICtr.ChangeDropdown(canvas, "Drop", 1, {"x", "y"}, function(i) heard[#heard + 1] = "pick" .. i end)
        PUICtr.GetToggle(canvas, "Tog").isOn = false
        PUICtr.GetDropdown(canvas, "Drop").value = 0
        PUICtr.ScrollViewToPercent(canvas, "List", 1, 0.5)
    )");
    EXPECT_EQ(Eval("table.concat(heard, ',')").AsString(), "false,pick0");
    EXPECT_TRUE(tog->GetEnabled());
    EXPECT_EQ(drop->GetOptions().size(), 2u);
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 0.5f, 1e-5f);
}

}  // namespace
