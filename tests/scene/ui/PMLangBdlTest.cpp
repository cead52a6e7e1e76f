/*
 * Opens a panel whose binding lists texts, sprites and a sound, and checks that its nodes show the
 * current language. The fixture first fills the packaged store and the asset catalog with an
 * English and a Chinese variant of each asset, then registers the template and opens the panel,
 * because opening already applies the binding. From there the tests drive the shared language
 * controller: a change goes out over the notification bus, and the binding of the open panel
 * answers by rewriting its nodes. The variants differ in text, sprite rect or sound length, so one
 * comparison tells which language a node holds.
 */
#include <gtest/gtest.h>

#include "core/EngineExt.h"
#include "engine/anim/AudioClip.h"
#include "engine/anim/SoundSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PMLangBdl.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/PanelFixture.h"

namespace {

using PModule::PMLangBdl;
using PModule::PMLangCtr;
using PModule::PSltCtr;

// A panel whose binding localises a text, a split text, an image, a button and a sound, with an
// entry of an unknown kind and one without a node. Texts, the image and the sound come from the
// packaged store; the button's sprites from the catalog (its first image always does).
struct LangPanel : paneltest::PanelFixture {
    LangPanel() {
        // The language key goes in front of the name the binding asks for: flag.png becomes
        // ENflag.png, 4 pixels wide, or CNflag.png, 6 wide. `names` ties that file name to an
        // address, and `files` holds the bytes under the address plus its extension.
        for (const char* key : {"EN", "CN"}) {
            const std::string k = key;
            names.emplace_back(k + "ML_L.js.txt", "lang/" + k + "ML_L.js");
            files.emplace_back("lang/" + k + "ML_L.js.txt", k == "EN"
                                                                ? R"({"Hello": "Hello", "Greet": "Hi {0}"})"
                                                                : R"({"Hello": "你好", "Greet": "{0}你好"})");
            names.emplace_back(k + "flag.png", "img/" + k + "flag");
            files.emplace_back("img/" + k + "flag.png", test::PngBytes(k == "EN" ? 4 : 6, 2));
            names.emplace_back(k + "hello.wav", "snd/" + k + "hello");
            files.emplace_back("snd/" + k + "hello.wav", test::WavBytes(1, 1000, k == "EN" ? 1000 : 2000));
        }
        engine::PackSpec spec;
        engine::PackEntry sheet = test::Entry("cards.png", test::PngBytes(16, 8), {}, "engine.Sprite");
        // Both halves of the sheet are 8 wide, so only the x of the rect, 0 for ENcard and 8 for
        // CNcard, tells them apart.
        sheet.subAssets = {{"ENcard", {0, 0, 8, 8}}, {"CNcard", {8, 0, 8, 8}}};
        spec.bundles.push_back(
            {"ui",
             "ui.bundle",
             false,
             {test::Entry("ENok.png", test::PngBytes(10, 4), {}, "engine.Sprite"),
              test::Entry("CNok.png", test::PngBytes(12, 4), {}, "engine.Sprite"),
              test::Entry("ENok_off.png", test::PngBytes(14, 4), {}, "engine.Sprite"),
              test::Entry("CNok_off.png", test::PngBytes(16, 4), {}, "engine.Sprite"), sheet},
             false});
        world.Engine().Assets().AddCatalogFile(test::PackInto(dir / "cat", spec));
        // For a label, arg1 is the list and arg2 the text id, while a labelSplit packs list, id
        // and arguments into arg1 with @ between them. A button takes its highlighted image from
        // arg1 and its disabled one from arg3. Kinds are matched with their case: "Label" is not
        // "label", so Spare keeps its text.
        Template("LangPanel",
                 R"({"name": "Title", "components": [{"type": "engine.Text"}]},
                    {"name": "Rich", "components": [{"type": "engine.RichText"}]},
                    {"name": "Flag", "components": [{"type": "engine.Image"}]},
                    {"name": "Ok", "components": [{"type": "engine.Image"}, {"type": "engine.Button"}]},
                    {"name": "Voice", "components": [{"type": "engine.SoundSource"}]},
                    {"name": "Spare", "components": [{"type": "engine.Text", "properties": {"text": "spare"}}]})",
                 R"({"type": "PModule.PMLangBdl", "properties": {"injections": [
                    {"obj": {"$ref": "Title"}, "name": "title", "type": "label", "arg1": "ML_L.js.txt", "arg2": "Hello"},
                    {"obj": {"$ref": "Rich"}, "name": "rich", "type": "labelSplit", "arg1": "ML_L.js.txt@Greet@Ann"},
                    {"obj": {"$ref": "Flag"}, "name": "flag", "type": "image", "arg1": "flag.png", "arg3": "2"},
                    {"obj": {"$ref": "Ok"}, "name": "ok", "type": "button", "arg1": "ok.png", "arg3": "ok_off.png"},
                    {"obj": {"$ref": "Voice"}, "name": "voice", "type": "audio", "arg1": "hello.wav"},
                    {"obj": {"$ref": "Spare"}, "name": "odd", "type": "Label", "arg1": "ML_L.js.txt", "arg2": "Hello"},
                    {"name": "nobody", "type": "label", "arg1": "ML_L.js.txt", "arg2": "Hello"}]}})");
        // This has to come last: PanelOn builds the panel and applies the binding at once, so
        // store, catalog and template must be complete by then. The raw pointer is good only while
        // the panel stays open.
        panel = pnl->PanelOn(Record("LangPanel", 5)).get();
    }
    engine::Node* Child(const char* name) { return PModule::EngineExt::GetNodeFromChild(panel, name); }
    template <class T>
    T* Of(const char* name) {
        // Nothing is checked here: the panel must be open, and the named child must exist and
        // carry a T.
        return Child(name)->GetComponent<T>().get();
    }
    std::string Title() { return Of<engine::Text>("Title")->GetText(); }
    float FlagWidth() { return Of<engine::Image>("Flag")->GetSprite()->GetRect().width; }
    std::shared_ptr<PMLangCtr> Lang() { return PSltCtr::Slt<PMLangCtr>(); }
    engine::Node* panel = nullptr;
};

