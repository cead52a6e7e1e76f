#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::ClipEvent;

// Takes clip events by function name and records them as "function:parameter".
class EventLog : public engine::Component {
public:
    std::vector<std::string> seen;
    void Hit(std::string s) { seen.push_back("Hit:" + s); }
    void Count(int i) { seen.push_back("Count:" + std::to_string(i)); }
    void Bare() { seen.push_back("Bare"); }
    // Destroys its node from inside an event.
    void Die(std::string) { engine::Engine::Current().DestroyImmediate(GetNode()); }
};

void RegisterEventLog() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentClass<EventLog>("test.EventLog", "test")
        .Base<engine::Component>()
        .Method("Hit", &EventLog::Hit)
        .Params({"s"})
        .Method("Count", &EventLog::Count)
        .Params({"i"})
        .Method("Bare", &EventLog::Bare)
        .Method("Die", &EventLog::Die)
        .Params({"s"});
}

constexpr const char* kController = R"({
  "clips": [
    {"name": "idle", "length": 1, "loop": true,
     "events": [{"time": 0, "function": "Hit", "text": "start"}, {"time": 0.5, "function": "Count", "int": 7},
                {"time": 1, "function": "Hit", "text": "end"}]},
    {"name": "jump", "length": 0.5,
     "events": [{"time": 0.25, "function": "Bare"}, {"time": 0.5, "function": "Hit", "text": "landed"}]}],
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "speed", "type": "float", "default": 2},
                 {"name": "grounded", "type": "bool", "default": true}],
  "layers": [{"name": "Base", "default": "idle", "states": [
    {"name": "idle", "clip": "idle", "transitions": [{"to": "jump", "conditions": [{"parameter": "go"}]}]},
    {"name": "jump", "clip": "jump", "transitions": [{"to": "idle", "exitTime": 1}]}]}]
})";

struct AnimatorFixture : ::testing::Test {
    test::World w;
    std::shared_ptr<engine::Node> node = engine::Node::Create("Hero");
    std::shared_ptr<EventLog> log;
    std::shared_ptr<Animator> anim;

    AnimatorFixture() {
        RegisterEventLog();
        log = node->AddComponent<EventLog>();
        anim = node->AddComponent<Animator>();
        std::string error;
        auto c = AnimatorController::Read(kController, "hero", error);
        EXPECT_TRUE(c) << error;
        anim->SetController(c);
    }
    std::vector<std::string> Take() { return std::exchange(log->seen, {}); }
};

TEST_F(AnimatorFixture, EventsOfTheTimePassedFireInClipOrderAndLoopsWrap) {
    using V = std::vector<std::string>;
    w.Step(0.25);
    EXPECT_EQ(Take(), V{"Hit:start"}) << "the start of a state that has just begun";
    w.Step(0.25);
    EXPECT_EQ(Take(), V{"Count:7"}) << "an event exactly at the new time fires";
    w.Step(0.75);
    EXPECT_EQ(Take(), (V{"Hit:end", "Hit:start"})) << "the end, then the start of the next cycle";
    // A frame longer than two cycles walks every cycle in order.
    w.Step(2.0);
    EXPECT_EQ(Take(), (V{"Count:7", "Hit:end", "Hit:start", "Count:7", "Hit:end", "Hit:start"}));
    EXPECT_EQ(anim->CurrentStateName(), "idle");
}

TEST_F(AnimatorFixture, TriggersMoveStatesAndAClipWithoutLoopStopsAtItsEnd) {
    using V = std::vector<std::string>;
    w.Step(0.1);
    Take();
    EXPECT_FALSE(anim->BoolValue("go"));
    anim->RaiseTrigger("go");
    EXPECT_TRUE(anim->BoolValue("go"));
    w.Step(0.3);
    EXPECT_EQ(anim->CurrentStateName(), "jump");
    EXPECT_FALSE(anim->BoolValue("go")) << "the transition used the trigger up";
    EXPECT_EQ(Take(), V{"Bare"});
    w.Step(1.0);
    EXPECT_EQ(Take(), V{"Hit:landed"}) << "stops at the end: the last event once";
    w.Step(0.1);
    EXPECT_EQ(anim->CurrentStateName(), "idle") << "the exit time took it back";
    EXPECT_EQ(Take(), V{"Hit:start"});

    // Parameters of another type or name change nothing.
    anim->RaiseTrigger("speed");
    anim->SetBoolValue("nothing", true);
    EXPECT_EQ(anim->FloatValue("speed"), 2);
    EXPECT_TRUE(anim->BoolValue("grounded"));
    EXPECT_FALSE(anim->BoolValue("nothing"));

    // Playing at a normalised time, speed scaling, and a paused animator.
    EXPECT_TRUE(anim->PlayState("jump", -1, 0.6f));
    EXPECT_FALSE(anim->PlayState("fly"));
    anim->speed = 0;
    w.Step(1.0);
    EXPECT_EQ(Take(), V{}) << "a stopped animator passes no time";
    EXPECT_FLOAT_EQ(anim->CurrentNormalizedTime(), 0.6f);
}

TEST_F(AnimatorFixture, AnEventForOneComponentReachesOnlyItAndADyingNodeEndsTheFrame) {
    auto other = node->AddComponent<EventLog>();
    auto clip = anim->GetController()->clips[0];
    ClipEvent e;
    e.time = 0.1f;
    e.call = "Hit";
    e.textArg = "mine";
    e.receiver = other->GetObjectId();
    clip->InsertEvent(e);
    w.Step(0.2);
    EXPECT_EQ(Take(), std::vector<std::string>{"Hit:start"});
    EXPECT_EQ(other->seen, (std::vector<std::string>{"Hit:start", "Hit:mine"}));

    ClipEvent die;
    die.time = 0.3f;
    die.call = "Die";
    clip->InsertEvent(die);
    w.Step(0.2);
    EXPECT_FALSE(node->IsLive());
    EXPECT_TRUE(w.Errors().empty());
}

TEST(AnimatorFiles, BadControllersAndClipsAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[1]", "must be an object"},
        {R"({"clips": [{"length": 1}]})", "has no \"name\""},
        {R"({"clips": [{"name": "a", "length": -1}]})", "must not be negative"},
        {R"({"parameters": [{"name": "p", "type": "vector"}]})", "unknown type"},
        {R"({"layers": [{"states": [{"name": "s", "clip": "none"}]}]})", "no clip \"none\""},
        {R"({"layers": [{"default": "x", "states": []}]})", "no default state"},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "t", "conditions": [{"mode": "most"}]}]}]}]})",
         "unknown mode"},
        {"{\"clips\": [{\"name\": \"a\", \"events\": [{\"time\": 1}]}]}", "has no \"function\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Read(c.text, "bad", error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    auto clip = engine::AnimationClip::Read(R"({"length": 2, "loop": true, "events": [
        {"time": 1.5, "function": "B"}, {"time": 0.5, "function": "A"}]})",
                                            "run", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->GetName(), "run");
    EXPECT_EQ(clip->Events()[0].call, "A") << "kept in time order";
    EXPECT_FALSE(engine::AnimationClip::Read("not json", "x", error));
}

}  // namespace
