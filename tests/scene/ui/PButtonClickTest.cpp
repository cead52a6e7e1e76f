#include "scene/ui/widgets/PButtonClick.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "scene/SceneFixture.h"
#include "scene/anim/PAudioCtr.h"

namespace {

using PModule::PAudioCtr;
using PModule::PButtonClick;
using PModule::PSltCtr;

struct ClickSounds : scenetest::SceneFixture {
    ClickSounds() {
        Packaged({{"audio_basic_btnclick1.mp3", "audio/click"}, {"pop", "audio/pop"}},
                 {{"audio/click.wav", test::WavBytes(1, 8000, 8000)},
                  {"audio/pop.wav", test::WavBytes(1, 8000, 8000)}});
    }
    PAudioCtr& A() { return *PSltCtr::Slt<PAudioCtr>(); }
    std::shared_ptr<PButtonClick> On(engine::Node* n, int opType, std::string file, float delay = -1,
                                     bool unique = false, std::string key = "") {
        auto c = n->AddComponent<PButtonClick>();
        c->opType = opType;
        c->clickItem->fileName = std::move(file);
        c->clickItem->delay = delay;
        c->clickItem->unique = unique;
        c->clickItem->audioKey = std::move(key);
        world.Step();
        return c;
    }
};

TEST_F(ClickSounds, AButtonPlaysTheDefaultFileOnEachClickAndUniqueKeepsOne) {
    auto node = engine::Node::Create("btn");
    auto button = node->AddComponent<engine::Button>();
    auto click = On(node.get(), 0, "");
    EXPECT_EQ(click->clickItem->fileName, "audio_basic_btnclick1.mp3");
    EXPECT_FALSE(A().IsEffPlaying("audio_basic_btnclick1.mp3"));
    button->OnClick().Invoke();
    EXPECT_TRUE(A().IsEffPlaying("audio_basic_btnclick1.mp3"));

    auto uniqueNode = engine::Node::Create("btn2");
    auto uniqueButton = uniqueNode->AddComponent<engine::Button>();
    On(uniqueNode.get(), 0, "pop", -1, true);
    uniqueButton->OnClick().Invoke();
    uniqueButton->OnClick().Invoke();
    EXPECT_TRUE(A().IsEffPlaying("pop"));
    A().StopEffByFileName("pop");
    EXPECT_FALSE(A().IsEffPlaying("pop")) << "one effect of the file was left";
}

TEST_F(ClickSounds, TogglesAndDropDownsPlayOnARealChange) {
    auto t = engine::Node::Create("tog");
    auto toggle = t->AddComponent<engine::Toggle>();
    On(t.get(), 0, "pop");
    toggle->SetIsOn(false);
    EXPECT_FALSE(A().IsEffPlaying("pop")) << "no change, no sound";
    toggle->SetIsOn(true);
    EXPECT_TRUE(A().IsEffPlaying("pop"));
    A().StopEffByFileName("pop");

    auto d = engine::Node::Create("drop");
    auto drop = d->AddComponent<engine::Dropdown>();
    drop->AddOptions({{"a", nullptr}, {"b", nullptr}});
    auto click = On(d.get(), 0, "pop");
    drop->SetValue(1);
    EXPECT_TRUE(A().IsEffPlaying("pop"));
    A().StopEffByFileName("pop");
    world.Engine().DestroyImmediate(click.get());
    EXPECT_EQ(drop->ValueChanged().Size(), 0u);
}

TEST_F(ClickSounds, DelaysPlayLaterAndDieWithTheComponent) {
    auto node = engine::Node::Create("btn");
    auto button = node->AddComponent<engine::Button>();
    auto click = On(node.get(), 0, "pop", 0.5f);
    button->OnClick().Invoke();
    EXPECT_NE(click->ScheduleId(), 0u);
    world.Steps(12, 0.05);
    EXPECT_TRUE(A().IsEffPlaying("pop"));
    EXPECT_EQ(click->ScheduleId(), 0u);
    A().StopEffsAll();

    // Two pending plays, the node destroyed 0.2 s in: neither plays.
    button->OnClick().Invoke();
    world.Steps(2, 0.05);
    button->OnClick().Invoke();
    world.Steps(2, 0.05);
    world.Engine().DestroyImmediate(node.get());
    world.Steps(20, 0.05);
    EXPECT_FALSE(A().IsEffPlaying("pop"));
}

TEST_F(ClickSounds, OnceModesPlayOrStopAtStartAndNeverListen) {
    auto player = engine::Node::Create("player");
    auto button = player->AddComponent<engine::Button>();
    On(player.get(), 1, "pop");
    EXPECT_TRUE(A().IsEffPlaying("pop"));
    A().StopEffsAll();
    button->OnClick().Invoke();
    EXPECT_FALSE(A().IsEffPlaying("pop")) << "mode 1 does not hear the button";

    A().PlayEff("ui", "pop", true);
    A().PlayEff("ui", "audio_basic_btnclick1.mp3", true);
    auto stopper = engine::Node::Create("stopper");
    On(stopper.get(), 2, "", -1, false, "ui");
    EXPECT_FALSE(A().IsEffPlaying("pop"));
    EXPECT_FALSE(A().IsEffPlaying("audio_basic_btnclick1.mp3")) << "every effect of the key stopped";
}

}  // namespace
