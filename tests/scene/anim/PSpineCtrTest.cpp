#include "scene/anim/PSpineCtr.h"

#include "scene/SceneFixture.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeSpineBdl.h"

namespace {

using PModule::PSpineCtr;

// A world skeleton "Hero" with a looping walk that steps at 0.25 s and 0.75 s, and an attack
// that hits at 0.2 s; Lua holds the node as `hero` and the facade as `spine`.
struct SpineFacade : scenetest::SceneFixture {
    std::shared_ptr<engine::Node> hero = engine::Node::Create("Hero");
    std::shared_ptr<engine::WorldSkeleton> skel = hero->AddComponent<engine::WorldSkeleton>();

    SpineFacade() {
        auto rig = std::make_shared<engine::SkeletonRig>();
        rig->DefineEvent("step");
        rig->DefineEvent("hit");
        rig->DefineAnimation("walk", 1.0f);
        rig->AddKey("walk", 0.25f, "step");
        rig->AddKey("walk", 0.75f, "step");
        rig->DefineAnimation("attack", 0.5f);
        rig->AddKey("attack", 0.2f, "hit");
        skel->SetRig(rig);
        Run(R"(heard = {}
            hero = EngineExt.GetNodeFromRootAll("Hero")
            spine = PSltCtr.Slt("PSpineCtr")
            function say(what) return function(entry, ev)
                table.insert(heard, what .. ":" .. entry.animationName .. (ev and "/ev" or ""))
            end end)");
    }
    engine::SkeletonState& State() { return *skel->AnimationState(); }
    std::string Heard() {
        Run("__h = table.concat(heard, ',') heard = {}");
        return Lua()->luaState->GetPath("__h").AsString();
    }
};

TEST_F(SpineFacade, PlayAnimRegistersOneCompletionCallbackThatFiresOnce) {
    Run(R"(ok1 = PSpineCtr.PlayAnim(hero, "", "attack", false, say("first"))
           ok2 = PSpineCtr.PlayAnim(hero, "", "attack", false, say("second")))");
    EXPECT_TRUE(Eval("ok1 and ok2").AsBool());
    world.Steps(40, 0.05);
    EXPECT_EQ(Heard(), "second:attack") << "the second replaced the first; it fires once";

    // Failures register nothing and leave the track as it was.
    Run(R"(bad = {PSpineCtr.PlayAnim(hero, "", "fly", true, say("x")),
                  PSpineCtr.PlayAnim(hero, "Nobody", "walk", true),
                  PSpineCtr.PlayAnim(nil, "", "walk", true)})");
    EXPECT_TRUE(Eval("not bad[1] and not bad[2] and not bad[3]").AsBool());

    // A start time shows the animation already that far in, in the same frame.
    Run(R"(PSpineCtr.PlayAnim(hero, "", "walk", true, say("walked"), 1, 0, 0.5))");
    ASSERT_TRUE(State().Current(1));
    EXPECT_FLOAT_EQ(State().Current(1)->Played(), 0.5f);
    EXPECT_EQ(Heard(), "") << "the step at 0.25 s fired inside the call, before a handler could hear";
    world.Steps(11, 0.05);
    EXPECT_EQ(Heard(), "walked:walk");
}

TEST_F(SpineFacade, PlayAnimWithResetClearsEveryTrackFirst) {
    State().PlayAnimation(2, "walk", true);
    EXPECT_TRUE(PSpineCtr::PlayAnim(hero.get(), "", "attack", false, nullptr, 0, 1));
    EXPECT_FALSE(State().Current(2));
    EXPECT_EQ(State().Current(0)->AnimationName(), "attack");
}

TEST_F(SpineFacade, TracksAreReadStoppedAndTuned) {
    State().PlayAnimation(0, "walk", true);
    State().PlayAnimation(2, "attack", true);
    Run(R"(st = EngineExt.GetCpnt(hero, "", "engine.WorldSkeleton").animationState
           r = {PSpineCtr.CheckAnimDurning(st, "walk"), PSpineCtr.CheckAnimDurning(st, "attack", 2),
                PSpineCtr.CheckAnimDurning(st, "walk", 2), PSpineCtr.GetCurAnimName(st, 2),
                PSpineCtr.GetCurAnimName(st, 1)}
           PSpineCtr.SetSpeedByName(st, "attack", 3)
           PSpineCtr.MixDuration(st, 0, 0.4)
           empty = spine:StopAnim(hero, 2, 0.25))");
    EXPECT_TRUE(Eval("r[1] and r[2] and not r[3] and r[4] == 'attack' and r[5] == nil").AsBool());
    EXPECT_FLOAT_EQ(State().Current(2)->Duration(), 0.0f) << "the empty animation";
    EXPECT_FLOAT_EQ(State().Current(2)->mixDuration, 0.25f);
    EXPECT_TRUE(Eval("empty.animationName == '<empty>'").AsBool());
    EXPECT_FLOAT_EQ(State().Current(0)->mixDuration, 0.4f);
    EXPECT_TRUE(Eval("PSpineCtr.GetCurAnimName(st, 2) == '<empty>' and not PSpineCtr.CheckAnimDurning(st, "
                     "'<empty>', 2)")
                    .AsBool());
    EXPECT_TRUE(Eval("spine:StopAnim(EngineExt.GetNodeFromRootAll('Hero'), -1, 0) == nil").AsBool());
}

