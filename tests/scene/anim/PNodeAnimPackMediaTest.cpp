/*
 * Runs skeleton, animator, text, sound, image and video commands through a pack and checks what
 * they leave on the components. In a line, "|" separates commands, "&" the fields of a command,
 * "@" the parts of a field and "$" the names or numbers inside a part; the first field picks the
 * kind of command and the second is its delay, 0 throughout. Text goes straight to the pack
 * without a queue, and the world is stepped by hand when time has to pass. Show steps of a
 * skeleton are caught by hooks that the fixture installs and later takes out again.
 */
#include "scene/anim/kinds/PNodeAnimPackMedia.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/Video.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/anim/kinds/PNodeAnimPack.h"

namespace {

using engine::Node;
using PModule::PackSkeletonShow;
using PModule::PNodeAnimPack;

constexpr const char* kController = R"({
  "clips": [{"name": "open", "length": 2}, {"name": "idle", "length": 1, "loop": true}],
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "jump", "type": "trigger"},
                 {"name": "fast", "type": "bool"}, {"name": "w", "type": "float"}, {"name": "n", "type": "int"}],
  "layers": [{"default": "idle", "states": [{"name": "idle", "clip": "idle"}, {"name": "open", "clip": "open"}]}]
})";

// A panel whose root carries a pack, with a skeleton, an animator, a text, a rich text, an
// image, a video source and packaged sounds and pictures. Show steps are recorded.
struct Media : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimPack> pack;
    std::shared_ptr<engine::WorldSkeleton> skel;
    std::shared_ptr<engine::Animator> anim;
    std::vector<std::string> shows;
    int applied = 0;

    Media() {
        names = {{"tick", "audio/tick"}, {"song", "audio/song"}, {"pic", "img/pic"}};
        files = {{"audio/tick.wav", test::WavBytes(1, 8000, 80000)},
                 {"audio/song.wav", test::WavBytes(1, 8000, 80000)},
                 {"img/pic.png", test::PngBytes(6, 3)}};
        Open(Child("Skel") + "," + Child("Anim") + "," + Child("Label", R"({"type": "engine.Text"})") + "," +
                 Child("Rich", R"({"type": "engine.RichText"})") + "," +
                 Child("Pic", Rect(10, 10) + R"(, {"type": "engine.Image"})") + "," +
                 Child("Film", R"({"type": "engine.VideoSource"})"),
             Rect(1080, 1920) + R"(, {"type": "PModule.PNodeAnimPack", "properties": {"configs": []}})");
        pack = panel->GetComponent<PNodeAnimPack>();
        // The lengths of 1, 0.5 and 2 s decide the step sizes of the queueing test below.
        auto rig = std::make_shared<engine::SkeletonRig>();
        rig->DefineAnimation("walk", 1);
        rig->DefineAnimation("run", 0.5f);
        rig->DefineAnimation("idle", 2);
        skel = Find("Skel")->AddComponent<engine::WorldSkeleton>();
        skel->SetRig(rig);
        std::string error;
        auto controller = engine::AnimatorController::Read(kController, "c", error);
        EXPECT_TRUE(controller) << error;
        anim = Find("Anim")->AddComponent<engine::Animator>();
        anim->SetController(controller);
        // Installing hooks hands back the ones in force before. Both lambdas capture this fixture,
        // so they must not stay installed once it is gone; the destructor puts the old ones back.
        facadeHooks = PModule::SetPackSkeletonHooks(
            {[this](engine::Component& c, const PackSkeletonShow& s) {
                 shows.push_back(c.GetNode()->GetName() + ":" + std::to_string(s.trackIndex) + "," + s.name +
                                 "," + s.anim + "," + std::to_string(s.loop) + "," + std::to_string(s.reset));
             },
             [this](engine::Component&) { ++applied; }});
        world.Step();
    }
    ~Media() override { PModule::SetPackSkeletonHooks(std::move(facadeHooks)); }
    PModule::PackSkeletonHooks facadeHooks;

    void Line(const std::string& line) { pack->PlayAnimByCfg(line); }
    // Adds "+" to the name of a looping animation and gives "-" for an empty track, so one
    // comparison covers both name and loop flag.
    std::string Track(int track) const {
        auto e = skel->AnimationState()->Current(track);
        return e ? e->AnimationName() + (e->loop ? "+" : "") : "-";
    }
    // Empties the record as it reads it, so each comparison sees only the shows since the last
    // call.
    std::string Shows() {
        std::string out;
        for (const auto& s : shows) out += (out.empty() ? "" : ";") + s;
        shows.clear();
        return out;
    }
    PModule::PAudioCtr& Audio() { return *PModule::PSltCtr::Slt<PModule::PAudioCtr>(); }
};

