/*
 * Checks how rich texts use a process-wide list of fallback fonts for characters their own font
 * lacks, and how that list is replaced. A small font without a Cyrillic letter is paired with the
 * default font that has it, and the laid out width of the letter shows which font supplied it. The
 * list is static state, so the fixture puts the previous one back after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "support/World.h"

namespace {

using engine::FontList;
using engine::RichText;

// The demo's small font has a few glyphs; the system's sans font has the rest.
engine::FontPtr SmallFont() {
    // Without the variable the path is taken from the working directory. A font that fails to load
    // throws, so a test does not go on with a null font.
    const char* dir = std::getenv("PM_SOURCE_DIR");
    std::string error;
    auto f = engine::Font::FromFile(
        std::string(dir ? dir : ".") + "/content/demo/catalog-src/ui_main/DemoFont.ttf", &error);
    if (!f) throw std::runtime_error(error);
    return f;
}

struct FallbackList : ::testing::Test {
    // Saved when the fixture is constructed, before the test body can replace the list. The
    // destructor restores it even when an ASSERT leaves the body early.
    engine::FontListPtr before = RichText::GlobalFallbacks();
    ~FallbackList() override { RichText::SetGlobalFallbacks(before); }
};

TEST_F(FallbackList, RichTextsFindMissingCharactersInTheSharedListSkippingEmptyEntries) {
    test::World w;
    auto small = SmallFont();
    const char32_t missing = U'\u0416';  // Cyrillic Zhe
    // These two premises give the widths below their meaning: the letter must be absent from the
    // small font and present in the fallback.
    ASSERT_FALSE(small->HasCharacter(missing));
    const auto& sans = engine::Font::Default();
    ASSERT_TRUE(sans && sans->HasCharacter(missing));

    auto canvas = engine::Node::Create("canvas");
    canvas->AddComponent<engine::Canvas>();
    auto rich = engine::Node::Create("rich", canvas.get())->AddComponent<RichText>();
    rich->GetRectTransform()->SetSizeDelta({600, 100});
    rich->SetFont(small);
    rich->SetFontSize(10);
    rich->SetText("\u0416");
    // Taken before the list is replaced, this is the width to compare with later, both for the
    // stale layout and for the plain text.
    const float own = rich->Layout().characters[0].charWidth;

    // The null entry comes first on purpose, because the search has to step over it to reach the
    // usable font.
    RichText::SetGlobalFallbacks(std::make_shared<FontList>(FontList{nullptr, sans}));
    EXPECT_EQ(rich->Layout().characters[0].charWidth, own) << "laid out texts keep their glyphs";
    EXPECT_EQ(rich->LayoutCount(), 1u);
    rich->SetText("\u0416", false);
    EXPECT_EQ(rich->LayoutCount(), 1u) << "the same text without sync changes nothing";
    rich->SetText("\u0416", true);
    EXPECT_EQ(rich->LayoutCount(), 2u) << "with sync it is laid out again at once";
    // Advances are per unit of font size, hence the factor 10 for the size set above.
    EXPECT_FLOAT_EQ(rich->Layout().characters[0].charWidth, sans->Glyph(missing).advance * 10);

    // Plain texts do not use the rich-text renderer's list.
    auto plain = engine::Node::Create("plain", canvas.get())->AddComponent<engine::Text>();
    plain->GetRectTransform()->SetSizeDelta({600, 100});
    plain->SetFont(small);
    plain->SetFontSize(10);
    plain->SetText("\u0416");
    EXPECT_EQ(plain->Layout().characters[0].charWidth, own);
}

TEST_F(FallbackList, TheListIsOneObjectReplacedWhole) {
    auto mine = std::make_shared<FontList>();
    RichText::SetGlobalFallbacks(mine);
    EXPECT_EQ(RichText::GlobalFallbacks(), mine);
    // Setting null leaves a new empty list in place, so the getter's result can still be
    // dereferenced.
    RichText::SetGlobalFallbacks(nullptr);
    ASSERT_TRUE(RichText::GlobalFallbacks());
    EXPECT_NE(RichText::GlobalFallbacks(), mine);
    EXPECT_TRUE(RichText::GlobalFallbacks()->empty());
}

}  // namespace
