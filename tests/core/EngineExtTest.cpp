/*
 * Checks EngineExt's node searches, component look-ups, walks, lifetime helpers and placement
 * setters against one small tree with repeated names. NodeTree builds that tree anew for each test
 * and holds every node by shared pointer, so a test can still question a node after destroying it.
 * Most searches are written as tables of cases that compare the node found with the expected one,
 * where the repeated names R, B and X reveal the search order. Deferred destruction takes effect
 * only when the world is stepped. The closing tests reach the same operations through the type
 * registry, where the argument values choose the overload.
 */
#include <gtest/gtest.h>

#include <optional>

#include "base/Bind.h"
#include "core/EngineExt.h"
#include "core/PDebug.h"
#include "engine/EngineTypes.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/RectTransform.h"
#include "support/World.h"

namespace {

using base::Value;
using engine::Node;
using PModule::EngineExt;
using PModule::PDebug;
using NodePtr = std::shared_ptr<Node>;

struct Mark : engine::Component {
    int value = 0;
};
struct SubMark : Mark {};

// Adds a node under `target` while its own node is being destroyed.
struct Spawner : engine::Component {
    // A plain pointer, so the target must outlive this component's node. The live check in
    // OnDestroy covers a target that has been destroyed but is still held in memory.
    Node* target = nullptr;
    void OnDestroy() override {
        if (target && target->IsLive()) Node::Create("spawned", target);
    }
};

// Clears its own node's children while that node is already being destroyed.
struct Clearer : engine::Component {
    void OnDestroy() override { EngineExt::RemoveAllChildren(GetNode(), false, false); }
};

// The static flag makes registration happen once per process, although every NodeTree constructor
// calls this. Mark is registered before SubMark, which names it as its base; look-ups by the name
// of Mark rely on that link to find a SubMark.
void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    engine::RegisterRectTransformType();
    engine::ComponentClass<Mark>("Test.EngineExtMark", "Test")
        .Base<engine::Component>()
        .Field("value", &Mark::value);
    engine::ComponentClass<SubMark>("Test.EngineExtSubMark", "Test").Base<Mark>();
    PModule::RegisterEngineExtTypes();
}

// R ─┬─ A ── A1 ── X ─┬─ R (dup)        Other ── OtherKid
//    │                └─ B (dup)
//    └─ B ── X
// Marks: R (3), A1 (1), the X below B (2).
struct NodeTree : ::testing::Test {
    test::World w;
    test::ConsoleCapture console;
    // These handles keep the objects in memory after the engine has destroyed them, which is what
    // makes calls such as IsLive() on a removed node valid. Destroying a node does not clear its
    // handle.
    NodePtr R, A, A1, X1, RDup, BDup, B, X2, Other, OtherKid;

    NodeTree() {
        Register();
        // The log state is reset before the tree is built and again after the test, so that log
        // settings or counts do not pass between tests.
        PDebug::Reset();
        R = Node::Create("R");
        A = Node::Create("A", R.get());
        A1 = Node::Create("A1", A.get());
        X1 = Node::Create("X", A1.get());
        RDup = Node::Create("R", X1.get());
        BDup = Node::Create("B", X1.get());
        B = Node::Create("B", R.get());
        X2 = Node::Create("X", B.get());
        Other = Node::Create("Other");
        OtherKid = Node::Create("OtherKid", Other.get());
        R->AddComponent<Mark>()->value = 3;
        A1->AddComponent<Mark>()->value = 1;
        X2->AddComponent<Mark>()->value = 2;
    }
    ~NodeTree() override { PDebug::Reset(); }

    // The order is that of a parents-first walk over the scene, roots in order of creation. The
    // walk tests compare whole sequences with it, so a node added to the fixture must be entered
    // at its place in the walk.
    std::vector<Node*> All() const {
        return {R.get(),    A.get(), A1.get(), X1.get(),    RDup.get(),
                BDup.get(), B.get(), X2.get(), Other.get(), OtherKid.get()};
    }
    bool Logged(const std::string& what) const { return console.Text().find(what) != std::string::npos; }
};

std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n ? n->GetName() : "null");
    return out;
}

// ---- Child search ----

TEST_F(NodeTree, ChildSearchOrderCounterExclusionAndStartFlag) {
    struct Case {
        const char* what;
        Node* start;
        const char* name;
        Node* exld;
        std::optional<int> counter;
        bool isFirst;
        Node* expected;
        int counterAfter;
    };
    // The search tests the start node, then all its direct children, and only then descends into
    // each child in turn. So "B" gives R's own child rather than the B under X, while "X" gives
    // the one deep in branch A before the nearer one below B. Each match lowers the counter by
    // one, and the match that brings it to 0 or less is returned: 2 goes to 1 at X1 and to 0 at
    // X2, whereas 3 ends at 1 with nothing found.
    const Case cases[] = {
        {"a deep match in the first branch comes before a later branch",
         R.get(),
         "X",
         nullptr,
         {},
         true,
         X1.get(),
         0},
        {"direct children come before anything deeper", R.get(), "B", nullptr, {}, true, B.get(), 0},
        {"counter 1 gives the first match", R.get(), "X", nullptr, 1, true, X1.get(), 0},
        {"counter 2 gives the second match", R.get(), "X", nullptr, 2, true, X2.get(), 0},
        {"counter 3 finds nothing and keeps what is left", R.get(), "X", nullptr, 3, true, nullptr, 1},
        {"counter 0 or less takes the first match", R.get(), "X", nullptr, 0, true, X1.get(), -1},
        {"the start node is a match with the flag", R.get(), "R", nullptr, {}, true, R.get(), 0},
        {"without the flag the next node of that name", R.get(), "R", nullptr, {}, false, RDup.get(), 0},
        {"the start node counts as a match for the counter", R.get(), "R", nullptr, 2, true, RDup.get(), 0},
        {"the excluded branch is skipped", R.get(), "X", A.get(), {}, true, X2.get(), 0},
        {"an excluded start node finds nothing", R.get(), "X", R.get(), {}, true, nullptr, 0},
        {"an excluded deep node is skipped with its subtree", R.get(), "X", A1.get(), {}, true, X2.get(), 0},
        {"names compare exactly", R.get(), "x", nullptr, {}, true, nullptr, 0},
        {"a null start node finds nothing", nullptr, "X", nullptr, {}, true, nullptr, 0},
        {"nothing of that name", R.get(), "Nope", nullptr, {}, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        // A new list is needed for each case because the search counts it down in place. Without a
        // counter a null list is passed, and the first match is taken.
        base::Args idx = c.counter ? base::MakeArgs({*c.counter}) : nullptr;
        EXPECT_EQ(EngineExt::GetNodeFromChild(c.start, c.name, c.exld, idx, c.isFirst), c.expected) << c.what;
        if (c.counter) {
            EXPECT_EQ((*idx)[0], Value(c.counterAfter)) << c.what;
        }
    }
}

TEST_F(NodeTree, ChildSearchSkipsDestroyedNodesButFindsOnesDestroyedLater) {
    engine::Destroy(X1.get());
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), "X"), X1.get())
        << "a deferred destroy leaves the node in place";
    // The deferred destroy is carried out in this step. From here the search passes over X1,
    // though its handle still exists, and reaches the X below B.
    w.Step();
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), "X"), X2.get());
    engine::DestroyImmediate(A.get());
    EXPECT_EQ(EngineExt::GetNodeFromChild(A.get(), "A1"), nullptr) << "a destroyed start node";
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), "A1"), nullptr);
}

