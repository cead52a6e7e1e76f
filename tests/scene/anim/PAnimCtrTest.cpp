/*
 * Binds callbacks to animation clips through PAnimCtr, then plays states and sets triggers on a
 * controller read from JSON. A binding adds an event to the clip, and the clips belong to a
 * controller that several nodes share, so the tests check both the clip's event list and which
 * callbacks were heard. Binding numbers start at 1 for each component, and 0 means that nothing
 * was bound. Time passes only through world steps, whose sum decides which events are reached.
 */
#include "scene/anim/PAnimCtr.h"

#include "scene/SceneFixture.h"
#include "scene/anim/PAnimFrameEvtBdl.h"

namespace {

using PModule::PAnimCtr;
using PModule::PAnimFrameEvtBdl;

// No trigger shares its name with a state or clip, so a lookup of the wrong kind shows up as a
// failure. The marker in `open` sits at 0.5, which tells the marker's time apart from the clip's
// end at 1. There are no transitions, so a state changes only when it is played explicitly.
constexpr const char* kController = R"({
  "clips": [{"name": "open", "length": 1, "events": [{"time": 0.5, "function": "OnTriggerFrameEvt", "text": "evt_end"}]},
            {"name": "idle", "length": 2, "loop": true},
            {"name": "close", "length": 1}],
  "parameters": [{"name": "show", "type": "trigger"}, {"name": "hide", "type": "trigger"},
                 {"name": "level", "type": "int"}],
  "layers": [{"default": "idle", "states": [{"name": "idle", "clip": "idle"}, {"name": "open", "clip": "open"},
                                           {"name": "close", "clip": "close"}]}]
})";

struct AnimHelpers : scenetest::SceneFixture {
    engine::AnimatorControllerPtr controller;
    std::vector<std::string> heard;

    // The controller is read anew for each test, so events bound in one do not reach the next.
    AnimHelpers() {
        std::string error;
        controller = engine::AnimatorController::Read(kController, "panel", error);
        EXPECT_TRUE(controller) << error;
    }
    // A node with an animator playing the shared controller.
    std::shared_ptr<engine::Node> Animated(const std::string& name, engine::Node* parent = nullptr) {
        auto n = engine::Node::Create(name, parent);
        n->AddComponent<engine::Animator>()->SetController(controller);
        return n;
    }
    // The callback holds `this` but its own copy of `who`, and records "who:clip/event".
    PAnimFrameEvtBdl::Cb Say(std::string who) {
        return
            [this, who](std::string clip, std::string evt) { heard.push_back(who + ":" + clip + "/" + evt); };
    }
    // Events added by a binding call OnTriggerFrameEid, while the clip's own marker calls
    // OnTriggerFrameEvt; filtering by function keeps the two apart.
    static std::vector<float> TimesOf(const engine::AnimationClip& clip, const std::string& function) {
        std::vector<float> t;
        for (const auto& e : clip.Events())
            if (e.call == function) t.push_back(e.time);
        return t;
    }
};

TEST_F(AnimHelpers, BindingsSitAtTheMarkerOrAtTheClipsStartOrEnd) {
    auto node = Animated("Panel");
    EXPECT_EQ(PAnimCtr::BindFrameEvtCallback(nullptr, "open", "evt_end", Say("x")), 0);
    EXPECT_EQ(PAnimCtr::BindFrameEvtCallback(node.get(), "", "evt_end", Say("x")), 0) << "no clip";
    EXPECT_EQ(PAnimCtr::BindFrameEvtCallback(node.get(), "close", "evt_end", Say("x")), 0) << "no marker";
    EXPECT_EQ(PAnimCtr::BindFrameEvtEnd(node.get(), "open", "evt_end", Say("old")), 1);
    // The same clip and event name return the number already given and replace the callback, so
    // only "end" is heard later, not "old".
    EXPECT_EQ(PAnimCtr::BindFrameEvtEnd(node.get(), "open", "evt_end", Say("end")), 1) << "the same binding";
    // An empty clip name picks the controller's last clip for an end and its first for a start:
    // this event lands at 1 in `close`, the next at 0 in `open`.
    EXPECT_EQ(PAnimCtr::BindFrameEvtEnd(node.get(), "", "evt_last", Say("last")), 2);
    EXPECT_EQ(PAnimCtr::BindFrameEvtStart(node.get(), "", "evt_start", Say("start")), 3);
    EXPECT_EQ(TimesOf(*controller->FindClip("open"), "OnTriggerFrameEid"), (std::vector<float>{0, 0.5f}))
        << "the marker's time, not the clip's end; one event per binding";
    EXPECT_EQ(TimesOf(*controller->FindClip("close"), "OnTriggerFrameEid"), std::vector<float>{1});

    auto* anim = node->GetComponent<engine::Animator>().get();
    EXPECT_TRUE(PAnimCtr::PlayAtTime(anim, "open", 0));
    // Three steps of 0.3 reach 0.9, past the events at 0 and 0.5.
    world.Steps(3, 0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"start:open/evt_start", "end:open/evt_end"}));
    heard.clear();

    // Unbound: the event stays and fires without effect; cleared: the events go, numbers go on.
    EXPECT_TRUE(PAnimCtr::UnBindFrameEvt(node.get(), 1));
    EXPECT_FALSE(PAnimCtr::UnBindFrameEvt(node.get(), 1));
    EXPECT_TRUE(PAnimCtr::UnBindFrameEvtByEvtName(node.get(), "evt_start"));
    PAnimCtr::PlayAtTime(anim, "open", 0);
    world.Steps(3, 0.3);
    EXPECT_TRUE(heard.empty());
    // Clearing takes out only events whose binding still exists: number 2 leaves `close`, while 1
    // and 3, already unbound, keep their events in `open`. Numbers are not reused, so the next
    // binding gets 4.
    PAnimCtr::ClearFrameEvtCallback(node.get());
    EXPECT_EQ(TimesOf(*controller->FindClip("close"), "OnTriggerFrameEid"), std::vector<float>{});
    EXPECT_EQ(TimesOf(*controller->FindClip("open"), "OnTriggerFrameEid").size(), 2u) << "unbound ones stay";
    EXPECT_EQ(PAnimCtr::BindFrameEvtStart(node.get(), "close", "again", Say("again")), 4);
    EXPECT_FALSE(PAnimCtr::UnBindFrameEvt(engine::Node::Create("Bare").get(), 4));
}

