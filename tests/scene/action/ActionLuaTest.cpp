/*
 * Drives the registered actions from Lua scripts and checks what crosses the border between script
 * and engine. The fixture lets `PLuaCtr` make the state and puts the target node into the global
 * `node`; scripts then start actions and keep results in globals, which the tests read back with
 * `Eval`. Tables go in as vectors, lists and keys, functions as callbacks, and numbers as ids,
 * ease types and carries. Time moves in steps of 0.25 s, the first of them inside the start call.
 */
#include <gmock/gmock.h>

#include "core/PNodeScheduleBdl.h"
#include "engine/object/TypeBinding.h"
#include "lua/LuaTestSupport.h"
#include "lua/PLuaCtr.h"
#include "scene/SceneTypes.h"
#include "scene/action/PActionBdl.h"

namespace {

using base::Value;
using engine::Node;
using engine::Vector3;
using testing::HasSubstr;

// The game's Lua state, made by PLuaCtr, over the registered actions; the node is handed to
// the script as `node`.
struct ActionLua : luatest::LuaFixture {
    std::shared_ptr<Node> node;
    std::shared_ptr<PModule::PLuaCtr> lua;

    ActionLua() {
        PModule::RegisterSceneTypes();
        lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>();
        EXPECT_TRUE(lua && lua->CreateState());
        // Points the inherited environment at the controller's state, so `Run` and `Eval` work on
        // the state that the actions are bound in. It is a second handle, which a test that closes
        // the state must release.
        env = lua->GetLuaState();
        node = Node::Create("target");
        // Set before any step is made, because the call that starts an action already advances it
        // by this much.
        world.Engine().GetTime().frameDelta = 0.25f;
        // A setter in Lua turns the object passed from C++ into a global that later scripts can
        // name.
        Run("function __setNode(n) node = n end");
        Value n(std::static_pointer_cast<base::Object>(node));
        std::string error;
        EXPECT_TRUE(Env().CallPath("__setNode", std::span<const Value>(&n, 1), nullptr, &error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.25);
    }
};

TEST_F(ActionLua, AScriptRunsASequenceThroughTheFacade) {
    Run(R"(
        calls, ends = 0, {}
        list = {PMoveTo.Create(1, {x = 4, y = 0, z = 0}, PEaseType.QuadEaseOut),
                PFunc.Create(function() calls = calls + 1 end)}
        seq = PSequence.Create(list)
        id = PActionCtr.RunPAction(node, seq, function(flag) ends[#ends + 1] = flag end)
    )");
    EXPECT_EQ(Eval("id").AsInt(), 1);
    // The first quarter is written before any frame: eased out it is 0.25 * (2 - 0.25) = 0.4375,
    // and 0.4375 * 4 = 1.75.
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 1.75f);
    Frames(6);
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 4);
    EXPECT_EQ(Eval("calls").AsInt(), 1);
    // Yields the flag if there was exactly one callback and false otherwise, so one expression
    // checks count and value.
    EXPECT_EQ(Eval("#ends == 1 and ends[1]").AsInt(), 1);
    // The script's table became a list of the group's own: the table is untouched, the
    // group's list is emptied at the end.
    EXPECT_EQ(Eval("#list").AsInt(), 2);
    EXPECT_EQ(Eval("#seq.actions").AsInt(), 0);
    // The instant call adds nothing to the move's 1 s, and the sum outlives the emptied list.
    EXPECT_EQ(Eval("seq.time").AsDouble(), 1.0);
}

TEST_F(ActionLua, EnumsCurvesConstructorsAndSamplersAreReachable) {
    EXPECT_EQ(Eval("PEaseType.BackEaseOut").AsInt(), 37);
    EXPECT_EQ(Eval("PActionType.Spawn").AsInt(), 27);
    EXPECT_DOUBLE_EQ(Eval("PEase.GetEaseFunc(PEaseType.QuadEaseIn)(0.5, 0, 1, 1)").AsDouble(), 0.25);
    // A number that is no ease type gives the linear curve instead of an error.
    EXPECT_DOUBLE_EQ(Eval("PEase.GetEaseFunc(99)(0.5, 0, 1, 1)").AsDouble(), 0.5);
    // At 0.5 the second arc applies: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, within the
    // tolerance of the rounded value.
    EXPECT_NEAR(Eval("PEase.BounceEaseOut(0.5, 0, 1, 1)").AsDouble(), 0.76562, 1e-5);
    EXPECT_EQ(Eval("PEase.ReverseEaseType(PEaseType.QuadEaseOut)").AsInt(), 2);

    // A single number scales every axis, so `y` is 2 although no vector was given.
    EXPECT_DOUBLE_EQ(Eval("PScaleTo.New(1, 2).endVector.y").AsDouble(), 2);
    EXPECT_DOUBLE_EQ(Eval("PScaleTo.Create(1, {x = 1, y = 2, z = 3}).endVector.z").AsDouble(), 3);
    EXPECT_EQ(Eval("PMoveBy.New(1, {x = 1, y = 0, z = 0}):Reverse().deltaVector.x").AsDouble(), -1);
    EXPECT_EQ(Eval("PShake.Create(1, 3, 5, {x = 1, y = 0.5, z = 0}).actionType").AsInt(), 19);
    EXPECT_EQ(Eval("PCountTo.New(1, 0, 10, 5, function() end).dt").AsDouble(), -1);
    // Angles beyond half a turn are brought back by a full one: 190 - 360 = -170.
    EXPECT_EQ(Eval("PRotateTo.AdjustEuler({x = 190, y = -190, z = 540}).x").AsDouble(), -170);

    // Two control points make a straight line, so a quarter of the way from 0 to 2 is 0.5.
    Run("p, l = PActionUtil.BezerAt({{x = 0, y = 0, z = 0}, {x = 2, y = 0, z = 0}}, 0.25)");
    EXPECT_DOUBLE_EQ(Eval("p.x").AsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Eval("l[1].x").AsDouble(), 0.5);  // the overwritten list comes back
    // Six segments have seven points, as both ends are included.
    EXPECT_EQ(Eval("#PActionUtil.CardinalSpline({{x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}}, 6)").AsInt(),
              7);
    // A count this large is refused with an error the script can see, before two billion points
    // are built.
    EXPECT_THAT(RunFails("PActionUtil.QuadBezier({}, {}, {}, 2000000000)"), HasSubstr("above the limit"));
}

TEST_F(ActionLua, KeysPausesStopsAndCountsWorkFromScripts) {
    Run(R"(
        flags, values = {}, {}
        local function note(f) flags[#flags + 1] = f end
        keyed = PActionCtr.RunPAction(node, PDelay.Create(10), note, false, "k")
        bare = PActionCtr.RunPAction(node, PDelay.Create(10), note)
        PActionCtr.PausePActionsAll(node, {"k"})
        paused = PActionCtr.RunPAction(node, PDelay.Create(10), note, false, "k")
        count = PActionCtr.RunPAction(node, PCountTo.Create(0.5, 0, 10, -1, function(v) values[#values + 1] = v end), note)
    )");
    // The pausing call returns the action itself, which gives the script access to the flag of an
    // action it knows by id.
    EXPECT_TRUE(Eval("PActionCtr.PausePAction(node, paused).isPause").AsBool());
    // The count over 0.5 s writes 5 in the start call and 10 in the first frame, then calls back
    // in the second, which puts the 1 into `flags`.
    Frames(2);
    EXPECT_EQ(Eval("#values").AsInt(), 2);
    EXPECT_DOUBLE_EQ(Eval("values[2]").AsDouble(), 10);
    // `false` stands for the null key, since a nil cannot be kept as an entry of a Lua list.
    Run("PActionCtr.StopPActionsAll(node, {false})");  // the ones run without a key
    EXPECT_EQ(Eval("table.concat(flags, ',')").AsString(), "1,0");
    // The two left are the ones run under "k"; both are paused, and neither has called back.
    EXPECT_EQ(node->GetComponent<PModule::PActionBdl>()->ActionCount(), 2u);
    Run("stopped = PActionCtr.StopPAction(node, keyed)");
    EXPECT_FALSE(Eval("stopped.runningFlag").AsBool());
    EXPECT_TRUE(Eval("PActionCtr.StopPAction(node, keyed) == nil").AsBool());
}

TEST_F(ActionLua, CallbacksThatRaiseAreLoggedOnceAndOnesOfAClosedStateAreInert) {
    Run(R"(
        raised = 0
        PActionCtr.RunPAction(node, PFunc.Create(function() error("in the call") end),
                              function(flag) raised = raised + 1; error("in the callback") end)
    )");
    // An error inside the called function does not stop the action from ending: its callback still
    // runs, once.
    EXPECT_EQ(Eval("raised").AsInt(), 1);
    EXPECT_TRUE(Logged("in the call"));
    EXPECT_TRUE(Logged("in the callback"));

    Run("PActionCtr.RunPAction(node, PDelay.Create(10), function(flag) hit = true end)");
    // The test's own handles go first, so that they do not keep the state or its controller alive
    // past the destruction.
    env.reset();
    lua.reset();
    PModule::PSltCtr::DestroySlt<PModule::PLuaCtr>();
    world.Step(0.25);                             // the retired state closes at the end of the frame
    world.Engine().DestroyImmediate(node.get());  // the pending callback finds its state gone
    EXPECT_EQ(world.Errors().size(), 0u);
}

// A script can play an action or wait inside one as a routine it hands on; the carry crosses as a
// number, in and out.
TEST_F(ActionLua, PlayAndWaitGiveRoutinesThatCarryTheOverrunAsANumber) {
    // A plain component is enough to drive the routines, as no action host takes part in this
    // test.
    auto host = node->AddComponent<engine::Component>();
    // The script sets `runningFlag` itself because the move is played directly, without
    // `RunPAction`. Dropping `move` and collecting leaves the routine as what keeps the action
    // alive.
    Run(R"(
        over = nil
        move = PMoveTo.Create(1, {x = 4, y = 0, z = 0})
        move.runningFlag = true
        played = move:Play(node, function(o) over = o end, 0.6)
        waited = PMoveTo.Create(1, {x = 1, y = 0, z = 0}):WaitForSecond(0.5)
        move = nil
        collectgarbage()
    )");
    for (const char* name : {"played", "waited"}) {
        auto r = std::dynamic_pointer_cast<PModule::PRoutineObj>(Eval(name).AsObject());
        ASSERT_TRUE(r && r->Valid()) << name;
        // `Take` moves the routine out of its script object and into the component, so this can be
        // done once per object.
        host->StartRoutine(r->Take());
    }
    Frames(3);
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 4) << "the routine kept the collected action alive";
    EXPECT_NEAR(Eval("over").AsDouble(), 0.1, 1e-5) << "0.6 in, then two frames of 0.25 for a 1 s move";
}

}  // namespace
