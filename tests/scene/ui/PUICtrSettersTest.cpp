#include <gtest/gtest.h>

#include "engine/anim/AudioClip.h"
#include "engine/anim/SoundSource.h"
#include "engine/io/FileUtil.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "res/manager/PResCtr.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PUICtr.h"

namespace {

using PModule::PUICtr;

// Sprites, sounds, a font and a material in the catalog (the setters' default source).
struct Setters : scenetest::SceneFixture {
    Setters() {
        engine::PackSpec spec;
        std::string font;
        engine::ReadWholeFile(engine::Font::kDefaultPath, font);
        spec.bundles.push_back(
            {"ui",
             "ui.bundle",
             false,
             {test::Entry("a.png", test::PngBytes(40, 20), {}, "engine.Sprite"),
              test::Entry("b.png", test::PngBytes(8, 8), {}, "engine.Sprite"),
              test::Entry("c.png", test::PngBytes(6, 6), {}, "engine.Sprite"),
              test::Entry("ten.wav", test::WavBytes(1, 1000, 10000)),
              test::Entry("twenty.wav", test::WavBytes(1, 1000, 20000)), test::Entry("Sans.ttf", font),
              test::Entry("glow.mat", R"({"shader": "Standard/UI"})")},
             false});
        world.Engine().Assets().AddCatalogFile(test::PackInto(dir / "cat", spec));
    }
    template <class T>
    std::shared_ptr<T> Node(const char* name) {
        auto n = engine::Node::Create(name);
        n->AddComponent<engine::RectTransform>();
        nodes.push_back(n);
        return n->AddComponent<T>();
    }
    template <class T>
    std::shared_ptr<T> Asset(const std::string& name) {
        return PModule::PSltCtr::Slt<PModule::PResCtr>()->LoadRes<T>(name, 1);
    }
    std::vector<std::shared_ptr<engine::Node>> nodes;
};

TEST_F(Setters, ImagesByFileNameAtOnceOrThroughTheCallback) {
    auto img = Node<engine::Image>("Icon");
    auto rect = img->GetNode()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(PUICtr::ChangeImage(img.get(), "a.png"), img.get());
    ASSERT_TRUE(img->GetSprite());
    EXPECT_EQ(rect->GetSizeDelta(), (engine::Vector2{40, 20}));  // the sprite's pixels at 100 per unit
    EXPECT_EQ(PUICtr::ChangeImage(img.get(), "missing.png"), nullptr);
    EXPECT_EQ(img->GetSprite()->GetRect().width, 40);  // unchanged

    int calls = 0;
    engine::Image* seen = nullptr;
    auto cb = [&](engine::Ref<engine::Image> i) {
        ++calls;
        seen = i.Get();
    };
    EXPECT_EQ(PUICtr::ChangeImage(img.get(), "b.png", 1, std::nullopt, false, cb), img.get());
    EXPECT_EQ(img->GetSprite()->GetRect().width, 40);  // not yet
    world.Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, img.get());
    EXPECT_EQ(img->GetSprite()->GetRect().width, 8);
    EXPECT_EQ(rect->GetSizeDelta(), (engine::Vector2{40, 20}));  // no resize asked

    PUICtr::ChangeImage(img.get(), "missing.png", 1, std::nullopt, true, cb);
    world.Steps(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, nullptr);
    PUICtr::ChangeImage(static_cast<engine::Image*>(nullptr), "a.png", 1, std::nullopt, true, cb);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(PUICtr::ChangeImageByName(img->GetNode(), "", "c.png"), img.get());  // no name: the root's
    EXPECT_EQ(PUICtr::GetSpriteSize(nullptr), (engine::Vector2{1, 1}));
}

