#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using engine::Node;

// Records every callback as "name:callback".
struct Journal {
    std::vector<std::string> events;
    std::string Joined() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

class Probe : public engine::Component {
public:
    explicit Probe(Journal* j, std::string tag = "p") : j_(j), tag_(std::move(tag)) {}
    void Awake() override { Log("awake"); }
    void OnEnable() override { Log("enable"); }
    void Start() override { Log("start"); }
    void Update() override {
        Log("update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override {
        Log("destroy");
        if (onDestroy) onDestroy();
    }
    std::function<void()> onUpdate, onDestroy;

private:
    void Log(const char* what) { j_->events.push_back(tag_ + ":" + what); }
    Journal* j_;
    std::string tag_;
};

TEST(Lifecycle, NodesAreCreatedChangedAndDestroyedOnTheMainThreadOnly) {
    test::World w;
    Journal j;
    auto parent = Node::Create("parent");
    auto node = Node::Create("node");
    std::vector<std::string> refused;
    std::thread([&] {
        auto attempt = [&](const char* what, auto&& f) {
            try {
                f();
            } catch (const engine::ThreadError&) {
                refused.push_back(what);
            }
        };
        attempt("create", [] { Node::Create("worker"); });
        attempt("add", [&] { node->AddComponent<Probe>(&j); });
        attempt("parent", [&] { node->SetParent(parent.get()); });
        attempt("destroy", [&] { engine::Destroy(node.get()); });
        attempt("destroy now", [&] { engine::DestroyImmediate(node.get()); });
    }).join();
    EXPECT_EQ(refused, (std::vector<std::string>{"create", "add", "parent", "destroy", "destroy now"}));
    w.Step();
    // Nothing changed.
    EXPECT_TRUE(node->IsLive());
    EXPECT_TRUE(node->Components().empty());
    EXPECT_EQ(node->GetParent(), nullptr);
    EXPECT_TRUE(j.events.empty());
    EXPECT_EQ(w.Engine().GetActiveScene()->RootCount(), 2u);
}

TEST(Lifecycle, CreationRunsInsideAddOnAnActiveNodeAndStartsBeforeTheFirstUpdate) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto n = Node::Create("a");
    n->AddComponent<Probe>(&j);
    EXPECT_EQ(j.Joined(), "p:awake p:enable");
    w.Step();
    EXPECT_EQ(j.Joined(), "p:awake p:enable p:start p:update p:late");
}

TEST(Lifecycle, CreationOnAnInactiveNodeWaitsForItsFirstActivation) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto parent = Node::Create("parent");
    parent->SetActive(false);
    auto child = Node::Create("child", parent.get());
    child->AddComponent<Probe>(&j);
    w.Step();
    EXPECT_TRUE(j.events.empty());
    EXPECT_FALSE(child->ActiveInTree());
    parent->SetActive(true);
    EXPECT_EQ(j.Joined(), "p:awake p:enable");
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j.Joined(), "p:awake p:enable p:disable p:enable");
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCallbacksAndToggleUnderInactiveParentIsSilent) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto parent = Node::Create("parent");
    auto child = Node::Create("child", parent.get());
    auto p = child->AddComponent<Probe>(&j);
    w.Step();
    j.events.clear();
    p->SetEnabled(false);
    w.Step();
    EXPECT_EQ(j.Joined(), "p:disable");
    p->SetEnabled(true);
    j.events.clear();
    parent->SetActive(false);
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_EQ(j.Joined(), "p:disable");
}

TEST(Lifecycle, ImmediateDestructionRunsTheSubtreeCallbacksAtOnceDisabledBeforeDestroyed) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto root = Node::Create("root");
    auto child = Node::Create("child", root.get());
    root->AddComponent<Probe>(&j, "r");
    child->AddComponent<Probe>(&j, "c");
    j.events.clear();
    engine::DestroyImmediate(root.get());
    EXPECT_EQ(j.Joined(), "r:disable c:disable r:destroy c:destroy");
    EXPECT_FALSE(root->IsLive());
    EXPECT_FALSE(child->IsLive());
    EXPECT_TRUE(w.Engine().GetActiveScene()->GetRootNodes().empty());
    // Destroying again does nothing.
    engine::DestroyImmediate(root.get());
    EXPECT_EQ(j.events.size(), 4u);
}

TEST(Lifecycle, DeferredDestructionKeepsTheNodeFindableUntilTheEndOfTheFrame) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto root = Node::Create("root");
    auto child = Node::Create("child", root.get());
    auto p = child->AddComponent<Probe>(&j);
    bool seenDuringFrame = false;
    p->onUpdate = [&] {
        engine::Destroy(child.get());
        seenDuringFrame = root->Find("child") == child.get() && child->IsLive();
    };
    w.Step();
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(child->IsLive());
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_EQ(j.Joined(), "p:awake p:enable p:start p:update p:late p:disable p:destroy");
}

