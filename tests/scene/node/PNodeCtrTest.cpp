/*
 * Drives the node controller and the node event component in a simulated world and compares what
 * they report with ordered logs. Callbacks append their text to a local list, so a check covers
 * both which calls came and in what order. Key presses and start callbacks are heard after a
 * world.Step(), while waking, enabling and destroying are heard inside the call that causes them.
 * The controller comes from PSltCtr::Slt, and node events are attached through static functions.
 */
#include "scene/node/PNodeCtr.h"

#include "core/PCoroutineCtr.h"
#include "engine/ui/InputActions.h"
#include "scene/SceneFixture.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeEvent.h"

namespace {

using PModule::PNodeBdl;
using PModule::PNodeCtr;
using PModule::PNodeEvent;
using PModule::PSltCtr;
using scenetest::SceneFixture;

struct NodeCtr : SceneFixture {
    std::shared_ptr<PNodeCtr> ctr = PSltCtr::Slt<PNodeCtr>();
};

TEST_F(NodeCtr, BindSrcChildMakesAMissingChildAtItsParentsOrigin) {
    Lua();
    auto root = engine::Node::Create("Root");
    // The root stands away from the world origin, so a new child that kept the world origin as its
    // place would show a local position of (-5, -5, 0) and fail the zero check below.
    root->SetLocalPosition({5, 5, 0});
    auto existing = engine::Node::Create("Title", root.get());
    PNodeCtr::PNodeArgs args;
    args.srcName = "Rec";
    EXPECT_EQ(ctr->BindSrcChild(root.get(), args, "Title")->GetNode(), existing.get());
    auto made = ctr->BindSrcChild(root.get(), args, "Footer");
    ASSERT_TRUE(made);
    engine::Node* footer = made->GetNode();
    EXPECT_EQ(footer->GetParent(), root.get());
    EXPECT_EQ(footer->GetName(), "Footer");
    EXPECT_EQ(footer->GetLocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(footer->GetLocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(made->GetBindSrc());
    // One awake and onEnable pair for each bind that succeeded: the first for the existing Title,
    // the second for the new Footer.
    EXPECT_EQ(Calls(), "awake,onEnable,awake,onEnable");
    EXPECT_EQ(ctr->BindSrcChild(nullptr, args, "X"), nullptr);
}

TEST_F(NodeCtr, KeyWatchersReplaceEachOtherAndReportKeysInListOrder) {
    auto node = engine::Node::Create("Debug");
    std::vector<std::string> heard;
    auto cb = [&](std::string k) { heard.push_back(k); };
    // Without update lists nothing is watched, removal included.
    ctr->AddKeyCodeLocal(true, node.get(), {"a"}, cb);
    ctr->AddKeyCodeLocal(false, node.get(), {}, nullptr);
    auto lists = node->AddComponent<PModule::PNodeUpdateBdl>();
    ctr->AddKeyCodeLocal(true, node.get(), {"a", "b"}, [&](std::string k) { heard.push_back("old " + k); });
    // This registration replaces the one before it on the same node, so no text starting with
    // "old" may be heard. The name the keyboard does not know stands between two good ones to show
    // that it stops neither.
    ctr->AddKeyCodeLocal(true, node.get(), {"b", "nokey", "a"}, cb);
    auto& kb = engine::Keyboard::Current();
    EXPECT_FALSE(kb.Press("nokey"));
    kb.Press("a");
    kb.Press("b");
    world.Step();
    // The key a went down first, yet b is reported first, because the watcher walks its own list
    // and not the order of the presses.
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
    world.Step();
    EXPECT_EQ(heard.size(), 2u) << "keys count in the frame after they went down only";
    ctr->AddKeyCodeLocal(false, node.get(), {}, nullptr);
    base::Value stored;
    EXPECT_FALSE(lists->TryGetCustomData("PNodeCtr_DebugKey", stored));
    kb.Press("a");
    world.Step();
    EXPECT_EQ(heard.size(), 2u);

    // The global watcher lives on the routine controller's node.
    ctr->AddKeyCodeGlobal(true, {"f1"}, cb);
    auto crt = PSltCtr::Slt<PModule::PCoroutineCtr>();
    EXPECT_TRUE(crt->GetNode()->GetComponent<PModule::PNodeUpdateBdl>()->TryGetCustomData("PNodeCtr_DebugKey",
                                                                                          stored));
    kb.Press("f1");
    world.Step();
    EXPECT_EQ(heard.back(), "f1");
    kb.present = false;
    kb.Press("f1");
    world.Step();
    EXPECT_EQ(heard.size(), 3u) << "no keyboard, no keys";
}

TEST_F(NodeCtr, NodeEventsTakeTheirArgumentsAndMerge) {
    std::vector<std::string> log;
    auto say = [&](std::string what) {
        return [&log, what](engine::Ref<engine::Node> n) { log.push_back(what + ":" + n->GetName()); };
    };
    // An active node: created inside the call.
    auto node = engine::Node::Create("Button");
    PNodeEvent::PNodeEventArgs a;
    a.funcAwake = say("awake");
    a.funcStart = say("start");
    a.funcOnEnable = say("enable");
    a.funcOnDestroy = say("destroy");
    // The arguments travel through the static slot pendingEventArgs, because waking and enabling
    // already run while the component is being added, before a caller could set its fields.
    auto ev = PNodeEvent::AddPNodeEvent(node.get(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"awake:Button", "enable:Button"}));
    EXPECT_FALSE(PNodeEvent::pendingEventArgs.funcOnEnable) << "the slot is emptied";
    world.Step();
    EXPECT_EQ(log.back(), "start:Button");
    // Binding again: adding keeps the older callable first; unique replaces it.
    log.clear();
    PNodeEvent::PNodeEventArgs more;
    more.funcOnEnable = say("enable2");
    more.funcAwake = say("ignored");
    // The node already has the component, so the same one comes back and takes the further
    // arguments. Its waking is past, which is why the new funcAwake stays silent.
    EXPECT_EQ(PNodeEvent::AddPNodeEvent(node.get(), more), ev);
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"enable:Button", "enable2:Button"}));
    log.clear();
    more.isUnique = true;
    more.funcOnEnable = say("only");
    ev->BindEventArgs(more);
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(log, std::vector<std::string>{"only:Button"});

    // An inactive node keeps its own arguments: another component made in between does not
    // take them.
    log.clear();
    auto sleeping = engine::Node::Create("Sleeping");
    sleeping->SetActive(false);
    PNodeEvent::PNodeEventArgs mine;
    mine.funcAwake = say("awake");
    mine.funcOnDestroy = say("destroy");
    auto later = PNodeEvent::AddPNodeEvent(sleeping.get(), mine);
    auto other = engine::Node::Create("Other");
    other->AddComponent<PNodeEvent>();
    EXPECT_TRUE(log.empty());
    sleeping->SetActive(true);
    EXPECT_EQ(log, std::vector<std::string>{"awake:Sleeping"});
    world.Engine().DestroyImmediate(sleeping.get());
    world.Engine().DestroyImmediate(node.get());
    // The button's destroy callback is still heard although the unique binding carried no
    // funcOnDestroy: a callable left unset does not erase the older one.
    EXPECT_EQ(log, (std::vector<std::string>{"awake:Sleeping", "destroy:Sleeping", "destroy:Button"}));
    EXPECT_EQ(PNodeEvent::GetPNodeEvent(other.get())->eventArgs.funcOnDestroy, nullptr);
}

}  // namespace