TEST_F(NodeTree, ChildSearchDepthLimit) {
    struct Case {
        const char* name;
        int depth;
        Node* expected;
    };
    // Depth 1 covers the start node and its direct children, and each further level costs one
    // more. X2 is reached at 2 and X1 at 3, so limit 2 gives X2, but limit 3 gives X1 because
    // branch A is searched first. With 0 or less not even the start node is tested.
    const Case cases[] = {
        {"A", 1, A.get()},  {"B", 1, B.get()},  {"A1", 1, nullptr}, {"R", 1, R.get()}, {"A1", 2, A1.get()},
        {"X", 2, X2.get()}, {"X", 3, X1.get()}, {"R", 0, nullptr},  {"A", 0, nullptr}, {"A", -1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), c.name, c.depth), c.expected)
            << c.name << " depth " << c.depth;
    // The counter and the exclusion go along with the limit.
    auto idx = base::MakeArgs({2});
    // At depth 3 both X nodes are within reach, so the counter passes over X1 and stops at X2.
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), "X", 3, nullptr, idx), X2.get());
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), "X", 3, B.get()), X1.get());
}

TEST_F(NodeTree, PathFollowsEachNameAtAndBelowTheLastNode) {
    using Path = std::vector<std::string>;
    // Names between the steps may be left out: "A1" is found two levels below R without naming A,
    // and the next search starts from there.
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), Path{"A1", "X"}), X1.get());
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), Path{"R", "A"}), A.get())
        << "each step may match the node reached";
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), Path{"B", "X"}), X2.get());
    // With no names to follow the start node itself is the result, while a null start stays null
    // even then.
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), Path{}), R.get());
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), Path{"Nope", "X"}), nullptr);
    EXPECT_EQ(EngineExt::GetNodeFromChild(nullptr, Path{}), nullptr);
    // The counter counts the last name only: "R" is matched once, under A1 there is one X.
    auto idx = base::MakeArgs({2});
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), Path{"R", "X"}, idx), X2.get());
    EXPECT_EQ((*idx)[0], Value(0));
    // The list is renewed because the call before has already counted it down to 0.
    idx = base::MakeArgs({2});
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), Path{"A1", "X"}, idx), nullptr);
    EXPECT_EQ((*idx)[0], Value(1));
}

// ---- Parent, root and whole-engine searches ----