TEST_F(AnimHelpers, AnotherNodePlayingTheSameClipNeitherFiresNorClearsTheseBindings) {
    auto a = Animated("A");
    auto b = Animated("B");
    EXPECT_EQ(PAnimCtr::BindFrameEvtStart(a.get(), "close", "a_start", Say("a")), 1);
    EXPECT_EQ(PAnimCtr::BindFrameEvtEnd(b.get(), "close", "b_end", Say("b")), 1)
        << "numbers are per component";
    PAnimCtr::PlayAtTime(b->GetComponent<engine::Animator>().get(), "close", 0);
    // Four steps of 0.3 pass the clip's end at 1, and on the way A's event at 0 in the same clip.
    // Both bindings have the number 1, so the number alone cannot tell them apart; still only B's
    // callback may run.
    world.Steps(4, 0.3);
    EXPECT_EQ(heard, std::vector<std::string>{"b:close/b_end"});
    PAnimCtr::ClearFrameEvtCallback(b.get());
    EXPECT_EQ(TimesOf(*controller->FindClip("close"), "OnTriggerFrameEid"), std::vector<float>{0});
    heard.clear();
    PAnimCtr::PlayAtTime(a->GetComponent<engine::Animator>().get(), "close", 0);
    world.Step(0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"a:close/a_start"});
    // The component's destruction takes its events out of the shared clip.
    world.Engine().DestroyImmediate(a.get());
    EXPECT_TRUE(TimesOf(*controller->FindClip("close"), "OnTriggerFrameEid").empty());
}

TEST_F(AnimHelpers, TriggersAreCheckedAndStatesPlayAtATime) {
    auto root = engine::Node::Create("Root");
    auto child = Animated("Door", root.get());
    auto* anim = child->GetComponent<engine::Animator>().get();
    // Raised first to show that a SetTrigger that fails still clears triggers already set. It
    // fails because `open` is a state, not a parameter.
    anim->RaiseTrigger("hide");
    EXPECT_FALSE(PAnimCtr::SetTrigger(anim, "open"));
    EXPECT_TRUE(Logged("PAnimCtr.SetTrigger error, animName:open no exist"));
    EXPECT_FALSE(anim->BoolValue("hide")) << "the set triggers were reset anyway";
    EXPECT_TRUE(PAnimCtr::SetTrigger(root.get(), "Door", "show"));
    EXPECT_TRUE(anim->BoolValue("show"));
    EXPECT_TRUE(PAnimCtr::SetTrigger(anim, "anything", 1)) << "no check with a transition";
    EXPECT_FALSE(PAnimCtr::SetTrigger(root.get(), "Nobody", "show"));
    // `open` is no trigger, yet this succeeds, because with a start time the name is played as a
    // state.
    EXPECT_TRUE(PAnimCtr::SetTrigger(anim, "open", 1, 0.5f)) << "a start time plays the state";
    EXPECT_TRUE(PAnimCtr::CheckAnimDurning(anim, "open"));
    EXPECT_FLOAT_EQ(anim->CurrentNormalizedTime(), 0.5f);

    struct Case {
        float time;
        float normalized;
    } cases[] = {{2, 1}, {0.25f, 0.25f}, {-1, 1}, {0, 0}};
    // `close` lasts 1 second, so seconds and normalized time agree here. A time past the end is
    // held at 1, and a negative time also means the end.
    for (const auto& c : cases) {
        EXPECT_TRUE(PAnimCtr::PlayAtTime(root.get(), "Door", "close", c.time));
        EXPECT_FLOAT_EQ(anim->CurrentNormalizedTime(), c.normalized) << c.time;
    }
    EXPECT_FALSE(PAnimCtr::PlayAtTime(anim, "fly", 1)) << "no clip of that name";
    EXPECT_TRUE(PAnimCtr::PlayAtTime(anim, "idle", 1, std::string("close"))) << "timed by another clip";
    // This is the clip's length in seconds; an unknown clip gives 0.
    EXPECT_FLOAT_EQ(PAnimCtr::GetAnimTime(root.get(), "Door", "idle"), 2);
    EXPECT_EQ(PAnimCtr::GetAnimTime(anim, "none"), 0);
    EXPECT_EQ(PAnimCtr::GetCurAnimName(anim), "idle");
    PAnimCtr::ResetAnim(anim, std::string("close"));
    EXPECT_EQ(PAnimCtr::GetCurAnimName(anim), "close");
    // An inactive animator refuses even the call with a transition, which skipped the name check
    // above.
    child->SetActive(false);
    EXPECT_FALSE(PAnimCtr::SetTrigger(anim, "show", 1)) << "an inactive animator";
    EXPECT_FALSE(PAnimCtr::SetTrigger(static_cast<engine::Animator*>(nullptr), "show"));
}

}  // namespace
