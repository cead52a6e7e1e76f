/*
 * Drives PSpineCtr from C++ and from Lua against skeleton components and checks the tracks,
 * callbacks, skins and materials it leaves there. The first tests build a rig in code and advance
 * the world in 0.05 s steps, so that event keys and completions fall at known times; Lua callbacks
 * write to a list that Heard joins and empties. The later tests load named skeleton data through
 * SetByNode and NewByNode, then change slots, looks and poses of the loaded hero. Several tests
 * also pass null nodes, unknown names or nodes without a skeleton, which yield false, zero or
 * null.
 */
#include "scene/anim/PSpineCtr.h"

#include "engine/render/Renderers.h"
#include "engine/ui/UiSkeleton.h"
#include "scene/SceneFixture.h"
#include "scene/anim/SpineFixture.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeSpineBdl.h"

namespace {

using PModule::PSpineCtr;

// A world skeleton "Hero" with a looping walk that steps at 0.25 s and 0.75 s, and an attack
// that hits at 0.2 s; Lua holds the node as `hero` and the facade as `spine`.
struct SpineFacade : scenetest::SceneFixture {
    // Must stay declared before skel: members are initialised in declaration order, and skel is
    // created on this node.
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
        // The function that say returns notes "what:animation" and adds "/ev" if a second argument
        // arrives. That tells the two kinds of callback apart: a completion reads "walked:walk",
        // an event "c:walk/ev".
        Run(R"(heard = {}
            hero = EngineExt.GetNodeFromRootAll("Hero")
            spine = PSltCtr.Slt("PSpineCtr")
            function say(what) return function(entry, ev)
                table.insert(heard, what .. ":" .. entry.animationName .. (ev and "/ev" or ""))
            end end)");
    }
    engine::SkeletonState& State() { return *skel->AnimationState(); }
    // Joins the notes into a global that C++ can read by path, then empties the list, so each call
    // reports just what came in since the previous one.
    std::string Heard() {
        Run("__h = table.concat(heard, ',') heard = {}");
        return Lua()->luaState->GetPath("__h").AsString();
    }
};

TEST_F(SpineFacade, PlayAnimRegistersOneCompletionCallbackThatFiresOnce) {
    Run(R"(ok1 = PSpineCtr.PlayAnim(hero, "", "attack", false, say("first"))
           ok2 = PSpineCtr.PlayAnim(hero, "", "attack", false, say("second")))");
    EXPECT_TRUE(Eval("ok1 and ok2").AsBool());
    // Two seconds is four times the length of the attack, which leaves ample time for a stray call
    // from the replaced callback to show up.
    world.Steps(40, 0.05);
    EXPECT_EQ(Heard(), "second:attack") << "the second replaced the first; it fires once";

    // Failures register nothing and leave the track as it was.
    Run(R"(bad = {PSpineCtr.PlayAnim(hero, "", "fly", true, say("x")),
                  PSpineCtr.PlayAnim(hero, "Nobody", "walk", true),
                  PSpineCtr.PlayAnim(nil, "", "walk", true)})");
    // The three failures are an animation the rig lacks, a child that does not exist and a nil
    // node.
    EXPECT_TRUE(Eval("not bad[1] and not bad[2] and not bad[3]").AsBool());

    // A start time shows the animation already that far in, in the same frame.
    Run(R"(PSpineCtr.PlayAnim(hero, "", "walk", true, say("walked"), 1, 0, 0.5))");
    // The last three arguments were the track, the reset flag and the start time: 1, 0 and 0.5.
    ASSERT_TRUE(State().Current(1));
    EXPECT_FLOAT_EQ(State().Current(1)->Played(), 0.5f);
    EXPECT_EQ(Heard(), "") << "the step at 0.25 s fired inside the call, before a handler could hear";
    // 0.5 + 11 * 0.05 = 1.05 s, just past the walk's 1 s end. Ten steps would land right on the
    // end, where float rounding decides. The walk loops, and its first completion still counts.
    world.Steps(11, 0.05);
    EXPECT_EQ(Heard(), "walked:walk");
}

