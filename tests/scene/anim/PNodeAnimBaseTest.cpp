/*
 * Checks the base that the animation kinds share. Probe shows when a watched animIdx leads to a
 * play, and how delayed callbacks run and end. The static helpers turn config text into numbers,
 * colours, positions, sizes and rotations, and the tests pin down what happens to the node or the
 * output when a field is unreadable. The text entry SetArgsQueue finds a kind by type name and
 * node path and hands it new lines, returning how many it took or 0. The last test follows the
 * cached component of a bound kind.
 */
#include "scene/anim/kinds/PNodeAnimBase.h"

#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "res/codec/Base64.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"
#include "scene/anim/kinds/PNodeAnimText.h"
#include "scene/ui/PUICtr.h"

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using Base = PModule::PNodeAnimBase<>;
using Strings = Base::Strings;

// A kind that records the index of each play.
class Probe : public PModule::PNodeAnimBase<> {
public:
    std::vector<int> played;
    void PlayAnim() override { played.push_back(animIdx); }
    using PNodeAnimBase<>::ScheduleDelayCallback;
    using PNodeAnimBase<>::UnscheduleDelayCallback;
};

struct KindBase : kindtest::KindFixture {};

TEST_F(KindBase, TheWatchedIndexPlaysOncePerChangeAndARisingResetReplaysInTheSameFrame) {
    auto node = Node::Create("Probe");
    auto probe = node->AddComponent<Probe>();
    world.Step();
    EXPECT_TRUE(probe->played.empty()) << "-1 is where it starts";
    // The second 1 is no change, so three steps give two plays.
    for (int idx : {0, 1, 1}) {
        probe->animIdx = idx;
        world.Step();
    }
    EXPECT_EQ(probe->played, (std::vector<int>{0, 1}));
    probe->resetAnimIdx = true;
    world.Step();
    EXPECT_EQ(probe->played.size(), 3u) << "the change to true replays index 1 in that late update";
    world.Steps(3);
    EXPECT_EQ(probe->played.size(), 3u) << "the flag held true plays nothing more";
    probe->resetAnimIdx = false;
    world.Step();
    // Going back to false plays nothing but arms the flag, so this second rise replays once more.
    probe->resetAnimIdx = true;
    world.Step();
    EXPECT_EQ(probe->played.size(), 4u);

    // Reset puts the index back to -1, which leaves the RestAnim after it nothing to replay.
    probe->Reset();
    world.Step();
    probe->RestAnim();
    world.Step();
    EXPECT_EQ(probe->played.size(), 4u) << "RestAnim with no index plays nothing";
    probe->animIdx = 2;
    world.Step();
    probe->RestAnim();
    world.Step();
    // 0 and the first 1 came from changes, the next two from the rises of the flag, the first 2
    // from a change and the second from RestAnim.
    EXPECT_EQ(probe->played, (std::vector<int>{0, 1, 1, 1, 2, 2}));
    probe->animIdx = -3;
    world.Step();
    EXPECT_EQ(probe->played.back(), -3) << "a change to a negative index still reaches the kind";
}

TEST_F(KindBase, DelayedCallbacksAreKeyedEndWithTheirInterruptFirstAndZeroDelaysRunAtOnce) {
    auto node = Node::Create("Probe");
    auto probe = node->AddComponent<Probe>();
    std::vector<std::string> log;
    auto cb = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    // Logs the key and how the delay ended: 1 when it ran out, 0 when it was cancelled.
    auto icb = [&log](std::int32_t key, std::int32_t normal) {
        log.push_back("end" + std::to_string(key) + ":" + std::to_string(normal));
    };
    // A delay of 0 still uses up a key and still calls the interrupt callback before the action,
    // just as a real delay does.
    EXPECT_EQ(probe->ScheduleDelayCallback(0, cb("now"), 0, icb), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"end1:1", "now"})) << "inside the start call";
    EXPECT_TRUE(probe->delayRoutines.empty());
    EXPECT_EQ(probe->ScheduleDelayCallback(0.5f, cb("half"), 0, icb), 2);
    EXPECT_EQ(probe->ScheduleDelayCallback(0.5f, cb("gone"), 0, icb), 3);
    EXPECT_EQ(probe->ScheduleDelayCallback(1.0f, cb("real"), 1, icb), 4);
    // Cancelling calls the interrupt callback with 0 and drops the action, so "gone" appears
    // nowhere in the log. The second try finds no such key.
    EXPECT_TRUE(probe->UnscheduleDelayCallback(3));
    EXPECT_FALSE(probe->UnscheduleDelayCallback(3));
    // Four steps of 0.125 s make exactly 0.5 s, yet the log still has just its three earlier
    // entries; the callback comes with the fifth step.
    world.Steps(4, 0.125);
    EXPECT_EQ(log.size(), 3u) << "the last frame time is counted off before the wait";
    world.Step(0.125);
    EXPECT_EQ(log, (std::vector<std::string>{"end1:1", "now", "end3:0", "end2:1", "half"}));
    // Key 4 still had part of its 1 s to wait. It ends as cancelled, and "real" is not run.
    probe->UnscheduleAllSchedule();
    EXPECT_EQ(log.back(), "end4:0");
    EXPECT_TRUE(probe->delayRoutines.empty());
}

