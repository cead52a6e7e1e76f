/*
 * Plays the text, rich-text and image kinds of one opened panel and checks what each leaves on its
 * node. A queue entry is a string split at "&"; its first field is a mode in the text and picture
 * queues, and a template's name in the Swap queue. A play normally takes the next entry of the
 * chosen config, so results depend on how many plays came before and on when Reset rewinds. The
 * fixture opens the panel, finds the four kinds and steps one frame before a test begins.
 */
#include "scene/anim/kinds/PNodeAnimText.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using PModule::PNodeAnimImage;
using PModule::PNodeAnimText;
using PModule::PNodeAnimTmp;

// "Pnl" with a text kind, a rich-text kind, an image kind and a template image kind; a
// localised table, a picture and two image templates.
struct TextImage : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimText> text;
    std::shared_ptr<PNodeAnimTmp> tmp;
    std::shared_ptr<PNodeAnimImage> image, swap;

    TextImage() {
        // These paths leave off the last extension that the keys of files carry: "pic" leads to
        // "img/pic", stored as "img/pic.png". The configs ask for "ML_T.js.txt" and "pic" without
        // a prefix; with mode 2 they end up at the entries starting with EN.
        names = {{"ENML_T.js.txt", "lang/ENML_T.js"}, {"pic", "img/pic"}, {"ENpic", "img/ENpic"}};
        files = {{"lang/ENML_T.js.txt", R"({"Hello": "Hello", "Fmt": "[{0}|{1}]"})"},
                 {"img/pic.png", test::PngBytes(40, 20)},
                 {"img/ENpic.png", test::PngBytes(12, 10)}};
        world.Engine().Device().systemLanguage = 10;
        Catalog({{"TplA", Rect(1, 1) + R"(, {"type": "engine.Image"})"},
                 {"TplB", Rect(2, 2) + R"(, {"type": "engine.Image"})"}});
        Open(
            Child("Label",
                  R"({"type": "engine.Text"}, {"type": "PModule.PNodeAnimText", "properties": {"configs": [
                 {"argsQueue": ["0&zero", "0&one@two", "2&ML_T.js.txt@Fmt@a@b"]},
                 {"argsQueue": ["0&sized"], "size": 30, "lineSpacing": 2, "font": "missing"}]}})") +
            "," +
            Child("Rich",
                  R"({"type": "engine.RichText"}, {"type": "PModule.PNodeAnimTmp", "properties": {"configs": [
                 {"argsQueue": ["2&ML_T.js.txt@Hello", "9&ignored", "0"], "lineSpacing": 1.5}]}})") +
            "," + Child("Pic", Rect(5, 5) + R"(, {"type": "engine.Image"}, {"type": "PModule.PNodeAnimImage",
                     "properties": {"configs": [{"argsQueue": ["0&pic&&1&0&0", "5&pic&&0&7@8&2", "2&pic&&1"]}]}})") +
            "," +
            Child("Swap", Rect(5, 5) + R"(, {"type": "PModule.PNodeAnimImage", "properties": {"configs": [
                     {"assetChange": 1, "argsQueue": ["TplA&2&3@4", "TplB"]},
                     {"assetChange": 2, "argsQueue": []},
                     {"assetChange": 2, "argsQueue": ["x"]}]}})"));
        text = Find("Label")->GetComponent<PNodeAnimText>();
        tmp = Find("Rich")->GetComponent<PNodeAnimTmp>();
        image = Find("Pic")->GetComponent<PNodeAnimImage>();
        swap = Find("Swap")->GetComponent<PNodeAnimImage>();
        world.Step();
    }
    // K is deduced as the shared_ptr itself, so one helper serves all three kind classes. The
    // index is set before RestAnim so that the play uses the wanted config.
    template <class K>
    void Play(K& kind, int idx) {
        kind->animIdx = idx;
        kind->RestAnim();
        world.Step();
    }
    std::string Shown() { return Find("Label")->GetComponent<engine::Text>()->GetText(); }
};

