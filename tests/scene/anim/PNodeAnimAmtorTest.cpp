/*
 * Checks the kind whose steps drive an Animator by setting parameters, replacing a child node that
 * carries the animator, or replacing the animator's controller. A play walks the steps of the
 * config chosen by animIdx in order, and the animator cached in cpnt passes from one step to the
 * next, so a step that makes or removes a node decides what the later ones work on. Steps with an
 * argsQueue keep their place in argsQueueIdx between plays. The fixture's Play calls PlayAnim
 * directly, so results can be read without a world step.
 */
#include "scene/anim/kinds/PNodeAnimAmtor.h"

#include <cmath>

#include "engine/object/TypeBinding.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"

namespace {

using PModule::PNodeAnimAmtor;
using PModule::PNodeAnimAmtorItem1;
using PModule::PNodeAnimAmtorItem2;

// The two controllers share no clip, state or parameter name, so a state or trigger found later
// tells which one is in use. The second starts in "wave", so seeing "walk" proves that a step
// played it.
constexpr const char* kHero = R"({
  "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "run", "length": 1, "loop": true},
            {"name": "hit", "length": 0.5}],
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "stop", "type": "trigger"},
                 {"name": "f", "type": "float"}, {"name": "i", "type": "int"}, {"name": "b", "type": "bool"}],
  "layers": [{"default": "idle", "states": [{"name": "idle", "clip": "idle"}, {"name": "run", "clip": "run"},
                                           {"name": "hit", "clip": "hit"}]}]
})";
constexpr const char* kOther = R"({
  "clips": [{"name": "walk", "length": 2, "loop": true}, {"name": "wave", "length": 1}],
  "parameters": [{"name": "jump", "type": "trigger"}],
  "layers": [{"default": "wave", "states": [{"name": "wave", "clip": "wave"}, {"name": "walk", "clip": "walk"}]}]
})";

// What a template's reference to a controller asset does: gives the node's animator its
// controller when the node wakes.
class UseController : public engine::Component {
public:
    std::string controllerName;
    // Quietly leaves the animator without a controller if the node has no animator or there is no
    // resource controller.
    void Awake() override {
        auto a = GetNode()->GetComponent<engine::Animator>();
        auto res = PModule::PSltCtr::Slt<PModule::PResCtr>(true);
        if (a && res) a->SetController(res->LoadRes<engine::AnimatorController>(controllerName, 3));
    }
};

std::string Animated(const std::string& controller) {
    // Two component entries joined by a comma, ready to stand in a node's component list. The
    // animator is listed before the component that looks it up.
    return R"({"type": "engine.Animator"}, {"type": "kindtest.UseController", "properties": {"controllerName": ")" +
           controller + R"("}})";
}

// "Amt" drives the animator of its child "Body"; "Swap" has none until its steps bring one.
struct AmtorKind : kindtest::KindFixture {
    std::shared_ptr<PNodeAnimAmtor> amt, swap;

    AmtorKind() {
        // The fixture is built again for each test, but the type registration outlives it, so it
        // must happen once per process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::ComponentClass<UseController>("kindtest.UseController")
                .Base<engine::Component>()
                .Field("controllerName", &UseController::controllerName);
        }
        names = {{"hero", "c/hero"}, {"other", "c/other"}};
        files = {{"c/hero.controller", kHero}, {"c/other.controller", kOther}};
        Catalog({{"Rig1", Animated("other")}, {"Rig2", Animated("hero")}});
        // In "Swap", config 0 brings a node and then fires a trigger, config 1 removes the node,
        // and config 2 changes the controller. The fields after the name come in different orders:
        // "Rig1&2&10@20" is scale 2, then position 10, 20, while "hero&5@6&3" is position 5, 6,
        // then scale 3.
        Open(Child("Amt", R"({"type": "PModule.PNodeAnimAmtor", "properties": {"configs": [{"items": []}]}})",
                   Child("Body", Animated("hero"))) +
             "," + Child("Swap", R"({"type": "PModule.PNodeAnimAmtor", "properties": {"configs": [
                {"items": [{"assetChange": 1, "animName": "walk", "argsQueue": ["Rig1&2&10@20", "Rig2", "Missing"]},
                           {"animType": 1, "animName": "jump", "speed": 0}]},
                {"items": [{"assetChange": 2}, {"animType": 1, "animName": "jump"}]},
                {"items": [{"assetChange": 3, "animName": "run", "argsQueue": ["hero&5@6&3", "nothing"]}]}]}})"));
        amt = Find("Amt")->GetComponent<PNodeAnimAmtor>();
        swap = Find("Swap")->GetComponent<PNodeAnimAmtor>();
        world.Step();
    }
    static void Play(PNodeAnimAmtor& k, int idx) {
        k.animIdx = idx;
        k.RestAnim();
        k.PlayAnim();
    }
    engine::Animator* Body() { return Find("Amt/Body")->GetComponent<engine::Animator>().get(); }
    engine::Animator* Swapped() {
        // The child is missing after a removal or a template that does not load, so null is an
        // expected answer here.
        engine::Node* n = Find("Swap/_AnimAnimator");
        return n ? n->GetComponent<engine::Animator>().get() : nullptr;
    }
};

