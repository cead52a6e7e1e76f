/*
 * Checks the audio controller through the ids, states and source volumes it exposes, with small
 * generated clips as input and a hand-stepped world as the clock. An effect gets an id from
 * PlayEff, sits in the static active list while it sounds and returns to the static pool when it
 * ends; music has one current item and a list of earlier names. The list and the pool outlive a
 * controller unless its destruction clears them, and exact ids such as 1 rely on numbering that
 * starts afresh.
 */
#include "scene/anim/PAudioCtr.h"

#include <cmath>

#include "core/MPlayerPrefs.h"
#include "scene/SceneFixture.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"

namespace {

using PModule::MPlayerPrefs;
using PModule::PAudioCtr;
using PModule::PAudioItemPtr;
using PModule::PSltCtr;

struct Audio : scenetest::SceneFixture {
    std::shared_ptr<PAudioCtr> audio;

    Audio() {
        // The first 20 bytes of a WAV file stop inside its header, so the name resolves but the
        // clip cannot be decoded. That is a different failure from a name the catalog lacks.
        std::string bad = test::WavBytes(1, 8000, 8000).substr(0, 20);
        // Lengths follow from samples over rate: beep has 4000 at 8000 per second, so 0.5 s, and a
        // has 1 s. The timing checks below are built on these lengths.
        Packaged({{"a", "audio/a"},
                  {"b", "audio/b"},
                  {"c", "audio/c"},
                  {"beep", "audio/beep"},
                  {"bad", "audio/bad"}},
                 {{"audio/a.wav", test::WavBytes(1, 8000, 8000)},
                  {"audio/b.ogg", test::OggBytes(1, 8000, 8000)},
                  {"audio/c.wav", test::WavBytes(2, 8000, 16000)},
                  {"audio/beep.wav", test::WavBytes(1, 8000, 4000)},
                  {"audio/bad.wav", bad}});
    }
    // Created on first use and then kept. A test that must write preferences first does so before
    // calling this, and one that restarts the singletons must clear the pointer to get the new
    // controller.
    PAudioCtr& A() {
        if (!audio) audio = PSltCtr::Slt<PAudioCtr>();
        return *audio;
    }
    // Needs an item with a live source. A snapshot has a null one, which would be dereferenced
    // here.
    engine::SoundSource& Src(const PAudioItemPtr& item) { return *item->audioSrc.Get(); }
    std::optional<std::string> Pref(const std::string& key) {
        return PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData(key);
    }
};

TEST_F(Audio, EffectsArePooledWatchedForTheirEndAndFoundByIdKeyAndFile) {
    int ended = 0;
    const std::uint32_t id = A().PlayEff("shop", "beep", false, 1, 1, [&] { ++ended; });
    EXPECT_EQ(id, 1u);
    auto item = A().GetEffItem(id);
    ASSERT_TRUE(item);
    EXPECT_FLOAT_EQ(item->exitTo, 0.5f) << "the clip's own length";
    EXPECT_TRUE(A().IsEffPlaying("beep"));
    // Two steps count 0.4 s of the 0.5 s clip, so the effect still runs; the third brings 0.6 s
    // and ends it.
    world.Steps(2, 0.2);
    EXPECT_EQ(item->state, 1u);
    world.Step(0.2);
    EXPECT_EQ(item->state, 0u) << "0.6 s counted: back in the pool";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(A().StopEff(id), 0u);
    EXPECT_EQ(PAudioCtr::effectPool.back(), item);

    // The pooled item and its source serve the next effect; an effect begun part way ends on
    // time.
    const std::uint32_t late = A().PlayEff("shop", "beep", false, 1, 1, nullptr, 0.3f);
    EXPECT_EQ(A().GetEffItem(late), item);
    // After a start at 0.3 s the clip has 0.2 s left, so one step of 0.2 s is enough to end it.
    EXPECT_FLOAT_EQ(Src(item).GetTime(), 0.3f);
    world.Step(0.2);
    EXPECT_EQ(A().GetEffItem(late), nullptr);
    // 1.2 s into a 0.5 s clip is two whole rounds and 0.2 s.
    EXPECT_FLOAT_EQ(A().GetEffItem(A().PlayEff("x", "beep", true, 1, 1, nullptr, 1.2f))->audioSrc->GetTime(),
                    0.2f)
        << "a start past the end wraps";

    // Play types: 2 keeps the playing one, 1 replaces every one of that file.
    const std::uint32_t loop = A().PlayEff("shop", "a", true);
    // The match goes by file, since the key differs from that of the running effect, and the
    // caller gets the running effect's id.
    EXPECT_EQ(A().PlayEff("other", "a", true, 1, 1, nullptr, 0, 2), loop);
    A().PauseEff(loop);
    EXPECT_EQ(A().PlayEff("other", "a", true, 1, 1, nullptr, 0, 2), loop) << "a paused one counts";
    const std::uint32_t fresh = A().PlayEff("other", "a", true, 1, 1, nullptr, 0, 1);
    EXPECT_NE(fresh, loop);
    EXPECT_EQ(A().GetEffItem(loop), nullptr);

    // Groups by key.
    const std::uint32_t keyed = A().PlayEff("shop", "b", true);
    A().PauseEffsByAudioKey("shop");
    EXPECT_FALSE(A().IsEffPlaying(keyed));
    A().UnPauseEffsByAudioKey("shop");
    EXPECT_TRUE(A().IsEffPlaying(keyed));
    A().SetVolumeEffsByAudioKey("shop", 0.5f);
    EXPECT_FLOAT_EQ(Src(A().GetEffItem(keyed)).GetVolume(), 0.5f);
    A().StopEffsByAudioKey("shop");
    EXPECT_EQ(A().GetEffItem(keyed), nullptr);
    // fresh plays file a under the key "other", so the calls for "shop" must leave it alone.
    EXPECT_TRUE(A().IsEffPlaying(fresh));
    auto snap = A().StopEffByFileName_Ret("a");
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->audioSrc.Raw(), nullptr) << "a snapshot has no source";
    EXPECT_EQ(snap->fileName, "a");