TEST_F(LangPanel, AppliesEveryKindWhenMadeAndAgainOnEveryChange) {
    ASSERT_TRUE(panel);
    EXPECT_EQ(Title(), "Hello");
    EXPECT_EQ(Of<engine::RichText>("Rich")->GetText(), "Hi Ann");
    EXPECT_EQ(FlagWidth(), 4);
    // A language change replaces the sprites inside this component, not the component itself, so
    // the pointer also serves the checks after the change.
    auto* ok = Of<engine::Button>("Ok");
    ASSERT_TRUE(ok->stateSprites.highlighted);
    EXPECT_EQ(ok->stateSprites.highlighted->GetRect().width, 10);
    EXPECT_EQ(ok->stateSprites.pressed, ok->stateSprites.highlighted);  // no pressed image named
    EXPECT_EQ(ok->stateSprites.disabled->GetRect().width, 14);
    // 1000 samples at 1000 per second last 1 s; the Chinese file has 2000 samples and lasts 2 s.
    EXPECT_NEAR(Of<engine::SoundSource>("Voice")->GetClip()->Length(), 1.0, 1e-6);
    EXPECT_EQ(Of<engine::Text>("Spare")->GetText(), "spare");  // an unknown kind is inert

    // Id 6 stands for CN, and the empty key leaves it to the controller to find the key for the
    // id.
    Lang()->ChangeLangId(6, "");
    EXPECT_EQ(Title(), "你好");
    EXPECT_EQ(Of<engine::RichText>("Rich")->GetText(), "Ann你好");
    EXPECT_EQ(FlagWidth(), 6);
    EXPECT_EQ(ok->stateSprites.highlighted->GetRect().width, 12);
    EXPECT_EQ(ok->stateSprites.disabled->GetRect().width, 16);
    EXPECT_NEAR(Of<engine::SoundSource>("Voice")->GetClip()->Length(), 2.0, 1e-6);
}

TEST_F(LangPanel, BoundNodesFollowFromTheNextChangeUntilUnboundOrTheirEntryDies) {
    auto extra = engine::Node::Create("Extra");
    extra->AddComponent<engine::Text>()->SetText("before");
    auto lang = Lang();
    // A bind needs both an open panel and an entry of that name; if either is missing it returns
    // false and registers nothing.
    EXPECT_TRUE(lang->Bind2MLangBdl("LangPanel", "", "title", extra.get()));
    EXPECT_FALSE(lang->Bind2MLangBdl("LangPanel", "", "no such entry", extra.get()));
    EXPECT_FALSE(lang->Bind2MLangBdl("NotOpen", "", "title", extra.get()));
    // Binding only registers the node. Its text stays as it was until the next language change.
    EXPECT_EQ(extra->GetComponent<engine::Text>()->GetText(), "before");
    lang->ChangeLangId(6, "");
    EXPECT_EQ(extra->GetComponent<engine::Text>()->GetText(), "你好");

    auto bdl = lang->GetMLangBdl("LangPanel", "");
    ASSERT_TRUE(bdl);
    // The first call removes the registration, so the second finds none and returns false.
    EXPECT_TRUE(bdl->Unbind2MLangBdl("title", extra.get()));
    EXPECT_FALSE(bdl->Unbind2MLangBdl("title", extra.get()));
    // Id 10 is EN. Had the node still been bound it would now read "Hello", so the Chinese text
    // proves that the change passed it by.
    lang->ChangeLangId(10, "");
    EXPECT_EQ(extra->GetComponent<engine::Text>()->GetText(), "你好");

    // Bound twice, listed twice; a dead node of the list is passed over and stays.
    Run(R"(extra = EngineExt.GetNodeFromRoot("Extra")
           PSltCtr.Slt("PMLangCtr"):Bind2MLangBdl(PSltCtr.Slt("PMLangCtr"):GetMLangBdl("LangPanel", ""), "title", extra)
           PSltCtr.Slt("PMLangCtr"):Bind2MLangBdl("LangPanel", "", "title", extra))");
    auto gone = engine::Node::Create("Gone");
    gone->AddComponent<engine::Text>();
    // The node is bound while alive and destroyed right after, which leaves a dead reference in
    // the entry's list when the next change walks it.
    bdl->Bind2MLangBdl("title", gone.get());
    world.Engine().DestroyImmediate(gone.get());
    lang->ChangeLangId(6, "");
    EXPECT_EQ(extra->GetComponent<engine::Text>()->GetText(), "你好");
    // Two registrations of `extra` and one of the dead node make three: duplicates are not merged,
    // and dead nodes are not removed.
    EXPECT_EQ(bdl->injections[0]->arg5.size(), 3u);

    // Once the entry's own node is gone its list is not reached either.
    world.Engine().DestroyImmediate(Child("Title"));
    // English would bring "Hello" back to `extra`, which is alive and still listed. It keeps the
    // Chinese text because the entry is skipped as soon as its own node is dead.
    lang->ChangeLangId(10, "");
    EXPECT_EQ(extra->GetComponent<engine::Text>()->GetText(), "你好");
    // `extra` was created outside the panel, so closing the panel would not take it along.
    world.Engine().DestroyImmediate(extra.get());
}