TEST_F(NodeTree, ParentSearchClimbsThroughOtherBranchesThenOtherRoots) {
    struct Case {
        const char* what;
        Node* start;
        const char* name;
        std::optional<int> limit;
        Node* expected;
    };
    // Each step climbs to the next ancestor and searches it with its other branches, leaving out
    // the branch just climbed from. From X1 the steps are A1, A and R, so the B below R needs
    // three, and the B under X1 itself is not considered. After the topmost ancestor one more step
    // covers the other roots: from A1 that is A, R, then the roots, which is why "Other" needs a
    // limit of 3.
    const Case cases[] = {
        {"another branch of an ancestor", X1.get(), "B", {}, B.get()},
        {"an ancestor itself", X1.get(), "A", {}, A.get()},
        {"the same name elsewhere, never the start", X2.get(), "X", {}, X1.get()},
        {"a sibling branch before a farther one", X1.get(), "X", {}, X2.get()},
        {"another root of the scene", A1.get(), "Other", {}, Other.get()},
        {"below another root", X1.get(), "OtherKid", {}, OtherKid.get()},
        {"from a root: the other roots only", R.get(), "A", {}, nullptr},
        {"nothing", X1.get(), "Nope", {}, nullptr},
        {"null start", nullptr, "B", {}, nullptr},
        {"two steps do not reach R's branches", X1.get(), "B", 2, nullptr},
        {"three steps do", X1.get(), "B", 3, B.get()},
        {"the root step counts as a step", A1.get(), "Other", 2, nullptr},
        {"the root step within the limit", A1.get(), "Other", 3, Other.get()},
        {"limit 0", X1.get(), "A1", 0, nullptr},
    };
    for (const Case& c : cases) {
        // A missing limit selects the overload without one, so both forms run through the same
        // table.
        Node* got = c.limit ? EngineExt::GetNodeFromParent(c.start, c.name, *c.limit)
                            : EngineExt::GetNodeFromParent(c.start, c.name);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(NodeTree, RootSearchLooksAtRootsThenBelowThem) {
    auto keep = Node::Create("Keep");
    // This moves the node out of the active scene, so the scene's root search misses it and its
    // child, while the search over the whole engine further down still finds them.
    keep->KeepAcrossScenes();
    auto keepKid = Node::Create("KeepKid", keep.get());
    struct Case {
        const char* name;
        std::optional<int> depth;
        Node* exld;
        Node* expected;
    };
    // Depth is counted from the roots here: the roots are level 1, their children level 2. X2
    // therefore lies at 3 and X1 at 4. This is one more than in a child search started at R, where
    // a limit of 3 already reaches X1.
    const Case cases[] = {
        {"Other", {}, nullptr, Other.get()},
        {"X", {}, nullptr, X1.get()},
        {"OtherKid", {}, R.get(), OtherKid.get()},
        {"X", {}, R.get(), nullptr},
        {"Other", {}, Other.get(), nullptr},
        {"Keep", {}, nullptr, nullptr},  // survivors are not in the active scene
        {"KeepKid", {}, nullptr, nullptr},
        {"Other", 1, nullptr, Other.get()},
        {"OtherKid", 1, nullptr, nullptr},
        {"OtherKid", 2, nullptr, OtherKid.get()},
        {"X", 2, nullptr, nullptr},
        {"X", 3, nullptr, X2.get()},
        {"X", 3, B.get(), nullptr},  // the exclusion holds at every depth
        {"X", 4, B.get(), X1.get()},
    };
    for (const Case& c : cases) {
        Node* got = c.depth ? EngineExt::GetNodeFromRoot(c.name, *c.depth, c.exld)
                            : EngineExt::GetNodeFromRoot(c.name, c.exld);
        EXPECT_EQ(got, c.expected) << c.name << " depth " << c.depth.value_or(-1);
    }
    // Switching the root off also makes OtherKid inactive in the hierarchy, so the next check
    // shows that activity does not hide a node from this search.
    Other->SetActive(false);
    EXPECT_EQ(EngineExt::GetNodeFromRootAll("OtherKid"), OtherKid.get()) << "inactive nodes included";
    EXPECT_EQ(EngineExt::GetNodeFromRootAll("KeepKid"), keepKid.get()) << "survivors included";
    EXPECT_EQ(EngineExt::GetNodeFromRootAll("X"), X1.get());
    EXPECT_EQ(EngineExt::GetNodeFromRootAll("Nope"), nullptr);
}

TEST_F(NodeTree, GetNodeTriesChildrenThenParents) {
    EXPECT_EQ(EngineExt::GetNode(R.get(), "X"), X1.get());
    EXPECT_EQ(EngineExt::GetNode(A1.get(), "A1"), A1.get());
    EXPECT_EQ(EngineExt::GetNode(X1.get(), "B"), BDup.get()) << "below the start node first";
    EXPECT_EQ(EngineExt::GetNode(X2.get(), "A1"), A1.get());
    // The first number limits the child search, the second the parent search. Depth 1 from A
    // covers A and A1 only, so the parent search takes over and finds the X below B in its first
    // step, at R.
    EXPECT_EQ(EngineExt::GetNode(A.get(), "X", 1, 5), X2.get()) << "the child limit stops short of A's X";
    // One step up from X2 reaches B, which has no A1 below it. The second step reaches R and
    // through it branch A.
    EXPECT_EQ(EngineExt::GetNode(X2.get(), "A1", 1, 1), nullptr);
    EXPECT_EQ(EngineExt::GetNode(X2.get(), "A1", 1, 2), A1.get());
    EXPECT_EQ(EngineExt::GetNode(nullptr, "B"), nullptr);
}

TEST_F(NodeTree, TypedSearchFormsGiveTheComponentOfTheNodeFound) {
    using Path = std::vector<std::string>;
    auto a1Mark = A1->GetComponent<Mark>();
    auto x2Mark = X2->GetComponent<Mark>();
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(R.get(), "A1"), a1Mark);
    // The name is resolved first and the component is read from that one node. The search does not
    // go on to another node because the component is missing.
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(R.get(), "A"), nullptr) << "the node lacks one";
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(A1.get(), ""), a1Mark) << "an empty name is the start node";
    // A depth of 0 would find nothing for a real name. An empty name bypasses the search, so the
    // limit has no effect.
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(A1.get(), "", 0), a1Mark) << "without searching";
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(R.get(), "X", 2), x2Mark);
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(R.get(), "X", nullptr, base::MakeArgs({2})), x2Mark);
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(R.get(), Path{"B", "X"}), x2Mark);
    EXPECT_EQ(EngineExt::GetNodeFromChild<Mark>(nullptr, ""), nullptr);
    EXPECT_EQ(EngineExt::GetNodeFromParent<Mark>(X1.get(), "A1"), a1Mark);
    EXPECT_EQ(EngineExt::GetNodeFromParent<Mark>(X1.get(), "A1", 0), nullptr);
    // The X found below A has no Mark, so the parent search runs and finds the X below B.
    EXPECT_EQ(EngineExt::GetNode<Mark>(A.get(), "X"), x2Mark);
    EXPECT_EQ(EngineExt::GetNode<Mark>(A.get(), "X", 5, 1), x2Mark);
    // With no parent steps allowed there is nothing to fall back on once the X found below A turns
    // out to have no Mark.
    EXPECT_EQ(EngineExt::GetNode<Mark>(A.get(), "X", 5, 0), nullptr);
    EXPECT_EQ(EngineExt::GetNode<SubMark>(A.get(), "X"), nullptr);
}

// ---- Component look-ups ----