    // Bad input plays nothing and loses no item.
    const std::size_t pooled = PAudioCtr::effectPool.size();
    // An empty name, a file that does not decode and an unknown name each give id 0. The pool size
    // is compared because an item taken for the play must go back when the play fails.
    EXPECT_EQ(A().PlayEff("k", "", true), 0u);
    EXPECT_EQ(A().PlayEff("k", "bad", true), 0u);
    EXPECT_EQ(A().PlayEff("k", "missing", true), 0u);
    EXPECT_EQ(PAudioCtr::effectPool.size(), pooled);
    // No effect has the id 999. The call reports false yet still runs the callback, so code
    // waiting for the end of a fade goes on.
    EXPECT_FALSE(A().FadeEff(999, 1, 0, [&] { ++ended; }));
    EXPECT_EQ(ended, 2) << "a fade of nothing ends at once";

    // Destruction empties the list and the pool and starts the ids again.
    PSltCtr::RestartSltAll();
    EXPECT_TRUE(PAudioCtr::activeEffects.empty());
    EXPECT_TRUE(PAudioCtr::effectPool.empty());
    // A() asks for a controller only while this pointer is null, so without the reset the next
    // call would reach the one from before the restart.
    audio.reset();
    EXPECT_EQ(A().PlayEff("k", "beep", true), 1u);
}

