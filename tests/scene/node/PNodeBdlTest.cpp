/*
 * Binds Lua classes to engine nodes through PNodeCtr::BindSrc() and checks which callbacks the
 * scripts hear, in what order, and what is left after destruction. Script classes note each
 * callback by name, and Calls() returns the names gathered since it was last asked and empties the
 * record, so a check covers just the steps before it and a bare Calls() throws earlier ones away.
 * world.Step() moves the world on by a frame, which brings "start" and lets timers and actions
 * run. Later tests pause a bundle and follow the effect through components, schedulers and actions
 * below its node.
 */
#include "scene/node/PNodeBdl.h"

#include <gmock/gmock.h>

#include "engine/anim/Skeleton.h"
#include "scene/SceneFixture.h"
#include "scene/node/PNodeCtr.h"
#include "scene/node/PNodeSpineBdl.h"

namespace {

using PModule::PNodeBdl;
using PModule::PNodeCtr;
using PModule::PSltCtr;
using scenetest::SceneFixture;

// With flags at 3 the bundle gets both the timer and the per-frame scheduler, with 0 neither. The
// class name is optional, and having none is different from an empty one.
PNodeCtr::PNodeArgs Args(std::optional<std::string> src, int flags = 3, std::string pnl = "Shop") {
    PNodeCtr::PNodeArgs a;
    a.srcName = std::move(src);
    a.componentFlag = static_cast<PNodeCtr::ComponentFlag>(flags);
    a.pnlName = std::move(pnl);
    return a;
}

struct Bundles : SceneFixture {
    std::shared_ptr<PNodeCtr> ctr;
    Bundles() {
        Lua();
        ctr = PSltCtr::Slt<PNodeCtr>();
    }
};

TEST_F(Bundles, TheThreeWaysOfBindingCallLuaAtTheRightMoments) {
    // An active node: the bundle is made inside the call, binds, and hears "awake" and "onEnable"
    // there; "start" comes before the node's first frame.
    auto active = engine::Node::Create("Active");
    auto bdl = ctr->BindSrc(active.get(), Args("Rec"));
    ASSERT_TRUE(bdl);
    EXPECT_EQ(Calls(), "awake,onEnable");
    EXPECT_EQ(bdl->GetBindSrc()->Get("className").AsString(), "Rec");
    EXPECT_EQ(bdl->GetBindSrc()->Get("instanceId").AsInt(), active->GetObjectId());
    EXPECT_TRUE(bdl->scheduleBdl && bdl->updateBdl);
    world.Step();
    EXPECT_EQ(Calls(), "start");
    // The slot keeps only the panel name.
    auto left = ctr->GetPNodeArg();
    EXPECT_EQ(left.pnlName, "Shop");
    // With the class name gone from the slot, a bundle added directly later on, like `unbound`
    // below, finds nothing to bind.
    EXPECT_FALSE(left.srcName);

    // An inactive node: bound at once, the rest at its first activation.
    auto asleep = engine::Node::Create("Asleep");
    asleep->SetActive(false);
    ctr->BindSrc(asleep.get(), Args("Rec"));
    EXPECT_EQ(Calls(), "awake");
    asleep->SetActive(true);
    EXPECT_EQ(Calls(), "onEnable");
    world.Step();
    EXPECT_EQ(Calls(), "start");

    // A bundle that was there unbound: "awake" at once, "onEnable" at the next activation,
    // and never "start".
    auto late = engine::Node::Create("Late");
    auto unbound = late->AddComponent<PNodeBdl>();
    // This frame passes while nothing is bound, so the moment for "start" is over before BindSrc()
    // comes.
    world.Step();
    EXPECT_EQ(unbound->GetBindSrc(), nullptr);
    EXPECT_EQ(ctr->BindSrc(late.get(), Args("Rec")), unbound);
    EXPECT_EQ(Calls(), "awake");
    world.Step();
    late->SetActive(false);
    // The node was active all along when it was bound, so it has to go off and on again before the
    // script hears "onEnable".
    late->SetActive(true);
    world.Step();
    EXPECT_EQ(Calls(), "onDisable,onEnable");

    // An own class name that is the empty text never binds.
    auto blank = engine::Node::Create("Blank");
    blank->SetActive(false);
    auto own = blank->AddComponent<PNodeBdl>();
    // An empty name still counts as set and takes precedence over "Rec" from the arguments, so the
    // bundle stays unbound.
    own->srcName = "";
    ctr->BindSrc(blank.get(), Args("Rec"));
    EXPECT_EQ(own->GetBindSrc(), nullptr);
    EXPECT_EQ(Calls(), "");
    EXPECT_FALSE(blank->AddComponent<PNodeBdl>()) << "one bundle per node";
}

TEST_F(Bundles, InitRepeatsButBindsOnceAndDestructionRunsOnce) {
    auto node = engine::Node::Create("Panel");
    std::vector<std::string> ended;
    int started = 0;
    auto args = Args("Rec");
    args.endCallback = [&](engine::Ref<engine::Node> n, std::string pnl) {
        ended.push_back(n->GetName() + "/" + pnl);
    };
    args.startCallback = [&] { ++started; };
    auto bdl = ctr->BindSrc(node.get(), args);
    auto table = bdl->GetBindSrc();
    // Drops the "awake" and "onEnable" of the first binding, so the check after the second one can
    // expect silence.
    Calls();
    auto again = Args("Other", 3, "");
    again.startCallback = [&] { started += 10; };
    ctr->BindSrc(node.get(), again);
    // 1 from the first call and 10 from the second: each call runs its own start callback,
    // although the class "Other" is not bound any more.
    EXPECT_EQ(started, 11);
    EXPECT_EQ(bdl->pnlName, "") << "replaced, also by an empty name";
    EXPECT_EQ(bdl->GetBindSrc(), table) << "bound once";
    EXPECT_EQ(Calls(), "");

    // Timers and per-frame callbacks end with the node, reporting 0.
    std::vector<std::uint32_t> ends;
    auto end = [&](std::uint32_t, std::uint32_t normal) { ends.push_back(normal); };
    // No frame is stepped in this test, so neither the timer nor the update callback can finish by
    // itself; both have to be ended by the destruction.
    EXPECT_NE(bdl->ScheduleOnce(
                  5, [](std::uint32_t) {}, 0, end),
              0u);
    EXPECT_NE(bdl->ScheduleUpdate([](float, std::uint32_t) {}, 1, 0, end, 0), 0u);

    // Called by hand before the quit, and the script still hears "onPanelOff" just once. In the
    // plain destruction tested further down, the destruction sends it.
    bdl->OnPanelOff();
    world.Engine().NotifyQuit();
    EXPECT_EQ(Calls(), "onPanelOff,onDestroy,_nativeOnDestroy");
    // Nothing follows the slash because the second BindSrc() replaced the panel name "Shop" with
    // an empty one.
    EXPECT_EQ(ended, std::vector<std::string>{"Panel/"}) << "the first end callback stays";
    EXPECT_EQ(ends, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(table->Get("node").AsString(), "");
    // The node has been through the quit step but still exists, so this reaches the bundle a
    // second time.
    world.Engine().DestroyImmediate(node.get());
    EXPECT_EQ(Calls(), "") << "the second destroy step does only its repeated part";
    EXPECT_EQ(ended.size(), 1u);
    // The forwarders find nothing any more.
    EXPECT_EQ(bdl->Schedule(1, [](int, int, std::uint32_t) {}), 0u);
    // The shared pointer keeps the bundle object callable after its node is gone. Its forwarders
    // then answer 0 or false, the same as for a request that could not be met.
    EXPECT_FALSE(bdl->Unschedule(1));
    EXPECT_FALSE(bdl->IsScheduleUpdate(0, 1));
}

TEST_F(Bundles, ANormalDestructionOfAnActiveNodeCallsLuaInOrder) {
    auto node = engine::Node::Create("Card");
    // Flags of 0 leave out both schedulers, so the two requests below get the id 0, which means
    // that nothing was scheduled.
    auto bdl = ctr->BindSrc(node.get(), Args("Rec", 0));
    EXPECT_EQ(bdl->Schedule(1, [](int, int, std::uint32_t) {}), 0u) << "no scheduler was asked for";
    EXPECT_EQ(bdl->ScheduleUpdate([](float, std::uint32_t) {}), 0u);
    // Lets "start" go by, so that the bare Calls() after it leaves only the destruction to check.
    world.Step();
    Calls();
    world.Engine().DestroyImmediate(node.get());
    // "onDisable" leads here, which the quit path in the test above does not send; the rest
    // follows in the same order.
    EXPECT_EQ(Calls(), "onDisable,onPanelOff,onDestroy,_nativeOnDestroy");
}

TEST_F(Bundles, ScriptsThatFailLeaveNoHalfBoundNodeBehind) {
    // Only "awake" raises. The class still has "onEnable", which shows whether the bundle goes on
    // with its callbacks after the error.
    Module("Broken",
           "local B = {} function B:awake() error('awake broke') end "
           "function B:onEnable() table.insert(calls, 'onEnable') end return B");
    // Destroys the node from inside "awake", while BindSrc() is still at work on it.
    Module("Suicide",
           "local S = {} function S:awake() table.insert(calls, 'awake') "
           "EngineExt.DestroyExt(self.node.node, false) end "
           "function S:onDestroy() table.insert(calls, 'onDestroy') end return S");
    // A class that does not load leaves the bundle unbound, its forwarders still working.
    auto missing = engine::Node::Create("Missing");
    auto bdl = ctr->BindSrc(missing.get(), Args("NoSuchClass"));
    EXPECT_EQ(bdl->GetBindSrc(), nullptr);
    EXPECT_NE(bdl->ScheduleOnce(1, [](std::uint32_t) {}), 0u);
    // Pausing is the bundle's own state and works without a script behind it.
    bdl->Pause(true);
    EXPECT_TRUE(bdl->IsPause());
    // A raising "awake" is logged; the object stays bound.
    auto broken = engine::Node::Create("Broken");
    EXPECT_TRUE(ctr->BindSrc(broken.get(), Args("Broken"))->GetBindSrc());
    EXPECT_TRUE(Logged("awake broke"));
    EXPECT_EQ(Calls(), "onEnable");
    // A class that destroys its own node while it is being bound.
    auto doomed = engine::Node::Create("Doomed");
    // The bundle is returned although its node is already dead, and m_IsDestroy is how a caller
    // can tell. "onDestroy" follows "awake" directly: the script does not hear "onEnable" for a
    // node that is gone.
    auto gone = ctr->BindSrc(doomed.get(), Args("Suicide"));
    EXPECT_FALSE(doomed->IsLive());
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->m_IsDestroy);
    EXPECT_EQ(Calls(), "awake,onDestroy");
    EXPECT_TRUE(world.Errors().empty());
}

// An action host as the actions layer registers it: pauses and resumes all its actions.
class FakeHost : public engine::Component {
public:
    // A count rather than a flag, so that pausing the same host twice would show.
    int paused = 0;
    bool running = true;
};

struct Effects : Bundles {
    std::uint32_t kind = 0;
    Effects() {
        // The three functions find the component on a node, pause it and resume it. Add() is
        // static and reaches beyond this fixture, so the id is kept to take the entry out again.
        kind = PModule::PEffectPausers::Add(
            {[](engine::Node& n) { return n.GetComponent<FakeHost>(); },
             [](engine::Component& c) {
                 auto& h = static_cast<FakeHost&>(c);
                 ++h.paused;
                 h.running = false;
             },
             [](engine::Component& c) { static_cast<FakeHost&>(c).running = true; }});
    }
    // Takes the entry out, so that later tests do not pause through these functions.
    ~Effects() override { PModule::PEffectPausers::Remove(kind); }
};

TEST_F(Effects, PauseWalksTheActiveSubtreeOnceAndResumeSkipsWhatWasDestroyed) {
    auto root = engine::Node::Create("Root");
    auto bdl = ctr->BindSrc(root.get(), Args("Rec"));
    auto hero = engine::Node::Create("Hero", root.get());
    auto host = hero->AddComponent<FakeHost>();
    auto anim = hero->AddComponent<engine::Animator>();
    // Neither 0 nor 1, so that the check after the resume can tell a restored speed from one
    // merely reset. The skeleton's timeScale of 0.5 serves the same end.
    anim->speed = 1.5f;
    auto sound = hero->AddComponent<engine::SoundSource>();
    sound->SetClip(std::make_shared<engine::AudioClip>(1, 10, std::vector<float>(100)));
    sound->Play();
    auto fx = hero->AddComponent<engine::ParticleEmitter>();
    auto ui = hero->AddComponent<engine::UiParticle>();
    ui->Play();
    auto skel = hero->AddComponent<engine::WorldSkeleton>();
    skel->SetRig(std::make_shared<engine::SkeletonRig>());
    skel->AnimationState()->timeScale = 0.5f;
    // Not collected: an animator already stopped and anything in an inactive subtree.
    auto still = engine::Node::Create("Still", root.get());
    auto stopped = still->AddComponent<engine::Animator>();
    // Already at rest before the pause: it is not collected, and the resume must leave it at 0
    // instead of starting it.
    stopped->speed = 0;
    auto hidden = engine::Node::Create("Hidden", root.get());
    auto hiddenHost = hidden->AddComponent<FakeHost>();
    hidden->SetActive(false);
    // A second host that will be destroyed while paused.
    auto doomed = engine::Node::Create("Doomed", root.get());
    auto doomedAnim = doomed->AddComponent<engine::Animator>();
    Calls();

    std::uint32_t fired = 0;
    bdl->ScheduleUpdate([&](float, std::uint32_t) { ++fired; });
    bdl->Pause(true);
    bdl->Pause(true);
    EXPECT_EQ(Calls(), "onPause") << "pauses do not nest";
    EXPECT_EQ(host->paused, 1);
    EXPECT_EQ(anim->speed, 0);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(fx->IsPaused());
    EXPECT_TRUE(ui->IsPaused());
    EXPECT_EQ(skel->AnimationState()->timeScale, 0);
    EXPECT_EQ(hiddenHost->paused, 0);
    // Six on "Hero", namely host, animator, sound, emitter, UI particle and skeleton, and the
    // animator on "Doomed". The stopped animator and the inactive host are not among them.
    EXPECT_EQ(bdl->PausedCount(), 7u);
    world.Step();
    EXPECT_EQ(fired, 0u);

    world.Engine().DestroyImmediate(doomed.get());
    // Gives up the test's own reference, so that it does not keep the destroyed component alive
    // for the resume.
    doomedAnim.reset();
    // Resuming without the effects leaves them paused and remembered.
    bdl->Resume(false);
    world.Step();
    // The callback stood still during the paused frame and runs again at once, while the effects
    // stay paused: the two are resumed separately.
    EXPECT_EQ(fired, 1u);
    EXPECT_FALSE(host->running);
    bdl->Resume(true);
    EXPECT_FALSE(host->running) << "not paused any more: nothing to do";
    // Does not depend on the pause state: it goes through the remembered components, restores
    // their values and empties the list, passing over the destroyed animator.
    bdl->ResumeEffs();
    EXPECT_TRUE(host->running);
    EXPECT_EQ(anim->speed, 1.5f);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_TRUE(ui->IsPlaying());
    EXPECT_EQ(skel->AnimationState()->timeScale, 0.5f);
    EXPECT_EQ(stopped->speed, 0);
    EXPECT_EQ(bdl->PausedCount(), 0u);
    EXPECT_EQ(Calls(), "start,onResume") << "the first frame starts it, paused or not";
    EXPECT_TRUE(world.Errors().empty());
}

TEST_F(Bundles, OnlyANodeWithAnAnimationStateGetsASkeletonRegistry) {
    auto plain = engine::Node::Create("Plain");
    EXPECT_EQ(ctr->BindSrc(plain.get(), Args("Rec"))->GetSpineBdl(), nullptr);
    auto unrigged = engine::Node::Create("Unrigged");
    unrigged->AddComponent<engine::WorldSkeleton>();
    // A skeleton without a rig has no animation state, and the registry depends on that state, not
    // on the component.
    EXPECT_EQ(ctr->BindSrc(unrigged.get(), Args("Rec"))->GetSpineBdl(), nullptr) << "no animation state yet";
    auto dragon = engine::Node::Create("Dragon");
    dragon->AddComponent<engine::WorldSkeleton>()->SetRig(std::make_shared<engine::SkeletonRig>());
    auto bdl = ctr->BindSrc(dragon.get(), Args("Rec"));
    auto spine = bdl->GetSpineBdl();
    ASSERT_TRUE(spine);
    // Returns the registry that is already there instead of making a second one.
    EXPECT_EQ(bdl->EnsureSpineBdl(), spine);
    world.Engine().DestroyImmediate(dragon.get());
    EXPECT_TRUE(spine->IsDestroyed()) << "the bundle's destruction takes the registry with it";
}

}  // namespace