TEST_F(NodeTree, GetCpntByNameAndByTypeFollowTheSameSteps) {
    A->SetActive(false);  // inactive nodes are searched too
    auto r3 = R->GetComponent<Mark>();
    auto a1 = A1->GetComponent<Mark>();
    auto x2 = X2->GetComponent<Mark>();
    // The number is captured by value, so the returned filter remains usable after this helper has
    // returned.
    auto valueIs = [](int v) { return [v](Mark* m) { return m->value == v; }; };
    struct Case {
        const char* what;
        Node* start;
        const char* nodeName;
        std::function<bool(Mark*)> filter;
        std::shared_ptr<Mark> expected;
    };
    // The steps run in a fixed order: the named node, the start node's own component, then the
    // subtree. Without a filter a given name settles the result, even as null. With a filter a
    // refusal moves on: for "A1" and value 2, A1 holds 1 and R holds 3, so the search goes down
    // and ends at X2. The same table checks the typed form and the form that takes a type name,
    // which must agree.
    const Case cases[] = {
        {"a named node with the component", R.get(), "A1", nullptr, a1},
        {"a named node without it and no filter: null, nothing else tried", R.get(), "A", nullptr, nullptr},
        {"a named node that does not exist and no filter", R.get(), "Nope", nullptr, nullptr},
        {"a named node the filter accepts", R.get(), "A1", [](Mark*) { return true; }, a1},
        {"a named node without it and a filter: the start node's own", R.get(), "A",
         [](Mark*) { return true; }, r3},
        {"a filter that refuses the named and the own: the first accepted below", R.get(), "A1", valueIs(2),
         x2},
        {"no name: the start node's own", R.get(), "", nullptr, r3},
        {"no name, own refused: the first accepted in the subtree", R.get(), "", valueIs(1), a1},
        {"no name, no own: the first below, parents before children", A.get(), "", nullptr, a1},
        {"nothing accepted", R.get(), "", valueIs(9), nullptr},
        {"a null start node", nullptr, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineExt::GetCpnt<Mark>(c.start, c.nodeName, c.filter), c.expected) << "typed: " << c.what;
        EngineExt::CpntFilter byName;
        // The wrapper is made only for a real filter. Wrapping an empty std::function would give a
        // filter that counts as present and throws when called. The downcast is valid because the
        // look-up hands over only components of the named type.
        if (c.filter) byName = [f = c.filter](engine::Component* cp) { return f(static_cast<Mark*>(cp)); };
        EXPECT_EQ(EngineExt::GetCpnt(c.start, c.nodeName, "Test.EngineExtMark", byName),
                  std::static_pointer_cast<engine::Component>(c.expected))
            << "by name: " << c.what;
    }
    // The named node's own component X is the first X below R: X1, which has no Mark.
    EXPECT_EQ(EngineExt::GetCpnt<Mark>(R.get(), "X", [](Mark*) { return true; }), r3);
}

TEST_F(NodeTree, GetCpntWithAnUnknownTypeNameIsAnError) {
    EXPECT_EQ(EngineExt::GetCpnt(R.get(), "", "Test.NoSuchType"), nullptr);
    EXPECT_TRUE(Logged("EngineExt.GetCpnt")) << console.Text();
    // The earlier error text has to go, or the check for silence below would find it.
    console.Clear();
    // With a node name and no filter the answer comes before the type is needed.
    EXPECT_EQ(EngineExt::GetCpnt(R.get(), "A1", "Test.NoSuchType"), nullptr);
    EXPECT_FALSE(Logged("EngineExt.GetCpnt"));
}

TEST_F(NodeTree, ComponentLookupsByTypeNameAndEngineDomain) {
    auto rect = B->AddComponent<engine::RectTransform>();
    auto otherRect = Other->AddComponent<engine::RectTransform>();
    auto sub = OtherKid->AddComponent<SubMark>();
    EXPECT_EQ(EngineExt::GetCpntFromChild(R.get(), "A1", "Test.EngineExtMark"), A1->GetComponent<Mark>());
    EXPECT_EQ(EngineExt::GetCpntFromChild(R.get(), "A", "Test.EngineExtMark"), nullptr);
    EXPECT_EQ(EngineExt::GetCpntFromChild(R.get(), "A1", "Test.NoSuchType"), nullptr);
    // The final flag chooses how the type name is read. With true the short name "RectTransform"
    // is enough; with false the full name "engine.RectTransform" is required, and the short one
    // finds nothing.
    EXPECT_EQ(EngineExt::GetCpntFromParent(X1.get(), "B", "RectTransform", true), rect);
    EXPECT_EQ(EngineExt::GetCpntFromParent(X1.get(), "B", "engine.RectTransform", false), rect);
    EXPECT_EQ(EngineExt::GetCpntFromParent(X1.get(), "B", "RectTransform", false), nullptr);
    EXPECT_EQ(EngineExt::GetCpntFromRoot("Other", "RectTransform", true), otherRect);
    EXPECT_EQ(EngineExt::GetCpntFromRoot("OtherKid", "Test.EngineExtMark", false), sub)
        << "derived types count";
    EXPECT_EQ(EngineExt::GetCpntFromRoot("Nope", "RectTransform", true), nullptr);
}

TEST_F(NodeTree, ComponentsOnTheStartNodeAndItsAncestors) {
    auto a1 = A1->GetComponent<Mark>();
    auto r3 = R->GetComponent<Mark>();
    // A second component that also counts as a Mark, on the same node as the first. It shows that
    // a filter sees each of a node's components in order, not just the first: value 4 is accepted
    // although the first Mark holds 1.
    auto second = A1->AddComponent<SubMark>();
    second->value = 4;
    EXPECT_EQ(EngineExt::GetCpntFromParent<Mark>(X1.get()), a1);
    EXPECT_EQ(EngineExt::GetCpntFromParent<Mark>(X1.get(), [](Mark* m) { return m->value == 4; }), second)
        << "every component of a node is tried";
    EXPECT_EQ(EngineExt::GetCpntFromParent<Mark>(X1.get(), [](Mark* m) { return m->value == 3; }), r3);
    EXPECT_EQ(EngineExt::GetCpntFromParent<Mark>(OtherKid.get()), nullptr);
    EXPECT_EQ(
        EngineExt::GetCpntFromParent("Test.EngineExtMark", X1.get(),
                                     [](engine::Component* c) { return static_cast<Mark*>(c)->value == 3; }),
        r3);

    // The list starts with an entry to show that the call replaces the contents instead of
    // appending. A search that finds nothing leaves it empty, so callers must not expect earlier
    // entries to survive.
    std::vector<std::shared_ptr<Mark>> typed{r3};
    EXPECT_TRUE(EngineExt::GetCpntsFromParent<Mark>(X1.get(), typed));
    EXPECT_EQ(typed, (std::vector<std::shared_ptr<Mark>>{a1, second, r3})) << "a new list, nearest first";
    EXPECT_FALSE(EngineExt::GetCpntsFromParent<Mark>(OtherKid.get(), typed));
    EXPECT_TRUE(typed.empty());
    std::vector<std::shared_ptr<engine::Component>> byName;
    EXPECT_TRUE(EngineExt::GetCpntsFromParent("Test.EngineExtSubMark", X1.get(), byName));
    EXPECT_EQ(byName, (std::vector<std::shared_ptr<engine::Component>>{second}));
    EXPECT_FALSE(EngineExt::GetCpntsFromParent("Test.EngineExtMark", nullptr, byName));
}

// ---- Children and walks ----