TEST_F(AmtorKind, ParameterStepsSetWhatTheirTypeSays) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        // As the rows show, 0 sets a trigger and clears the others, 1 sets it and leaves them, 2
        // plays a state if the step also rebinds, and 3, 4 and 5 set a float, an int and a bool
        // from the text argument. The unknown type 9 changes nothing.
        int type;
        const char* name;
        const char* arg;
        bool resetAnim;
        // -1 leaves the animator's speed at 1, 0 freezes it, and a value that is not a number is
        // ignored.
        float speed;
        // Expected afterwards.
        bool go, stop;
        float f;
        int i;
        bool b;
        const char* state;
        float animSpeed;
        // Null means that the log is not checked for the row, not that it must be empty.
        const char* logged;
    } cases[] = {
        {"exclusive trigger", 0, "go", "", false, -1, true, false, 0.5f, 0, false, "idle", 1, nullptr},
        {"plain trigger", 1, "go", "", false, -1, true, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"exclusive, no such trigger", 0, "nope", "", false, -1, false, false, 0.5f, 0, false, "idle", 1,
         "PNodeAnim.PlayAnim error, animName:nope no exist"},
        {"float", 3, "f", "2.5e1", false, -1, false, true, 25, 0, false, "idle", 1, nullptr},
        {"float with a comma", 3, "f", "1,5", false, -1, false, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"float not a number", 3, "f", "NaN", false, -1, false, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"int", 4, "i", " -7 ", false, -1, false, true, 0.5f, -7, false, "idle", 1, nullptr},
        {"int too big", 4, "i", "99999999999", false, -1, false, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"int with a point", 4, "i", "1.5", false, -1, false, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"bool", 5, "b", " TRUE ", false, -1, false, true, 0.5f, 0, true, "idle", 1, nullptr},
        {"bool as 1", 5, "b", "1", false, -1, false, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"state without rebind", 2, "run", "", false, -1, false, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"state with rebind", 2, "run", "", true, -1, false, false, 0, 0, false, "run", 1, nullptr},
        {"trigger after a rebind", 1, "go", "", true, -1, true, false, 0, 0, false, "idle", 1, nullptr},
        {"unknown type", 9, "go", "", false, -1, false, true, 0.5f, 0, false, "idle", 1, nullptr},
        {"speed 0 freezes", 1, "go", "", false, 0, true, true, 0.5f, 0, false, "idle", 0, nullptr},
        {"speed", 1, "go", "", false, 2.5f, true, true, 0.5f, 0, false, "idle", 2.5f, nullptr},
        {"speed not a number", 1, "go", "", false, nan, true, true, 0.5f, 0, false, "idle", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Animator* a = Body();
        // The rows share one animator, so each starts from default parameters and state. "stop"
        // raised and f at 0.5 then serve as markers: "stop" gone with f kept means that just the
        // triggers were cleared, both gone means a rebind.
        PNodeAnimAmtor::RebindAmtor(a);
        a->speed = 1;
        a->RaiseTrigger("stop");
        a->SetFloatValue("f", 0.5f);
        auto s = std::make_shared<PNodeAnimAmtorItem2>();
        s->animType = c.type;
        s->animName = c.name;
        s->animTypeArg = c.arg;
        s->resetAnim = c.resetAnim;
        s->speed = c.speed;
        amt->configs[0]->items = {s};
        console.Clear();
        Play(*amt, 0);
        EXPECT_EQ(a->BoolValue("go"), c.go);
        EXPECT_EQ(a->BoolValue("stop"), c.stop);
        EXPECT_FLOAT_EQ(a->FloatValue("f"), c.f);
        EXPECT_EQ(a->IntValue("i"), c.i);
        EXPECT_EQ(a->BoolValue("b"), c.b);
        EXPECT_EQ(a->CurrentStateName(), c.state);
        EXPECT_FLOAT_EQ(a->CurrentNormalizedTime(), 0);
        EXPECT_FLOAT_EQ(a->speed, c.animSpeed);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

TEST_F(AmtorKind, AFreshLookupFindsTheFirstAnimatorOnAnActiveNode) {
    engine::Animator* cached = Body();
    // The cached animator is used even after its node is switched off. A fresh search skips
    // inactive nodes and so finds the one on "Body2".
    Find("Amt/Body")->SetActive(false);
    auto fresh = engine::Node::Create("Body2", Find("Amt"));
    auto a = fresh->AddComponent<engine::Animator>();
    // This node has no UseController, so it must be given its controller by hand; otherwise it
    // would have no "go" to raise.
    a->SetController(
        PModule::PSltCtr::Slt<PModule::PResCtr>()->LoadRes<engine::AnimatorController>("hero", 3));
    auto s = std::make_shared<PNodeAnimAmtorItem2>();
    s->animType = 1;
    s->animName = "go";
    s->speed = 3;
    amt->configs[0]->items = {s};
    Play(*amt, 0);
    EXPECT_TRUE(cached->BoolValue("go")) << "the cached one";
    EXPECT_FALSE(a->BoolValue("go"));
    s->dynamicCpnt = true;
    Play(*amt, 0);
    EXPECT_TRUE(a->BoolValue("go"));
    EXPECT_FLOAT_EQ(a->speed, 3);
    // The result of the fresh search also replaces the cached animator.
    EXPECT_EQ(amt->cpnt.Get(), a.get());
}

TEST_F(AmtorKind, NodeStepsRotateTheirLinesAndPassTheirAnimatorOn) {
    struct Pass {
        const char* controller;  // of the new "_AnimAnimator", or null for none
    } runs[] = {{"other"}, {"hero"}, {nullptr}, {"other"}};
    // Three lines in the queue and four plays give "Rig1", "Rig2", "Missing" and "Rig1" again.
    // "Missing" uses up its turn and removes the earlier child, though nothing takes its place.
    for (const auto& r : runs) {
        SCOPED_TRACE(r.controller ? r.controller : "missing template");
        Play(*swap, 0);
        engine::Node* made = Find("Swap/_AnimAnimator");
        ASSERT_EQ(made != nullptr, r.controller != nullptr);
        EXPECT_EQ(Find("Swap")->GetChildCount(), r.controller ? 1u : 0u)
            << "the earlier child is gone at once";
        EXPECT_EQ(swap->cpnt.Get(), Swapped());
        if (!r.controller) continue;
        engine::Animator* a = Swapped();
        EXPECT_EQ(a->GetController()->GetName(), r.controller);
        EXPECT_EQ(a->speed, 0) << "the next step worked on the new animator";
        if (std::string(r.controller) == "other") {
            EXPECT_EQ(made->GetLocalScale(), engine::Vector3(2, 2, 1));
            EXPECT_EQ(made->GetLocalPosition(), engine::Vector3(10, 20, 0));
            EXPECT_EQ(a->CurrentStateName(), "walk");
            EXPECT_TRUE(a->BoolValue("jump"));
        } else {
            EXPECT_EQ(a->CurrentStateName(), "idle") << "hero has no state 'walk'";
        }
    }
    // Four plays leave the three-line queue at position 1, where "Rig2" would come next. Finding
    // "other" therefore shows that the position went back to 0.
    swap->Reset();
    Play(*swap, 0);
    EXPECT_EQ(Swapped()->GetController()->GetName(), "other") << "a reset rewinds the queue";

    // Removing takes the child away; the trigger step after it has no animator.
    Play(*swap, 1);
    EXPECT_EQ(Find("Swap/_AnimAnimator"), nullptr);
    EXPECT_EQ(swap->cpnt.Get(), nullptr);

    // Lines given from Lua, and positions that count as used up.
    EXPECT_EQ(Eval(R"(PNodeAnimCtr.SetArgsQueue("animator#Pnl@Swap#0@0#Rig2;Rig1", 1, 0))").AsInt(), 2);
    // Position 1 of "Rig2;Rig1" is "Rig1", whose animator uses "other".
    Play(*swap, 0);
    EXPECT_EQ(Swapped()->GetController()->GetName(), "other");
    // Packs two line counts into one number: three from the text times 10, plus one from the list,
    // is 31. Both calls write to the same step, so the list's single line is what stays.
    Run(R"(function setLines(kind)
        return kind:SetArgsQueue("Rig2;Rig1;x", 0, 0) * 10 + kind:SetArgsQueue({"Rig1"}, 0, 0, 0)
    end)");
    const base::Value arg(std::static_pointer_cast<base::Object>(swap));
    base::Value both;
    std::string error;
    ASSERT_TRUE(Lua()->luaState->CallPath("setLines", std::span<const base::Value>(&arg, 1), &both, &error))
        << error;
    EXPECT_EQ(both.AsInt(), 31) << "the text and the list form";
    EXPECT_EQ(swap->SetArgsQueue("Rig2", 0, 0, -3), 1);
    engine::Node* kept = Find("Swap/_AnimAnimator");
    // The earlier play raised "jump". It has to be cleared for the check below to tell whether the
    // trigger step reached this animator.
    Swapped()->ClearTrigger("jump");
    Play(*swap, 0);
    EXPECT_EQ(Find("Swap/_AnimAnimator"), kept) << "a negative position changes nothing";
    EXPECT_FALSE(Swapped()->BoolValue("jump")) << "and leaves the next step no animator";
    // The play does not move the position on, so playing the step again would change nothing
    // either.
    EXPECT_EQ(swap->configs[0]->items[0]->argsQueueIdx, -3);
    struct Refused {
        int idx1, idx2;
    } refused[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}};
    // Config indexes run from 0 to 2 and config 0 has two steps, so the 3 and the 2 are each one
    // past the end. A refusal returns 0, the number of lines taken.
    for (const auto& r : refused)
        EXPECT_EQ(swap->SetArgsQueue("Rig2", r.idx1, r.idx2), 0) << r.idx1 << "@" << r.idx2;
}

TEST_F(AmtorKind, ControllerStepsSwapTheControllerAndRebind) {
    Play(*swap, 2);
    EXPECT_EQ(swap->configs[2]->items[0]->argsQueueIdx, 0) << "no animator: the line stays";
    Play(*swap, 0);  // brings "Rig1" with the other controller
    engine::Animator* a = Swapped();
    ASSERT_NE(a, nullptr);
    Play(*swap, 2);
    EXPECT_EQ(a->GetController()->GetName(), "hero");
    EXPECT_EQ(a->CurrentStateName(), "run");
    EXPECT_EQ(Find("Swap/_AnimAnimator")->GetLocalPosition(), engine::Vector3(5, 6, 0));
    EXPECT_EQ(Find("Swap/_AnimAnimator")->GetLocalScale(), engine::Vector3(3, 3, 1));
    // Time passes and a trigger is raised so that the next rebind shows: the normalised time has
    // to fall back to 0 and "go" has to be cleared.
    world.Steps(3, 0.2);
    a->RaiseTrigger("go");
    Play(*swap, 2);
    EXPECT_EQ(a->GetController()->GetName(), "hero") << "a controller that does not load leaves the old one";
    EXPECT_EQ(a->CurrentStateName(), "run");
    EXPECT_FLOAT_EQ(a->CurrentNormalizedTime(), 0) << "rebound all the same";
    EXPECT_FALSE(a->BoolValue("go"));
}

TEST_F(AmtorKind, ResetRebindsTheCachedAnimatorAndRewindsEveryStep) {
    // Two plays move the queue position to 2, so the 0 after Reset is a real rewind.
    Play(*swap, 0);
    Play(*swap, 0);
    engine::Animator* a = Body();
    // Puts the animator in the middle of a state that is not its default, so that the return to
    // "idle" shows the rebind.
    a->PlayState("run", -1, 0.5f);
    a->RaiseTrigger("go");
    // Lua reaches the kind through the pack entry and the kind's own members.
    Run(R"(function reset(kind) kind:Reset() return kind.animIdx end)");
    const base::Value arg(std::static_pointer_cast<base::Object>(amt));
    base::Value idx;
    ASSERT_TRUE(Lua()->luaState->CallPath("reset", std::span<const base::Value>(&arg, 1), &idx));
    EXPECT_EQ(idx.AsInt(), -1);
    EXPECT_EQ(a->CurrentStateName(), "idle");
    EXPECT_FALSE(a->BoolValue("go"));
    swap->Reset();
    EXPECT_EQ(swap->configs[0]->items[0]->argsQueueIdx, 0);
}

}  // namespace
