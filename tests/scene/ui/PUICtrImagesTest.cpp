/*
 * Tests the PUICtr helpers that create and change images, sprite buttons and texts. The fixture
 * packs two pictures of different size, a font and a shader into a catalog, and the helpers load
 * them by name. Without a callback a creator returns its result at once; with one, the tests step
 * the world before they look at what the callback received. Missing assets, an empty sprite list
 * and sizes that are no lengths are covered beside the normal cases.
 */
#include <gtest/gtest.h>

#include "engine/io/FileUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace {

using engine::Node;
using engine::Vector2;
using PModule::PUICtr;

// Sprites, a font and the grey shader in the catalog.
struct ImagesAndCreators : scenetest::SceneFixture {
    // The pictures are 40 × 20 and 8 × 8, so a test can tell from a sprite's width alone which one
    // was loaded.
    ImagesAndCreators() {
        engine::PackSpec spec;
        std::string font;
        engine::ReadWholeFile(engine::Font::kDefaultPath, font);
        spec.bundles.push_back({"ui",
                                "ui.bundle",
                                false,
                                {test::Entry("a.png", test::PngBytes(40, 20), {}, "engine.Sprite"),
                                 test::Entry("b.png", test::PngBytes(8, 8), {}, "engine.Sprite"),
                                 test::Entry("Sans.ttf", font), test::Entry("shader_ui_grey.shader", "grey")},
                                false});
        // The pack goes into the fixture's own directory and is added before a test body runs, so
        // the names above can be loaded from its first line.
        world.Engine().Assets().AddCatalogFile(test::PackInto(dir / "cat", spec));
    }
};

TEST_F(ImagesAndCreators, RepeatAdjustRoundsToEvenAndIgnoresSizesThatAreNoLengths) {
    auto n = Node::Create("tile");
    auto img = n->AddComponent<engine::Image>();
    struct Case {
        float total, single, multiplier;
    };
    // The number of tiles is total / single rounded to a whole number, halves to the even one and
    // at least 1. 250 / 100 = 2.5 gives 2 tiles and 2 * 100 / 250 = 0.8; 3.5 gives 4 and 400 /
    // 350; 0.4 is raised to 1 and gives 100 / 40 = 2.5.
    const Case cases[] = {{250, 100, 0.8f}, {350, 100, 400.0f / 350}, {40, 100, 2.5f}, {300, 100, 1.0f}};
    for (const Case& c : cases) {
        PUICtr::ImageRepeatAdjust(img.get(), c.total, c.single);
        EXPECT_FLOAT_EQ(img->GetPixelsPerUnitMultiplier(), c.multiplier) << c.total << " / " << c.single;
    }
    // The last case above left the multiplier at 1, so still reading 1 means that zero, a negative
    // length and NaN were ignored in either place.
    for (float bad : {0.0f, -5.0f, std::nanf("")}) {
        PUICtr::ImageRepeatAdjust(img.get(), bad, 100);
        PUICtr::ImageRepeatAdjust(img.get(), 100, bad);
        EXPECT_FLOAT_EQ(img->GetPixelsPerUnitMultiplier(), 1.0f);
    }
    PUICtr::ImageRepeatAdjust(static_cast<engine::Image*>(nullptr), 250, 100);
}

TEST_F(ImagesAndCreators, GreyAndBackAndColoursDownTheTree) {
    auto n = Node::Create("icon");
    auto img = n->AddComponent<engine::Image>();
    EXPECT_EQ(PUICtr::GreyImage(img.get()), img.get());
    EXPECT_EQ(img->GetMaterial()->Shader(), "grey");
    // False puts the default UI shader back, and the empty name means the node itself.
    PUICtr::GreyImageByName(n.get(), "", false);
    EXPECT_EQ(img->GetMaterial()->Shader(), "UI/Default");
    EXPECT_EQ(PUICtr::GreyImage(nullptr), nullptr);

    auto child = Node::Create("hidden", n.get());
    child->SetActive(false);
    auto mr = child->AddComponent<engine::MeshRenderer>();
    mr->SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
    PUICtr::ChangeColorRecursive(n.get(), {1, 0, 0, 1});
    EXPECT_EQ(mr->GetMaterial()->GetMainColor(), engine::Color(1, 0, 0, 1)) << "inactive ones too";
}

TEST_F(ImagesAndCreators, CreatorsMakeNoNodeForAMissingAsset) {
    auto parent = Node::Create("parent");
    // The parent is moved off the origin, so a local position of zero shows that the new image is
    // placed relative to its parent.
    parent->SetPosition({50, 60, 0});
    auto made = PUICtr::CreateImage("a.png", parent.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetParent(), parent.get());
    EXPECT_EQ(made->GetLocalPosition(), engine::Vector3(0, 0, 0));
    auto img = made->GetComponent<engine::Image>();
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_EQ(made->GetComponent<engine::RectTransform>()->GetSizeDelta(), Vector2(40, 20));

    const std::size_t children = parent->GetChildCount();
    EXPECT_FALSE(PUICtr::CreateImage("missing.png", parent.get()));
    int calls = 0;
    // Starts as a non-null marker that is never dereferenced, so a null handed to the callback can
    // be told from a callback that did not run.
    engine::Node* seen = reinterpret_cast<engine::Node*>(1);
    auto cb = [&](PUICtr::NodeRef r) {
        ++calls;
        seen = r.Get();
    };
    // With a missing asset the callback still runs, once and with a null node, and no child is
    // left under the parent.
    EXPECT_FALSE(PUICtr::CreateImage("missing.png", parent.get(), 1, std::nullopt, cb));
    world.Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(parent->GetChildCount(), children);

    // With a callback the return value is null even for an asset that exists; the node arrives
    // through the callback after some steps.
    EXPECT_EQ(PUICtr::CreateSprRender("b.png", parent.get(), 1, std::nullopt, cb), nullptr);
    world.Steps(3);
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->GetComponent<engine::SpriteRenderer>()->sprite);

    auto text = PUICtr::CreateTextTmp("Sans.ttf", "hi", parent.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetComponent<engine::RichText>()->GetText(), "hi");
    EXPECT_EQ(text->GetComponent<engine::RichText>()->GetAlignment(), engine::TextAlign::Center);
    EXPECT_EQ(PUICtr::CreateText("nofont.ttf", "x", parent.get()), nullptr);
}

