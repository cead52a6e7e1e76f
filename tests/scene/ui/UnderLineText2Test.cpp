#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/object/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/ui/widgets/UnderLineText2.h"
#include "support/World.h"

namespace {

using engine::Node;
using PModule::UnderLineText2;
using testing::ElementsAre;

struct UnderLineText2Test : ::testing::Test {
    test::World world;
    std::shared_ptr<Node> canvas = Node::Create("canvas");
    std::shared_ptr<engine::Text> text;
    std::shared_ptr<UnderLineText2> effect;

    UnderLineText2Test() {
        world.Engine().Screen().width = 1080;
        world.Engine().Screen().height = 1920;
        canvas->AddComponent<engine::Canvas>();
        text = Node::Create("content", canvas.get())->AddComponent<engine::Text>();
        text->GetRectTransform()->SetSizeDelta({900, 300});
        text->SetFontSize(20);
        effect = text->GetNode()->AddComponent<UnderLineText2>();
        world.Step();
    }
    // The glyph quads of the mesh (six stream vertices each) and the drawn lines after them.
    // Settings are plain fields: the text is told to rebuild, as scripts do after changing them.
    std::vector<engine::MeshVertex> Stream() {
        text->MarkMeshDirty();
        world.Step();
        std::vector<engine::MeshVertex> s;
        text->GetMesh().ToTriangleStream(s);
        return s;
    }
    std::size_t Glyphs() { return text->Layout().vertices.size() / 4; }
    std::size_t Lines() { return (Stream().size() - Glyphs() * 6) / 6; }
    std::vector<Node*> Buttons() {
        std::vector<Node*> out;
        for (auto& c : text->GetNode()->Children())
            if (c->GetName().starts_with("_underlineBtn")) out.push_back(c.get());
        return out;
    }
    void Links() {
        effect->useUnderline = true;
        effect->useCustomLineIndexArray = true;
        effect->useTag_u = true;
        effect->useRectBtns = true;
    }
};

TEST_F(UnderLineText2Test, TaggedRangesAreCleanedUnderlinedAndReportTheirNumberWhenClicked) {
    std::vector<std::array<int, 2>> ranges;
    EXPECT_EQ(UnderLineText2::StripTags("Read the <u>terms</u> and <u>privacy policy</u>.", ranges),
              "Read the terms and privacy policy.");
    EXPECT_THAT(ranges, ElementsAre(std::array<int, 2>{9, 13}, std::array<int, 2>{19, 32}));
    struct Case {
        const char* in;
        const char* out;
        std::size_t ranges;
    } cases[] = {
        {"a <u>b", "a b", 0}, {"<u></u>x", "x", 0}, {"<u>a<u>b</u>", "a<u>b", 1}, {"日<u>本</u>", "日本", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnderLineText2::StripTags(c.in, ranges), c.out) << c.in;
        EXPECT_EQ(ranges.size(), c.ranges) << c.in;
    }

    Links();
    std::vector<int> clicks;
    effect->BindBtnCallback([&](int n) { clicks.push_back(n); });
    text->SetText("Read the <u>terms</u> and <u>privacy policy</u>.");
    for (int i = 0; i < 3; ++i) world.Step();  // parse, then the clean text, then the buttons
    EXPECT_EQ(text->GetText(), "Read the terms and privacy policy.");
    EXPECT_EQ(Lines(), 2u);  // after one more rebuild: the ranges of the text set here stay
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    for (Node* b : buttons) b->GetComponent<engine::Button>()->Press();
    EXPECT_THAT(clicks, ElementsAre(1, 2));
    // A first button sits over "terms": from its first letter to its last.
    const auto& chars = text->Layout().characters;
    const auto& r0 = effect->RectBtns().at(0).at(0);
    EXPECT_NEAR(r0.width, chars[13].cursorPos.x + chars[13].charWidth - chars[9].cursorPos.x, 1e-3);

    // A new text without tags clears the ranges.
    text->SetText("plain");
    world.Step();
    EXPECT_TRUE(effect->customLineIndexArray.empty());
}

TEST_F(UnderLineText2Test, ARangeOverTwoLinesDrawsTwoLinesAndItsButtonsShareOneNumber) {
    effect->useUnderline = true;
    effect->useCustomLineIndexArray = true;
    effect->useRectBtns = true;
    text->SetText("first line\nsecond line");
    effect->customLineIndexArray = {{6, 16}};
    text->MarkMeshDirty();
    EXPECT_EQ(Lines(), 2u);
    world.Step();
    EXPECT_EQ(Buttons().size(), 2u);
    std::vector<int> clicks;
    effect->BindBtnCallback([&](int n) { clicks.push_back(n); });
    for (Node* b : Buttons()) b->GetComponent<engine::Button>()->Press();
    EXPECT_THAT(clicks, ElementsAre(1, 1));

    // A range ending on the line break stops before it; without the rule it takes the break in.
    effect->customLineIndexArray = {{0, 10}};
    text->MarkMeshDirty();
    world.Step();
    const float withRule = effect->RectBtns().at(0).at(0).width;
    effect->ignoreBreakSign = false;
    text->MarkMeshDirty();
    world.Step();
    EXPECT_LE(withRule, effect->RectBtns().at(0).at(0).width);
    EXPECT_EQ(effect->RectBtns().at(0).size(), 1u);
}

TEST_F(UnderLineText2Test, OffsetsMiddleLinesSpacingAndGradientMoveWhatTheyShould) {
    text->SetText("abc");
    const auto plain = Stream();
    // All switches off: the mesh as the text made it.
    effect->useUnderline = false;
    EXPECT_EQ(Stream().size(), plain.size());

    effect->useUnderline = true;
    auto bottomOf = [&] {
        const auto s = Stream();
        return s.back().position.y;  // the line's last vertex is its bottom left
    };
    const float base = bottomOf();
    effect->lineOffset = 4;
    EXPECT_NEAR(bottomOf(), base - 4, 1e-4);
    effect->lineOffset = 0;
    effect->lineAlignToMiddle = true;
    EXPECT_NEAR(bottomOf(), base + text->Layout().lines[0].height * 0.5f, 1e-4);
    effect->lineAlignToMiddle = false;

    effect->useUnderline = false;
    effect->useAlign = true;
    effect->wordSpace = 2;
    const auto spaced = Stream();
    ASSERT_EQ(spaced.size(), plain.size());
    EXPECT_NEAR(spaced[12].position.x - plain[12].position.x, 4, 1e-4);  // the third glyph
    EXPECT_NEAR(spaced[0].position.x, plain[0].position.x, 1e-4);

    effect->useAlign = false;
    effect->useGradientColor = true;
    effect->gradientColor1 = {255, 0, 0, 255};
    effect->gradientColor4 = {0, 0, 255, 255};
    const auto tinted = Stream();
    EXPECT_EQ(tinted[0].color, engine::Rgba8(255, 0, 0, 255));  // top left
    EXPECT_EQ(tinted[2].color, engine::Rgba8(0, 0, 255, 255));  // bottom right
}

}  // namespace