TEST_F(SpineFacade, SpeedByNameSetsTheFirstMatchingTrackOnly) {
    State().PlayAnimation(0, "attack", true);
    State().PlayAnimation(1, "walk", true);
    State().PlayAnimation(3, "walk", true);
    PSpineCtr::SetSpeedByName(&State(), "walk", 2);
    EXPECT_FLOAT_EQ(State().Current(1)->timeScale, 2);
    EXPECT_FLOAT_EQ(State().Current(3)->timeScale, 1);
    EXPECT_FLOAT_EQ(State().Current(0)->timeScale, 1);
    PSpineCtr::SetSpeedByName(&State(), "fly", 5);  // nothing to change
}

TEST_F(SpineFacade, EventCallbacksFilterByEventAndUniqueReplacesTheirName) {
    Run(R"(ids = {PSpineCtr.AddEvent(hero, "step", say("a")),
                  PSpineCtr.AddEvent(hero, "step", say("b")),
                  PSpineCtr.AddEvent(hero, "hit", say("h")),
                  PSpineCtr.AddEvent(hero, "nope", say("x")),
                  PSpineCtr.AddEvent(EngineExt.GetNodeFromRootAll("Hero"), "step", say("c"), true)})");
    EXPECT_TRUE(Eval("ids[1] == 1 and ids[2] == 2 and ids[3] == 3 and ids[4] == 0 and ids[5] == 4").AsBool());
    State().PlayAnimation(0, "walk", true);
    world.Steps(10, 0.05);
    EXPECT_EQ(Heard(), "c:walk/ev") << "only the unique one is left for steps; hits are not steps";
    State().PlayAnimation(0, "attack", false);
    world.Steps(10, 0.05);
    EXPECT_EQ(Heard(), "h:attack/ev");
    EXPECT_TRUE(PSpineCtr::BindPNodeSpineBdl(hero.get())->RemoveCallbackEvt(3));
    EXPECT_EQ(PSpineCtr::AddEvent(static_cast<engine::Component*>(nullptr), "step"), 0u);
    EXPECT_EQ(PSpineCtr::AddEvent(engine::Node::Create("Plain").get(), "step"), 0u);
}

TEST_F(SpineFacade, TheRegistryOfABoundNodeKeepsItsBinding) {
    auto ctr = PModule::PSltCtr::Slt<PModule::PNodeCtr>();
    PModule::PNodeCtr::PNodeArgs args;
    args.pnlName = "Shop";
    auto bdl = ctr->BindSrc(hero.get(), args);
    ASSERT_TRUE(bdl);
    auto reg = PSpineCtr::BindPNodeSpineBdl(hero.get());
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg, bdl->GetSpineBdl());
    EXPECT_EQ(bdl->pnlName, "Shop") << "the panel's name survives, so its sounds still stop with it";

    // An unbound node is bound empty; a node without a skeleton has no registry.
    auto other = engine::Node::Create("Other");
    other->AddComponent<engine::WorldSkeleton>()->SetRig(skel->GetRig());
    EXPECT_TRUE(PSpineCtr::BindPNodeSpineBdl(other.get()));
    EXPECT_TRUE(other->GetComponent<PModule::PNodeBdl>());
    EXPECT_FALSE(PSpineCtr::BindPNodeSpineBdl(engine::Node::Create("Plain").get()));
    EXPECT_FALSE(PSpineCtr::BindPNodeSpineBdl(nullptr));
}

TEST_F(SpineFacade, GroupsAndLinesAreAcceptedWithoutPlaying) {
    Run(R"(st = EngineExt.GetCpnt(hero, "", "engine.WorldSkeleton").animationState
           line = AnimLine{id = 1, animNodes = {AnimNode{anim = "walk"}}}
           r = PSpineCtr.PlayAnimLine(st, line) and PSpineCtr.PlayAnimGroup(st, AnimGroup{animLines = {line}}))");
    EXPECT_TRUE(Eval("r").AsBool());
    EXPECT_FALSE(State().Current(0));
}

}  // namespace
