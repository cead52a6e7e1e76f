#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using engine::Node;

struct Marker : engine::Component {
    static inline int awakes = 0;
    static inline int starts = 0;
    int value = 0;
    std::string label;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Update() override {}
};

void RegisterMarker() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentClass<Marker>("Test.Marker", "Test")
        .Base<engine::Component>()
        .Field("value", &Marker::value)
        .Field("label", &Marker::label);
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
    auto doomed = Node::Create("doomed");
    std::vector<std::string> notes;
    e.SceneUnloaded().Add([&](engine::Scene* s) { notes.push_back("unloaded " + s->GetName()); });
    e.SceneLoaded().Add(
        [&](engine::Scene* s, engine::SceneLoadMode) { notes.push_back("loaded " + s->GetName()); });
    e.ActiveSceneChanged().Add(
        [&](engine::Scene*, engine::Scene* s) { notes.push_back("active " + s->GetName()); });

    Marker::awakes = Marker::starts = 0;
    ASSERT_TRUE(e.LoadScene("GameLogin"));
    EXPECT_EQ(notes, (std::vector<std::string>{"unloaded Untitled", "loaded GameLogin", "active GameLogin"}));
    EXPECT_FALSE(doomed->IsLive());
    EXPECT_TRUE(survivor->IsLive());
    auto roots = e.GetActiveScene()->GetRootNodes();
    ASSERT_EQ(roots.size(), 2u);  // survivors are not among the active scene's roots
    EXPECT_EQ(roots[0]->GetName(), "Entry");
    EXPECT_EQ(roots[1]->GetPosition(), engine::Vector3(1, 2, 3));
    Node* hidden = roots[0]->Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveFlag());
    EXPECT_EQ(hidden->GetLayer(), 5);
    auto m = roots[0]->GetComponent<Marker>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value, 7);
    EXPECT_EQ(m->label, "x");
    EXPECT_EQ(Marker::awakes, 1);
    EXPECT_EQ(Marker::starts, 0);
    w.Step();
    EXPECT_EQ(Marker::starts, 1);
    // Loading again replaces the scene's nodes.
    ASSERT_TRUE(e.LoadScene("GameLogin"));
    EXPECT_FALSE(m->IsLive());
    EXPECT_TRUE(survivor->IsLive());
    EXPECT_FALSE(e.LoadScene("Nowhere"));
}

// A root's destroy callback that destroys a later root at once and makes a new one, while the
// scene's roots go together.
struct Dominion : engine::Component {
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
    for (int i = 0; i < 50; ++i) roots.push_back(Node::Create("r" + std::to_string(i)));
    std::shared_ptr<Node> late;
    auto d = roots[3]->AddComponent<Dominion>();
    d->victim = roots[40].get();
    d->made = &late;
    e.Destroy(roots[7].get());  // queued, then swept with the rest
    engine::Scene* next = e.LoadSceneTemplate(empty, engine::SceneLoadMode::Single);
    for (auto& r : roots) EXPECT_FALSE(r->IsLive()) << r->GetName();
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->IsLive()) << "a root made while its scene unloads goes with it";
    EXPECT_EQ(next->RootCount(), 0u);
    w.Step();
}

TEST(Scene, MalformedTemplatesGiveAOneLineError) {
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
    EXPECT_TRUE(engine::ParseNodeTemplate(Nested(128), t, err)) << err;
    EXPECT_FALSE(engine::ParseNodeTemplate(Nested(129), t, err));
    EXPECT_NE(err.find("nodes nested deeper than 128 levels"), std::string::npos);
    // Far deeper input stops while it is parsed, before any recursion over it.
    EXPECT_FALSE(engine::ParseNodeTemplate(Nested(100000), t, err));
    EXPECT_NE(err.find("JSON nested deeper than 512 levels"), std::string::npos);
    EXPECT_FALSE(engine::ParseNodeTemplate(Nested(3, true), t, err));
    EXPECT_EQ(err, "S/n0/n1/n2/x: \"layer\" must be an integer from 0 to 31");
}

TEST(Scene, CloneCopiesComponentsFieldsAndChildren) {
    RegisterMarker();
    test::World w;
    auto a = Node::Create("a");
    a->SetLocalPosition({1, 0, 0});
    auto m = a->AddComponentByName("Test.Marker");
    ASSERT_TRUE(m);
    std::static_pointer_cast<Marker>(m)->value = 3;
    Node::Create("kid", a.get());
    auto b = w.Engine().Clone(a.get(), nullptr);
    ASSERT_TRUE(b);
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(b->GetComponent<Marker>()->value, 3);
    EXPECT_NE(b->Find("kid"), nullptr);
    EXPECT_EQ(b->GetLocalPosition(), engine::Vector3(1, 0, 0));
    // A clone placed under its original, or under one of its children, is no part of the copy.
    for (Node* parent : {a.get(), a->Find("kid")}) {
        const std::size_t before = parent->GetChildCount();
        auto inside = w.Engine().Clone(a.get(), parent);
        ASSERT_TRUE(inside);
        EXPECT_EQ(parent->GetChildCount(), before + 1);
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
    EXPECT_EQ(c->GetPosition(), engine::Vector3(10, 2, 0));
    c->SetPosition({10, 4, 0});
    EXPECT_EQ(c->GetLocalPosition(), engine::Vector3(2, 0, 0));
    // Moving under another parent keeps the world placement by default.
    auto q = Node::Create("q");
    ASSERT_TRUE(c->SetParent(q.get()));
    EXPECT_EQ(c->GetPosition(), engine::Vector3(10, 4, 0));
    EXPECT_FALSE(q->SetParent(c.get()));  // no cycles
}

}  // namespace

namespace {

TEST(Scene, TransformsAndVectorsCrossTheRegistryAsTables) {
    test::World w;
    auto n = engine::Node::Create("n");
    const base::TypeInfo* t = base::TypeRegistry::Instance().Find("engine.Node");
    ASSERT_NE(t, nullptr);
    base::Value self(std::static_pointer_cast<base::Object>(n));
    const base::FieldInfo* pos = t->FindField("localPosition", base::Bind::Instance | base::Bind::Public);
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->Set(self, base::MakeDict({{"x", 1}, {"y", 2.5}, {"z", -3}})));
    EXPECT_EQ(n->GetLocalPosition(), engine::Vector3(1, 2.5f, -3));
    ASSERT_TRUE(pos->Set(self, base::MakeList({4, 5, 6})));
    base::Value back = pos->Get(self);
    ASSERT_TRUE(back.IsDict());
    EXPECT_EQ(back.AsDict()->Get("y").AsDouble(), 5.0);
    base::Value arg[] = {base::MakeDict({{"x", 1}})};
    EXPECT_GT(base::FitScore(base::Conv<engine::Vector3>::Type(), arg[0]), 0);
}

}  // namespace
