/*
 * Covers the life of node trees: parsing JSON templates, building nodes from them, replacing one
 * scene with another, cloning, and composing transforms through parents. A template is parsed into
 * a NodeTemplate, which the engine then loads as a scene or instantiates node by node. Components
 * in a template are found by registered type name, so tests that build the marker component
 * register it first. The marker counts its wakes and starts in static members shared by the whole
 * process, so a test that reads them must reset them. The last test reaches a node's position
 * through the type registry instead of its C++ members.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using engine::Node;

// A plain record, not a component, that a marker holds in a list. It lets the tests put references
// to nodes inside nested data and lists.
struct Entry : base::Object {
    engine::Ref<Node> obj;
    std::string name;
    std::vector<engine::Ref<Node>> nodes;
};

struct Marker : engine::Component {
    static inline int awakes = 0;
    static inline int starts = 0;
    int value = 0;
    std::string label;
    engine::Ref<Node> target;
    engine::Ref<Marker> peer;
    std::vector<std::shared_ptr<Entry>> entries;
    // Remembers whether the reference was already set when the component woke. It is not
    // registered as a field, so templates have no name by which to set it.
    bool targetAtAwake = false;
    void Awake() override {
        ++awakes;
        targetAtAwake = target.IsLive();
    }
    void Start() override { ++starts; }
    void Update() override {}
};

// The type registry is one object for the whole process, so the static flag limits registration to
// the first call. Each test that needs the types calls this itself and so does not depend on which
// tests ran before.
void RegisterMarker() {
    static bool done = false;
    if (done) return;
    done = true;
    // Only the fields listed here can be set from a template. The record has no "color", and the
    // panel template uses that name to provoke an error.
    base::ClassBuilder<Entry>("Test.Entry", base::TypeKind::Record, "Test")
        .Base<base::Object>()
        .Field("obj", &Entry::obj)
        .Field("name", &Entry::name)
        .Field("nodes", &Entry::nodes);
    engine::ComponentClass<Marker>("Test.Marker", "Test")
        .Base<engine::Component>()
        .Field("value", &Marker::value)
        .Field("label", &Marker::label)
        .Field("target", &Marker::target)
        .Field("peer", &Marker::peer)
        .Field("entries", &Marker::entries);
}

const char* kLogin = R"({
  "name": "GameLogin",
  "nodes": [
    { "name": "Entry", "components": [ { "type": "Test.Marker", "properties": { "value": 7, "label": "x" } } ],
      "children": [ { "name": "Hidden", "active": false, "layer": 5 } ] },
    { "name": "Second", "position": [1, 2, 3] }
  ]
})";

TEST(Scene, LoadBuildsNodesWakesThemAndKeepsSurvivors) {
    RegisterMarker();
    test::World w;
    auto& e = w.Engine();
    auto tpl = std::make_shared<engine::NodeTemplate>();
    std::string err;
    ASSERT_TRUE(engine::ParseNodeTemplate(kLogin, *tpl, err)) << err;
    e.RegisterScene("GameLogin", tpl);

    auto survivor = Node::Create("singleton_X");
    survivor->KeepAcrossScenes();
    // Not marked to be kept, so it should go when the next scene loads; the node above is its
    // counterpart.
    auto doomed = Node::Create("doomed");
    std::vector<std::string> notes;
    e.SceneUnloaded().Add([&](engine::Scene* s) { notes.push_back("unloaded " + s->GetName()); });
    e.SceneLoaded().Add(
        [&](engine::Scene* s, engine::SceneLoadMode) { notes.push_back("loaded " + s->GetName()); });
    e.ActiveSceneChanged().Add(
        [&](engine::Scene*, engine::Scene* s) { notes.push_back("active " + s->GetName()); });

    // Other tests also wake markers, so the counts start again here.
    Marker::awakes = Marker::starts = 0;
    ASSERT_TRUE(e.LoadScene("GameLogin"));
    // The old scene is unloaded before the new one is announced, and the change of active scene
    // comes last. "Untitled" is the scene that was active before any load.
    EXPECT_EQ(notes, (std::vector<std::string>{"unloaded Untitled", "loaded GameLogin", "active GameLogin"}));
    EXPECT_FALSE(doomed->IsLive());
    EXPECT_TRUE(survivor->IsLive());
    // No frame has been stepped: the nodes exist as soon as LoadScene returns.
    auto roots = e.GetActiveScene()->GetRootNodes();
    ASSERT_EQ(roots.size(), 2u);  // survivors are not among the active scene's roots
    EXPECT_EQ(roots[0]->GetName(), "Entry");
    EXPECT_EQ(roots[1]->GetPosition(), engine::Vector3(1, 2, 3));
    // Find reaches inactive nodes too.
    Node* hidden = roots[0]->Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveFlag());
    EXPECT_EQ(hidden->GetLayer(), 5);
    auto m = roots[0]->GetComponent<Marker>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value, 7);
    EXPECT_EQ(m->label, "x");
    EXPECT_EQ(Marker::awakes, 1);
    // Waking happens during the load, but Start waits for the first frame.
    EXPECT_EQ(Marker::starts, 0);
    w.Step();
    EXPECT_EQ(Marker::starts, 1);
    // Loading again replaces the scene's nodes.
    ASSERT_TRUE(e.LoadScene("GameLogin"));
    // The shared pointer keeps the old component allocated, so it can still be asked whether it is
    // live after its node was destroyed.
    EXPECT_FALSE(m->IsLive());
    EXPECT_TRUE(survivor->IsLive());
    EXPECT_FALSE(e.LoadScene("Nowhere"));
}

// A root's destroy callback that destroys a later root at once and makes a new one, while the
// scene's roots go together.
struct Dominion : engine::Component {
    // Both pointers are optional, and a null one skips its action. The second points at a variable
    // of the test, so the node made during the unload can be examined afterwards.
    Node* victim = nullptr;
    std::shared_ptr<Node>* made = nullptr;
    void OnDestroy() override {
        if (victim) engine::Engine::Current().DestroyImmediate(victim);
        if (made) *made = Node::Create("late");
    }
};

TEST(Scene, UnloadingManyRootsLeavesNoneBehindWhenCallbacksDestroyAndCreate) {
    test::World w;
    auto& e = w.Engine();
    auto empty = std::make_shared<engine::NodeTemplate>();
    empty->name = "Empty";
    e.LoadSceneTemplate(empty, engine::SceneLoadMode::Single);
    std::vector<std::shared_ptr<Node>> roots;
    // Holding shared pointers to all 50 lets the test question each node after its destruction.
    for (int i = 0; i < 50; ++i) roots.push_back(Node::Create("r" + std::to_string(i)));
    std::shared_ptr<Node> late;
    auto d = roots[3]->AddComponent<Dominion>();
    // Root 3 takes root 40 down from inside its own callback, so the unload meets a root that is
    // already destroyed and a list of roots that has changed under it.
    d->victim = roots[40].get();
    d->made = &late;
    e.Destroy(roots[7].get());  // queued, then swept with the rest
    engine::Scene* next = e.LoadSceneTemplate(empty, engine::SceneLoadMode::Single);
    for (auto& r : roots) EXPECT_FALSE(r->IsLive()) << r->GetName();
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->IsLive()) << "a root made while its scene unloads goes with it";
    // The node made in the callback must not slip into the incoming scene either, which should
    // begin with no roots.
    EXPECT_EQ(next->RootCount(), 0u);
    // Runs a frame after the unload, since root 7 had been queued for destruction and was then
    // swept before that queue's frame came.
    w.Step();
}

TEST(Scene, MalformedTemplatesGiveAOneLineError) {
    // Each row pairs a broken template with a piece of the expected message. Where the fault lies
    // in a node, the message can carry its path, such as "S/a" for node a of scene S.
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be an object"},
        {R"({"name":"S"})", "\"nodes\""},
        {R"({"name":"S","nodes":[{"name":"a","position":[1,2]}]})", "S/a: \"position\""},
        {R"({"name":"S","nodes":[{"name":"a","components":[{}]}]})", "\"type\""},
        {R"({"name":"S","nodes":[{"name":"a","layer":40}]})", "\"layer\""},
        {R"({"name":"S","nodes":[{"name":"a","components":[{"type":"T","properties":{"p":{"$ref":1}}}]}]})",
         "S/a: \"$ref\" must be a path string"},
        {R"({"name":"S","nodes":[{"name":"a","components":[{"type":"T","properties":{"p":[{"$ref":"x","y":1}]}}]}]})",
         "a reference holds only"},
    };
    for (const auto& c : cases) {
        engine::NodeTemplate t;
        std::string err;
        EXPECT_FALSE(engine::ParseNodeTemplate(c.json, t, err)) << c.json;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos);
    }
}

// Nodes nested `depth` levels, the innermost with a bad layer when `bad`.
std::string Nested(int depth, bool bad = false) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name":"n)" + std::to_string(i) + R"(","children":[)";
        close += "]}";
    }
    return R"({"name":"S","nodes":[)" + open + (bad ? R"({"name":"x","layer":99})" : "") + close + "]}";
}

TEST(Scene, NestingIsBoundedAndErrorsNameThePath) {
    engine::NodeTemplate t;
    std::string err;
    // A node adds two JSON levels, its object and its child list, on top of two for the scene. So
    // 128 nodes make 2 + 256 = 258 levels, well under the JSON limit of 512, and it is the node
    // limit that stops 129.
    EXPECT_TRUE(engine::ParseNodeTemplate(Nested(128), t, err)) << err;
    EXPECT_FALSE(engine::ParseNodeTemplate(Nested(129), t, err));
    EXPECT_NE(err.find("nodes nested deeper than 128 levels"), std::string::npos);
    // Far deeper input stops while it is parsed, before any recursion over it.
    EXPECT_FALSE(engine::ParseNodeTemplate(Nested(100000), t, err));
    EXPECT_NE(err.find("JSON nested deeper than 512 levels"), std::string::npos);
    EXPECT_FALSE(engine::ParseNodeTemplate(Nested(3, true), t, err));
    // The whole message is compared, although the same string held earlier errors: a failing parse
    // replaces the text rather than adding to it.
    EXPECT_EQ(err, "S/n0/n1/n2/x: \"layer\" must be an integer from 0 to 31");
}

// A template whose properties name its own nodes, later ones included, and hold records.
const char* kPanel = R"({"name": "Panel", "nodes": [{"name": "Panel",
  "components": [{"type": "Test.Marker", "properties": {
    "target": {"$ref": "Body/Title"},
    "peer": {"$ref": "Body", "$component": "Test.Marker"},
    "entries": [{"obj": {"$ref": ""}, "name": "self", "nodes": [{"$ref": "Body"}, {"$ref": "Body/Title"}]},
                {"obj": {"$ref": "Nowhere"}, "name": "lost", "color": 1}]}}],
  "children": [{"name": "Body", "components": [{"type": "Test.Marker", "properties": {"value": 4}}],
                "children": [{"name": "Title"}]}]}]})";

TEST(Scene, TemplatePropertiesNameTheirOwnNodesAndHoldRecords) {
    RegisterMarker();
    test::World w;
    std::vector<std::string> errors;
    // Collects what goes wrong while nodes are built. A bad property is reported here and does not
    // stop the instantiation.
    w.Engine().SetErrorHandler([&](std::string_view, std::string_view what) { errors.emplace_back(what); });
    engine::NodeTemplate t;
    std::string err;
    ASSERT_TRUE(engine::ParseNodeTemplate(kPanel, t, err)) << err;
    // Two copies from one template node, to show that they share nothing and that each reports its
    // own errors.
    auto a = w.Engine().Instantiate(t.nodes[0], nullptr);
    auto b = w.Engine().Instantiate(t.nodes[0], nullptr);
    auto m = a->GetComponent<Marker>();
    EXPECT_EQ(m->target.Get(), a->Find("Body/Title"));
    EXPECT_TRUE(m->targetAtAwake);  // set before anything wakes
    ASSERT_TRUE(m->peer.IsLive());
    // The value 4 was given to the marker on Body, so the reference found that component and not
    // the one on the root.
    EXPECT_EQ(m->peer->value, 4);
    ASSERT_EQ(m->entries.size(), 2u);
    EXPECT_EQ(m->entries[0]->obj.Get(), a.get());
    EXPECT_EQ(m->entries[0]->name, "self");
    ASSERT_EQ(m->entries[0]->nodes.size(), 2u);
    EXPECT_EQ(m->entries[0]->nodes[1].Get(), a->Find("Body/Title"));
    // A path that leads nowhere leaves the reference dead, but the other fields of the record are
    // still filled in.
    EXPECT_FALSE(m->entries[1]->obj.IsLive());
    EXPECT_EQ(m->entries[1]->name, "lost");
    // Each copy has records and references of its own.
    auto mb = b->GetComponent<Marker>();
    EXPECT_NE(mb->entries[0].get(), m->entries[0].get());
    EXPECT_EQ(mb->target.Get(), b->Find("Body/Title"));
    // The unresolved path is reported once for each of the two copies, hence 2; the same holds for
    // the unknown field below.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("no node 'Nowhere' below 'Panel'") != std::string::npos;
                            }),
              2);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("'Test.Entry' has no settable field 'color'") !=
                                       std::string::npos;
                            }),
              2);
}

TEST(Scene, CloneCopiesComponentsFieldsAndChildren) {
    RegisterMarker();
    test::World w;
    auto a = Node::Create("a");
    a->SetLocalPosition({1, 0, 0});
    auto m = a->AddComponentByName("Test.Marker");
    ASSERT_TRUE(m);
    // Creation by name returns a general component pointer, so it is cast to reach the field.
    std::static_pointer_cast<Marker>(m)->value = 3;
    // The returned pointer is dropped on purpose of the test: the parent keeps the child alive.
    Node::Create("kid", a.get());
    auto b = w.Engine().Clone(a.get(), nullptr);
    ASSERT_TRUE(b);
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(b->GetComponent<Marker>()->value, 3);
    EXPECT_NE(b->Find("kid"), nullptr);
    EXPECT_EQ(b->GetLocalPosition(), engine::Vector3(1, 0, 0));
    // A clone placed under its original, or under one of its children, is no part of the copy.
    for (Node* parent : {a.get(), a->Find("kid")}) {
        // Counted afresh in each pass, because the first pass leaves its clone behind under the
        // original.
        const std::size_t before = parent->GetChildCount();
        auto inside = w.Engine().Clone(a.get(), parent);
        ASSERT_TRUE(inside);
        EXPECT_EQ(parent->GetChildCount(), before + 1);
        // In the first pass the original has two children, kid and the new clone, and the clone
        // must have 2 - 1 = 1. In the second the clone goes under kid, so the original still has
        // two and the clone copies both.
        EXPECT_EQ(inside->GetChildCount(), a->GetChildCount() - (parent == a.get() ? 1 : 0));
    }
}

TEST(Scene, TransformsComposeThroughParents) {
    test::World w;
    auto p = Node::Create("p");
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 2});
    auto c = Node::Create("c", p.get());
    c->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then the offset: (1, 0, 0) doubles to (2, 0, 0), a quarter
    // turn about z makes it (0, 2, 0), and the parent's position gives (10, 2, 0).
    EXPECT_EQ(c->GetPosition(), engine::Vector3(10, 2, 0));
    c->SetPosition({10, 4, 0});
    // The same steps undone: (10, 4, 0) less the parent's position is (0, 4, 0), turned back (4,
    // 0, 0), halved (2, 0, 0).
    EXPECT_EQ(c->GetLocalPosition(), engine::Vector3(2, 0, 0));
    // Moving under another parent keeps the world placement by default.
    auto q = Node::Create("q");
    ASSERT_TRUE(c->SetParent(q.get()));
    EXPECT_EQ(c->GetPosition(), engine::Vector3(10, 4, 0));
    // The second node is already the parent of the first, so this would close a loop; the call
    // refuses and returns false.
    EXPECT_FALSE(q->SetParent(c.get()));  // no cycles
}

}  // namespace

namespace {

TEST(Scene, TransformsAndVectorsCrossTheRegistryAsTables) {
    test::World w;
    auto n = engine::Node::Create("n");
    const base::TypeInfo* t = base::TypeRegistry::Instance().Find("engine.Node");
    ASSERT_NE(t, nullptr);
    // Registry access works on general values, so the node is wrapped as its base object type
    // first.
    base::Value self(std::static_pointer_cast<base::Object>(n));
    const base::FieldInfo* pos = t->FindField("localPosition", base::Bind::Instance | base::Bind::Public);
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->Set(self, base::MakeDict({{"x", 1}, {"y", 2.5}, {"z", -3}})));
    EXPECT_EQ(n->GetLocalPosition(), engine::Vector3(1, 2.5f, -3));
    // A list is accepted as well, its items taken in the order x, y, z.
    ASSERT_TRUE(pos->Set(self, base::MakeList({4, 5, 6})));
    base::Value back = pos->Get(self);
    // Reading gives a table whichever form was written, so y is the list's second item, 5.
    ASSERT_TRUE(back.IsDict());
    EXPECT_EQ(back.AsDict()->Get("y").AsDouble(), 5.0);
    base::Value arg[] = {base::MakeDict({{"x", 1}})};
    // A table with only x still counts as a fit for a vector, shown by a score above zero.
    EXPECT_GT(base::FitScore(base::Conv<engine::Vector3>::Type(), arg[0]), 0);
}

}  // namespace
