/*
 * Loads scenes from asset bundles and from templates registered with the engine, and checks in
 * which frame each load finishes, builds its nodes and tells its listeners. A bundled scene passes
 * through two stages: a handle that yields a scene instance, then an activation that builds the
 * nodes and replaces the active scene. A registered scene goes through the scene loader, which
 * returns an operation directly. The fixture prepares a packed catalog, a starting scene and a
 * node kept across scenes, so root names show whether a replacement has happened. The closing test
 * loads one file of several other asset kinds by type and key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AudioClip.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoading.h"
#include "engine/render/Material.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace {

using engine::AssetHandle;
using engine::AsyncStatus;
using engine::SceneLoadMode;
using test::Entry;

// Neither root is called Entry, so the root names alone tell this scene from the one the fixture
// starts in.
const char* kArena = R"({"name": "Arena", "nodes": [{"name": "Floor"}, {"name": "Sky"}]})";

struct SceneLoads : ::testing::Test {
    test::World w;
    test::TempDir dir;
    std::shared_ptr<engine::Node> survivor;

    engine::AssetSystem& A() { return w.Engine().Assets(); }
    engine::SceneLoader& Loader() { return w.Engine().Service<engine::SceneLoader>(); }

    void SetUp() override {
        engine::PackSpec spec;
        // The text file shares the bundle with the scene so that a test can ask for a key that
        // exists but is not a scene.
        spec.bundles.push_back(
            {"scenes",
             "scenes.bundle",
             false,
             {Entry("Arena.scene", kArena, {"battle"}), Entry("note.txt", "text", {"battle"})}});
        std::string error;
        // A fatal failure here returns from SetUp, and gtest then skips the test body.
        ASSERT_TRUE(A().LoadCatalog(test::PackInto(dir / "cat", spec), error)) << error;
        auto login = std::make_shared<engine::NodeTemplate>();
        login->name = "GameLogin";
        login->nodes.push_back({});
        login->nodes.back().name = "Entry";
        w.Engine().RegisterScene("GameLogin", login);
        ASSERT_TRUE(w.Engine().LoadScene("GameLogin"));
        // Created once the starting scene is active and then marked to be kept; without the mark,
        // a load in Single mode would destroy it along with the scene's other nodes.
        survivor = engine::Node::Create("singleton_x");
        survivor->KeepAcrossScenes();
    }
    // Lists the active scene's roots in order. The kept node does not appear among them, which is
    // why the tests can compare against the scene's own names.
    std::vector<std::string> Roots() {
        std::vector<std::string> names;
        for (auto* n : w.Engine().GetActiveScene()->GetRootNodes()) names.push_back(n->GetName());
        return names;
    }
};

TEST_F(SceneLoads, ACatalogSceneLoadsWithoutActivationAndBuildsWhenActivated) {
    AssetHandle h = A().LoadSceneAsync("Arena.scene");
    EXPECT_FALSE(h.IsDone()) << "never answered in the frame that asks";
    w.Step();
    ASSERT_EQ(h.Status(), AsyncStatus::Succeeded);
    // The result has a general type and is cast to reach the activation. The cast shares
    // ownership, so the instance outlives the release of the handle further down.
    auto instance = std::dynamic_pointer_cast<engine::SceneInstance>(h.Result());
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->SceneName(), "Arena");
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Entry"})) << "loaded, not activated";

    // The handle goes before the activation; the instance still builds the scene.
    EXPECT_TRUE(h.Release());
    EXPECT_EQ(A().ResidentCount(), 0u);
    engine::SceneOperationPtr op = instance->ActivateAsync();
    // Asking twice gives back the same operation, so the scene is not built a second time.
    EXPECT_EQ(instance->ActivateAsync(), op) << "one activation";
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0);
    int heard = 0;
    op->OnCompleted([&](engine::SceneOperation& done) {
        ++heard;
        EXPECT_TRUE(done.IsDone());
    });
    // Activation is finished by a frame, not by the call. This step builds the roots, makes the
    // scene active and tells the listener.
    w.Step();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(op->Progress(), 1);
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Floor", "Sky"}));
    EXPECT_EQ(w.Engine().GetActiveScene()->GetName(), "Arena");
    EXPECT_EQ(op->GetScene(), w.Engine().GetActiveScene());
    EXPECT_TRUE(survivor->IsLive()) << "survivors stay";
    EXPECT_EQ(A().LiveOperationCount(), 0u);

    // Loading and releasing the same scene again leaves the built one alone.
    AssetHandle again = A().LoadSceneAsync("Arena.scene");
    w.Step();
    // This load is released without being activated, so no nodes were made from it and the active
    // scene keeps its roots.
    again.Release();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Floor", "Sky"}));
}

TEST_F(SceneLoads, WithActivationOnLoadTheSceneIsBuiltOneFrameAfterItLoads) {
    // The last argument asks for activation on load; left out, as in the test above, activation is
    // up to the caller. The first step completes the load and the second builds the nodes.
    AssetHandle h = A().LoadSceneAsync("Arena.scene", SceneLoadMode::Single, true);
    w.Step();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Entry"}));
    w.Step();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Floor", "Sky"}));
    h.Release();
}

TEST_F(SceneLoads, UnknownScenesFailWithAMessage) {
    AssetHandle h = A().LoadSceneAsync("Nowhere.scene");
    // A catalog entry that is not a scene is no scene either.
    AssetHandle text = A().LoadSceneAsync("note.txt");
    w.Step();
    EXPECT_EQ(h.Status(), AsyncStatus::Failed);
    EXPECT_NE(h.Error().find("Nowhere.scene"), std::string::npos);
    EXPECT_EQ(text.Status(), AsyncStatus::Failed);
    EXPECT_EQ(h.Result(), nullptr);
    // Failed handles are released like successful ones.
    h.Release();
    text.Release();

    std::string error;
    // The loader reports an unknown name at once, with a null operation and the message in the out
    // parameter, whereas the asset system gives a handle that fails in a later frame. Nothing is
    // left pending.
    EXPECT_EQ(Loader().LoadAsync("Nowhere", SceneLoadMode::Single, &error), nullptr);
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    EXPECT_EQ(Loader().PendingCount(), 0u);
}

TEST_F(SceneLoads, APackagedSceneLoadsInALaterFrameAndTellsItsListenersOnce) {
    // With a latency of 2, progress moves by half a frame count each step: 0 before any step, 1/2
    // = 0.5 after the first, 1 after the second, when the operation is done.
    Loader().SetLatencyFrames(2);
    auto op = Loader().LoadAsync("GameLogin", SceneLoadMode::Single);
    ASSERT_TRUE(op);
    std::vector<std::string> heard;
    const auto removed = op->OnCompleted([&](engine::SceneOperation&) { heard.push_back("removed"); });
    op->OnCompleted([&](engine::SceneOperation& done) { heard.push_back(done.SceneName()); });
    // Removal uses the token returned by OnCompleted. The removed listener must stay silent, so
    // its word must not turn up in the list.
    EXPECT_TRUE(op->RemoveCompleted(removed));
    std::vector<float> progress{op->Progress()};
    w.Step();
    progress.push_back(op->Progress());
    EXPECT_FALSE(op->IsDone());
    w.Step();
    progress.push_back(op->Progress());
    EXPECT_EQ(progress, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(heard, (std::vector<std::string>{"GameLogin"}));
    EXPECT_TRUE(survivor->IsLive());
    // A listener added afterwards hears at once.
    op->OnCompleted([&](engine::SceneOperation&) { heard.push_back("late"); });
    EXPECT_EQ(heard.back(), "late");
    w.Steps(2);
    // The two entries are the scene name and "late"; further frames do not call listeners again.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SceneLoads, AmongOperationsDueInOneFrameHigherPrioritiesComeFirst) {
    std::vector<std::string> order;
    AssetHandle text = A().LoadAsset(engine::AssetSystem::TypeOf<engine::TextAsset>(), "note.txt");
    AssetHandle low = A().LoadSceneAsync("Arena.scene", SceneLoadMode::Additive, false, 0);
    AssetHandle high = A().LoadSceneAsync("Arena.scene", SceneLoadMode::Additive, false, 100);
    text.OnCompleted([&](const AssetHandle&) { order.push_back("text"); });
    low.OnCompleted([&](const AssetHandle&) { order.push_back("low"); });
    high.OnCompleted([&](const AssetHandle&) { order.push_back("high"); });
    w.Step();
    // Priority 100 overtakes both requests made before it, while the text, asked for first, stays
    // ahead of the scene with priority 0.
    EXPECT_EQ(order, (std::vector<std::string>{"high", "text", "low"}));
    for (auto* h : {&text, &low, &high}) h->Release();
}

// The kinds whose behaviour comes later load as assets over their files.
TEST(PlainKinds, EveryKindLoadsFromItsFileUnderItsName) {
    test::World w;
    test::TempDir dir;
    engine::PackSpec spec;
    spec.bundles.push_back(
        {"kinds",
         "kinds.bundle",
         false,
         {Entry("warm.shadervariants", "variants"), Entry("run.anim", R"({"length": 0.5})"),
          Entry("hero.controller", R"({"layers": []})"), Entry("game.inputactions", "{\"maps\":[]}"),
          Entry("beep.wav", test::WavBytes(1, 8000, 80)),
          Entry("glow.mat",
                R"({"shader": "Standard/UI", "colors": {"_Color": [1, 0, 0]}, "floats": {"_Glow": 2}})")}});
    std::string error;
    auto& a = w.Engine().Assets();
    ASSERT_TRUE(a.LoadCatalog(test::PackInto(dir / "cat", spec), error)) << error;
    // Each row gives a registered type name, the key to load and the object name expected, which
    // is the key without its extension: "run.anim" becomes "run".
    struct Case {
        const char* type;
        const char* key;
        const char* name;
    } cases[] = {{"engine.ShaderVariantCollection", "warm.shadervariants", "warm"},
                 {"engine.AnimationClip", "run.anim", "run"},
                 {"engine.AnimatorController", "hero.controller", "hero"},
                 {"engine.InputActionAsset", "game.inputactions", "game"},
                 {"engine.AudioClip", "beep.wav", "beep"},
                 {"engine.Material", "glow.mat", "glow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto* type = base::TypeRegistry::Instance().FindByFullName(c.type);
        ASSERT_TRUE(type);
        auto h = a.LoadAssets(type, {c.key}, nullptr, engine::MergeMode::Union);
        // Finishes the load on the spot, so no frame has to be stepped.
        h.CompleteNow();
        ASSERT_EQ(h.Results().size(), 1u) << h.Error();
        // A raw pointer into the handle's results, which is why the handle is released only after
        // the name has been read.
        auto* obj = dynamic_cast<engine::Object*>(h.Results()[0].get());
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->GetName(), c.name);
        h.Release();
    }
    auto mat = a.LoadAsset<engine::Material>("glow.mat");
    mat.Untyped().CompleteNow();
    ASSERT_TRUE(mat.Result());
    EXPECT_EQ(mat.Result()->Shader(), "Standard/UI");
    // The file lists three components, 1, 0, 0; the fourth is filled in as 1.
    EXPECT_EQ(mat.Result()->GetMainColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(mat.Result()->GetFloat("_Glow"), 2);
    auto clip = a.LoadAsset<engine::AnimationClip>("run.anim");
    clip.Untyped().CompleteNow();
    EXPECT_EQ(clip.Result()->length, 0.5f);

    // A material file that does not read stops the pack.
    engine::PackSpec bad;
    // A colour with a single component cannot be read as one, and the message names the property
    // at fault. The failure comes from packing, before any catalog is loaded.
    bad.bundles.push_back({"b", "b.bundle", false, {Entry("bad.mat", R"({"colors": {"_Color": [1]}})")}});
    EXPECT_FALSE(engine::Pack(bad, dir / "bad", error));
    EXPECT_NE(error.find("_Color"), std::string::npos) << error;
}

}  // namespace