TEST_F(SpineFacade, PlayAnimWithResetClearsEveryTrackFirst) {
    // Track 2 is filled although the attack goes to track 0, so that its loss can be put down to
    // the reset flag, the last argument below.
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
    // The table r was filled before StopAnim ran, which is why track 2 still reads 'attack' in it.
    // Without a track number CheckAnimDurning looks at track 0, and the name on the vacant track 1
    // is nil.
    EXPECT_TRUE(Eval("r[1] and r[2] and not r[3] and r[4] == 'attack' and r[5] == nil").AsBool());
    EXPECT_FLOAT_EQ(State().Current(2)->Duration(), 0.0f) << "the empty animation";
    // The 0.25 handed to StopAnim becomes the mix time of the empty entry, so the track is not
    // vacated at once but can blend out.
    EXPECT_FLOAT_EQ(State().Current(2)->mixDuration, 0.25f);
    EXPECT_TRUE(Eval("empty.animationName == '<empty>'").AsBool());
    EXPECT_FLOAT_EQ(State().Current(0)->mixDuration, 0.4f);
    // A stopped track still has a current entry. Its name can be read, yet CheckAnimDurning
    // answers no even when asked for '<empty>', so the two calls cannot stand in for each other.
    EXPECT_TRUE(Eval("PSpineCtr.GetCurAnimName(st, 2) == '<empty>' and not PSpineCtr.CheckAnimDurning(st, "
                     "'<empty>', 2)")
                    .AsBool());
    // No track has the number -1, so there is no entry to hand back.
    EXPECT_TRUE(Eval("spine:StopAnim(EngineExt.GetNodeFromRootAll('Hero'), -1, 0) == nil").AsBool());
}

TEST_F(SpineFacade, SpeedByNameSetsTheFirstMatchingTrackOnly) {
    State().PlayAnimation(0, "attack", true);
    State().PlayAnimation(1, "walk", true);
    State().PlayAnimation(3, "walk", true);
    PSpineCtr::SetSpeedByName(&State(), "walk", 2);
    // Tracks 1 and 3 both play the walk. The lower one takes the speed 2 and track 3 keeps 1, so a
    // caller who wants both changed cannot rely on one call.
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
    // The unknown event "nope" gives 0 and uses up no id, so the next registration gets 4 and not
    // 5. That one fetches the hero afresh from the engine and still continues the same numbering,
    // because the callbacks belong to the node.
    EXPECT_TRUE(Eval("ids[1] == 1 and ids[2] == 2 and ids[3] == 3 and ids[4] == 0 and ids[5] == 4").AsBool());
    State().PlayAnimation(0, "walk", true);
    // Ten steps cover 0.5 s, past the key at 0.25 s and short of the one at 0.75 s, hence a single
    // report. The unique flag given with "c" dropped "a" and "b" but spared "h", which listens for
    // another event.
    world.Steps(10, 0.05);
    EXPECT_EQ(Heard(), "c:walk/ev") << "only the unique one is left for steps; hits are not steps";
    State().PlayAnimation(0, "attack", false);
    world.Steps(10, 0.05);
    EXPECT_EQ(Heard(), "h:attack/ev");
    // Id 3 is "h". It has already fired and can still be removed, so an event callback stays
    // registered, unlike a completion callback.
    EXPECT_TRUE(PSpineCtr::BindPNodeSpineBdl(hero.get())->RemoveCallbackEvt(3));
    EXPECT_EQ(PSpineCtr::AddEvent(static_cast<engine::Component*>(nullptr), "step"), 0u);
    EXPECT_EQ(PSpineCtr::AddEvent(engine::Node::Create("Plain").get(), "step"), 0u);
}

