#include "scene/anim/kinds/PNodeAnimPack.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/ui/widgets/PButton.h"

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using PModule::PNodeAnimPack;
using Strings = PModule::PNodeAnimBase<>::Strings;

// The event at 0.5 s, not the clip's length of 1 s, is what the pack takes as the end of "open".
constexpr const char* kController = R"({
  "clips": [{"name": "open", "length": 1, "events": [{"time": 0.5, "function": "OnTriggerFrameEvt", "text": "evt_end"}]},
            {"name": "idle", "length": 2, "loop": true}],
  "layers": [{"default": "idle", "states": [{"name": "idle", "clip": "idle"}, {"name": "open", "clip": "open"}]}]
})";

// A panel "Pnl" whose root carries a pack (instance id set by the scripts' entry), a box, a
// second pack, a line, a pass-through button, a touch-area button and a plain button.
struct Pack : kindtest::KindFixture {
    // The shared pointers keep the pack objects readable after the engine has destroyed them,
    // which the destruction checks depend on.
    std::shared_ptr<PNodeAnimPack> pack, other;

    Pack() {
        names = {{"tick", "audio/tick"}, {"loop", "audio/loop"}};
        files = {{"audio/tick.wav", test::WavBytes(1, 8000, 8000)},
                 {"audio/loop.wav", test::WavBytes(1, 8000, 8000)}};
        // The template from which the create commands make their child node.
        Catalog({{"Ghost", Rect(10, 10)}});
        const std::string button =
            Rect(200, 100) + R"(, {"type": "engine.Image"}, {"type": "PModule.PButton"})";
        Open(Child("Box", Rect(10, 10)) + "," +
                 Child(
                     "Other",
                     R"({"type": "PModule.PNodeAnimPack", "properties": {"configs": [{"argsQueue": []}]}})") +
                 "," + Child("Line", R"({"type": "engine.Polyline", "properties": {"positionCount": 3}})") +
                 "," + Child("Pass", button) + "," + Child("Touch", button) + "," +
                 Child("Plain", Rect() + R"(, {"type": "engine.Button"})") + "," + Child("Anim"),
             Rect(1080, 1920) + R"(, {"type": "PModule.PNodeAnimPack", "properties": {"configs": [
                 {"argsQueue": ["7&0&a", "7&0&b", "7&0&c"]}, {"argsQueue": []}]}})");
        pack = panel->GetComponent<PNodeAnimPack>();
        other = Find("Other")->GetComponent<PNodeAnimPack>();
        world.Step();
    }
    void Line(const std::string& line) { pack->PlayAnimByCfg(line); }
    // Raises the watched index to `idx`, pulsing the reset flag so the same index plays again.
    void Play(int idx) {
        // The second step lets the pack see the flag down again, so that the next call raises it
        // anew.
        pack->animIdx = idx;
        pack->resetAnimIdx = true;
        world.Step();
        pack->resetAnimIdx = false;
        world.Step();
    }
};