// With the facade's own hooks, a show line reaches the facade, which looks the data up.
TEST_F(Media, AShowLineGoesToTheSkeletalFacade) {
    // Passed without a move, so the member is still intact when the destructor installs it once
    // more.
    PModule::SetPackSkeletonHooks(facadeHooks);
    Line("8&0&Pnl@Skel&1@0@0@1@walk@0@ghost");
    EXPECT_TRUE(Logged("PSpineCtr: no skeleton data ghost")) << console.Text();
    EXPECT_TRUE(shows.empty());
}

TEST_F(Media, SkeletonLinesSetQueueScaleAndAdvanceTheAnimationState) {
    // The parts are operation, set or queue, track, loop flag and names: 0@0@1@1@walk sets walk on
    // track 1, looped.
    Line("8&0&Pnl@Skel&0@0@1@1@walk");
    EXPECT_EQ(Track(1), "walk+") << "one name: set with the loop flag";
    Line("8&0&Pnl@Skel&0@0@0@1@walk$idle$run");
    EXPECT_EQ(Track(0), "walk");
    // walk ends at 1 s, so 1.01 s is just inside idle. idle lasts 2 s, so the next step ends at
    // 3.01 s, just inside run.
    world.Step(1.01);
    EXPECT_EQ(Track(0), "idle") << "the middle names are queued without a loop";
    world.Step(2.0);
    EXPECT_EQ(Track(0), "run+") << "the last one loops";

    // A second part of 1 queues instead of setting, and the seventh part is the delay. At 0.35 s
    // the 0.3 s are over, although walk alone would last 1 s.
    Line("8&0&Pnl@Skel&0@0@2@0@walk|8&0&Pnl@Skel&0@1@2@0@run@0@0.3");
    world.Step(0.35);
    EXPECT_EQ(Track(2), "run") << "queued after a delay of 0.3 s";
    Line("8&0&Pnl@Skel&0@1@x@0@idle@0@abc");
    world.Step(1.1);
    EXPECT_EQ(Track(0), "idle") << "an unparsable track is 0, an unparsable delay 0";

    auto& state = *skel->AnimationState();
    // Operation 3 sets the time scale from its second part. Both commands are refused, so the
    // scale keeps its 1; a working command has at least five parts.
    Line("8&0&Pnl@Skel&3@2|8&0&Pnl@Skel&3@x@0@0@walk");
    EXPECT_EQ(state.timeScale, 1) << "two parts are too few, x is no number";
    Line("8&0&Pnl@Skel&3@2@0@0@walk");
    EXPECT_EQ(state.timeScale, 2);
    // Advancing goes through the time scale: 0.5 s times 2 is 1.0 s played on track 3. The world
    // is not stepped in between, so nothing else adds to it.
    Line("8&0&Pnl@Skel&0@0@3@0@idle|8&0&Pnl@Skel&4@0.5@0@0@x");
    EXPECT_NEAR(state.Current(3)->Played(), 1.0f, 1e-5f) << "advanced 0.5 s at double speed";
    EXPECT_EQ(applied, 1);

    // The sixth part is a colour of four numbers. It is read apart from the operation, so it also
    // takes effect with 9.
    Line("8&0&Pnl@Skel&9@0@0@0@walk@0.5$0.25$1$0.5");
    EXPECT_EQ(skel->GetSkeletonColor(), engine::Color(0.5f, 0.25f, 1, 0.5f))
        << "any operation takes the colour";
    Line("8&0&Pnl@Nobody&0@0@0@0@walk|8&0|8&0&Pnl@Skel&0@0@0@0");
    EXPECT_EQ(Track(0), "idle") << "no target, too few fields, too few parts";
}

TEST_F(Media, ShowStepsHandTheSkeletonDataToTheFacade) {
    // The three lines differ in the eighth part only: left out or 1 gives a reset of 1, and 0
    // gives 2. In the recorded text the reset comes last, after track, data name, animation and
    // loop flag.
    Line("8&0&Pnl@Skel&1@0@2@1@walk@0@hero");
    Line("8&0&Pnl@Skel&1@0@2@1@walk@0@hero@0");
    Line("8&0&Pnl@Skel&1@0@2@1@walk@0@hero@1");
    EXPECT_EQ(Shows(), "Skel:2,hero,walk,1,1;Skel:2,hero,walk,1,2;Skel:2,hero,walk,1,1");
    Line("8&0&Pnl@Skel&1@0@0@1@walk$run$idle@0@hero");
    EXPECT_EQ(Shows(), "Skel:0,hero,walk,0,1") << "several names: the first does not loop";
    world.Step(0.01);
    Line("8&0&Pnl@Skel&1@0@0@1@walk@0.5$0.5$0.5$1");
    EXPECT_EQ(Shows(), "") << "six parts show nothing";
    EXPECT_EQ(skel->GetSkeletonColor(), engine::Color(0.5f, 0.5f, 0.5f, 1)) << "but the colour is applied";
}