TEST_F(NodeTree, ChildrenLists) {
    EXPECT_EQ(EngineExt::GetChildren(R.get()), (std::vector<Node*>{A.get(), B.get()}));
    // This list goes down each branch before the next sibling, so the X under A comes before R's
    // child B. The search by name differs: it tests all direct children first.
    EXPECT_EQ(Names(EngineExt::GetChildrenDeep(R.get())),
              (std::vector<std::string>{"A", "A1", "X", "R", "B", "B", "X"}));
    std::vector<Node*> list{Other.get()};
    // The overload with a list returns a reference to that same list, which is why the addresses
    // are compared.
    EXPECT_EQ(&EngineExt::GetChildrenDeep(B.get(), list), &list);
    EXPECT_EQ(list, (std::vector<Node*>{Other.get(), X2.get()})) << "appended to the given list";
    EXPECT_TRUE(EngineExt::GetChildren(nullptr).empty());
    EXPECT_TRUE(Logged("EngineExt.GetChildren: the node is not live"));
}

TEST_F(NodeTree, WalksVisitParentsBeforeChildren) {
    std::vector<Node*> seen;
    auto record = [&](Node* n) { seen.push_back(n); };
    EngineExt::RecursivelyChildren(A.get(), record);
    EXPECT_EQ(seen, (std::vector<Node*>{A.get(), A1.get(), X1.get(), RDup.get(), BDup.get()}));

    auto keep = Node::Create("Keep");
    keep->KeepAcrossScenes();
    seen.clear();
    // Callers need to know this rule: a null or destroyed start node does not make the walk do
    // nothing, it widens the walk to every root of the active scene.
    EngineExt::RecursivelyChildren(nullptr, record);
    EXPECT_EQ(seen, All()) << "a null node walks the active scene, survivors not included";
    seen.clear();
    auto gone = Node::Create("gone");
    engine::DestroyImmediate(gone.get());
    EngineExt::RecursivelyChildren(gone.get(), record);
    EXPECT_EQ(seen, All()) << "so does a destroyed node";

    A->SetActive(false);
    seen.clear();
    EXPECT_TRUE(EngineExt::RecursivelyChildrenActive(R.get(), record));
    EXPECT_EQ(seen, (std::vector<Node*>{R.get(), B.get(), X2.get()}));
    seen.clear();
    // A1's own flag is still on, but its parent A is off, so it is inactive in the hierarchy. The
    // result remains true although nothing was visited; it turns false for a node that is not
    // live.
    EXPECT_TRUE(EngineExt::RecursivelyChildrenActive(A1.get(), record));
    EXPECT_TRUE(seen.empty()) << "an inactive start node is skipped with its subtree";
    EXPECT_FALSE(EngineExt::RecursivelyChildrenActive(nullptr, record));
    EXPECT_TRUE(Logged("EngineExt.RecursivelyChildrenActive"));
}

TEST_F(NodeTree, WalkSurvivesCallbacksThatDestroyAndAddNodes) {
    std::vector<std::string> seen;
    EngineExt::RecursivelyChildren(R.get(), [&](Node* n) {
        seen.push_back(n->GetName());
        // At this point the walk is inside R's children, and B is still ahead. B is gone when its
        // turn comes, so it is skipped and its X never appears. The "B" in the expected list is
        // the one under X1.
        if (n == A.get()) engine::DestroyImmediate(B.get());
        if (n == X1.get()) Node::Create("late", X1.get());  // children are read after the callback
        // The callback destroys the very node it was called with. The walk must notice that the
        // node is no longer live and continue with its next sibling.
        if (n == RDup.get()) engine::DestroyImmediate(RDup.get());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "A", "A1", "X", "R", "B", "late"}));
    EXPECT_THROW(EngineExt::RecursivelyChildren(R.get(), [](Node*) { throw std::runtime_error("stop"); }),
                 std::runtime_error)
        << "a failing callback stops the walk and reaches the caller";
}

TEST_F(NodeTree, LayersAndInactiveAncestors) {
    EXPECT_TRUE(EngineExt::RecursivelyChangeLayer(A.get(), 5));
    for (Node* n : {A.get(), A1.get(), X1.get(), RDup.get(), BDup.get()}) EXPECT_EQ(n->GetLayer(), 5);
    for (Node* n : {R.get(), B.get(), X2.get()}) EXPECT_EQ(n->GetLayer(), 0);
    EXPECT_FALSE(EngineExt::RecursivelyChangeLayer(nullptr, 5));

    EXPECT_EQ(EngineExt::FindUnactiveParent(X1.get()), nullptr) << "the parent is active";
    EXPECT_EQ(EngineExt::FindUnactiveParent(R.get()), nullptr) << "no parent";
    R->SetActive(false);
    A1->SetActive(false);
    EXPECT_EQ(EngineExt::FindUnactiveParent(X1.get()), A1.get());
    // The search looks for ancestors whose own flag is off. A is inactive merely because R is, so
    // it is passed over and R is returned. For the same reason the full list for X1 holds A1 and R
    // but not A.
    EXPECT_EQ(EngineExt::FindUnactiveParent(A1.get()), R.get()) << "A is on but inactive in the hierarchy";
    EXPECT_EQ(EngineExt::FindUnactiveParents(X1.get()), (std::vector<Node*>{A1.get(), R.get()}));
    EXPECT_TRUE(EngineExt::FindUnactiveParents(Other.get()).empty());
    EXPECT_TRUE(EngineExt::FindUnactiveParents(nullptr).empty());
}

// ---- Activity, lifetime and cloning ----

TEST_F(NodeTree, ActivityAndValidity) {
    EXPECT_TRUE(EngineExt::IsValid(A.get()));
    EXPECT_TRUE(EngineExt::IsValid(A1->GetComponent<Mark>().get()));
    EXPECT_FALSE(EngineExt::IsValid(nullptr));
    EXPECT_TRUE(EngineExt::SetActive(A.get(), false));
    EXPECT_FALSE(A->ActiveFlag());
    EXPECT_FALSE(EngineExt::SetActive(nullptr, true));
    // The name search also sees inactive nodes; otherwise a node switched off by name could not be
    // switched on again this way.
    EXPECT_EQ(EngineExt::SetActiveByName(R.get(), "A", true), A.get());
    EXPECT_TRUE(A->ActiveFlag());
    EXPECT_EQ(EngineExt::SetActiveByName(R.get(), "B", false), B.get())
        << "a direct child before the deep dup";
    EXPECT_FALSE(B->ActiveFlag());
    EXPECT_TRUE(BDup->ActiveFlag());
    EXPECT_EQ(EngineExt::SetActiveByName(R.get(), "Nope", false), nullptr);
    engine::DestroyImmediate(X2.get());
    EXPECT_FALSE(EngineExt::IsValid(X2.get()));
}