namespace {

TEST_F(Bundles, ScriptsBindNodesAndUseTheirTimersThroughTheRegistry) {
    // In the script `self.node` is the bundle, so timers go through its forwarders. The timer is
    // asked for in "start", which means it runs only once frames are stepped.
    Module("Timed", R"(
        local T = {}
        function T:start()
          self.node:ScheduleOnce(0.1, function(id) table.insert(calls, "timer " .. id) end)
        end
        return T)");
    auto node = engine::Node::Create("FromLua");
    Run(R"(
        local args = PNodeCtr.PNodeArgs{srcName = "Timed", componentFlag = 3, pnlName = "Hud"}
        local ctr = PSltCtr.Slt("PNodeCtr")
        bundle = ctr:BindSrc(EngineExt.GetNodeFromRootAll("FromLua"), args))");
    auto bdl = node->GetComponent<PNodeBdl>();
    ASSERT_TRUE(bdl);
    EXPECT_EQ(bdl->pnlName, "Hud");
    // Ten frames of 0.02 seconds make 0.2, twice the delay of 0.1, yet the timer is noted a single
    // time.
    world.Steps(10, 0.02);
    EXPECT_EQ(Calls(), "timer 1");
    EXPECT_TRUE(Eval("bundle:IsPause() == false").AsBool());
}

}  // namespace