TEST_F(KindBase, NumbersAreCultureFreeAndFiniteAndSplitsKeepEmptyParts) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // A refused text is checked for the result alone, not for what it leaves in the float. "1e40"
    // is well formed but larger than a float can hold, which is about 3.4e38.
    for (const Case& c :
         {Case{"1.5", true, 1.5f}, Case{" -2 ", true, -2}, Case{"+3e2", true, 300}, Case{".5", true, 0.5f},
          Case{"1,5", false, 0}, Case{"inf", false, 0}, Case{"Infinity", false, 0}, Case{"NaN", false, 0},
          Case{"0x10", false, 0}, Case{"1e40", false, 0}, Case{"", false, 0}, Case{"1.2.3", false, 0}}) {
        float f = 0;
        EXPECT_EQ(Base::ParseFloat(c.text, f), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(f, c.value) << c.text;
        }
    }
    std::int32_t i = 0;
    EXPECT_TRUE(Base::ParseInt(" 42 ", i));
    EXPECT_EQ(i, 42);
    // 2147483648 is one more than the largest signed 32-bit integer.
    for (const char* bad : {"2147483648", "1.0", "0x10", "1,5", ""})
        EXPECT_FALSE(Base::ParseInt(bad, i)) << bad;

    // An empty text gives one empty part, not none, and a separator at the end gives an empty last
    // part. Fields keep their positions that way.
    EXPECT_EQ(Base::Split("", ';'), Strings{""});
    EXPECT_EQ(Base::Split("a;;b;", ';'), (Strings{"a", "", "b", ""}));
    Strings arr;
    // Cuts the line at "&", fills arr with all the fields and returns the first. The empty field
    // in the middle keeps x at position 2.
    EXPECT_EQ(Base::GetConfigStart("7&&x", arr), "7");
    EXPECT_EQ(arr, (Strings{"7", "", "x"}));
    std::string ret;
    EXPECT_TRUE(Base::TryGetValueFromCfgArr(arr, 2, ret));
    EXPECT_EQ(ret, "x");
    EXPECT_FALSE(Base::TryGetValueFromCfgArr(arr, 3, ret));
    EXPECT_FALSE(Base::TryGetValueFromCfgArr(arr, -1, ret));
}