TEST_F(NodeTree, DestroyExtNowOrAtTheEndOfTheFrame) {
    // With true the node stays live and can still be found until the frame ends, so code running
    // later in the same frame may still meet it.
    EngineExt::DestroyExt(B.get(), true);
    EXPECT_TRUE(B->IsLive());
    EXPECT_EQ(EngineExt::GetNodeFromChild(R.get(), "B"), B.get());
    w.Step();
    EXPECT_FALSE(B->IsLive());
    // Given a component, the call destroys the node that owns it with its whole subtree, not just
    // the component. The parent A stays.
    EngineExt::DestroyExt(A1->GetComponent<Mark>().get(), false);  // through a component: its node goes
    EXPECT_FALSE(A1->IsLive());
    EXPECT_FALSE(X1->IsLive());
    EXPECT_TRUE(A->IsLive());
    EngineExt::DestroyExt(nullptr, false);
    EngineExt::DestroyExt(A1.get(), false);  // already gone: nothing
}

TEST_F(NodeTree, RemoveAllChildrenInEachMode) {
    struct Case {
        bool destroyLater;
        bool removeCurrent;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        auto root = Node::Create("root");
        auto k1 = Node::Create("k1", root.get());
        auto k2 = Node::Create("k2", root.get());
        // The first child adds a new child to the root while it is being destroyed.
        k1->AddComponent<Spawner>()->target = root.get();
        EngineExt::RemoveAllChildren(root.get(), c.destroyLater, c.removeCurrent);
        const std::string what = std::string("later ") + (c.destroyLater ? "1" : "0") + " current " +
                                 (c.removeCurrent ? "1" : "0");
        if (c.destroyLater) {
            // Deferred removal only marks the children present at the call. The one spawned at the
            // end of the frame was never marked and is left over.
            EXPECT_EQ(root->GetChildCount(), 2u) << what << ": nothing goes before the end of the frame";
            EXPECT_TRUE(k1->IsLive()) << what;
            w.Step();
        }
        EXPECT_FALSE(k1->IsLive()) << what;
        EXPECT_FALSE(k2->IsLive()) << what;
        // Only the immediate mode that loops until none is left removes the child added meanwhile.
        const std::size_t left = !c.destroyLater && !c.removeCurrent ? 0u : 1u;
        EXPECT_EQ(root->GetChildCount(), left) << what;
    }
}

TEST_F(NodeTree, RemoveAllChildrenOfANodeBeingDestroyedEnds) {
    // The Clearer runs the repeating form of removal from within its own node's destruction. The
    // loop must come to an end there even though the children are being torn down at the same
    // time, or the call below would not return.
    X1->AddComponent<Clearer>();
    engine::DestroyImmediate(X1.get());
    EXPECT_FALSE(X1->IsLive());
    EXPECT_FALSE(RDup->IsLive());
    EXPECT_FALSE(BDup->IsLive());
    EngineExt::RemoveAllChildren(nullptr, false, false);
    EngineExt::RemoveAllChildren(X1.get(), false, false);
}

TEST_F(NodeTree, RemoveAllChildrenByFunc) {
    auto isB = [](Node* n) { return n->GetName() == "B"; };
    // X1's children are R and B, and only the one the function accepts is marked. It stays live
    // until the next step.
    EngineExt::RemoveAllChildrenByFunc(X1.get(), isB, true);
    EXPECT_TRUE(BDup->IsLive());
    w.Step();
    EXPECT_FALSE(BDup->IsLive());
    EXPECT_TRUE(RDup->IsLive());
    EngineExt::RemoveAllChildrenByFunc(R.get(), isB, false);
    EXPECT_FALSE(B->IsLive());
    EXPECT_TRUE(A->IsLive());
    // An empty function selects nothing, so the children stay. It is not taken as a wish to remove
    // them all.
    EngineExt::RemoveAllChildrenByFunc(R.get(), nullptr, false);
    EXPECT_TRUE(A->IsLive());
}

TEST_F(NodeTree, CloneNodeKeepsWorldRotationAndLocalPositionAndScale) {
    A->SetLocalPosition({10, 0, 0});
    A->SetLocalEulerAngles({0, 0, 90});
    A->SetLocalScale({2, 2, 2});
    A1->SetLocalPosition({1, 2, 3});
    A1->SetLocalEulerAngles({0, 0, 30});
    A1->SetLocalScale({3, 3, 3});
    A1->GetComponent<Mark>()->value = 7;
    Other->SetLocalPosition({100, 0, 0});
    Other->SetLocalEulerAngles({0, 0, 45});

    auto copy = EngineExt::CloneNode(A1.get(), Other.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), Other.get());
    EXPECT_EQ(copy->GetName(), "A1");
    // A turned by 90 and A1 by 30 about the same axis give A1 a world rotation of 120 degrees. The
    // copy keeps 120 under Other, which is turned by 45, so its local angle becomes 75.
    EXPECT_EQ(copy->GetRotation(), A1->GetRotation());
    // Position and scale are carried over as local values. The copy sits at (1, 2, 3) from Other,
    // not at A1's place in the world, and A's scale of 2 is not worked into it.
    EXPECT_EQ(copy->GetLocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(copy->GetLocalScale(), engine::Vector3(3, 3, 3));
    EXPECT_EQ(copy->GetComponent<Mark>()->value, 7);
    EXPECT_EQ(Names(EngineExt::GetChildrenDeep(copy.get())), (std::vector<std::string>{"X", "R", "B"}));

    auto rootCopy = EngineExt::CloneNode(A1.get());
    ASSERT_TRUE(rootCopy);
    EXPECT_EQ(rootCopy->GetParent(), nullptr);
    EXPECT_EQ(rootCopy->GetScene(), w.Engine().GetActiveScene());
    EXPECT_EQ(rootCopy->GetLocalPosition(), engine::Vector3(1, 2, 3));
    engine::DestroyImmediate(OtherKid.get());
    auto orphan = EngineExt::CloneNode(A1.get(), OtherKid.get());
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->GetParent(), nullptr) << "a destroyed parent places the copy at the root";
    EXPECT_EQ(EngineExt::CloneNode(nullptr), nullptr);
}

