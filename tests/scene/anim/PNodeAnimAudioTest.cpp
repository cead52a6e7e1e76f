/*
 * Checks the kind that controls sound effects by lines of text, against a working audio
 * controller. A play step starts one line per play and writes the effect's id into that line's
 * slot in idArr, where 0 stands for empty. Steps of the other types find effects through those
 * slots, by a reference of config, step and optional slot, or by audio key. Replays, resets and
 * new queues must therefore stop the effect in a slot before its id is lost.
 */
#include "scene/anim/kinds/PNodeAnimAudio.h"

#include "scene/anim/KindFixture.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"

namespace {

using PModule::PAudioCtr;
using PModule::PNodeAnimAudio;

// A sound-effect kind whose index 0 plays, and whose other indexes stop, pause, resume and
// reset by reference.
struct AudioKind : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimAudio> kind;
    std::shared_ptr<PAudioCtr> audio;

    AudioKind() {
        names = {{"a", "audio/a"}, {"b", "audio/b"}, {"PLsnd", "audio/PLsnd"}};
        files = {{"audio/a.wav", test::WavBytes(1, 8000, 8000)},
                 {"audio/b.wav", test::WavBytes(1, 8000, 8000)},
                 {"audio/PLsnd.wav", test::WavBytes(1, 8000, 8000)}};
        world.Engine().Device().systemLanguage = 10;
        // A play line reads source, key, file and an optional loop flag, so "0&K&b&1" loops b
        // under the key K. A reference such as "0@0@1" names config 0, step 0, slot 1.
        Open(Child("Sfx", R"({"type": "PModule.PNodeAnimAudio", "properties": {"configs": [
            {"items": [{"audioType": 0, "argsQueue": ["0&K&a", "0&K&b&1"]}]},
            {"items": [{"audioType": 1, "argsQueue": ["0@0"]}]},
            {"items": [{"audioType": 1, "argsQueue": ["0@0@1&0@9&9@0&x@y"]}]},
            {"items": [{"audioType": 2, "argsQueue": ["0@0@x"]}, {"audioType": 7, "argsQueue": ["K"]}]},
            {"items": [{"audioType": 3, "argsQueue": ["0@0@x"]}]},
            {"items": [{"audioType": 1, "argsQueue": ["K"]}]},
            {"items": [{"audioType": -1, "argsQueue": []}]},
            {"items": [{"audioType": -1, "argsQueue": ["0@0", "nonsense"]}]},
            {"items": [{"audioType": 0, "argsQueue": ["1&L&snd", "7&L&snd", "0&L"]}]}]}})"));
        kind = Find("Sfx")->GetComponent<PNodeAnimAudio>();
        audio = PModule::PSltCtr::Slt<PAudioCtr>();
        world.Step();
    }
    void Play(int idx) {
        // Assigning the index plays only on a change; RestAnim is what makes the same index play
        // again.
        kind->animIdx = idx;
        kind->RestAnim();
        world.Step();
    }
    std::vector<std::uint32_t>& Slots() { return kind->configs[0]->items[0]->idArr; }
    bool Active(std::uint32_t id) { return audio->GetEffItem(id) != nullptr; }
    // Also false when the effect is gone, so a check for "not paused" needs Active beside it.
    bool Paused(std::uint32_t id) {
        auto item = audio->GetEffItem(id);
        return item && item->audioSrc.Get() && item->audioSrc.Get()->IsPaused();
    }
};

TEST_F(AudioKind, PlayLinesKeepOneSlotEachAndAReplayStopsTheSlotFirst) {
    EXPECT_EQ(Slots(), (std::vector<std::uint32_t>{0, 0})) << "one empty slot per line";
    Play(0);
    // Copied, because the slot takes a new id when its line plays again.
    const std::uint32_t a = Slots()[0];
    EXPECT_TRUE(Active(a));
    EXPECT_FALSE(audio->GetEffItem(a)->loop);
    Play(0);
    const std::uint32_t b = Slots()[1];
    EXPECT_TRUE(audio->GetEffItem(b)->loop);
    EXPECT_EQ(audio->GetEffItem(b)->audioKey, "K");
    Play(0);
    EXPECT_FALSE(Active(a)) << "slot 0 stopped before its line plays again";
    EXPECT_NE(Slots()[0], a);
    EXPECT_TRUE(Active(Slots()[0]));

    // The last played slot, by a true modulo: after the wrap it is slot 0 again, not -1.
    Play(1);
    EXPECT_FALSE(Active(Slots()[0]));
    EXPECT_TRUE(Active(b));
    Play(2);
    EXPECT_FALSE(Active(b)) << "slot 1 named; the bad references beside it do nothing";

    // Pause and resume the same effect through a slot that is no number (the last played one).
    Play(0);
    const std::uint32_t c = Slots()[1];
    Play(3);
    EXPECT_TRUE(Paused(c));
    Play(4);
    EXPECT_FALSE(Paused(c));
    EXPECT_TRUE(Active(c));
    Play(5);
    EXPECT_FALSE(Active(c)) << "by audio key";
}

TEST_F(AudioKind, ResetStepsAndNewQueuesStopWhatTheirPlayStepsStarted) {
    Play(0);
    Play(0);
    const std::uint32_t a = Slots()[0], b = Slots()[1];
    // The reset line "0@0" names no slot and acts on the play step as a whole: both effects stop,
    // both slots empty and the queue returns to its first line.
    Play(7);
    EXPECT_FALSE(Active(a));
    EXPECT_FALSE(Active(b));
    EXPECT_EQ(Slots(), (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(kind->configs[0]->items[0]->argsQueueIdx, 0);

    Play(0);
    Play(6);
    EXPECT_FALSE(Active(Slots()[0] ? Slots()[0] : 1));
    EXPECT_EQ(kind->animIdx, -1) << "an empty reset queue resets the whole kind";

    Play(0);
    const std::uint32_t d = Slots()[0];
    EXPECT_EQ(PModule::PNodeAnimCtr::SetArgsQueue("audio#Pnl@Sfx#0@0#0&K&b;0&K&a;0&K&a", 2, 0), 3);
    EXPECT_FALSE(Active(d));
    // Three lines need three slots, and effect d had to be stopped before its slot was replaced.
    EXPECT_EQ(Slots(), (std::vector<std::uint32_t>{0, 0, 0}));
    Play(0);
    EXPECT_EQ(audio->GetEffItem(Slots()[2])->fileName, "a") << "the rotation restarts at the position given";
    EXPECT_EQ(PModule::PNodeAnimCtr::SetArgsQueue("audio#Pnl@Sfx#0@3#x", 0, 0), 0) << "no such step";
    EXPECT_EQ(kind->SetArgsQueue("x", -1, 0), 0);
    EXPECT_EQ(kind->SetArgsQueue("x", 0, -1), 0);
}

TEST_F(AudioKind, LocalisedNamesAndLinesThatDoNothing) {
    // Answers the controller's question for the language. The "PL" put in front of "snd" gives the
    // catalog name "PLsnd".
    Run(R"(PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_getlangkey", function(name, id, args)
        args[1][1] = "PL"; args[1][2] = "27" end))");
    Play(8);
    auto& slots = kind->configs[8]->items[0]->idArr;
    ASSERT_NE(slots[0], 0u);
    EXPECT_EQ(audio->GetEffItem(slots[0])->fileName, "PLsnd") << "the name as the catalog's language has it";
    Play(8);
    Play(8);
    EXPECT_EQ(slots[1], 0u) << "an unknown source";
    EXPECT_EQ(slots[2], 0u) << "too few fields";
}

}  // namespace