TEST_F(Media, AnimatorLinesDriveTriggersParametersStatesAndSpeed) {
    // Raised by hand so that the failing command has something to clear: mode 0 resets the
    // triggers even when the name turns out not to exist.
    anim->RaiseTrigger("jump");
    Line("9&0&Pnl@Anim&0@0@nope");
    EXPECT_TRUE(Logged("PNodeAnim.PlayAnim error, animName:nope no exist"));
    EXPECT_FALSE(anim->BoolValue("jump")) << "every trigger was reset";
    // Mode 0 clears the triggers and sets go. Mode 1 sets jump without clearing, or go would be
    // false again afterwards.
    Line("9&0&Pnl@Anim&0@0@go&0@1@jump");
    EXPECT_TRUE(anim->BoolValue("go"));
    EXPECT_TRUE(anim->BoolValue("jump"));

    struct Case {
        const char* line;
        // The fourth part is a start time in seconds, and the clip is 2 s long: 0.5 s gives 0.25,
        // while 3 s lies past the end and is held at 1.
        float normalised;
    } times[] = {{"9&0&Pnl@Anim&0@0@open@0.5", 0.25f}, {"9&0&Pnl@Anim&0@1@open@3", 1}};
    for (const auto& c : times) {
        Line(c.line);
        EXPECT_EQ(anim->CurrentStateName(), "open") << c.line;
        EXPECT_NEAR(anim->CurrentNormalizedTime(), c.normalised, 1e-5f) << c.line;
    }

    Line("9&0&Pnl@Anim&0@4@fast@TRUE&0@2@w@1.5&0@3@n@7&3@0.5");
    EXPECT_TRUE(anim->BoolValue("fast"));
    EXPECT_EQ(anim->FloatValue("w"), 1.5f);
    EXPECT_EQ(anim->IntValue("n"), 7);
    EXPECT_EQ(anim->speed, 0.5f);
    // Each value here is unreadable or missing, so what the command before it set has to survive.
    Line("9&0&Pnl@Anim&0@4@fast@1&0@3@n@x&0@2@w&3&3@y");
    EXPECT_TRUE(anim->BoolValue("fast")) << "\"1\" is no bool";
    EXPECT_EQ(anim->IntValue("n"), 7);
    EXPECT_EQ(anim->FloatValue("w"), 1.5f);
    EXPECT_EQ(anim->speed, 0.5f);

    const auto controller = anim->GetController();
    // Operation 1 names a controller and the state to play. The parameters are reset even when the
    // controller does not load: fast was true until here.
    Line("9&0&Pnl@Anim&1@nothere@open");
    EXPECT_EQ(anim->GetController(), controller) << "a controller that does not load keeps the old one";
    EXPECT_EQ(anim->CurrentStateName(), "open");
    EXPECT_FALSE(anim->BoolValue("fast")) << "rebound: parameters back at their defaults";
}

TEST_F(Media, TextLinesSetTextFontSizeAndSpacing) {
    auto label = Find("Label")->GetComponent<engine::Text>();
    label->SetFontSize(30);
    label->SetLineSpacing(2);
    Line("10&0&Pnl@Label&0&hello");
    EXPECT_EQ(label->GetText(), "hello");
    EXPECT_EQ(label->GetFontSize(), 30);
    EXPECT_EQ(label->GetLineSpacing(), 2);
    // The last two fields are font size and line spacing, and they are applied whatever the mode
    // is. A size of 0 is a value like any other and does not mean "keep".
    Line("10&0&Pnl@Label&7&ignored&&0&3");
    EXPECT_EQ(label->GetText(), "hello") << "a mode outside the table keeps the text";
    EXPECT_EQ(label->GetFontSize(), 0);
    EXPECT_EQ(label->GetLineSpacing(), 3);
    Line("10&0&Pnl@Label&0&short|10&0&Pnl@Label&0&x&&big&1.5|11&0&Pnl@Label&0&rich");
    EXPECT_EQ(label->GetText(), "x") << "unparsable sizes are skipped, a plain text is no rich text";
    EXPECT_EQ(label->GetFontSize(), 0);
    auto rich = Find("Rich")->GetComponent<engine::RichText>();
    Line("11&0&Pnl@Rich&0&bold&&24");
    EXPECT_EQ(rich->GetText(), "bold");
    EXPECT_EQ(rich->GetFontSize(), 24);
}