TEST_F(KindBase, ScaleSizeColourVisibilityAndSlopeRotationFields) {
    Open(Child("Box", Rect(10, 10)));
    Node* box = Find("Box");
    ASSERT_TRUE(box);
    auto rect = box->GetComponent<engine::RectTransform>();

    Base::InitConfigScale({"0"}, box, 0);
    EXPECT_EQ(box->GetLocalScale(), (Vector3{1, 1, 1})) << "\"0\" changes nothing";
    Base::InitConfigScale({"2"}, box, 0);
    EXPECT_EQ(box->GetLocalScale(), (Vector3{2, 2, 1}));
    Base::InitConfigScale({"2@3"}, box, 0);
    EXPECT_EQ(box->GetLocalScale(), (Vector3{2, 3, 1}));
    Base::InitConfigScale({"2@3@4"}, box, 0);
    EXPECT_EQ(box->GetLocalScale(), (Vector3{2, 3, 4}));
    Base::InitConfigScale({"x@3"}, box, 0);
    EXPECT_EQ(box->GetLocalScale(), (Vector3{2, 3, 4}));

    Base::InitConfigSize({"30"}, rect.get(), 0);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{30, 30})) << "a square";
    // One readable number is enough for a size: with an unreadable second one, the 40 serves for
    // both sides.
    Base::InitConfigSize({"40@x"}, rect.get(), 0);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{40, 40}));
    Base::InitConfigSize({"50@60"}, rect.get(), 0);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{50, 60}));
    Base::InitConfigSize({"1.5@60"}, rect.get(), 0);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{50, 60})) << "integers only";
    Vector2 size;
    // GetConfigSize follows other rules than InitConfigSize: it takes fractions and insists on two
    // numbers.
    EXPECT_TRUE(Base::GetConfigSize({"1.5@2"}, 0, size));
    EXPECT_EQ(size, (Vector2{1.5f, 2}));
    EXPECT_FALSE(Base::GetConfigSize({"3"}, 0, size));

    engine::Color c;
    EXPECT_TRUE(Base::GetConfigColor({"0.1@0.2@0.3@0.4"}, 0, c));
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    // Three of the four channels are not enough. The output is overwritten even so: a becomes 1
    // and does not keep the 0.4 from the call before.
    EXPECT_FALSE(Base::GetConfigColor({"0.1@0.2@0.3"}, 0, c));
    EXPECT_EQ(c.a, 1.0f) << "opaque black";
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_TRUE(Base::GetConfigColor({"1$1$1$1"}, 0, c, '$'));

    // Even "true" hides the node; of the texts tried here, "1" alone shows it. The node is
    // switched on first so that each text has something to change.
    for (const char* hide : {"0", "true", ""}) {
        box->SetActive(true);
        Base::InitConfigVisible({hide}, box, 0);
        EXPECT_FALSE(box->ActiveFlag()) << hide;
    }
    Base::InitConfigVisible({"1"}, box, 0);
    EXPECT_TRUE(box->ActiveFlag());
    Base::InitConfigVisible({}, box, 0);
    EXPECT_TRUE(box->ActiveFlag()) << "a missing field leaves the node";

    box->SetLocalPosition({0, 0, 0});
    Base::InitConfigRotation({"10@10"}, box, 0);
    EXPECT_NEAR(box->GetLocalEulerAngles().z, 45, 1e-3);
    // 10 / -10 is a slope of -1, so the angle is -45 degrees, where the direction to the point
    // would be 135.
    Base::InitConfigRotation({"-10@10"}, box, 0);
    // -45 and 315 degrees are the same rotation; the remainder brings either form to -45 before
    // the comparison.
    EXPECT_NEAR(std::remainder(box->GetLocalEulerAngles().z, 360.0f), -45, 1e-3)
        << "the slope, not the direction";
    // The point equals the node's position, so the slope would be 0 / 0, which is not a number.
    Base::InitConfigRotation({"0@0"}, box, 0);
    EXPECT_FALSE(std::isnan(box->GetLocalEulerAngles().z)) << "a point on the node keeps the rotation";
    EXPECT_NEAR(std::remainder(box->GetLocalEulerAngles().z, 360.0f), -45, 1e-3);
}