// ---- Placement setters ----

TEST_F(NodeTree, PlacementSettersTakeANodeOrAComponent) {
    // The parent is moved and turned so that local and world values differ. A setter that mixed up
    // the two spaces would then miss its expected numbers.
    A->SetLocalPosition({10, 0, 0});
    A->SetLocalEulerAngles({0, 90, 0});
    auto mark = A1->GetComponent<Mark>();
    struct Case {
        const char* what;
        std::function<bool(engine::Object*)> set;
        std::function<engine::Vector3()> get;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        {"local position",
         [](engine::Object* t) { return EngineExt::SetLocalPosition(t, 1, 2, 3); },
         [&] { return A1->GetLocalPosition(); },
         {1, 2, 3}},
        {"world position",
         [](engine::Object* t) { return EngineExt::SetPosition(t, 11, 2, 3); },
         [&] { return A1->GetPosition(); },
         {11, 2, 3}},
        {"local rotation",
         [](engine::Object* t) { return EngineExt::SetLocalRotation(t, 0, 0, 30); },
         [&] { return A1->GetLocalEulerAngles(); },
         {0, 0, 30}},
        {"world rotation",
         [](engine::Object* t) { return EngineExt::SetRotation(t, 0, 45, 0); },
         [&] { return A1->GetEulerAngles(); },
         {0, 45, 0}},
        {"local scale",
         [](engine::Object* t) { return EngineExt::SetLocalScale(t, 2, 3, 4); },
         [&] { return A1->GetLocalScale(); },
         {2, 3, 4}},
    };
    // Each setter runs once with the node and once with a component on it. The getters read from
    // A1 in both cases, so passing a component has to act on its owner.
    for (const Case& c : cases) {
        for (engine::Object* target :
             {static_cast<engine::Object*>(A1.get()), static_cast<engine::Object*>(mark.get())}) {
            EXPECT_TRUE(c.set(target)) << c.what;
            EXPECT_EQ(c.get(), c.expected) << c.what;
        }
        // Every setter logs the same wording, so the text of the case before must be removed for
        // the next check to mean anything.
        console.Clear();
        EXPECT_FALSE(c.set(nullptr)) << c.what;
        EXPECT_TRUE(Logged("the node is not live")) << c.what;
    }
}