TEST(Lifecycle, ReferencesOutliveDestructionAndIdsAreNeverReused) {
    test::World w;
    std::set<std::int32_t> ids;
    engine::Ref<Node> kept;
    for (int i = 0; i < 100; ++i) {
        auto n = Node::Create("n" + std::to_string(i));
        EXPECT_TRUE(ids.insert(n->GetObjectId()).second);
        if (i == 0) kept = n;
        engine::DestroyImmediate(n.get());
    }
    EXPECT_FALSE(kept.IsLive());
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_EQ(kept.Raw()->GetName(), "n0");
}

TEST(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto a = Node::Create("a")->AddComponent<Probe>(&j, "a");
    auto b = Node::Create("b")->AddComponent<Probe>(&j, "b");
    a->onUpdate = [] { throw std::runtime_error("boom"); };
    w.Step();
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("boom"), std::string::npos);
    EXPECT_NE(j.Joined().find("b:update"), std::string::npos);
    EXPECT_NE(j.Joined().find("a:late"), std::string::npos);
}

TEST(Lifecycle, DestroyingASiblingDuringUpdateSkipsIt) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto a = Node::Create("a")->AddComponent<Probe>(&j, "a");
    auto bNode = Node::Create("b");
    bNode->AddComponent<Probe>(&j, "b");
    w.Step();
    j.events.clear();
    a->onUpdate = [&] { engine::DestroyImmediate(bNode.get()); };
    w.Step();
    EXPECT_EQ(j.Joined(), "a:update b:disable b:destroy a:late");
}

// The component is not freed under its own running callback, nor under the walk, when that
// callback destroys its node; it goes once the walk is over.
TEST(Lifecycle, AComponentThatDestroysItsOwnNodeInItsUpdateLivesUntilTheWalkEnds) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto node = Node::Create("self");
    std::weak_ptr<Probe> weak = node->AddComponent<Probe>(&j, "s");
    auto other = Node::Create("other")->AddComponent<Probe>(&j, "o");
    w.Step();
    bool aliveAfterDestroy = false;
    weak.lock()->onUpdate = [&] {
        engine::DestroyImmediate(node.get());
        node.reset();
        aliveAfterDestroy = !weak.expired();
    };
    j.events.clear();
    w.Step();
    EXPECT_TRUE(aliveAfterDestroy);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(j.Joined(), "s:update s:disable s:destroy o:update o:late");
}

// A component may leave callbacks out for a while (the frame loop then skips it without reading
// it) and keeps its place among the others when it takes them back.
TEST(Lifecycle, CallbacksLeftOutAndTakenBackKeepTheComponentsPlace) {
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    auto a = Node::Create("a")->AddComponent<Probe>(&j, "a");
    auto b = Node::Create("b")->AddComponent<Probe>(&j, "b");
    auto c = Node::Create("c")->AddComponent<Probe>(&j, "c");
    w.Step();
    b->SetFrameCallbacks(engine::Callbacks::Update);
    j.events.clear();
    w.Step();
    EXPECT_EQ(j.Joined(), "a:update b:update c:update a:late c:late");
    b->SetFrameCallbacks(engine::Callbacks::All);
    j.events.clear();
    w.Step();
    EXPECT_EQ(j.Joined(), "a:update b:update c:update a:late b:late c:late");
    // What is left out before the start stays out after it.
    auto d = Node::Create("d")->AddComponent<Probe>(&j, "d");
    d->SetFrameCallbacks(engine::Callbacks::LateUpdate);
    j.events.clear();
    w.Step();
    EXPECT_EQ(j.Joined(), "d:start a:update b:update c:update a:late b:late c:late d:late");
}

// The frame loop calls a component's own callbacks without its virtual table only when it knows
// the exact class; a component made elsewhere, or a subclass bound as its base, is called
// through its virtual functions, all in one list and in the order they were added.
TEST(Lifecycle, FrameCallbacksReachTheComponentsOwnClassHoweverItWasMade) {
    struct Louder : Probe {
        explicit Louder(Journal* j) : Probe(j, "c"), journal(j) {}
        void Update() override { journal->events.push_back("c:own update"); }
        Journal* journal;
    };
    Journal j;  // outlives the world, whose shutdown still calls back
    test::World w;
    Node::Create("a")->AddComponent<Probe>(&j, "a");
    auto b = std::make_shared<Probe>(&j, "b");
    ASSERT_TRUE(Node::Create("b")->AddComponent(b));
    auto c = std::make_shared<Louder>(&j);
    c->BindFrameCallbacks<Probe>();
    ASSERT_TRUE(Node::Create("c")->AddComponent(c));
    w.Step();
    j.events.clear();
    w.Step();
    EXPECT_EQ(j.Joined(), "a:update b:update c:own update a:late b:late c:late");
}

TEST(Lifecycle, PauseFocusAndQuitReachActiveComponents) {
    struct App : engine::Component {
        std::vector<std::string>* log;
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
        void OnDestroy() override { log->push_back("destroy"); }
    };
    std::vector<std::string> log;
    {
        test::World w;
        auto c = Node::Create("app")->AddComponent<App>();
        c->log = &log;
        w.Engine().SetPaused(true);
        w.Engine().SetFocused(false);
        w.Engine().Shutdown();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "blur", "quit", "destroy"}));
}

}  // namespace