TEST_F(KindBase, PositionsByNumbersByNodePathsAndByAskingLua) {
    // Two nodes named "Twin" at different positions make it visible which match a path picks.
    Open(Child("A", Rect(), Child("Twin", Rect(), "", R"(, "position": [5, 6, 0])")) + "," +
         Child("B", Rect(), Child("Twin", Rect(), "", R"(, "position": [7, 8, 0])")) + "," +
         Child("Box", Rect()));
    Node* box = Find("Box");
    box->SetLocalPosition({1, 2, 3});
    Base::InitConfigPos({"10@20"}, box, 0);
    EXPECT_EQ(box->GetLocalPosition(), (Vector3{10, 20, 0})) << "two numbers replace z";
    Base::InitConfigPos({"1@2@3"}, box, 0);
    EXPECT_EQ(box->GetLocalPosition(), (Vector3{1, 2, 3}));
    for (const char* none : {"0", "1@x", "nowhere"}) {
        Base::InitConfigPos({none}, box, 0);
        EXPECT_EQ(box->GetLocalPosition(), (Vector3{1, 2, 3})) << none;
    }
    Vector2 p;
    EXPECT_FALSE(Base::GetConfigPos({"1@x"}, box, 0, p));
    EXPECT_EQ(p, (Vector2{0, 0}));

    // Anchors: the node's world position through the screen into the parent's rectangle.
    auto expect = [&](Node* anchor, Vector2 offset) {
        const Vector3 s = PModule::PUICtr::World2Screen(anchor->GetPosition(), nullptr);
        return PModule::PUICtr::Screen2Canvas(box, {s.x, s.y}, offset, false, nullptr);
    };
    ASSERT_TRUE(Base::GetConfigPos({"3@4@Pnl"}, box, 0, p));
    EXPECT_EQ(p, expect(panel, {3, 4})) << "numbers then a panel: an offset from its root";
    // The path may leave out A and B, because "Twin" is also found below the panel's direct
    // children. "$$2" asks for the second match.
    ASSERT_TRUE(Base::GetConfigPos({"Pnl@Twin$$2"}, box, 0, p));
    EXPECT_EQ(p, expect(Find("B/Twin"), {0, 0})) << "the second match of the last name";
    ASSERT_TRUE(Base::GetConfigPos({"Pnl@Twin"}, box, 0, p));
    EXPECT_EQ(p, expect(Find("A/Twin"), {0, 0}));
    // With B named in the path, the search for "Twin" starts below it and needs no suffix.
    Base::InitConfigPos({"Pnl@B@Twin"}, box, 0);
    const Vector2 q = expect(Find("B/Twin"), {0, 0});
    EXPECT_EQ(box->GetLocalPosition(), (Vector3{q.x, q.y, 0}));

    // Lua answers what no node names; two coordinates are not an answer.
    Run(R"(PSltCtr.Slt("PNotifyCtr", true):AddNotify("evt_where", function(name, id, args)
        if args[1] == "hero@2" then args[2][1] = "11@12@13" elseif args[1] == "two" then args[2][1] = "1@2" end
    end, 0, 0))");
    Node* origin = Find("A");
    origin->SetLocalPosition({0, 0, 0});
    // The text after the event name, "hero@2", reaches Lua as one argument with its "@" kept. The
    // three numbers of the answer are a world position, so they go through screen and canvas as a
    // node's position does.
    ASSERT_TRUE(Base::GetConfigPos({"evt_where@hero@2"}, box, 0, p));
    const Vector3 s = PModule::PUICtr::World2Screen({11, 12, 13}, nullptr);
    EXPECT_EQ(p, PModule::PUICtr::Screen2Canvas(box, {s.x, s.y}, false, nullptr));
    EXPECT_FALSE(Base::GetConfigPos({"evt_where@two"}, box, 0, p));
    EXPECT_FALSE(Base::GetConfigPos({"evt_nobody"}, box, 0, p));

    // Relative to the centre of the node's own rectangle.
    ASSERT_TRUE(Base::GetConfigPosSelf({"7@8"}, box, 0, p));
    EXPECT_EQ(p, (Vector2{7, 8}));
}