TEST_F(Audio, MusicKeepsAShortHistoryAndPlaysThePreviousAgain) {
    EXPECT_FALSE(A().PlayBg(""));
    EXPECT_FALSE(A().PlayBg("missing"));
    EXPECT_EQ(A().GetBgNameLast(), std::nullopt);
    ASSERT_TRUE(A().PlayBg("a"));
    EXPECT_EQ(A().GetBgNameLast(), "a") << "one entry: that one";
    EXPECT_TRUE(A().PlayBgLast());
    EXPECT_EQ(A().bgNames, std::vector<std::string>{"a"});
    A().PlayBg("b");
    A().PlayBg("c");
    // With a, b, c in the history the previous music is b. Playing it drops c from the end instead
    // of adding b again, so the list becomes a, b.
    EXPECT_TRUE(A().PlayBgLast());
    EXPECT_EQ(A().bgItem->fileName, "b");
    EXPECT_EQ(A().bgNames, (std::vector<std::string>{"a", "b"}));
    // Two names plus 18 plays make 20. The first of these plays repeats b, the current music, and
    // still counts as an entry of its own.
    for (int i = 0; i < 18; ++i) A().PlayBg(i % 2 ? "a" : "b");
    EXPECT_EQ(A().bgNames.size(), 20u);
    // The cut comes with the 21st entry: 20 - 10 + 1 = 11.
    A().PlayBg("c");
    EXPECT_EQ(A().bgNames.size(), 11u) << "the ten oldest go";
    EXPECT_EQ(A().GetBgNameCurrent(), "c");

    // Given a name, the stop applies only if that music is the current one, so a late caller
    // cannot silence its successor.
    EXPECT_FALSE(A().StopBg(std::string("a"))) << "another music";
    EXPECT_TRUE(A().PauseBg());
    EXPECT_FALSE(A().PauseBg());
    EXPECT_TRUE(A().UnPauseBg());
    EXPECT_FALSE(A().UnPauseBg());
    EXPECT_TRUE(A().StopBg(std::string("c")));
    EXPECT_FALSE(A().IsBgPlaying());

    // Music without a loop calls back at its end and keeps its state.
    int ended = 0;
    A().PlayBg("beep", false, 1, 1, [&] { ++ended; });
    // Four steps are 0.8 s, past the 0.5 s clip. A finished effect goes to state 0, but music
    // stays at 1, and the pause further down still succeeds although nothing sounds.
    world.Steps(4, 0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(A().bgItem->state, 1u);
    EXPECT_FALSE(A().IsBgPlaying()) << "its source ended by itself";
    EXPECT_TRUE(A().PauseBg());
}

TEST_F(Audio, FadesStepEveryFiftiethOfASecondAndTheSwitchIsSequential) {
    A().PlayBg("a", true, 1, 0.2f);
    int faded = 0;
    A().FadeBg(0.1f, 0.7f, [&] { ++faded; });
    std::vector<float> seen;
    // The way from 0.2 to 0.7 in 0.1 s is five steps of 0.02 s, each adding 0.1: 0.3, 0.4, 0.5,
    // 0.6, 0.7. The sixth world step shows that the callback does not come again.
    for (int i = 0; i < 6; ++i) {
        world.Step(0.02);
        seen.push_back(Src(A().bgItem).GetVolume());
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[0], 0.3f, 1e-5);
    EXPECT_NEAR(seen[3], 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(seen[4], 0.7f) << "five steps, the last exactly on the target";
    EXPECT_EQ(faded, 1);
    EXPECT_EQ(A().bgItem->fadeId, 0u);
    // A fade to where it is, or over no time, takes one step.
    A().FadeBg(0, 0.7f, [&] { ++faded; });
    world.Step(0.02);
    EXPECT_EQ(faded, 2);
    // A paused sound ends its fade at once; a fade that was running waits while paused.
    A().PauseBg();
    A().FadeBg(1, 0, [&] { ++faded; });
    // No world step lies between the call and this check, so the callback must have run inside
    // FadeBg.
    EXPECT_EQ(faded, 3);

    // A switch with no music: the new one rises from 0 and nothing comes back.
    A().StopBg();
    EXPECT_EQ(A().FadeSwitchBg("b", 0.04f), nullptr);
    EXPECT_EQ(A().bgItem->fileName, "b");
    EXPECT_EQ(Src(A().bgItem).GetVolume(), 0);
    world.Steps(2, 0.02);
    EXPECT_FLOAT_EQ(Src(A().bgItem).GetVolume(), 1);
    // With music: a snapshot of it as it will be, the old falls, then the new rises.
    auto snap = A().FadeSwitchBg("c", 0.04f);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->fileName, "b");
    // The old music plays on during its 0.04 s fall, so the snapshot holds the position it will
    // have reached by then, not the present one.
    EXPECT_NEAR(snap->time, Src(A().bgItem).GetTime() + 0.04f, 1e-4);
    // Fall and rise take two steps apiece, so the whole switch lasts 0.08 s. Halfway through, c is
    // already the current item at volume 0.
    world.Steps(2, 0.02);
    EXPECT_EQ(A().bgItem->fileName, "c");
    EXPECT_EQ(Src(A().bgItem).GetVolume(), 0);
    world.Steps(2, 0.02);
    EXPECT_FLOAT_EQ(Src(A().bgItem).GetVolume(), 1);
}

TEST_F(Audio, SettingsLiveInThePreferencesAndScaleTheChannels) {
    // Must come before the first A(), because the controller checks the stored settings as it
    // starts. "loud" is no number and is replaced by "1", the same value the unset ones get.
    PSltCtr::Slt<PModule::PlayerPrefsCtr>()->SetData(MPlayerPrefs::GameMusicValue, "loud");
    A();
    for (const auto* key : {&MPlayerPrefs::GameSoundEffects, &MPlayerPrefs::GameMusic,
                            &MPlayerPrefs::GameSoundEffectsValue, &MPlayerPrefs::GameMusicValue})
        EXPECT_EQ(Pref(*key), "1") << *key;
    EXPECT_EQ(A().GetVolumeGlobalBg(), 1);

    A().PlayBg("a", true, 1, 0.8f);
    const std::uint32_t fx = A().PlayEff("k", "beep", true, 1, 0.5f);
    A().SetOpenMusic(false);
    EXPECT_EQ(Pref(MPlayerPrefs::GameMusic), "0");
    EXPECT_TRUE(A().IsBgPlaying()) << "silenced, not stopped";
    EXPECT_EQ(Src(A().bgItem).GetVolume(), 0);
    A().SetOpenMusic(true);
    EXPECT_FLOAT_EQ(Src(A().bgItem).GetVolume(), 0.8f);
    EXPECT_TRUE(A().SetVolumeGlobalBg(0.5f));
    EXPECT_FLOAT_EQ(Src(A().bgItem).GetVolume(), 0.4f);
    // 1.5 is cut to 1, which differs from the 0.5 in force, so the call reports a change. Setting
    // 1 again changes nothing and reports false.
    EXPECT_TRUE(A().SetVolumeGlobalBg(1.5f));
    EXPECT_EQ(A().GetVolumeGlobalBg(), 1);
    EXPECT_EQ(Pref(MPlayerPrefs::GameMusicValue), "1");
    EXPECT_FALSE(A().SetVolumeGlobalBg(1));
    EXPECT_FALSE(A().SetVolumeGlobalBg(std::nanf(""))) << "keeps the setting";
    EXPECT_TRUE(A().SetVolumeGlobalEffs(0.25f));
    EXPECT_EQ(Pref(MPlayerPrefs::GameSoundEffectsValue), "0.25");
    // The global factor multiplies the effect's own volume: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Src(A().GetEffItem(fx)).GetVolume(), 0.125f);
    A().SetOpenEffs(false);
    EXPECT_EQ(Src(A().GetEffItem(fx)).GetVolume(), 0);
    A().SetVolumeEff(fx, std::nanf(""));
    // The item's own volume is read here because the source is at 0 anyway while effects are
    // switched off.
    EXPECT_EQ(A().GetEffItem(fx)->volume, 0) << "a volume that is no number is silence";

    // One-shots play at the effect factor and cannot be stopped.
    A().SetOpenEffs(true);
    A().PlayEffStatic("beep", 1.5f, 0.5f);
    auto& shots = PAudioCtr::oneShotSource->OneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.125f);
    EXPECT_FLOAT_EQ(shots[0].pitch, 1.5f);
}