TEST_F(ImagesAndCreators, SpriteButtonsTakeTheirStatesFromTheList) {
    int clicks = 0;
    auto cb = [&](PUICtr::NodeRef) { ++clicks; };
    // An empty list still makes a working button, with a size of 1 × 1 and no state sprites.
    auto plain = PUICtr::CreateBtnImg(cb, std::vector<std::string>{});
    EXPECT_EQ(plain->GetComponent<engine::RectTransform>()->GetSizeDelta(), Vector2(1, 1));
    EXPECT_FALSE(plain->GetComponent<engine::Button>()->stateSprites.pressed);
    plain->GetComponent<engine::Button>()->OnClick().Invoke();
    EXPECT_EQ(clicks, 1);

    // The first sprite serves as the image and the highlighted state, the second as pressed and
    // disabled. The selected state stays empty, and the size comes from the first sprite.
    auto two = PUICtr::CreateBtnImg(cb, std::vector<std::string>{"a.png", "b.png"});
    const auto& st = two->GetComponent<engine::Button>()->stateSprites;
    EXPECT_EQ(st.highlighted, two->GetComponent<engine::Image>()->GetSprite());
    ASSERT_TRUE(st.pressed);
    EXPECT_EQ(st.pressed->GetRect().width, 8);
    EXPECT_EQ(st.disabled, st.pressed);
    EXPECT_FALSE(st.selected);
    EXPECT_EQ(two->GetComponent<engine::RectTransform>()->GetSizeDelta(), Vector2(40, 20));
}

TEST_F(ImagesAndCreators, SlicedFilledImagesTakeSpritesByName) {
    auto root = Node::Create("root");
    auto bar = Node::Create("bar", root.get());
    auto sf = bar->AddComponent<PModule::SlicedFilledImage>();
    int calls = 0;
    auto cb = [&](engine::Ref<PModule::SlicedFilledImage>) { ++calls; };
    // The image is looked up before anything is loaded for it, so an unknown name returns null and
    // the callback stays silent even after some steps.
    EXPECT_EQ(PUICtr::ChangeImageSF(root.get(), "nobar", "a.png", 1, std::nullopt, true, cb), nullptr);
    world.Steps(3);
    EXPECT_EQ(calls, 0) << "a missing image hears nothing";
    EXPECT_EQ(PUICtr::ChangeImageSF(root.get(), "bar", "a.png"), sf.get());
    ASSERT_TRUE(sf->GetSprite());
    EXPECT_EQ(bar->GetComponent<engine::RectTransform>()->GetSizeDelta(), Vector2(40, 20));
    // Unlike the creators, this returns the image at once even with a callback, because the
    // component already exists.
    EXPECT_EQ(PUICtr::ChangeImageSF(root.get(), "bar", "b.png", 1, std::nullopt, false, cb), sf.get());
    world.Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sf->GetSprite()->GetRect().width, 8);
}

TEST_F(ImagesAndCreators, TheTypewriterAddsOneWholeCharacterPerStep) {
    auto root = Node::Create("root");
    auto label = Node::Create("label", root.get());
    auto text = label->AddComponent<engine::RichText>();
    // The id is passed by reference and overwritten: it is not zero while the typewriter runs and
    // becomes 0 when the text is set at once.
    std::uint32_t id = 7;
    const std::string emoji = "\xF0\x9F\x98\x80";
    EXPECT_EQ(PUICtr::ChangeTextTmpCrt(id, root.get(), "label", "ab" + emoji + "d", 2.0f, 2), text.get());
    EXPECT_NE(id, 0u);
    EXPECT_EQ(text->GetText(), "");
    std::vector<std::string> seen;
    // Only changes are recorded, so the list shows each stage once. An emoji cut into its four
    // bytes would show up here as extra stages.
    for (int i = 0; i < 10; ++i) {
        world.Step(0.25);
        if (seen.empty() || seen.back() != text->GetText()) seen.push_back(text->GetText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "ab", "ab" + emoji, "ab" + emoji + "d"}));

    // A duration of 0 writes the whole text immediately.
    PUICtr::ChangeTextTmpCrt(id, root.get(), "label", "now", 0);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(text->GetText(), "now");
}

TEST_F(ImagesAndCreators, ChangeTextFitsTheRectangleAtOnceWhenAsked) {
    auto node = Node::Create("label");
    auto text = node->AddComponent<engine::Text>();
    text->SetFont(engine::Font::Default());
    auto fit = node->AddComponent<engine::SizeToContent>();
    fit->SetWidthFit(engine::SizeFit::Preferred);
    auto rect = node->GetComponent<engine::RectTransform>();
    PUICtr::ChangeText(text.get(), "a much longer line of text", true);
    const float wide = rect->GetSizeDelta().x;
    // With false the rectangle keeps the width of the long text. The same text with true then
    // refits it, although the text itself has not changed.
    PUICtr::ChangeText(text.get(), "ab", false);
    EXPECT_EQ(rect->GetSizeDelta().x, wide) << "not until the layout pass";
    PUICtr::ChangeText(text.get(), "ab", true);
    EXPECT_LT(rect->GetSizeDelta().x, wide);
}

}  // namespace