TEST_F(Media, SoundLinesPlayAndStopByBookkeepingKeyAndTreatTheMusic) {
    // The eighth field is the key under which the pack records the sound's id. Key a is used twice
    // and collects two ids, which later commands address together.
    Line("12&0&0&0&tick&fx&1&a|12&0&0&0&tick&fx&1&a|12&0&0&0&tick&fx&1&b|12&0&0&3&tick&fx&1&c");
    ASSERT_TRUE(pack->audioIdsByKey);
    EXPECT_EQ(pack->audioIdsByKey->at("a").size(), 2u);
    EXPECT_EQ(pack->audioIdsByKey->count("c"), 0u) << "mode 3 plays nothing";
    // These are copies, because stopping removes the entries from the map and the ids are still
    // needed afterwards.
    const auto a = pack->audioIdsByKey->at("a"), b = pack->audioIdsByKey->at("b");

    Line("17&0&0&0&song&1");
    EXPECT_TRUE(Audio().IsBgPlaying());
    Line("17&0&1&0&song");
    EXPECT_TRUE(Audio().IsBgPlaying()) << "a music stop with five fields does nothing";

    // The third field is the action: 2 pauses, 3 resumes and 1 stops the sounds under the listed
    // keys. The unknown key zz in the stop below is passed over.
    Line("12&0&2&0&a@b");
    EXPECT_FALSE(Audio().IsEffPlaying(a[0])) << "paused";
    Line("12&0&3&0&a@b");
    EXPECT_TRUE(Audio().IsEffPlaying(a[0]));
    Line("12&0&1&0&a@b@zz&&0");
    for (auto id : {a[0], a[1], b[0]}) EXPECT_FALSE(Audio().IsEffPlaying(id));
    EXPECT_TRUE(pack->audioIdsByKey->empty()) << "stopping forgets the keys";
    Line("12&0&1&0&a@b");
    // Sixty steps make 1.0 s, still within the fade; the 36 after them bring it to 1.6 s, past its
    // end.
    world.Steps(60, 1.0 / 60);
    EXPECT_TRUE(Audio().IsBgPlaying()) << "the music fades over 1.5 s";
    world.Steps(36, 1.0 / 60);
    EXPECT_FALSE(Audio().IsBgPlaying());

    // Started at the audio controller, so the pack has no bookkeeping key for it. With that field
    // left empty, the field after it addresses the sound by its audio key.
    const std::uint32_t keyed = Audio().PlayEff("guide", "tick", true);
    Line("12&0&2&0&&guide");
    EXPECT_FALSE(Audio().IsEffPlaying(keyed)) << "by audio key";
    Line("12&0&1&0&&guide|12&0&1|12&0&9&0&x");
    EXPECT_FALSE(Audio().IsEffPlaying(keyed));
}

TEST_F(Media, ImageLinesChangeThePictureAndVisibility) {
    Node* pic = Find("Pic");
    auto img = pic->GetComponent<engine::Image>();
    Line("13&0&Pnl@Pic&0&pic&_hd&1&0");
    ASSERT_TRUE(img->GetSprite());
    EXPECT_EQ(img->GetSprite()->GetName(), "pic") << "mode 0 ignores the suffix";
    EXPECT_FALSE(pic->ActiveFlag());
    // Mode 4 needs a soft mask and ends before the visibility without one, unlike mode 8 below.
    Line("13&0&Pnl@Pic&4&pic&&1&1");
    EXPECT_FALSE(pic->ActiveFlag()) << "no soft mask: the visibility stays too";
    Line("13&0&Pnl@Pic&8&other&&&1");
    EXPECT_TRUE(pic->ActiveFlag()) << "a mode outside the table still sets the visibility";
    EXPECT_EQ(img->GetSprite()->GetName(), "pic");
    Line("13&0&Pnl@Nobody&0&pic&&&0|13&0&Pnl@Pic&0");
    EXPECT_TRUE(pic->ActiveFlag());
}

TEST_F(Media, VideoLinesStopPauseAndReleaseTheTarget) {
    auto film = Find("Film")->GetComponent<engine::VideoSource>();
    auto target = std::make_shared<engine::RenderTexture>(4, 4);
    film->SetTargetTexture(target);
    // Here the action comes before the node path: 0 plays, 2 pauses and 1 stops. As the clip is
    // missing, the loop flag of 1 is not applied either.
    Line("15&0&0&Pnl@Film&nothere&1|15&0&2&Pnl@Film");
    EXPECT_EQ(film->GetClip(), nullptr) << "a clip that does not load leaves the player";
    EXPECT_FALSE(film->looping);
    Line("15&0&1&Pnl@Film|15&0&1&Pnl@Nobody");
    // Exactly one release: neither the failed play nor the pause caused any, and the stop without
    // a target reached nothing.
    EXPECT_EQ(target->ReleaseCount(), 1);
}

}  // namespace