TEST_F(LangPanel, TheBindingLeavesTheBusWithItsPanel) {
    auto bus = PSltCtr::Slt<PModule::PNotifyCtr>();
    // Counted while the panel is open, so the binding's own listener is included and closing must
    // lower the number by exactly one.
    const std::size_t before = bus->ListenerCount();
    auto bdl = Lang()->GetMLangBdl("LangPanel", "");
    ASSERT_TRUE(bdl && bdl->ListenerId());
    EXPECT_TRUE(bus->IsExistNotify(bdl->ListenerId()));
    pnl->PanelOffByName("LangPanel", false);
    EXPECT_FALSE(bus->IsExistNotify(bdl->ListenerId()));
    EXPECT_EQ(bus->ListenerCount(), before - 1);
    Lang()->ChangeLangId(6, "");  // nothing left to reach
}

TEST_F(LangPanel, SettersPutTheKeyOnTheRightName) {
    auto lang = Lang();
    // The sheet as a label index would name it, so a sub-asset is asked for by "address[name]".
    auto item = std::make_shared<PModule::MResItemAas>();
    // Without this index entry the lookup would not know cards.png as a sheet with named parts.
    item->nm = "cards.png";
    PSltCtr::Slt<PModule::PResCtr>()->resIndex["cards.png"] = item;
    auto node = engine::Node::Create("Card");
    auto img = node->AddComponent<engine::Image>();
    // With a sub-asset given, the file name stays as it is and the key goes on the part: cards.png
    // is searched for ENcard, at x 0. After the change to id 6 the same request finds CNcard, at x
    // 8.
    lang->ChangeImage(img.get(), "cards.png", 3, "card");  // the sub-asset takes the key
    ASSERT_TRUE(img->GetSprite());
    EXPECT_EQ(img->GetSprite()->GetRect().x, 0);
    lang->ChangeLangId(6, "");
    lang->ChangeImage(node.get(), "", "cards.png", 3, "card", true);
    EXPECT_EQ(img->GetSprite()->GetRect().x, 8);
    // The sub-asset name is empty here, so the key moves to the file: CNok.png, 12 wide.
    lang->ChangeImage(node.get(), "", "ok.png", 3, "", true);  // else the file name does
    EXPECT_EQ(img->GetSprite()->GetRect().width, 12);
    EXPECT_EQ(lang->GetResName("ok.png", 3), "CNok.png");

    // The scripts' key for the first button image, the framework's for the others.
    Run(R"(PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_getlangkey", function(n, i, args) args[1][1] = "EN" end))");
    auto ok = Child("Ok");
    // Type 1 asks the scripts, which now answer EN, while the controller itself is still on CN
    // from the change above. That makes the two sources visible: ENok.png is 10 wide and
    // CNok_off.png is 16.
    lang->ChangeBtnImg(ok, "", "ok.png", "", "ok_off.png", 1);
    auto* button = ok->GetComponent<engine::Button>().get();
    EXPECT_EQ(button->stateSprites.highlighted->GetRect().width, 10);
    EXPECT_EQ(button->stateSprites.disabled->GetRect().width, 16);

    // The card node carries only an image, and the setter reports that it found nothing to write
    // to.
    EXPECT_FALSE(lang->ChangeText(node.get(), "", "ML_L.js.txt", "Hello"));  // no text of either kind
    EXPECT_TRUE(lang->ChangeText(Child("Rich"), "", "ML_L.js.txt", "Hello"));
    EXPECT_EQ(Of<engine::RichText>("Rich")->GetText(), "你好");
    // The arguments come from the call and not from the request string: "{0}你好" filled with Bo
    // gives "Bo你好". The binding ignores Spare, but its text component can still be set directly.
    EXPECT_TRUE(lang->ChangeTextSplitByArgs(Child("Spare"), "ML_L.js.txt@Greet", 2, {"Bo"}));
    EXPECT_EQ(Of<engine::Text>("Spare")->GetText(), "Bo你好");
    world.Engine().DestroyImmediate(node.get());
}

}  // namespace