TEST_F(NodeTree, UiSettersNeedARectangle) {
    EXPECT_FALSE(EngineExt::SetAnchoredPosition(A.get(), 1, 2));
    EXPECT_FALSE(EngineExt::SetAnchoredPosition(A.get(), 1, 2, 3));
    EXPECT_FALSE(EngineExt::SetSizeDelta(A.get(), 1, 2));
    EXPECT_TRUE(Logged("EngineExt.SetSizeDelta: the node has no live UI rectangle"));
    auto parent = R->AddComponent<engine::RectTransform>();
    // The anchors below are set to the parent's lower left corner. For a 200 by 100 rectangle
    // centred on its origin that corner is (-100, -50), so an anchored position of (10, 20)
    // becomes the local (-90, -30). The two-number form leaves z at 5.
    parent->SetSizeDelta({200, 100});
    auto rt = A->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    A->SetLocalPosition({0, 0, 5});
    EXPECT_TRUE(EngineExt::SetAnchoredPosition(A.get(), 10, 20));
    EXPECT_EQ(rt->GetAnchoredPosition(), engine::Vector2(10, 20));
    EXPECT_EQ(A->GetLocalPosition(), engine::Vector3(-90, -30, 5)) << "from the parent's lower left corner";
    EXPECT_TRUE(EngineExt::SetAnchoredPosition(rt.get(), 1, 2, 3));
    EXPECT_EQ(rt->GetAnchoredPosition3D(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(EngineExt::SetSizeDelta(rt.get(), 30, 40));
    EXPECT_EQ(rt->GetSizeDelta(), engine::Vector2(30, 40));
    engine::DestroyImmediate(rt.get());
    EXPECT_FALSE(EngineExt::SetSizeDelta(rt.get(), 1, 1)) << "a destroyed rectangle";
}

// ---- Script operations ----

Value CallExt(const char* name, std::vector<Value> args) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.EngineExt");
    if (!t) return Value("no type");
    auto m = base::SelectOverload(t->FindMethods(name, base::Bind::Static | base::Bind::Public), args);
    if (!m) return Value("no overload");
    return m->Invoke(Value(), std::span<Value>(args));
}

// For a node pointer this overload wins over the template, since a plain function is preferred
// when both match equally well.
Value V(const NodePtr& n) {
    return Value(n);
}
template <class T>
Value V(const std::shared_ptr<T>& c) {
    return Value(std::static_pointer_cast<base::Object>(c));
}

TEST_F(NodeTree, ScriptFormsAreChosenByTheShapeOfTheArguments) {
    auto a1 = A1->GetComponent<Mark>();
    auto x2 = X2->GetComponent<Mark>();
    const Value mark("Test.EngineExtMark");
    auto path = [](std::initializer_list<Value> names) { return Value(base::MakeList(names)); };
    struct Case {
        const char* what;
        const char* op;
        std::vector<Value> args;
        Value expected;
    };
    // A leading type name asks for a component, a leading node for a node. After that, the kind of
    // the third or second value decides: a number is a limit, a list is a path, and nil or a node
    // is an exclusion. A nil name differs between the forms: it matches nothing in a plain search,
    // but means the start node itself in a typed one. GetChildren gives nil for a nil node, where
    // the C++ form returns an empty list.
    const Case cases[] = {
        {"name", "GetNodeFromChild", {V(R), "X"}, V(X1)},
        {"name and a nil exclusion", "GetNodeFromChild", {V(R), "X", Value()}, V(X1)},
        {"name and a depth", "GetNodeFromChild", {V(R), "X", 2}, V(X2)},
        {"name, exclusion, counter, flag",
         "GetNodeFromChild",
         {V(R), "R", Value(), base::MakeArgs({1}), false},
         V(RDup)},
        {"a path", "GetNodeFromChild", {V(R), path({"A1", "X"})}, V(X1)},
        {"a nil name matches nothing", "GetNodeFromChild", {V(R), Value()}, Value()},
        {"a path holding a nil", "GetNodeFromChild", {V(R), path({"A1", Value()})}, Value()},
        {"typed by name", "GetNodeFromChild", {mark, V(R), "A1"}, V(a1)},
        {"typed with an empty name", "GetNodeFromChild", {mark, V(A1), ""}, V(a1)},
        {"typed with a nil name", "GetNodeFromChild", {mark, V(A1), Value()}, V(a1)},
        {"typed with a depth", "GetNodeFromChild", {mark, V(R), "X", 2}, V(x2)},
        {"typed path", "GetNodeFromChild", {mark, V(R), path({"B", "X"})}, V(x2)},
        {"typed with an unknown type", "GetNodeFromChild", {"Test.Nope", V(R), "A1"}, Value()},
        {"parent", "GetNodeFromParent", {V(X1), "B"}, V(B)},
        {"parent limited", "GetNodeFromParent", {V(X1), "B", 2}, Value()},
        {"typed parent", "GetNodeFromParent", {mark, V(X1), "X"}, V(x2)},
        {"root", "GetNodeFromRoot", {"Other"}, V(Other)},
        {"root limited", "GetNodeFromRoot", {"X", 3}, V(X2)},
        {"root with an exclusion", "GetNodeFromRoot", {"X", V(R)}, Value()},
        {"all", "GetNodeFromRootAll", {"OtherKid"}, V(OtherKid)},
        {"node", "GetNode", {V(X2), "A1"}, V(A1)},
        {"node limited", "GetNode", {V(X2), "A1", 1, 1}, Value()},
        {"typed node falls back to the parent search", "GetNode", {mark, V(A), "X"}, V(x2)},
        {"component below", "GetCpntFromChild", {V(R), "A1", mark}, V(a1)},
        {"component by parent search", "GetCpntFromParent", {V(X1), "X", mark, false}, V(x2)},
        {"nearest component upwards", "GetCpntFromParent", {mark, V(X1)}, V(a1)},
        {"component of a root", "GetCpntFromRoot", {"R", mark, false}, V(R->GetComponent<Mark>())},
        {"component lookup", "GetCpnt", {V(A), "", mark}, V(a1)},
        {"nothing for a nil node", "GetCpnt", {Value(), "", mark}, Value()},
        {"valid", "IsValid", {V(A)}, true},
        {"not valid", "IsValid", {Value()}, false},
        {"children of nothing", "GetChildren", {Value()}, Value()},
        {"a vector", "GetVector3", {1, 2.5, 3}, Value(base::MakeDict({{"x", 1.0}, {"y", 2.5}, {"z", 3.0}}))},
        {"a quaternion",
         "GetQuaternion",
         {0, 0, 0, 1},
         Value(base::MakeDict({{"x", 0.0}, {"y", 0.0}, {"z", 0.0}, {"w", 1.0}}))},
    };
    // Compared through == inside EXPECT_TRUE, so a failure shows only the description of the case,
    // not the two values.
    for (const Case& c : cases) EXPECT_TRUE(CallExt(c.op, c.args) == c.expected) << c.what;
}

TEST_F(NodeTree, ScriptFormsShareTheCallersLists) {
    // The counter is the caller's own list.
    auto idx = base::MakeArgs({2});
    // The handle is copied into the arguments but refers to the same list, so the count of 0 is
    // visible through idx afterwards.
    EXPECT_TRUE(CallExt("GetNodeFromChild", {V(R), "X", Value(), idx}) == V(X2));
    EXPECT_EQ((*idx)[0], Value(0));
    // An out list comes back in the argument list; a filter is a script function.
    std::vector<Value> args{"Test.EngineExtMark", V(X1), Value(),
                            Value(base::MakeFunction([](std::span<const Value> a) {
                                return a.size() == 1 && a[0].As<Mark>() && a[0].As<Mark>()->value == 3;
                            }))};
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.EngineExt");
    ASSERT_TRUE(t);
    auto m = base::SelectOverload(
        t->FindMethods("GetCpntsFromParent", base::Bind::Static | base::Bind::Public), args);
    ASSERT_TRUE(m);
    // Invoked directly and not through CallExt, because the found list is written into the third
    // argument and has to be read back from this vector.
    EXPECT_EQ(m->Invoke(Value(), std::span<Value>(args)), Value(true));
    ASSERT_TRUE(args[2].IsList());
    // A1 has a Mark as well and is nearer, but it holds 1. The script filter accepts only the
    // value 3, which leaves R's.
    EXPECT_TRUE(*args[2].AsList() == (base::List{V(R->GetComponent<Mark>())}));
    // Deep children are appended to the given list.
    auto list = base::MakeList({"first"});
    EXPECT_TRUE(CallExt("GetChildrenDeep", {V(B), list}) == Value(list));
    EXPECT_TRUE(*list == (base::List{"first", V(X2)}));
    // Walks call script functions with the node.
    std::vector<std::string> seen;
    CallExt("RecursivelyChildren", {V(A1), Value(base::MakeFunction([&](std::span<const Value> a) {
                                        seen.push_back(a[0].As<Node>()->GetName());
                                    }))});
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "X", "R", "B"}));
    // Setters pick their form by the number of arguments and take a component for its node.
    auto rt = A->AddComponent<engine::RectTransform>();
    EXPECT_TRUE(CallExt("SetAnchoredPosition", {V(A), 1, 2, 3}) == Value(true));
    EXPECT_EQ(A->GetLocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(CallExt("SetAnchoredPosition", {V(rt), 4, 5}) == Value(true));
    // The form with two numbers changes x and y only; the z of 3 comes from the call before.
    EXPECT_EQ(A->GetLocalPosition(), engine::Vector3(4, 5, 3));
    // As in the C++ form, naming the component removes its whole node at once.
    CallExt("DestroyExt", {V(A1->GetComponent<Mark>()), false});
    EXPECT_FALSE(A1->IsLive());
}

}  // namespace