TEST_F(Audio, AnOutputResetPlaysTheSoundsAgainAndAGoneControllerHearsNoMore) {
    A().PlayBg("a", true);
    const std::uint32_t fx = A().PlayEff("k", "c", false);
    world.Steps(2, 0.2);
    auto item = A().GetEffItem(fx);
    EXPECT_NEAR(item->time, 0.4f, 1e-4) << "the end watch's last look";
    A().PauseEff(fx);
    // Moves the source away from the 0.4 s noted in the item. If the reset took the position from
    // the source, it would end at 1.9 s.
    Src(item).SetTime(1.9f);
    engine::AudioOutput::Current().Reset(true);
    EXPECT_NEAR(Src(item).GetTime(), 0.4f, 1e-4) << "back where it was last seen";
    EXPECT_TRUE(Src(item).IsPaused()) << "and still paused";
    EXPECT_TRUE(A().IsBgPlaying());
    EXPECT_EQ(engine::AudioOutput::Current().ConfigurationChanged().Size(), 1u);
    PSltCtr::RestartSltAll();
    // The fixture still holds a pointer to the controller, so the handler has to be removed by the
    // restart and not by the object's release.
    EXPECT_EQ(engine::AudioOutput::Current().ConfigurationChanged().Size(), 0u);
}

