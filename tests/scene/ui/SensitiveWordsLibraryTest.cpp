#include <gtest/gtest.h>

#include "base/Text.h"
#include "scene/SceneFixture.h"
#include "scene/ui/SensitiveWordsLibrary.h"

namespace {

using PModule::SensitiveWordsLibrary;
using Positions = std::vector<std::int32_t>;

struct WordFilter : scenetest::SceneFixture {
    ~WordFilter() override { SensitiveWordsLibrary::treeRoot = nullptr; }

    // "MaskWords.txt" in the catalog (once per test: the first catalog naming it wins), then the
    // tree built from it.
    void Words(const std::string& list) {
        engine::PackSpec spec;
        spec.bundles.push_back({"words", "words.bundle", false, {test::Entry("MaskWords.txt", list)}, false});
        world.Engine().Assets().AddCatalogFile(test::PackInto(dir / "cat", spec));
        SensitiveWordsLibrary::SetSensitiveWordsLibrary();
    }
    // The tree of a list text without a catalog.
    static void Build(const std::string& list) {
        std::vector<std::string> pieces;
        for (std::size_t start = 0;;) {
            std::size_t at = list.find(';', start);
            pieces.push_back(list.substr(start, at == std::string::npos ? at : at - start));
            if (at == std::string::npos) break;
            start = at + 1;
        }
        SensitiveWordsLibrary::treeRoot = SensitiveWordsLibrary::BuildTree(pieces);
    }
};

TEST_F(WordFilter, FindsWordsAcrossSkippedCharactersAndMasksThem) {
    struct Case {
        std::string list, text;
        Positions found;
    };
    const Case cases[] = {
        {"bad;worse", "Bad", {0, 1, 2}},
        {"bad;worse", "b-a-d", {0, 2, 4}},
        {"bad;worse", "wor5se!", {0, 1, 2, 4, 5}},
        {"ab;abc", "abc", {0, 1, 2}},
        {"ab;abc", "abC", {0, 1}},      // the look-ahead compares the raw character
        {"abd;bc", "abc", {}},          // a failed partial match starts again at the failing character
        {"Bad", "bad Bad", {}},         // a word with an upper-case letter never matches
        {"a1b;ab", "a1b", {0, 2}},      // nor one with a digit; the text's digit is skipped
        {"坏人", "好坏 人们", {1, 3}},  // ideographs, the space skipped
        {"bad", "😀bad", {2, 3, 4}},     // positions count UTF-16 units
        {"bad", "12-34 !?", {}},
    };
    for (const Case& c : cases) {
        Build(c.list);
        auto found = SensitiveWordsLibrary::CheckWord(c.text);
        ASSERT_TRUE(found) << c.list << " / " << c.text;
        EXPECT_EQ(*found, c.found) << c.list << " / " << c.text;
        std::string masked = c.text;
        EXPECT_EQ(SensitiveWordsLibrary::CheckSensitiveWord(masked, u'*'), c.found.empty());
        std::u16string expect = base::ToUtf16(c.text);
        for (auto p : c.found) expect[static_cast<std::size_t>(p)] = u'*';
        EXPECT_EQ(masked, base::ToUtf8(expect)) << c.text;
    }
}

TEST_F(WordFilter, TreeKeepsInsertionOrderAndSharesBeginnings) {
    Build("ab;;a;ac;b");
    const auto& root = *SensitiveWordsLibrary::treeRoot;
    EXPECT_FALSE(root.isEnd);
    ASSERT_EQ(root.children->size(), 2u);
    const auto& a = *(*root.children)[0];
    EXPECT_EQ(a.item, u'a');
    EXPECT_TRUE(a.isEnd);  // the one-character word marks the top-level node
    ASSERT_EQ(a.children->size(), 2u);
    EXPECT_EQ((*a.children)[0]->item, u'b');
    EXPECT_EQ((*a.children)[1]->item, u'c');
    EXPECT_EQ((*root.children)[1]->item, u'b');
    EXPECT_FALSE((*root.children)[1]->children);
}

TEST_F(WordFilter, NoListOrAnEmptyOneFindsNothing) {
    std::string text = "bad";
    EXPECT_FALSE(SensitiveWordsLibrary::CheckWord(text));  // before the tree is built
    EXPECT_TRUE(SensitiveWordsLibrary::CheckSensitiveWord(text, u'*'));

    SensitiveWordsLibrary::SetSensitiveWordsLibrary();  // no catalog holds the list
    EXPECT_TRUE(Logged("无敏感词库"));
    EXPECT_TRUE(SensitiveWordsLibrary::treeRoot->isEnd);
    EXPECT_FALSE(SensitiveWordsLibrary::treeRoot->children);
    EXPECT_EQ(*SensitiveWordsLibrary::CheckWord(text), Positions{});

    Build(";;");
    EXPECT_TRUE(SensitiveWordsLibrary::treeRoot->children->empty());
    EXPECT_FALSE(SensitiveWordsLibrary::CheckWord(""));
    std::string empty;
    EXPECT_TRUE(SensitiveWordsLibrary::CheckSensitiveWord(empty, u'*'));
    EXPECT_EQ(text, "bad");
}

TEST_F(WordFilter, ScriptsMaskWithACharacterOrItsCode) {
    Words("bad");
    EXPECT_EQ(Eval("select(2, SensitiveWordsLibrary.CheckSensitiveWord('so bad', '#'))").AsString(),
              "so ###");
    EXPECT_EQ(Eval("select(2, SensitiveWordsLibrary.CheckSensitiveWord('so bad', 42))").AsString(), "so ***");
    EXPECT_TRUE(Eval("SensitiveWordsLibrary.CheckSensitiveWord('fine', '#')").AsBool());
    EXPECT_EQ(Eval("table.concat(SensitiveWordsLibrary.CheckWord('a bad'), ',')").AsString(), "2,3,4");
}

}  // namespace