TEST_F(Setters, ButtonStatesFallBackToTheSpriteBefore) {
    auto button = Node<engine::Button>("Ok");
    engine::Node* n = button->GetNode();
    EXPECT_EQ(PUICtr::ChangeBtnImg(n, "a.png"), nullptr);  // the node has no image yet
    auto img = n->AddComponent<engine::Image>();
    ASSERT_EQ(PUICtr::ChangeBtnImg(n, "a.png"), button.get());
    const auto& s = button->stateSprites;
    EXPECT_TRUE(s.highlighted && s.pressed == s.highlighted && s.selected == s.highlighted &&
                s.disabled == s.highlighted);
    ASSERT_EQ(PUICtr::ChangeBtnImg(n, "a.png", "missing.png", "c.png"), button.get());
    EXPECT_EQ(s.pressed, s.highlighted);
    EXPECT_EQ(s.disabled->GetRect().width, 6);
    EXPECT_EQ(img->GetSprite()->GetRect().width, 40);
    EXPECT_EQ(PUICtr::ChangeBtnImgByName(n, "", "b.png", "c.png"), button.get());
    EXPECT_EQ(s.pressed->GetRect().width, 6);
    EXPECT_EQ(s.disabled, s.pressed);
}

TEST_F(Setters, ANewClipKeepsAPlayingSourceGoingWhenItIsLongEnough) {
    struct Case {
        bool playing, loop;
        float at;
        bool playsAfter;
        float timeAfter;
    };
    const Case cases[] = {
        {true, false, 12, false, 0},  // past the 10 s clip: stopped
        {true, true, 12, true, 0},    // a loop starts over
        {true, false, 3, true, 3},    // within it: goes on where it was
        {false, false, 3, false, 0},  // a source that does not play only takes the clip
    };
    for (const Case& c : cases) {
        auto src = Node<engine::SoundSource>("Voice");
        src->SetClip(Asset<engine::AudioClip>("twenty.wav"));
        src->loop = c.loop;
        src->SetTime(c.at);
        if (c.playing) src->Play();
        EXPECT_EQ(PUICtr::ChangeAudio(src->GetNode(), "", "ten.wav"), src.get());
        EXPECT_NEAR(src->GetClip()->Length(), 10.0, 1e-6);
        EXPECT_EQ(src->IsPlaying(), c.playsAfter) << c.at << c.loop;
        EXPECT_NEAR(src->GetTime(), c.timeAfter, 1e-4) << c.at << c.loop;
    }
    auto src = Node<engine::SoundSource>("Late");
    int heard = 0;
    EXPECT_EQ(PUICtr::ChangeAudio(src->GetNode(), "", "ten.wav", 1,
                                  [&](engine::Ref<engine::SoundSource> s) { heard += s.Get() == src.get(); }),
              src.get());
    world.Steps(3);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(src->GetClip());
    EXPECT_EQ(PUICtr::ChangeAudio(src->GetNode(), "Nobody", "ten.wav"), nullptr);
}

TEST_F(Setters, RichTextsTakeTextFontAndMaterial) {
    auto text = Node<engine::RichText>("Label");
    text->SetText("old");
    EXPECT_EQ(PUICtr::ChangeTextTmp(text.get(), std::nullopt, "Sans.ttf"), text.get());
    EXPECT_EQ(text->GetText(), "old");  // no text given: only the font changes
    auto font = text->GetFont();
    EXPECT_NE(font, engine::Font::Default());
    PUICtr::ChangeTextTmp(text.get(), "new", "missing.ttf", "glow.mat");
    EXPECT_EQ(text->GetText(), "new");
    EXPECT_EQ(text->GetFont(), font);  // a font that does not load leaves the text's own
    EXPECT_FALSE(font->textMaterial);  // with a font name and no callback the material is left alone
    PUICtr::ChangeTextTmp(text.get(), std::nullopt, std::nullopt, "glow.mat");
    EXPECT_TRUE(font->textMaterial);  // without a callback: the font's shared material
    int calls = 0;
    PUICtr::ChangeTextTmp(text.get(), std::nullopt, std::nullopt, "glow.mat",
                          [&](engine::Ref<engine::RichText>) { ++calls; });
    world.Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(text->HasOwnMaterial());  // with one: the text's own
    EXPECT_EQ(PUICtr::ChangeTextTmp(static_cast<engine::RichText*>(nullptr), "x"), nullptr);
}

}  // namespace