TEST_F(SpineFacade, TheRegistryOfABoundNodeKeepsItsBinding) {
    auto ctr = PModule::PSltCtr::Slt<PModule::PNodeCtr>();
    PModule::PNodeCtr::PNodeArgs args;
    args.pnlName = "Shop";
    // The node is bound with a panel name before its registry is asked for. If BindPNodeSpineBdl
    // bound it anew instead of using the existing bundle, the name "Shop" would be lost.
    auto bdl = ctr->BindSrc(hero.get(), args);
    ASSERT_TRUE(bdl);
    auto reg = PSpineCtr::BindPNodeSpineBdl(hero.get());
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg, bdl->GetSpineBdl());
    EXPECT_EQ(bdl->pnlName, "Shop") << "the panel's name survives, so its sounds still stop with it";

    // An unbound node is bound empty; a node without a skeleton has no registry.
    auto other = engine::Node::Create("Other");
    other->AddComponent<engine::WorldSkeleton>()->SetRig(skel->GetRig());
    // More than a lookup: on an unbound node with a skeleton the call adds a PNodeBdl component,
    // as the next check shows.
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
    // True from these two calls means that the line or group was accepted, not that something
    // started; track 0 is still vacant.
    EXPECT_FALSE(State().Current(0));
}

}  // namespace