TEST_F(KindBase, TheEntryAddressesAKindByNameAndPathAndLogsItsFourMessages) {
    Open(Child("Label", Rect() + R"(, {"type": "engine.Text"}, {"type": "PModule.PNodeAnimText",
            "properties": {"configs": [{"argsQueue": ["0&a"]}, {"argsQueue": ["0&b"]}, {"argsQueue": []}]}})",
               Child("Inner", R"({"type": "engine.Text"}, {"type": "PModule.PNodeAnimTmp"})")));
    auto text = Find("Label")->GetComponent<PModule::PNodeAnimText>();
    ASSERT_TRUE(text);
    using C = PModule::PNodeAnimCtr;
    console.Clear();
    struct Case {
        std::string cfg;
        int result;
        const char* logged;
    };
    // Four fields are needed: type, node path, config index and lines. "Text" fails because the
    // type name is case sensitive. "tmp" and "animator" are known types that "Label" itself does
    // not carry, and that gives 0 without a log line; the tmp kind on its child does not count.
    for (const Case& c :
         {Case{"text#Pnl@Label", 0, "PNodeAnimCtr.SetArgsQueue错误: 参数个数错误"},
          Case{"text#Pnl@Nope#0#x", 0, "PNodeAnimCtr.SetArgsQueue错误: 找不到节点Pnl@Nope"},
          Case{"text#Pnl@Label#x#0&q", 0, "PNodeAnimCtr.SetArgsQueue错误: 参数索引错误"},
          Case{"Text#Pnl@Label#0#0&q", 0, "PNodeAnimCtr.SetArgsQueue错误: 动画类型错误"},
          Case{"tmp#Pnl@Label#0#0&q", 0, nullptr}, Case{"animator#Pnl@Label#0#0&q", 0, nullptr}}) {
        console.Clear();
        EXPECT_EQ(C::SetArgsQueue(c.cfg, 0, 9), c.result) << c.cfg;
        if (c.logged)
            EXPECT_TRUE(Logged(c.logged)) << c.cfg << ": " << console.Text();
        else
            EXPECT_FALSE(Logged("错误")) << c.cfg << ": " << console.Text();
    }
    // A huge path is named in part: the log line stays short.
    console.Clear();
    EXPECT_EQ(C::SetArgsQueue("text#Pnl@" + std::string(1 << 20, 'n') + "#0#x", 0, 0), 0);
    EXPECT_TRUE(Logged("PNodeAnimCtr.SetArgsQueue错误: 找不到节点Pnl@nnn"));
    EXPECT_LT(console.Text().size(), 2000u);

    // Returns 3 for the three lines and stores the position 1 and the instance id 77 with them;
    // the fifth field is ignored.
    EXPECT_EQ(C::SetArgsQueue("text#Pnl@Label#2#x;y;z#ignored", 1, 77), 3);
    EXPECT_EQ(text->configs[2]->argsQueue, (Strings{"x", "y", "z"}));
    EXPECT_EQ(text->configs[2]->argsQueueIdx, 1);
    EXPECT_EQ(text->instanceId, 77);

    // The "@5" after the config index changes nothing for a text kind: config 0 still takes the
    // line.
    const std::string plain = "text#Pnl@Label#0@5#0&好";
    const std::string b64 = PModule::Base64Encode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    // The last argument asks for the text to be decoded from Base64 before it is split into
    // fields.
    EXPECT_EQ(C::SetArgsQueue(b64, 0, 1, true), 1);
    EXPECT_EQ(text->configs[0]->argsQueue, Strings{"0&好"});
    console.Clear();
    EXPECT_EQ(C::SetArgsQueue("not base64!", 0, 1, true), 0) << "an error line, not an exception";
    EXPECT_TRUE(Logged("PNodeAnimCtr.SetArgsQueue错误"));

    // From Lua, through the UI helper library.
    EXPECT_EQ(Eval(R"(PUICtr.NodeAnimSetArgsQueue("text#Pnl@Label#1#m;n", 0, 3))").AsInt(), 2);
    // The list form gives the four fields as separate items, with the same meaning as in the text.
    EXPECT_EQ(Eval(R"(PNodeAnimCtr.SetArgsQueue({"text", "Pnl@Label", "1", "k"}, 0, 4))").AsInt(), 1);
    EXPECT_EQ(text->configs[1]->argsQueue, Strings{"k"});
}

TEST_F(KindBase, BoundKindsFindTheirComponentOnTheNodeOrADirectChild) {
    Open(Child("Own", R"({"type": "engine.Text"}, {"type": "PModule.PNodeAnimText"})") + "," +
         Child("Parent", R"({"type": "PModule.PNodeAnimText"})",
               Child("Off", R"({"type": "engine.Text"})", "", R"(, "active": false)") + "," +
                   Child("Deep", "", Child("Leaf", R"({"type": "engine.Text"})"))));
    auto own = Find("Own")->GetComponent<PModule::PNodeAnimText>();
    EXPECT_EQ(own->GetAttachType(), 1);
    EXPECT_EQ(own->cpnt.Get(), Find("Own")->GetComponent<engine::Text>().get());
    auto parent = Find("Parent")->GetComponent<PModule::PNodeAnimText>();
    EXPECT_EQ(parent->GetAttachType(), 2) << "a direct child, whatever its activity";
    EXPECT_EQ(parent->cpnt.Get(), Find("Parent/Off")->GetComponent<engine::Text>().get());
    // ResetCpnt searches by another rule than the first lookup: at greater depth, but on active
    // nodes. It passes over the inactive "Off" and finds "Leaf" two levels down.
    EXPECT_EQ(parent->ResetCpnt(), Find("Parent/Deep/Leaf")->GetComponent<engine::Text>().get())
        << "the active subtree";
    EXPECT_EQ(parent->GetAttachType(), 2);
    world.Engine().DestroyImmediate(Find("Parent/Deep"));
    // With "Deep" gone, the inactive "Off" holds the last text below this node, and this search
    // does not accept it.
    EXPECT_EQ(parent->ResetCpnt(), nullptr);
    EXPECT_EQ(parent->GetAttachType(), 2) << "2 even when nothing was found";
    bool isNew = false;
    // After the failed search GetCpnt looks again by the first rule and accepts the inactive
    // child. isNew tells such a fresh find from the cached component that the next call returns.
    EXPECT_EQ(parent->GetCpnt(isNew), Find("Parent/Off")->GetComponent<engine::Text>().get());
    EXPECT_TRUE(isNew);
    parent->GetCpnt(isNew);
    EXPECT_FALSE(isNew);
}

}  // namespace