TEST_F(TextImage, TextQueuesWrapAndResolveLocalisedReferences) {
    auto* t = Find("Label")->GetComponent<engine::Text>().get();
    const int size = t->GetFontSize();
    std::vector<std::string> seen;
    // Five plays over three entries show the wrap. Mode 0 keeps "one@two" whole, while mode 2
    // splits at "@" into table, key and arguments: "[{0}|{1}]" with a and b gives "[a|b]".
    for (int k = 0; k < 5; ++k) {
        Play(text, 0);
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"zero", "one@two", "[a|b]", "zero", "one@two"}));
    EXPECT_EQ(t->GetFontSize(), size) << "size 0 keeps the size";
    // The third entry would be next after five plays; without the rewind this play would show
    // "[a|b]".
    text->Reset();
    Play(text, 0);
    EXPECT_EQ(Shown(), "zero");

    // A position past the queue's end stays stuck until a rewind.
    EXPECT_EQ(PModule::PNodeAnimCtr::SetArgsQueue("text#Pnl@Label#0#0&p;0&q;0&r", 5, 0), 3);
    // The queue is now p, q, r with the position at 5, so neither play finds an entry and the old
    // "zero" stays.
    Play(text, 0);
    Play(text, 0);
    EXPECT_EQ(Shown(), "zero");
    text->Reset();
    Play(text, 0);
    EXPECT_EQ(Shown(), "p");

    Play(text, 1);
    EXPECT_EQ(Shown(), "sized");
    EXPECT_EQ(t->GetFontSize(), 30);
    EXPECT_EQ(t->GetLineSpacing(), 2.0f);
    EXPECT_EQ(t->GetFont(), engine::Font::Default())
        << "a font that does not load leaves none (the default shows)";

    auto* rich = Find("Rich")->GetComponent<engine::RichText>().get();
    Play(tmp, 0);
    EXPECT_EQ(rich->GetText(), "Hello");
    EXPECT_EQ(rich->GetLineSpacing(), 1.5f) << "fractions for rich text";
    // The second entry has mode 9, which sets nothing, and the third is "0" with no text field
    // after it.
    Play(tmp, 0);
    Play(tmp, 0);
    EXPECT_EQ(rich->GetText(), "Hello") << "another mode and a short line leave the text";
}

TEST_F(TextImage, ImagesChangeTheirPictureOrOnlyMoveAndScale) {
    auto* img = Find("Pic")->GetComponent<engine::Image>().get();
    auto* rect = Find("Pic")->GetComponent<engine::RectTransform>().get();
    Play(image, 0);
    ASSERT_TRUE(img->GetSprite());
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{40, 20})) << "native size";
    EXPECT_EQ(Find("Pic")->GetLocalPosition(), (Vector3{0, 0, 0}))
        << "\"0\" position and scale change nothing";
    // Kept to show that "5&pic&&0&7@8&2" swaps no sprite: its last two fields give position (7, 8,
    // 0) and scale (2, 2, 1), with z left alone.
    auto before = img->GetSprite();
    Play(image, 0);
    EXPECT_EQ(Find("Pic")->GetLocalPosition(), (Vector3{7, 8, 0}));
    EXPECT_EQ(Find("Pic")->GetLocalScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(img->GetSprite(), before) << "mode 5 changes no picture";
    Play(image, 0);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{12, 10})) << "the picture of the language";
}

TEST_F(TextImage, TheTemplateChildIsReplacedAndRemovedAndTheImageRebound) {
    Node* node = Find("Swap");
    // Swap has no image of its own, so there is nothing to bind until a template is instantiated.
    EXPECT_EQ(swap->cpnt.Get(), nullptr);
    std::vector<Vector2> sizes;
    for (int k = 0; k < 3; ++k) {
        Play(swap, 0);
        int children = 0;
        // Counting by name shows that the old child goes when the new one comes; plays that merely
        // added would leave three.
        for (const auto& c : node->Children()) children += c->GetName() == "_AnimImage" ? 1 : 0;
        EXPECT_EQ(children, 1);
        Node* child = node->Find("_AnimImage");
        ASSERT_TRUE(child);
        EXPECT_EQ(swap->cpnt.Get(), child->GetComponent<engine::Image>().get());
        sizes.push_back(child->GetComponent<engine::RectTransform>()->GetSizeDelta());
    }
    EXPECT_EQ(sizes, (std::vector<Vector2>{{1, 1}, {2, 2}, {1, 1}}));
    // The third play has wrapped round to "TplA&2&3@4", whose second field is the scale.
    EXPECT_EQ(node->Find("_AnimImage")->GetLocalScale(), (Vector3{2, 2, 1}));

    Play(swap, 1);
    EXPECT_NE(node->Find("_AnimImage"), nullptr) << "an empty queue does nothing";
    Play(swap, 2);
    EXPECT_EQ(node->Find("_AnimImage"), nullptr);
    EXPECT_EQ(swap->cpnt.Get(), nullptr);
    // A second removal finds no child and must pass quietly.
    Play(swap, 2);
    EXPECT_EQ(node->Find("_AnimImage"), nullptr);
}

}  // namespace
