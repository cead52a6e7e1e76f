/*
 * Checks the swapping of the global fallback font list and the renewed layout of rich texts. A
 * switch keeps the current list in the static `savedFallbacks` and installs a new one, and a
 * rollback puts the same list object back, so the tests compare pointers and not contents. Both
 * lists are process-wide state, which the fixture resets before and after each test. Fonts come
 * from two sources, a catalog bundle for "Sans" and the packaged folder for "Serif", so one switch
 * can cover both.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "res/ResFixture.h"
#include "res/manager/TMP_ResCtr.h"

namespace {

using engine::RichText;
using PModule::TMP_ResCtr;

// Reads real font files from the system folder, so the DejaVu fonts must be installed where these
// tests run.
std::string FontBytes(const char* file) {
    return test::ReadFile(std::string("/usr/share/fonts/truetype/dejavu/") + file);
}

const char* kFontConfig = R"({"lblArr": ["fonts"], "lblCfgLocal": {"fonts": "idx_fonts.txt"},
  "lblCfg": {"fonts": "idx_fonts.txt"}, "preloadType": ["Font"]})";
// Maps the name "Sans" to the bundle's Sans.ttf under the label "fonts", the label whose cached
// count is checked after a switch.
const char* kFontIndex =
    R"({"resDic": {"Sans": {"nm": "Sans.ttf", "tp": "Font", "a1": "Sans", "lb": "fonts"}}})";

struct Fallbacks : restest::ResWorld {
    // Empty on purpose or not, this list is recognised by its pointer: another empty list does not
    // count as the original.
    engine::FontListPtr original = std::make_shared<engine::FontList>();

    Fallbacks() {
        engine::PackSpec spec;
        spec.bundles.push_back(
            {"fonts",
             "fonts.bundle",
             false,
             {test::Entry("MResCfg.txt", kFontConfig), test::Entry("idx_fonts.txt", kFontIndex, {"fonts"}),
              test::Entry("Sans.ttf", FontBytes("DejaVuSans.ttf"), {"fonts"})}});
        UseCatalog(spec);
        // The packaged map gives the path without its extension; the file written next supplies
        // it.
        test::WriteFile(dir / "packaged/MResInner.txt", R"({"Serif": "fonts/Serif"})");
        test::WriteFile(dir / "packaged/fonts/Serif.ttf", FontBytes("DejaVuSerif.ttf"));
        res = PModule::PSltCtr::Slt<restest::PResCtr>();
        EXPECT_EQ(Quick(std::nullopt), 1);
        // A list still saved from elsewhere would turn the first switch of a test into a no-op, so
        // the slot is cleared before the original is installed.
        TMP_ResCtr::savedFallbacks = nullptr;
        RichText::SetGlobalFallbacks(original);
    }
    // Clears both globals so that the next test does not inherit this one's fonts.
    ~Fallbacks() override {
        TMP_ResCtr::savedFallbacks = nullptr;
        RichText::SetGlobalFallbacks(nullptr);
    }
    // Needs a global list to be set, as it dereferences it. A null entry becomes "(none)", so a
    // font that failed to load keeps its position in the comparison.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& f : *RichText::GlobalFallbacks()) out.push_back(f ? f->GetName() : "(none)");
        return out;
    }
};

TEST_F(Fallbacks, ASwitchInstallsTheFontsAndARollBackPutsTheSameListBack) {
    TMP_ResCtr::ChangeFallBackList({"Sans", "Missing", "Serif"});
    // Catalog first, then the packaged store; a font that does not load stays as an empty entry.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Sans", "(none)", "Serif"}));
    EXPECT_EQ(TMP_ResCtr::savedFallbacks, original);
    EXPECT_EQ(Cached("fonts"), 2u) << "the index and the font stay under their label";
    // Refusing the second switch protects the saved list: saving again would store the three
    // switched fonts and lose the original.
    TMP_ResCtr::ChangeFallBackList({"Serif"});
    EXPECT_EQ(Names().size(), 3u) << "a second switch before a rollback does nothing";
    TMP_ResCtr::RollBack();
    EXPECT_EQ(RichText::GlobalFallbacks(), original);
    EXPECT_EQ(TMP_ResCtr::savedFallbacks, nullptr);
    TMP_ResCtr::RollBack();
    EXPECT_EQ(RichText::GlobalFallbacks(), original) << "nothing to roll back";

    // A switch to no fonts is still a switch: it installs a new empty list and has to be rolled
    // back like the others.
    TMP_ResCtr::ChangeFallBackList({});
    EXPECT_TRUE(RichText::GlobalFallbacks()->empty());
    EXPECT_NE(RichText::GlobalFallbacks(), original);
    TMP_ResCtr::RollBack();
    EXPECT_EQ(RichText::GlobalFallbacks(), original);
}

TEST_F(Fallbacks, RestartAndDestructionOfTheControllerRollBack) {
    // An instance of the controller has to exist for the restart to reach it; the switch itself is
    // a static call. It is asked for again below, before the destruction.
    ASSERT_TRUE(PModule::PSltCtr::Slt<TMP_ResCtr>());
    TMP_ResCtr::ChangeFallBackList({"Serif"});
    PModule::PSltCtr::RestartSltAll();
    EXPECT_EQ(RichText::GlobalFallbacks(), original);
    ASSERT_TRUE(PModule::PSltCtr::Slt<TMP_ResCtr>());
    TMP_ResCtr::ChangeFallBackList({"Serif"});
    PModule::PSltCtr::DestroySltAll();
    EXPECT_EQ(RichText::GlobalFallbacks(), original);
}

TEST_F(Fallbacks, OnlyTheActiveScenesRichTextsAreLaidOutAgain) {
    std::string error;
    ASSERT_TRUE(w.LoadSceneJson(R"({"name": "Shop", "nodes": [
        {"name": "canvas", "components": [{"type": "engine.Canvas"}], "children": [
          {"name": "title", "components": [{"type": "engine.RichText", "properties": {"text": "Shop"}}]},
          {"name": "hidden", "active": false,
           "components": [{"type": "engine.RichText", "properties": {"text": "later"}}]},
          {"name": "plain", "components": [{"type": "engine.Text", "properties": {"text": "plain"}}]}]}]})",
                                error))
        << error;
    auto kept = engine::Node::Create("kept");
    // Takes the node out of what belongs to the active scene, so its rich text tests the limit of
    // the refresh.
    kept->KeepAcrossScenes();
    auto keptText = kept->AddComponent<RichText>();
    keptText->SetText("kept");
    std::vector<std::shared_ptr<engine::TextElement>> texts;
    for (auto* n : w.Engine().AllNodes())
        if (auto t = n->GetComponent<engine::TextElement>()) {
            // Brings each text, the one on the inactive node included, to a count of 1; a 2 later
            // means exactly one more layout.
            t->Layout();
            texts.push_back(t);
        }
    ASSERT_EQ(texts.size(), 4u);
    TMP_ResCtr::RefreshAllText();
    std::vector<std::uint64_t> counts;
    for (const auto& t : texts) counts.push_back(t->LayoutCount());
    // title and hidden again; the plain text and the survivor's text not.
    EXPECT_EQ(counts, (std::vector<std::uint64_t>{2, 2, 1, 1}));
    EXPECT_EQ(texts[0]->GetText(), "Shop");

    EXPECT_FALSE(TMP_ResCtr::IsValid(nullptr));
    EXPECT_TRUE(TMP_ResCtr::IsValid(kept.get()));
    w.Engine().DestroyImmediate(kept.get());
    // `kept` still owns the memory, so the check can read the node's destroyed state through a
    // pointer that is not null.
    EXPECT_FALSE(TMP_ResCtr::IsValid(kept.get()));
}

}  // namespace