TEST_F(Pack, QueuesDoNotWrapAndReportTheirLineAndLengthFromLua) {
    // The scripts' entry also sets the instance id, here 5, which is the last number of each
    // event. The SetArgsQueue called directly on the pack further down leaves the id as it is.
    EXPECT_EQ(Eval(R"(PNodeAnimCtr.SetArgsQueue("pack#Pnl#0#7&0&a;7&0&b;7&0&c", 0, 5))").AsInt(), 3);
    for (int k = 0; k < 4; ++k) Play(0);
    EXPECT_EQ(PackEvents(), "a,1,3,5;b,2,3,5;c,3,3,5") << "a fourth play finds the queue used up";
    EXPECT_EQ(pack->GetPlayAnimIdx(0), -1);
    pack->Reset();
    EXPECT_EQ(pack->GetPlayAnimIdx(0), 0);
    pack->SetNodeAnimPlayPackIdx(0, 1);
    EXPECT_EQ(pack->GetPlayAnimIdx(0), 2) << "marked without running";
    EXPECT_EQ(PackEvents(), "");
    Run(R"(PUICtr.NodeAnimPlayPack(PSltCtr.Slt("PPnlCtr"):GetPanelByName("Pnl"), "", 0, 1))");
    EXPECT_EQ(PackEvents(), "b,2,3,5");
    EXPECT_EQ(
        Eval(R"(PUICtr.GetNodeAnimPlayPackIdx(PSltCtr.Slt("PPnlCtr"):GetPanelByName("Pnl"), "", 0))").AsInt(),
        2);
    pack->PlayAnimByCfgIdx(0, 7);
    pack->PlayAnimByCfgIdx(0, -2);
    pack->PlayAnimByCfgIdx(5, 0);
    EXPECT_EQ(PackEvents(), "") << "lines and records that do not exist play nothing";

    // A record that does not exist changes nothing, not even the length.
    EXPECT_EQ(pack->SetArgsQueue("x", 2, 0), 0);
    EXPECT_EQ(pack->SetArgsQueue("x", -1, 0), 0);
    EXPECT_EQ(pack->queueLength, 3);
    // A negative position counts as used up.
    EXPECT_EQ(pack->SetArgsQueue("7&0&n", 0, 0, -1), 1);
    Play(0);
    EXPECT_EQ(PackEvents(), "");

    // Line 4 of nine reports 5 and 9; a line run as text reports the last line played.
    pack->SetArgsQueue("7&0&0;7&0&1;7&0&2;7&0&3;7&0&four;7&0&5;7&0&6;7&0&7;7&0&8", 0, 0);
    pack->PlayAnimByCfgIdx(0, 4);
    // Text has no line number of its own, so "direct" carries the 5 and 9 of the play before it.
    // The other three commands are two unknown types and a 7 without a name.
    pack->PlayAnimByCfg("7&0&direct|bogus|99&0&x|7&0");
    EXPECT_EQ(PackEvents(), "four,5,9,5;direct,5,9,5") << "unknown types and short commands do nothing";
}

TEST_F(Pack, DelaysRunLaterOrAtOnceAndKeysCancelThemInThisPackOnly) {
    // The part after the delay is a key. Command 14 cancels what waits under k, so "keyed" is
    // never posted, while the same key in the other pack is untouched.
    Line("7&0.5@k&keyed|7&0.5@j&kept|14&k");
    other->PlayAnimByCfg("7&0.5@k&elsewhere");
    // Written as "0.0", the delay goes through the scheduler although it is zero, so "next" is
    // missing from the first read.
    Line("7&abc&now|7&0&zero|7&0.0&next");
    EXPECT_EQ(PackEvents(), "now,1,0,0;zero,1,0,0") << "\"abc\" and \"0\" run at once";
    world.Step(0.1);
    EXPECT_EQ(PackEvents(), "next,1,0,0") << "\"0.0\" at the scheduler's next update";
    // Together with the step above this makes 0.6 s, past the delay of 0.5 s.
    world.Steps(5, 0.1);
    EXPECT_EQ(PackEvents(), "kept,1,0,0;elsewhere,1,0,0");
    EXPECT_TRUE(pack->delayedCmdKeys.empty());

    // One command has no key and one has x, so a bare 14 is shown to reach both.
    Line("7&1&a|7&1@x&b");
    other->PlayAnimByCfg("7&1&c");
    Line("14");
    world.Steps(12, 0.1);
    EXPECT_EQ(PackEvents(), "c,1,0,0") << "14 alone cancels every pending command of its pack";

    // Destroying the pack cancels what it has pending.
    Line("7&0.2&late");
    world.Engine().DestroyImmediate(pack.get());
    // Twice the delay passes, so a command still pending would have posted by now.
    world.Steps(4, 0.1);
    EXPECT_EQ(PackEvents(), "");
}

TEST_F(Pack, NegativeDelaysWaitForTheEndOfAClipOnANamedNode) {
    std::string error;
    auto controller = engine::AnimatorController::Read(kController, "c", error);
    ASSERT_TRUE(controller) << error;
    auto* anim = Find("Anim")->AddComponent<engine::Animator>().get();
    anim->SetController(controller);
    // A negative delay is followed by a node path and a clip name. The path is joined with "$",
    // because "@" already separates the parts of the delay field.
    Line("7&-1@Pnl$Anim@open&clip");
    Line("7&-1@Pnl$Nobody@open&nobody|7&-1@Pnl&short|7&-1&bare");
    EXPECT_EQ(PackEvents(), "nobody,1,0,0;short,1,0,0;bare,1,0,0") << "no node, or no path and clip: at once";
    anim->PlayState("open");
    // 0.9 s crosses the event at 0.5 s but not the full length of 1 s. The binding stays after it
    // has fired, so the next run of the clip posts again.
    world.Steps(3, 0.3);
    EXPECT_EQ(PackEvents(), "clip,1,0,0");
    anim->PlayState("open");
    world.Steps(3, 0.3);
    EXPECT_EQ(PackEvents(), "clip,1,0,0") << "at every end of the clip";

    // Once the pack is gone the binding on the clip's node does nothing.
    world.Engine().DestroyImmediate(pack.get());
    anim->PlayState("open");
    world.Steps(3, 0.3);
    EXPECT_EQ(PackEvents(), "");
}

TEST_F(Pack, NodeCommandsMoveShowLineUpCreateAndRemove) {
    Node* box = Find("Box");
    // The fields after the path start with position, scale and visibility; the last one here is
    // the size.
    Line("1&0&Pnl@Box&10@20&2&1&0&30@40");
    EXPECT_EQ(box->GetLocalPosition(), (Vector3{10, 20, 0}));
    EXPECT_EQ(box->GetLocalScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(box->GetComponent<engine::RectTransform>()->GetSizeDelta(), (Vector2{30, 40}));
    // A visibility of 0 hides the node and ends there, so the position stays at (10, 20). With 1,
    // as in the next command, a bare "0" still does not overwrite the scale of 2.
    Line("1&0&Pnl@Box&0&0&0&0");
    EXPECT_FALSE(box->ActiveFlag()) << "only hidden";
    EXPECT_EQ(box->GetLocalPosition(), (Vector3{10, 20, 0}));
    Line("1&0&Pnl@Box&0&0&1");
    EXPECT_TRUE(box->ActiveFlag());
    EXPECT_EQ(box->GetLocalScale(), (Vector3{2, 2, 1}));
    Line("1&0&Pnl@Nobody&1@1|1&0");
    EXPECT_EQ(box->GetLocalPosition(), (Vector3{10, 20, 0}));

    auto line = Find("Line")->GetComponent<engine::Polyline>();
    // "+1" is read as index 1. "x" is no index, 2@0 has only one coordinate and 9 lies beyond the
    // three points, so point 2 stays at the origin.
    Line("2&0&Pnl@Line&0@1@2&+1@3@4&x@5@6&2@0&9@7@8");
    EXPECT_EQ(line->Positions(), (std::vector<Vector3>{{1, 2, 0}, {3, 4, 0}, {0, 0, 0}}))
        << "the point follows the index's \"@\"; bad indexes and points are skipped";

    // The parent's path is followed by the child's name, the template, the position and the scale.
    // An eighth field of 1, used below, asks for a new child.
    Line("3&0&Pnl@Box&Kid&Ghost&5@6&2");
    Node* kid = Find("Box/Kid");
    ASSERT_TRUE(kid);
    EXPECT_EQ(kid->GetLocalPosition(), (Vector3{5, 6, 0}));
    Line("3&0&Pnl@Box&Kid&Ghost&7@8");
    EXPECT_EQ(Find("Box/Kid"), kid) << "an existing child is only placed";
    EXPECT_EQ(kid->GetLocalPosition(), (Vector3{7, 8, 0}));
    Line("3&0&Pnl@Box&Kid&Ghost&0&0&1");
    Node* fresh = Find("Box/Kid");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, kid) << "\"1\" recreates";
    EXPECT_TRUE(kid->IsDestroyed());
    Line("3&0&Pnl@Box&Kid&Missing&0&0&1");
    EXPECT_EQ(Find("Box/Kid"), nullptr) << "the old child is gone even when the template is missing";

    // The trailing 1 postpones the removal, so the child is still found right after the line.
    // Without it, as for the box below, the node is gone at once.
    Line("3&0&Pnl@Box&Kid&Ghost|4&0&Pnl@Box@Kid&1");
    EXPECT_NE(Find("Box/Kid"), nullptr) << "removed at the end of the frame";
    world.Step();
    EXPECT_EQ(Find("Box/Kid"), nullptr);
    Line("4&0&Pnl@Box");
    EXPECT_EQ(Find("Box"), nullptr);
}

TEST_F(Pack, ACommandThatReplacesItsQueueOrDestroysThePackEndsCleanly) {
    // The listener is called while the line is still running, so it replaces the queue when the
    // pack has a command of that line left.
    Run(R"(PSltCtr.Slt("PNotifyCtr", true):AddNotify("ui_animpack_event", function(name, id, args)
        if args[1] == "swap" then
            PNodeAnimCtr.SetArgsQueue("pack#Pnl#0#7&0&new", 0, 8)
        end
    end, 0, 0))");
    // "swap" reports the old queue's 2 lines and id 0. "after" comes from the same old text but
    // already reports 1 line and id 8. "old" is never reached, because the new queue starts at its
    // first line.
    pack->SetArgsQueue("7&0&swap|7&0&after;7&0&old", 0, 0);
    Play(0);
    Play(0);
    EXPECT_EQ(PackEvents(), "swap,1,2,0;after,1,1,8;new,1,1,8")
        << "the line runs to its end as it was read; the next play takes the new queue";

    // The first command destroys the node the pack sits on, so the pack has to stop before the
    // second.
    Line("4&0&Pnl|7&0&never");
    EXPECT_EQ(PackEvents(), "") << "the pack went with its panel's root";
    EXPECT_TRUE(pack->IsDestroyed());
    world.Step();
}

TEST_F(Pack, ButtonsReportTheirEventsOnceTheFrameEndsWithTheGuideSound) {
    auto audio = PModule::PSltCtr::Slt<PModule::PAudioCtr>();
    auto pass = Find("Pass")->GetComponent<PModule::PButton>();
    auto touch = Find("Touch")->GetComponent<PModule::PButton>();
    pack->SetArgsQueue("7&0&x;7&0&y", 0, 0);
    pack->PlayAnimByCfgIdx(0, 0);
    PackEvents();

    // 5@5 and 40@30 together make the one area (5, 5, 40, 30), and the final 2 is the mask of
    // event types to report.
    Line("5&0&Pnl@Pass&tap&10@20&300@150&5@5&40@30&1@0@0@1&tick&2");
    EXPECT_EQ(Find("Pass")->GetLocalPosition(), (Vector3{10, 20, 0}));
    EXPECT_EQ(Find("Pass")->GetComponent<engine::RectTransform>()->GetSizeDelta(), (Vector2{300, 150}));
    EXPECT_EQ(pass->GetPassThroughAreas(), (std::vector<engine::Vector4>{{5, 5, 40, 30}}));
    EXPECT_EQ(pass->GetButtonType(), 2) << "the mask configures the button";
    EXPECT_EQ(Find("Pass")->GetComponent<engine::Image>()->GetColor().g, 0.0f);
    // Calls the button's callback directly, with no pointer input or hit test, so each call
    // chooses the event type and the area indexes itself; -1 stands for outside.
    auto fire = [](const std::shared_ptr<PModule::PButton>& b, int type, int passIdx, int touchIdx) {
        b->GetBtnEvt()(type, engine::Ref<Node>::FromRaw(b->GetNode()), nullptr, passIdx, touchIdx);
    };
    fire(pass, 1, 0, 0);
    fire(pass, 2, -1, 0);
    EXPECT_TRUE(pass->interactable) << "a press is not in mask 2; a click outside the areas is nothing";
    fire(pass, 2, 0, 0);
    EXPECT_FALSE(pass->interactable) << "off until the frame ends";
    EXPECT_EQ(PackEvents(), "");
    // Changed between the click and the end of the frame: the event reports 3 lines, not the 2
    // there were at the click.
    pack->SetArgsQueue("7&0&x;7&0&y;7&0&z", 0, 0);
    world.Step();
    EXPECT_TRUE(pass->interactable);
    EXPECT_EQ(PackEvents(), "tap,1,3,0,2") << "the values of when it is posted";
    ASSERT_EQ(PModule::PAudioCtr::activeEffects.size(), 1u);
    EXPECT_EQ(PModule::PAudioCtr::activeEffects[0]->audioKey, "guide");
    EXPECT_EQ(PModule::PAudioCtr::activeEffects[0]->fileName, "tick");
    EXPECT_FALSE(PModule::PAudioCtr::activeEffects[0]->loop);
    // 3 & 2 is 2, so type 3 passes the mask, whereas the press above gave 1 & 2 = 0.
    fire(pass, 3, 0, 0);
    world.Step();
    EXPECT_EQ(PackEvents(), "tap,1,3,0,3") << "click cancel shares the mask's bit";

    // There is no mask field, so the default types apply. Type 4 is refused, the first 8 has touch
    // index -1, and only the last call is reported, although its pass index is -1.
    Line("6&0&Pnl@Touch&feel&0&0&1@2&10@10");
    EXPECT_EQ(touch->GetTouchAreas(), (std::vector<engine::Vector4>{{1, 2, 10, 10}}));
    EXPECT_FALSE(touch->GetPassThrough());
    fire(touch, 4, 0, 0);
    fire(touch, 8, 0, -1);
    fire(touch, 8, -1, 0);
    world.Step();
    EXPECT_EQ(PackEvents(), "feel,1,3,0,8") << "drags are not in the default types; the touch area decides";

    Line("5&0&Pnl@Pass&&0");
    EXPECT_FALSE(pass->GetBtnEvt()) << "no event name: the callback is cleared";

    auto plain = Find("Plain")->GetComponent<engine::Button>();
    Line("16&0&Pnl@Plain&hit&3@4&tick");
    EXPECT_EQ(Find("Plain")->GetLocalPosition(), (Vector3{3, 4, 0}));
    plain->Press();
    EXPECT_FALSE(plain->interactable);
    world.Step();
    EXPECT_TRUE(plain->interactable);
    EXPECT_EQ(PackEvents(), "hit,1,3,0,node:Plain") << "the button's node comes last";
}

TEST_F(Pack, DestructionStopsTheSoundsItsCommandsStarted) {
    auto audio = PModule::PSltCtr::Slt<PModule::PAudioCtr>();
    // Looping, so the sounds do not end by themselves and their absence below comes from the
    // destruction.
    const std::uint32_t a = audio->PlayEff("k", "loop", true);
    const std::uint32_t b = audio->PlayEff("k", "loop", true);
    pack->AddAudioId("k", a);
    pack->AddAudioId("k", b);
    pack->AddAudioId("", b);
    // An id of 0 is not recorded, so k keeps its two entries.
    pack->AddAudioId("k", 0);
    ASSERT_TRUE(pack->audioIdsByKey);
    EXPECT_EQ(pack->audioIdsByKey->at("k").size(), 2u);
    world.Engine().DestroyImmediate(panel);
    EXPECT_FALSE(pack->audioIdsByKey);
    EXPECT_EQ(audio->GetEffItem(a), nullptr);
    EXPECT_EQ(audio->GetEffItem(b), nullptr);
}

}  // namespace