namespace {

using Files = spinetest::SpineFiles;

// TEST_F pastes the fixture's name into a class name, so a qualified name cannot be used there and
// the alias is needed.
TEST_F(Files, SetByNodeShowsTheDataScaledAndFacedAndPlaysTheAnimation) {
    auto node = engine::Node::Create("Hero");
    auto sa = node->AddComponent<engine::WorldSkeleton>();
    Run(R"(heard = {}
        n = PSpineCtr.SetByNode(EngineExt.GetNodeFromRootAll("Hero"),
            AnimNode{name = "hero", anim = "walk", loop = 1, dir = -1, scaleY = 2},
            function(e) table.insert(heard, e.animationName) end))");
    EXPECT_TRUE(Eval("n ~= nil").AsBool());
    ASSERT_TRUE(sa->IsValid());
    // scaleX is not set in the script: 0 is read as 1, and 1 times the dir of -1 gives -1. The
    // mirror leaves scaleY at the 2 it was given.
    EXPECT_FLOAT_EQ(sa->GetSkeleton()->scaleX, -1) << "0 counts as 1, and -1 faces the other way";
    EXPECT_FLOAT_EQ(sa->GetSkeleton()->scaleY, 2);
    EXPECT_EQ(sa->AnimationState()->Current(0)->AnimationName(), "walk");
    EXPECT_TRUE(sa->AnimationState()->Current(0)->loop);
    EXPECT_EQ(node->GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->GetName(), "hero_Material");
    // The walk loops and 1.5 s pass, but the callback is dropped after its first call.
    world.Steps(30, 0.05);
    EXPECT_EQ(Eval("table.concat(heard, ',')").AsString(), "walk") << "once, at the first completion";

    // Again with a skin, on the same component: the scale rule with a given x and no mirror.
    PModule::AnimNode again;
    again.name = "hero";
    again.scaleX = 2;
    again.dir = 1;
    again.skinName = "gold";
    // The second call carries nothing over from the first. scaleX is 2 times a dir of 1, the unset
    // scaleY goes back to 1 instead of staying 2, and the looping walk is gone.
    PSpineCtr::SetByNode(sa.get(), again);
    EXPECT_FLOAT_EQ(sa->GetSkeleton()->scaleX, 2);
    EXPECT_FLOAT_EQ(sa->GetSkeleton()->scaleY, 1);
    EXPECT_EQ(sa->GetSkeleton()->Skin()->Name(), "gold");
    EXPECT_FALSE(sa->AnimationState()->Current(0)) << "no animation named: the reset left the tracks empty";

    // Not found, or a file of another kind: logged, and the component keeps no skeleton.
    again.name = "wrong";
    // The data is looked up as the name plus "_SkeletonData.asset". The node comes back even
    // though loading failed, so a non-null result does not prove a valid skeleton; null is for a
    // node without a skeleton component or a child that is not found.
    EXPECT_EQ(PSpineCtr::SetByNode(node.get(), again), node.get());
    EXPECT_FALSE(sa->IsValid());
    EXPECT_TRUE(Logged("PSpineCtr: no skeleton data wrong_SkeletonData.asset"));
    EXPECT_EQ(PSpineCtr::SetByNode(engine::Node::Create("Bare").get(), again), nullptr);
    EXPECT_EQ(PSpineCtr::SetByNode(node.get(), "Nobody", again), nullptr);
}

TEST_F(Files, NewByNodeMakesWorldOrUiSkeletonNodes) {
    auto parent = engine::Node::Create("Parent");
    parent->SetLocalPosition({100, 0, 0});
    PModule::AnimNode a;
    a.name = "hero";
    a.anim = "wave";
    engine::Node* world1 = PSpineCtr::NewByNode(1, a, nullptr, parent.get());
    ASSERT_TRUE(world1);
    EXPECT_EQ(world1->GetParent(), parent.get());
    // The parent stands at x = 100. A node that kept its world position at the origin would read
    // -100 here.
    EXPECT_FLOAT_EQ(world1->GetLocalPosition().x, 0) << "placed in the parent's space";
    auto sa = world1->GetComponent<engine::WorldSkeleton>();
    ASSERT_TRUE(sa);
    EXPECT_EQ(sa->updateWhenInvisible, engine::SkeletonInvisibleUpdate::Nothing);
    EXPECT_EQ(sa->AnimationState()->Current(0)->AnimationName(), "wave");
    // Type 1 gave a world skeleton above; 0 and 2 both give a UI skeleton.
    for (int type : {0, 2}) {
        engine::Node* ui = PSpineCtr::NewByNode(type, a, nullptr, parent.get());
        ASSERT_TRUE(ui);
        auto sg = ui->GetComponent<engine::UiSkeleton>();
        ASSERT_TRUE(sg) << type;
        EXPECT_TRUE(sg->allowMultipleCanvasRenderers);
        EXPECT_EQ(sg->GetMaterial()->GetName(), "SkeletonGraphicDefault_Custom");
    }
    a.name = "missing";
    EXPECT_EQ(PSpineCtr::NewByNode_Sa(a), nullptr) << "an animation named and no valid skeleton";
    // The data is still missing, but clearing the animation is enough to turn null into a node. A
    // caller who names no animation has to check the skeleton itself.
    a.anim.clear();
    EXPECT_NE(PSpineCtr::NewByNode_Sg(a), nullptr) << "without an animation the node is returned as it is";
}

// A world skeleton showing the hero, for the slot, skin and look operations.
struct Slots : Files {
    // Has to come before sa, which is created on it during member initialisation.
    std::shared_ptr<engine::Node> node = engine::Node::Create("Hero");
    std::shared_ptr<engine::WorldSkeleton> sa = node->AddComponent<engine::WorldSkeleton>();
    Slots() {
        PModule::AnimNode a;
        a.name = "hero";
        PSpineCtr::SetByNode(sa.get(), a);
    }
    engine::Skeleton& Skel() { return *sa->GetSkeleton(); }
    std::string Weapon() {
        // Index 1 is the weapon slot of the hero's data, so these tests depend on the slot order
        // there. An empty slot and an attachment without a region both read as "(none)".
        const auto& s = Skel().Slots()[1];
        return s.attachment && s.attachment->region ? s.attachment->region->name : "(none)";
    }
    // Null stands for a missing bundle as well as a missing key. The returned shared_ptr keeps the
    // object allocated, so a test can still ask IsLive after the engine has destroyed it.
    std::shared_ptr<engine::Object> Stored(const std::string& key) {
        base::Value v;
        auto bdl = node->GetComponent<PModule::PNodeBdl>();
        return bdl && bdl->TryGetCustomData(key, v) ? v.As<engine::Object>() : nullptr;
    }
};

TEST_F(Slots, ChangeSlotResSwitchesOrBuildsSkinsAndAFailureAppliesNothing) {
    EXPECT_EQ(Weapon(), "sword");
    // "x", "y" and "z" name no resource, slot or attachment of the hero. The call succeeds all the
    // same, which shows that they are not looked up when the skin exists.
    EXPECT_TRUE(PSpineCtr::ChangeSlotRes(sa.get(), "x", "y", "z", "gold"));
    EXPECT_EQ(Weapon(), "gem") << "an existing skin is only switched to";
    EXPECT_TRUE(PSpineCtr::ChangeSlotRes(sa.get(), "x", "y", "z", ""));
    EXPECT_EQ(Weapon(), "sword") << "an empty name is the default skin, whatever the rest";

    // The final true forces a build although "gold" exists, and the new skin takes over that name.
    EXPECT_TRUE(PSpineCtr::ChangeSlotRes(node.get(), "", "gem", "weapon", "sword", "gold", true));
    EXPECT_EQ(Skel().Skin()->Name(), "gold");
    EXPECT_EQ(Weapon(), "gem") << "forced: a new skin from the region";

    // Each failure logs its one line, returns false and leaves the skin alone.
    const std::string e = "PSpineCtr.ChangeSlotRes Error:";
    // Entries at the same index of the three lists belong together. A name ending in ".png" is
    // tried as a sprite and then, without the extension, as a region, and fails as FindRegion1; a
    // plain name goes straight to the regions and fails as FindRegion2. The fourth case breaks at
    // its third entry after two good ones. The fifth has two resources but one attachment, so its
    // message carries no attachment name.
    const struct {
        std::vector<std::string> res, slots, attach;
        std::string message;
    } cases[] = {
        {{"gem"}, {"weapon"}, {"axe"}, e + "找不到axe的attachment"},
        {{"nope"}, {"weapon"}, {"sword"}, e + "FindRegion2 nope失败"},
        {{"none.png"}, {"weapon"}, {"sword"}, e + "FindRegion1 none失败"},
        {{"badge.png", "gem", "nope"},
         {"weapon", "body", "weapon"},
         {"sword", "body", "sword"},
         e + "FindRegion2 nope失败"},
        {{"gem", "gem"}, {"weapon"}, {"sword"}, e + "找不到的attachment"},
    };
    for (const auto& c : cases) {
        console.Clear();
        EXPECT_FALSE(PSpineCtr::ChangeSlotRes(sa.get(), c.res, c.slots, c.attach, "made", true)) << c.message;
        EXPECT_TRUE(Logged(c.message)) << console.Text();
        EXPECT_EQ(Skel().Skin()->Name(), "gold") << c.message;
    }
    // The extension-less fallback finds the region when no sprite has that name.
    EXPECT_TRUE(PSpineCtr::ChangeSlotRes(sa.get(), "body.png", "weapon", "sword", "fallback", true));
    // No sprite is called "body.png", so the extension was cut off and the region "body" used.
    EXPECT_EQ(Weapon(), "body");
    EXPECT_FALSE(
        PSpineCtr::ChangeSlotRes(static_cast<engine::Component*>(nullptr), "gem", "weapon", "sword", "x"));
}

TEST_F(Slots, RepackedResultsStayOnTheBundleUntilTheNextRepackOrItsEnd) {
    EXPECT_TRUE(PSpineCtr::ChangeSlotRes(sa.get(), "badge.png", "weapon", "sword", "badge", true, true));
    // A repacked skin gets this fixed name, not the "badge" that was passed, and the keys of the
    // stored material and texture begin with it.
    EXPECT_EQ(Skel().Skin()->Name(), "repackedskin");
    auto mat = Stored("repackedskin_mat");
    auto tex = Stored("repackedskin_atlas");
    ASSERT_TRUE(mat && tex);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Material>(mat));
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Texture>(tex));

    EXPECT_TRUE(PSpineCtr::ChangeSlotRes(sa.get(), std::vector<std::string>{"star.png", "badge.png"},
                                         {"weapon", "body"}, {"sword", "body"}, "both", true, true));
    // The test's own pointers still hold both objects, so IsLive is what tells that the engine
    // destroyed them. Code that keeps the material across a repack ends up with a dead one and
    // must fetch it again.
    EXPECT_FALSE(mat->IsLive()) << "the second repack destroyed the first pair";
    EXPECT_FALSE(tex->IsLive());
    auto mat2 = Stored("repackedskin_mat");
    ASSERT_TRUE(mat2 && mat2->IsLive());

    // One region entry anywhere in the batch: no repack, the stored pair stays.
    EXPECT_TRUE(PSpineCtr::ChangeSlotRes(sa.get(), std::vector<std::string>{"badge.png", "gem"},
                                         {"weapon", "body"}, {"sword", "body"}, "mixed", true, true));
    // "badge.png" is a sprite but "gem" is a region. Without a repack the skin keeps the name it
    // was asked to have.
    EXPECT_EQ(Skel().Skin()->Name(), "mixed");
    EXPECT_EQ(Stored("repackedskin_mat"), mat2);

    // The bundle's end destroys the pair with it.
    engine::DestroyImmediate(node.get());
    EXPECT_FALSE(mat2->IsLive());
}

