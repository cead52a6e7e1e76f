#include "scene/ui/UIBlackMask.h"

#include "scene/SceneFixture.h"

namespace {

using PModule::UIBlackMask;

struct Masks : scenetest::SceneFixture {
    std::shared_ptr<engine::Node> layer = engine::Node::Create("Layer");

    // A pop-up at `index` among the layer's children with its dim image.
    std::shared_ptr<engine::Node> Popup(const std::string& name, int index = -1, bool withImage = true) {
        auto n = engine::Node::Create(name, layer.get());
        if (index >= 0) n->SetSiblingIndex(index);
        auto dim = engine::Node::Create("Dim", n.get());
        if (withImage) dim->AddComponent<engine::Image>();
        dim->AddComponent<UIBlackMask>();
        return n;
    }
    static bool Shows(const std::shared_ptr<engine::Node>& popup) {
        return popup->Find("Dim")->GetComponent<engine::Image>()->GetEnabled();
    }
};

TEST_F(Masks, OnlyTheMaskDrawnLastShowsItsImage) {
    auto a = Popup("A");
    EXPECT_TRUE(Shows(a));
    auto b = Popup("B");
    EXPECT_FALSE(Shows(a));
    EXPECT_TRUE(Shows(b));
    world.Engine().DestroyImmediate(b.get());
    EXPECT_TRUE(Shows(a));
    EXPECT_EQ(UIBlackMask::activeMasks().size(), 1u);

    // Enabled, disabled and enabled again: it takes part again.
    auto c = Popup("C");
    auto mask = c->Find("Dim")->GetComponent<UIBlackMask>();
    mask->SetEnabled(false);
    EXPECT_TRUE(Shows(a));
    mask->SetEnabled(true);
    EXPECT_FALSE(Shows(a));
    EXPECT_TRUE(Shows(c));
}

TEST_F(Masks, KeysCompareLevelByLevelAsNumbersAndMasksWithoutImagesAreSkipped) {
    std::vector<std::shared_ptr<engine::Node>> popups;
    for (int i = 0; i < 120; ++i) popups.push_back(engine::Node::Create("Filler", layer.get()));
    // Siblings 2 and 10; then 101 above 99, which a two-digit text key would get wrong.
    world.Engine().DestroyImmediate(popups[2].get());
    auto ten = Popup("Ten", 10);
    auto two = Popup("Two", 2);
    EXPECT_TRUE(Shows(ten));
    EXPECT_FALSE(Shows(two));
    const auto& list = UIBlackMask::activeMasks();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->oid.substr(list[0]->oid.size() - 4), "0200");
    EXPECT_EQ(list[1]->oid.substr(list[1]->oid.size() - 4), "1100") << "Two came in before it";

    auto late = Popup("Late", 101);
    auto early = Popup("Early", 99);
    EXPECT_TRUE(Shows(late));
    EXPECT_FALSE(Shows(early));
    EXPECT_EQ(UIBlackMask::OrderKey({3, 1, 0}), "030100");

    // A mask on a node without an image has nothing to show: the one below it shows instead.
    auto bare = Popup("Bare", -1, false);
    EXPECT_TRUE(Shows(late));
    world.Engine().DestroyImmediate(late.get());
    EXPECT_TRUE(Shows(early));
    (void)bare;
}

}  // namespace
