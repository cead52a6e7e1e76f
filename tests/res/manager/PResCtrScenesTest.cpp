#include <gtest/gtest.h>

#include "res/PreloadFixture.h"

namespace {

using namespace restest;
using Name = std::optional<std::string>;

engine::NodeTemplatePtr Scene(const std::string& name, const std::string& root) {
    auto t = std::make_shared<engine::NodeTemplate>();
    t->name = name;
    t->nodes.emplace_back();
    t->nodes.back().name = root;
    return t;
}

struct Scenes : PreloadWorld {
    std::shared_ptr<engine::Node> survivor;

    Scenes() {
        for (const char* s : {"GameLogin", "Battle", "Lobby"})
            w.Engine().RegisterScene(s, Scene(s, std::string(s) + "Root"));
        w.Engine().LoadScene("GameLogin");
        survivor = engine::Node::Create("kept");
        survivor->KeepAcrossScenes();
        // The index that names the catalog scenes and, through "ui", the template.
        for (const char* label : {"odd", "ui"}) Ctr()->StartCRT(res->LoadMRes(label));
        w.Steps(3);
    }
    std::string Active() { return w.Engine().GetActiveScene()->GetName(); }
};

TEST_F(Scenes, LoadSceneChoosesTheStoreAndCallsBackWithTheAddressOrTheName) {
    struct Case {
        const char* name;
        int resType;
        Name answer;
        const char* active;
    } cases[] = {
        {"Arena", 1, "Arena.scene", "Arena"},  // the catalog's address, not the lookup name
        {"Arena", 0, "Arena.scene", "Arena"},
        {"Arena", 2, std::nullopt, "GameLogin"},
        {"Battle", 0, "Battle", "Battle"},
        {"Battle", 1, std::nullopt, "GameLogin"},
        {"Lobby", 3, "Lobby", "Lobby"},  // the catalog load fails, the packaged scene follows
        {"Nowhere", 0, std::nullopt, "GameLogin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.resType));
        w.Engine().LoadScene("GameLogin");
        int calls = 0;
        Name got;
        std::vector<float> progress;
        EXPECT_EQ(res->LoadScene(
                      c.name,
                      [&](Name n) {
                          ++calls;
                          got = n;
                      },
                      c.resType, [&](float p) { progress.push_back(p); }),
                  std::nullopt);
        w.Steps(6);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, c.answer);
        EXPECT_EQ(Active(), c.active);
        EXPECT_TRUE(survivor->IsLive());
        if (c.resType == 1 && c.answer) {
            EXPECT_EQ(progress, (std::vector<float>{0, 1})) << "once at the start, 1 at the end";
        }
    }
    EXPECT_TRUE(Logged("PResCtr.LoadSceneOuter Error"));
    EXPECT_TRUE(Logged("LoadSceneInner Error:scene 'Nowhere' is not in the build   name:Nowhere"));
    // No scene handle stays with the manager.
    res->ClearMemory_AAS();
    EXPECT_EQ(A().LiveOperationCount(), 0u);
}

TEST_F(Scenes, WithoutACallbackTheResultOnlySaysALoadStarted) {
    EXPECT_EQ(res->LoadScene("Arena"), "Arena");
    EXPECT_EQ(Active(), "GameLogin");
    w.Steps(3);
    EXPECT_EQ(Active(), "Arena");
    // A catalog entry whose load fails: no fallback, only the warning.
    EXPECT_EQ(res->LoadScene("Lobby"), "Lobby");
    w.Steps(3);
    EXPECT_EQ(Active(), "Arena");
    EXPECT_TRUE(Logged("PResCtr.LoadSceneOuter Error"));
    EXPECT_EQ(res->LoadScene("Battle"), "Battle");
    EXPECT_EQ(res->LoadScene("Nowhere", {}, 0), std::nullopt);
    EXPECT_EQ(res->LoadScene("Battle", {}, 1), std::nullopt);
    w.Steps(2);
    EXPECT_EQ(Active(), "Battle");

    // The packaged load reports its progress once a frame until it is done.
    std::vector<float> progress;
    w.Engine().Service<engine::SceneLoader>().SetLatencyFrames(2);
    res->LoadSceneInner("Lobby", {}, [&](float p) { progress.push_back(p); });
    w.Steps(3);
    EXPECT_EQ(progress, (std::vector<float>{0, 0.5f}));
    EXPECT_EQ(Active(), "Lobby");
}

TEST_F(Scenes, LoadPrefabCopiesATemplateUnderItsParentFromTheCatalogUnlessAskedForThePackage) {
    auto parent = engine::Node::Create("layer");
    std::vector<engine::Node*> got;
    auto keep = [&](PResCtr::NodePtr n) { got.push_back(n.get()); };
    for (int resType : {0, 1, 3, 4}) res->LoadPrefab("Panel", resType, nullptr, keep);
    // Only the catalog is asked: a packaged-only template is missing and never calls back.
    res->LoadPrefab("Login", 0, parent.get(), keep);
    res->LoadPrefab("Login", 2, parent.get(), keep);
    w.Steps(3);
    ASSERT_EQ(got.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i]->GetName(), "Panel") << "the copy keeps the template's name";
        EXPECT_EQ(got[i]->GetParent(), nullptr) << "at the root of the scene";
        EXPECT_EQ(got[i]->GetChildCount(), 1);
    }
    EXPECT_EQ(got[4]->GetParent(), parent.get());
    EXPECT_EQ(got[4]->GetName(), "Login");
    EXPECT_EQ(CountLogged("PResCtr.LoadPrefab Error1: Login"), 1);
    EXPECT_GE(Cached("ui"), 2u) << "the template's handle stays under its label";

    // Synchronous forms; a name that is no template; a parent gone before the template came.
    auto copy = res->LoadPrefab("Panel", 1, parent.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), parent.get());
    EXPECT_EQ(res->LoadPrefab("Nothing"), nullptr);
    EXPECT_EQ(res->LoadPrefab("sheet"), nullptr);
    EXPECT_TRUE(Logged("PResCtr.LoadPrefab Error2: Nothing"));
    EXPECT_TRUE(Logged("PResCtr.LoadPrefab Error2: sheet"));
    auto doomed = engine::Node::Create("doomed");
    got.clear();
    int failures = 0;
    res->LoadPrefab("Login", 2, doomed.get(), keep, {}, [&] { ++failures; });
    w.Engine().DestroyImmediate(doomed.get());
    // A C++ caller that asks to hear of a failure does, once, for a template that is missing too.
    res->LoadPrefab("Nothing", 1, nullptr, keep, {}, [&] { ++failures; });
    w.Steps(3);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(CountLogged("PResCtr.LoadPrefab Error1: Login"), 2);
    EXPECT_EQ(failures, 2);
}

}  // namespace