#include "scene/action/PActionCtr.h"
#include "scene/action/PMoveTo.h"

namespace {

TEST_F(Bundles, ThePauseReachesTheActionsUnderTheNode) {
    auto root = engine::Node::Create("Panel");
    auto bdl = ctr->BindSrc(root.get(), Args("Rec"));
    auto card = engine::Node::Create("Card", root.get());
    // Neither 0 nor 1, so that the final check also proves the callback ran.
    int ended = -1;
    ASSERT_NE(PModule::PActionCtr::RunPAction(card.get(), PModule::PMoveTo::Create(1.0f, {10, 0, 0}),
                                              [&](std::int32_t normal) { ended = normal; }),
              0);
    // Half of the one-second move: five frames of 0.1 seconds leave the card between its start and
    // x = 10.
    world.Steps(5, 0.1);
    const float before = card->GetLocalPosition().x;
    EXPECT_GT(before, 0);
    bdl->Pause(true);
    // Another 0.5 seconds would be about enough to finish the move, so an unchanged x shows that
    // it is really held.
    world.Steps(5, 0.1);
    EXPECT_EQ(card->GetLocalPosition().x, before) << "the move waits with the bundle";
    bdl->Resume(true);
    // Two seconds, well beyond the half still to go. The card must then stand at exactly 10, with
    // no overshoot, and the callback reports 1 for a move that ran to its end.
    world.Steps(20, 0.1);
    EXPECT_EQ(card->GetLocalPosition().x, 10);
    EXPECT_EQ(ended, 1);
}

}  // namespace