TEST_F(Slots, SkinsGreyAndMaterials) {
    PSpineCtr::SetSkinByName(node.get(), "", "gold");
    EXPECT_EQ(Weapon(), "gem");
    // Leaving the name out selects the default skin, which takes the weapon from "gem" back to
    // "sword".
    PSpineCtr::SetSkinByName(sa.get());
    EXPECT_EQ(Weapon(), "sword");

    PSpineCtr::SetGray(node.get(), "", 0.5f);
    auto mr = node->GetComponent<engine::MeshRenderer>();
    // For a world skeleton the grey value goes to the renderer as a float parameter.
    EXPECT_FLOAT_EQ(mr->GetParameters().GetFloat("_GrayPhase"), 0.5f);

    auto key = sa->GetDataAsset()->PrimaryMaterial();
    PSpineCtr::ChangeMat(sa.get(), "red.mat");
    // The override is filed under the primary material of the data, so that same key is needed to
    // read it. Passing 1 as the last argument below takes the override away again.
    ASSERT_TRUE(sa->GetMaterialOverride(key));
    EXPECT_EQ(sa->GetMaterialOverride(key)->GetName(), "red");
    PSpineCtr::ChangeMat(sa.get(), "red.mat", 1);
    EXPECT_FALSE(sa->GetMaterialOverride(key));

    // A UI skeleton changes its material instead.
    auto ui = engine::Node::Create("Ui");
    auto sg = ui->AddComponent<engine::UiSkeleton>();
    PModule::AnimNode a;
    a.name = "hero";
    PSpineCtr::SetByNode(sg.get(), a);
    // For a UI skeleton the value picks a whole material: 0 the primary one, 0.5 the grey one, and
    // 2 a different look, not a stronger grey.
    const std::pair<float, std::string> looks[] = {{0, sg->GetDataAsset()->PrimaryMaterial()->GetName()},
                                                   {0.5f, "mat_spsg_gray"},
                                                   {2, "mat_spsg_ghost"}};
    for (const auto& [value, name] : looks) {
        PSpineCtr::SetGray(sg.get(), value);
        EXPECT_EQ(sg->GetMaterial()->GetName(), name) << value;
    }
}

TEST_F(Slots, MixesAreSharedByTheRigAndResetsKeepOrClearTracks) {
    auto* st = sa->AnimationState().get();
    PSpineCtr::SpineMix(st, "walk", "wave", 0.3f);
    EXPECT_FLOAT_EQ(st->MixTable()->GetMix("walk", "wave"), 0.3f);
    st->PlayAnimation(0, "walk", true);
    sa->Advance(0.5f);
    // Shows that the walk has turned the bone. If it had not moved, the check for rotation 0 at
    // the end would pass without a reset.
    EXPECT_NE(Skel().Bones()[1].rotation, 0);
    PSpineCtr::ResetAnim(sa.get(), false);
    EXPECT_TRUE(st->Current(0)) << "slots reset, tracks kept";
    // The flag left out means that the tracks are cleared too.
    PSpineCtr::ResetAnim(sa.get());
    EXPECT_FALSE(st->Current(0));
    EXPECT_FLOAT_EQ(Skel().Bones()[1].rotation, 0) << "bones in the setup pose";
    PSpineCtr::ResetAnim(static_cast<engine::Component*>(nullptr));
}

}  // namespace