TEST_F(Audio, AsynchronousPlaysAnswerOnceAfterThePreload) {
    std::vector<int> ids;
    std::vector<bool> bgs;
    A().PlayBgLastAsync(true, [&](bool ok) { bgs.push_back(ok); });
    EXPECT_EQ(bgs, std::vector<bool>{false}) << "no previous music: at once";
    A().PlayEffAsync("k", "beep", true, [&](int id) { ids.push_back(id); });
    A().PlayBgAsync("a", true, [&](bool ok) { bgs.push_back(ok); });
    A().PlayBgAsync("missing", true, [&](bool ok) { bgs.push_back(ok); });
    world.StepUntil([&] { return !ids.empty() && bgs.size() == 3; }, 5);
    // The extra steps give a second answer time to arrive; the exact lists below would then not
    // match.
    world.Steps(3);
    EXPECT_EQ(ids, std::vector<int>{1});
    EXPECT_EQ(bgs, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(A().bgItem->fileName, "a");
}

TEST_F(Audio, ANodeBundlePausesAndStopsTheEffectsOfItsKeys) {
    Lua();
    auto node = engine::Node::Create("Shop");
    PModule::PNodeCtr::PNodeArgs args;
    args.srcName = "Rec";
    auto bdl = PSltCtr::Slt<PModule::PNodeCtr>()->BindSrc(node.get(), args);
    const std::uint32_t byClass = A().PlayEff("Rec", "a", true);
    const std::uint32_t byNode = A().PlayEff(std::to_string(node->GetObjectId()), "b", true);
    const std::uint32_t other = A().PlayEff("Other", "c", true);
    // The bundle reaches effects through two keys, the source name "Rec" and the node's object id
    // as text. "Other" is neither, so that effect plays on through pause and destruction.
    bdl->Pause(false);
    EXPECT_FALSE(A().IsEffPlaying(byClass));
    EXPECT_FALSE(A().IsEffPlaying(byNode));
    EXPECT_TRUE(A().IsEffPlaying(other));
    bdl->Resume(false);
    EXPECT_TRUE(A().IsEffPlaying(byClass));
    world.Engine().DestroyImmediate(node.get());
    EXPECT_EQ(A().GetEffItem(byClass), nullptr);
    EXPECT_EQ(A().GetEffItem(byNode), nullptr);
    EXPECT_TRUE(A().IsEffPlaying(other));
}

TEST(AudioItem, ASnapshotLooksAheadWrappingOrStoppingAtTheEnd) {
    test::World w;
    auto node = engine::Node::Create("S");
    auto item = std::make_shared<PModule::PAudioItem>();
    item->audioSrc = node->AddComponent<engine::SoundSource>();
    item->audioSrc->SetClip(std::make_shared<engine::AudioClip>(1, 10, std::vector<float>(10)));  // 1 s
    item->audioSrc->SetTime(0.75f);
    item->fileName = "x";
    // 0.75 + 0.5 = 1.25 s lies past the 1 s clip: without a loop it stops at 1.0, with one it
    // wraps to 0.25.
    EXPECT_FLOAT_EQ(item->Clone(0.5f)->time, 1.0f);
    item->loop = true;
    EXPECT_FLOAT_EQ(item->Clone(0.5f)->time, 0.25f);
    EXPECT_FLOAT_EQ(item->Clone(0)->time, 0.75f);
    EXPECT_EQ(item->Clone(0)->state, 0u);
}

}  // namespace