namespace {

TEST_F(Pack, AnimationClipsKeyTheWatchedIndex) {
    std::string error;
    // The first key names the base type and still reaches the pack; the third names no component
    // at all and is found by its field.
    auto controller = engine::AnimatorController::Read(R"({
      "clips": [{"name": "show", "length": 1, "keys": [
          {"time": 0, "component": "PModule.PNodeAnimBase", "field": "animIdx", "value": 0},
          {"time": 0.5, "component": "PModule.PNodeAnimPack", "field": "resetAnimIdx", "value": true},
          {"time": 0.75, "field": "resetAnimIdx", "value": false},
          {"time": 0.9, "component": "PModule.Nowhere", "field": "animIdx", "value": 1}]}],
      "layers": [{"default": "show", "states": [{"name": "show", "clip": "show"}]}]
    })",
                                                       "c", error);
    ASSERT_TRUE(controller) << error;
    pack->SetArgsQueue("7&0&first;7&0&again;7&0&never", 0, 3);
    panel->AddComponent<engine::Animator>()->SetController(controller);
    // 1.2 s in all, past the last key at 0.9 s. Index 0 plays the first line and the flag at 0.5 s
    // the second; lowering the flag at 0.75 s plays nothing.
    world.Steps(6, 0.2);
    EXPECT_EQ(PackEvents(), "first,1,3,0;again,2,3,0") << "keyed from -1 to 0, then replayed by the flag";
    EXPECT_EQ(pack->animIdx, 0) << "a key for a type that is not registered sets nothing";
    std::string bad;
    EXPECT_FALSE(engine::AnimatorController::Read(
        R"({"clips": [{"name": "x", "length": 1, "keys": [{"time": 0, "value": 1}]}], "layers": []})", "c",
        bad));
    EXPECT_NE(bad.find("field"), std::string::npos) << bad;
}

}  // namespace
