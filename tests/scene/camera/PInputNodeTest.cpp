/*
 * Plays touch scripts against one input node and compares the press, sweep, pan and zoom events it
 * raises with one expected string per frame; an empty string means a frame without events. The
 * trace gathers the calls of the listeners during a frame and is closed after it. Scripted frames
 * last a quarter of a second, which is where the times in the expected strings come from. Further
 * tests cover touches over the UI, extreme positions, and adding and removing listeners from a
 * script.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scene/SceneFixture.h"
#include "scene/camera/CameraTestSupport.h"

namespace {

using cameratest::Trace;
using test::Cancel;
using test::Down;
using test::Hold;
using test::Move;
using test::TouchScript;
using test::Up;
using V = std::vector<std::string>;

struct PInputNodeTest : scenetest::SceneFixture {
    // Must be declared before input, whose initialiser adds the component to this node.
    std::shared_ptr<engine::Node> node = engine::Node::Create("input");
    std::shared_ptr<PModule::PInputNode> input = node->AddComponent<PModule::PInputNode>();
    Trace trace;

    PInputNodeTest() {
        world.Step();  // the node starts
        trace.base = world.Engine().GetTime().realSinceStart;
        cameratest::Listen(*input, trace);
    }
    // Closes one trace entry after each frame and returns all entries since the list was last
    // cleared, so frames of an earlier call come back too unless the caller clears them.
    V Play(const TouchScript& script) {
        script.Run(world, [this](std::size_t) { trace.EndFrame(); });
        return trace.frames;
    }
};

struct ScriptCase {
    const char* name;
    TouchScript script;
    V expected;
};

TEST_F(PInputNodeTest, OneAndTwoFingerStrokesGiveTheirEventsFrameByFrame) {
    // A touch opens a press and a sweep together; moving cancels the press (type 0), and lifting
    // without a move cancels the sweep. Pan and sweep steps are old minus new, so 100 to 110 is
    // -10, but the closing sweep holds end minus start: (130,90) - (100,100) = (30,-10). Zoom is
    // the change in finger distance: 90 to 110 apart gives 20. After a pinch the remaining
    // finger's first move raises nothing.
    const std::vector<ScriptCase> cases = {
        {"tap",
         {{Down(0, 100, 100)}, {Hold(0)}, {Up(0)}},
         {"press 1 (100,100) 0.25; sweep 1 (100,100) - 0.25", "", "press 3 (100,100) 0.5; sweep 0 - - 0"}},
        {"drag",
         {{Down(0, 100, 100)}, {Move(0, 110, 100)}, {Move(0, 130, 90)}, {Up(0)}},
         {"press 1 (100,100) 0.25; sweep 1 (100,100) - 0.25",
          "press 0 - 0; pan (-10,0); sweep 2 (110,100) (-10,0) 0.25",
          "pan (-20,10); sweep 2 (130,90) (-20,10) 0.5", "sweep 3 (130,90) (30,-10) 0.75"}},
        {"second finger during a drag, then the first finger alone again",
         {{Down(0, 100, 100)},
          {Move(0, 110, 100)},
          {Down(1, 200, 100)},
          {Move(0, 100, 100), Move(1, 210, 100)},
          {Move(1, 220, 100)},
          {Hold(0), Hold(1)},
          {Up(1)},
          {Move(0, 90, 100)},
          {Move(0, 80, 100)},
          {Up(0)}},
         {"press 1 (100,100) 0.25; sweep 1 (100,100) - 0.25",
          "press 0 - 0; pan (-10,0); sweep 2 (110,100) (-10,0) 0.25", "sweep 0 - - 0", "zoom 20", "zoom 10",
          "", "", "", "pan (10,0); sweep 2 (80,100) (10,0) 2", "sweep 3 (80,100) (-20,0) 2.25"}},
        {"a second finger cancels a press; a touch after a pinch starts a sweep",
         {{Down(0, 100, 100)},
          {Down(1, 300, 100)},
          {Move(1, 280, 100)},
          {Up(0), Up(1)},
          {Down(0, 50, 50)},
          {Up(0)}},
         {"press 1 (100,100) 0.25; sweep 1 (100,100) - 0.25", "press 0 - 0", "zoom -20", "",
          "sweep 1 (50,50) - 1.25", "sweep 3 (50,50) (0,0) 0.25"}},
        {"a first frame that already moves", {{Move(0, 10, 10)}, {Up(0)}}, {"", ""}},
        {"cancelled touches change nothing",
         {{Down(0, 100, 100)}, {Cancel(0)}, {Down(0, 120, 100)}, {Up(0)}},
         {"press 1 (100,100) 0.25; sweep 1 (100,100) - 0.25", "", "press 2 (120,100) 0.5",
          "press 3 (120,100) 0.75; sweep 0 - - 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.frames.clear();
        // The clock runs on from case to case. Taking the base again makes a touch in the first
        // frame read 0.25 each time.
        trace.base = world.Engine().GetTime().realSinceStart;
        EXPECT_EQ(Play(c.script), c.expected);
        world.Step();  // lets the last touch go
    }
}

// The panel covers 440 to 640 by 860 to 1060. A touch that begins there raises nothing, and one
// that begins outside goes silent once it is over the panel. Its release there is not seen either,
// so the next touch continues the open press: type 2, three frames or 0.75 s after it began.
TEST_F(PInputNodeTest, TouchesOverTheUiAreLeftToTheUi) {
    auto canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::UiRaycaster>();
    auto img = engine::Node::Create("panel", canvas.get());
    img->AddComponent<engine::Image>();
    img->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    world.Step();
    trace.base = world.Engine().GetTime().realSinceStart;
    // The centre of the screen is under the panel.
    EXPECT_EQ(Play({{Down(0, 540, 960)},
                    {Move(0, 560, 960)},
                    {Up(0)},
                    {Down(0, 100, 100)},
                    {Move(0, 540, 960)},
                    {Up(0)},
                    {Down(0, 100, 120)},
                    {Up(0)}}),
              (V{"", "", "", "press 1 (100,100) 1; sweep 1 (100,100) - 1", "", "", "press 2 (100,120) 0.75",
                 "press 3 (100,120) 1; sweep 0 - - 0"}));
}

// The large values matter for their differences: 3e38 minus -3e38 does not fit in a float and
// would become infinite. Three fingers at once raise no events at all.
TEST_F(PInputNodeTest, BadPositionsAndManyFingersNeverReachTheListeners) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Play({{Down(0, nan, 100)},
                    {Up(0)},
                    {Down(0, 0, 0), Down(1, 3e38f, 3e38f), Down(2, 5, 5)},
                    {Move(0, -3e38f, -3e38f), Move(1, 3e38f, 3e38f), Move(2, 7, 7)},
                    {Up(0), Up(1), Up(2)}}),
              (V{"", "", "", "", ""}));
}

TEST_F(PInputNodeTest, ListenersRunPerAdditionAndTheLastAdditionIsRemoved) {
    Play({{Down(0, 0, 0)}});
    trace.frames.clear();
    Play({});
    Module("Hook", R"(
hits = {}
local function a(d) table.insert(hits, string.format("a%g", d.x)) end
local function b(d) table.insert(hits, string.format("b%g", d.x)) end
function hook(n, step)
  if step == 1 then n.FuncPan:Add(a) n.FuncPan:Add(b) n.FuncPan:Add(a)
  else n.FuncPan:Remove(a) end
end
return {}
)");
    Lua();
    Run("require('Hook')");
    std::string error;
    const std::vector<base::Value> args1{base::Value(input), base::Value(1)};
    ASSERT_TRUE(Lua()->luaState->CallPath("hook", args1, nullptr, &error)) << error;
    // The finger is still down from the first script, so this move pans by 0 - (-1) = 1. The next
    // one pans by -1 - (-3) = 2, and by then the order a, b shows that the later a was removed.
    Play({{Move(0, -1, 0)}});
    const std::vector<base::Value> args2{base::Value(input), base::Value(2)};
    ASSERT_TRUE(Lua()->luaState->CallPath("hook", args2, nullptr, &error)) << error;
    Play({{Move(0, -3, 0)}});
    EXPECT_EQ(Eval("table.concat(hits, ',')").AsString(), "a1,b1,a1,a2,b2");

    // Destroying the node drops its listeners once; the state goes on without them.
    input->DestroyBdl();
    input->DestroyBdl();
    EXPECT_TRUE(input->FuncPan.Empty());
    EXPECT_TRUE(input->FuncSweep.Empty());
}

}  // namespace
