/*
 * Exercises the resource debug controller from C++ and from Lua: how its single instance comes and
 * goes, how look-ups choose between two tables, and what the load calls answer. The fixture
 * registers the types and supplies a world, while Tables() builds data in which one name is in
 * both tables and two are in one each. Data has to be set after the controller exists, or it is
 * lost. The instance is shared between tests, so those that create it clear it at the end. The
 * last two tests use static helpers that need no instance.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Bind.h"
#include "boot/Boot.h"
#include "lua/LuaEnv.h"
#include "support/World.h"
#include "tools/PResDebugCtr.h"

namespace {

using Assets::UITool::PResDebugItem;
using PModule::PResDebugCtr;

struct ResDebug : ::testing::Test {
    test::World w;
    // Registration comes before every test body, because some tests look types up by name or reach
    // PResDebugCtr from a script.
    ResDebug() { PModule::RegisterAllTypes(); }

    // "both" gets a different nm in each table, so a test can tell which table answered. "catalog"
    // is only in resDic and "packed" only in srcDic, and their nm is left unset.
    static std::shared_ptr<PModule::PResDebug> Tables() {
        auto d = std::make_shared<PModule::PResDebug>();
        for (const char* n : {"both", "catalog"}) (*d->resDic)[n] = std::make_shared<PResDebugItem>();
        for (const char* n : {"both", "packed"}) (*d->srcDic)[n] = std::make_shared<PResDebugItem>();
        (*d->resDic)["both"]->nm = "from catalog";
        (*d->srcDic)["both"]->nm = "from packed";
        return d;
    }
};

TEST_F(ResDebug, TheControllerIsMadeOnFirstUseOnANodeKeptAcrossScenes) {
    PResDebugCtr::SetData(Tables());  // no controller yet: nothing happens
    PResDebugCtr* c = PResDebugCtr::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetNode()->GetName(), "singleton_PResDebugCtr");
    EXPECT_TRUE(c->GetNode()->SurvivesSceneLoad());
    EXPECT_EQ(PResDebugCtr::Instance(), c);
    // The early SetData left nothing behind, so the tables are still null. Look-ups have to cope
    // with that: the check answers false, and the load still calls back once with a null value.
    EXPECT_EQ(c->resDic, nullptr);
    EXPECT_FALSE(c->CheckResExist("both", 3));
    int calls = 0;
    EXPECT_TRUE(c->LoadRes("both", std::nullopt, 3, std::nullopt, [&](base::Value v) {
                     EXPECT_TRUE(v.IsNull());
                     ++calls;
                 }).IsNull());
    EXPECT_EQ(calls, 1);
    // Once its node is gone the next use makes a new one.
    engine::DestroyImmediate(c->GetNode());
    PResDebugCtr* again = PResDebugCtr::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsLive());
    // Clears the shared instance so that a later test starts without a controller, which the
    // SetData call at the top of this test depends on.
    PResDebugCtr::SetInstance(nullptr);
}

TEST_F(ResDebug, LookUpsFollowTheResourceType) {
    PResDebugCtr* c = PResDebugCtr::Instance();
    PResDebugCtr::SetData(Tables());
    // Type 1 reads resDic alone and type 2 srcDic alone. Types 3 and 7 fall back to srcDic, and
    // for 3 resDic wins when both have the name. The "-" sets a miss apart from a hit whose nm was
    // never set.
    struct Case {
        const char* name;
        int type;
        const char* found;  // nm of the item, "-" for none
    } cases[] = {
        {"both", 1, "from catalog"}, {"both", 2, "from packed"}, {"both", 3, "from catalog"},
        {"packed", 1, "-"},          {"packed", 2, ""},          {"packed", 3, ""},
        {"packed", 7, ""},           {"catalog", 2, "-"},        {"nothing", 3, "-"},
    };
    for (const Case& k : cases) {
        auto item = c->GetResItem(k.name, k.type);
        EXPECT_EQ(item ? item->nm : "-", k.found) << k.name << " " << k.type;
        EXPECT_EQ(c->CheckResExist(k.name, k.type), item != nullptr) << k.name << " " << k.type;
    }
    EXPECT_FALSE(c->CheckResExist("packed")) << "the catalog table only by default";

    // Every load form answers empty and calls back once, at once, found or not.
    for (const char* name : {"both", "nothing"}) {
        int calls = 0;
        // A non-null value adds 100, so a wrong answer can't pass for a correct count.
        auto count = [&](base::Value v) { calls += v.IsNull() ? 1 : 100; };
        EXPECT_EQ(c->LoadRes<std::shared_ptr<base::Object>>(
                      name, 3, std::nullopt, [&](std::shared_ptr<base::Object> o) { calls += o ? 100 : 1; }),
                  nullptr);
        EXPECT_TRUE(PResDebugCtr::LoadResStatic(name, std::string("Texture2D"), 1, ".png", count).IsNull());
        EXPECT_TRUE(PResDebugCtr::LoadPrefabStatic(name, nullptr, count).IsNull());
        EXPECT_TRUE(PResDebugCtr::LoadSceneStatic(name, count).IsNull());
        EXPECT_TRUE(c->LoadPrefab(name).IsNull());
        EXPECT_TRUE(c->LoadScene(name).IsNull());
        // Four calls were given a callback: the typed LoadRes and the three static forms.
        // LoadPrefab and LoadScene were given none, so they add nothing.
        EXPECT_EQ(calls, 4) << name;
    }
    PResDebugCtr::SetInstance(nullptr);
}

TEST_F(ResDebug, ScriptsLoadThroughTheStaticFormsAndGetOneEmptyAnswer) {
    auto env = PModule::LuaEnv::Create();
    ASSERT_TRUE(env);
    std::string error;
    ASSERT_TRUE(env->Run(R"(
        calls = 0
        local r = PResDebugCtr.LoadResStatic("x", nil, 3, nil, function(v) calls = calls + (v == nil and 1 or 100) end)
        assert(r == nil)
        PResDebugCtr.LoadPrefabStatic("x", nil, function(v) calls = calls + (v == nil and 1 or 100) end)
        found = PResDebugCtr.FindType("Node")
        path = PResDebugCtr.GetProjPath()
    )",
                         "res", &error))
        << error;
    // Each of the two loads adds 1 for a nil answer; one non-nil answer would already push the sum
    // past 100.
    EXPECT_EQ(env->GetPath("calls"), base::Value(2));
    EXPECT_EQ(env->GetPath("found"), base::Value("engine.Node"));
    EXPECT_EQ(env->GetPath("path").AsString(), PResDebugCtr::GetProjPath());
    env->Close();
    PResDebugCtr::SetInstance(nullptr);
}

struct Probe : base::Object {};
struct LaterProbe : base::Object {};

TEST_F(ResDebug, FindTypePrefersTheEngineNamespaceAndKeepsOnlyHits) {
    static bool registered = false;
    // The registry is shared by the whole process, so the flag adds this pair of names only once.
    if (!registered) {
        registered = true;
        base::TypeRegistry::Instance().Add("engine.ToolsProbe", base::TypeKind::Plain, &typeid(Probe),
                                           "engine");
        base::TypeRegistry::Instance().Add("ToolsProbe", base::TypeKind::Plain, nullptr, "tests");
    }
    // Both "engine.ToolsProbe" and plain "ToolsProbe" are registered, and the short name must
    // resolve to the engine one.
    const base::TypeInfo* t = PResDebugCtr::FindType("ToolsProbe");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fullName, "engine.ToolsProbe");
    EXPECT_EQ(PResDebugCtr::FindType("PModule.PResDebugCtr")->fullName, "PModule.PResDebugCtr");
    EXPECT_EQ(PResDebugCtr::FindType("ToolsLaterProbe"), nullptr);
    base::TypeRegistry::Instance().Add("ToolsLaterProbe", base::TypeKind::Plain, &typeid(LaterProbe),
                                       "tests");
    ASSERT_NE(PResDebugCtr::FindType("ToolsLaterProbe"), nullptr) << "a miss is looked up again";
    EXPECT_EQ(PResDebugCtr::FindType(""), nullptr);
}

TEST_F(ResDebug, TheProjectPathIsTheWorkingFolderJoinedWithTheFile) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(PResDebugCtr::GetProjPath(), cwd + "/");
    EXPECT_EQ(PResDebugCtr::GetProjPath(""), cwd + "/");
    EXPECT_EQ(PResDebugCtr::GetProjPath("Assets/a.png"), cwd + "/Assets/a.png");
    EXPECT_EQ(PResDebugCtr::GetProjPath("/abs/a.png"), "/abs/a.png") << "the platform's joining rule";
}

}  // namespace
