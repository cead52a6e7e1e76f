#include <gtest/gtest.h>

#include <filesystem>

#include "core/ConfigTypes.h"
#include "core/MPlayerPrefs.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using PModule::PlayerPrefsCtr;
using PModule::PSltCtr;

struct PlayerPrefsCtrTest : ::testing::Test {
    // Outlives the world, which saves the preferences when it shuts down.
    test::TempDir dir;
    test::World w;
    std::shared_ptr<PlayerPrefsCtr> ctr;
    PlayerPrefsCtrTest() {
        PSltCtr::RegisterTypes();
        PModule::RegisterConfigTypes();
        PModule::PDebug::Reset();
        PSltCtr::RunOnStart();
        ctr = PSltCtr::Slt<PlayerPrefsCtr>();
        // The cache is process-wide: start every test from an empty one.
        ctr->DeleteKeyAll();
    }
    ~PlayerPrefsCtrTest() override {
        PlayerPrefsCtr().DeleteKeyAll();
        PSltCtr::RunOnStart();
    }
    engine::PlayerPrefs& Prefs() { return w.Engine().Prefs(); }
};

TEST_F(PlayerPrefsCtrTest, CreatedByNameAsAPlainSingleton) {
    auto byName = PSltCtr::Slt("PlayerPrefsCtr");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<PlayerPrefsCtr>(byName->AsObject()), ctr);
    EXPECT_GE(ctr->GetSltId(), 8u);
}

TEST_F(PlayerPrefsCtrTest, AMissIsNullEveryTimeAndNotCached) {
    EXPECT_EQ(ctr->GetData("missing"), std::nullopt);
    EXPECT_FALSE(PlayerPrefsCtr::IsCached("missing"));
    EXPECT_EQ(ctr->GetData("missing"), std::nullopt);
    EXPECT_FALSE(ctr->HasKey("missing"));
    // Written later by another path, it is found: nothing remembered the miss.
    Prefs().SetString("missing", "now");
    EXPECT_EQ(ctr->GetData("missing"), "now");
}

TEST_F(PlayerPrefsCtrTest, AnEmptyValueIsNotAMiss) {
    ctr->SetData(PModule::MPlayerPrefs::AgreePolicy, "");
    EXPECT_EQ(ctr->GetData(PModule::MPlayerPrefs::AgreePolicy), std::optional<std::string>(""));
    EXPECT_TRUE(ctr->HasKey(PModule::MPlayerPrefs::AgreePolicy));
}

TEST_F(PlayerPrefsCtrTest, WritesReachThePreferencesBeforeAnySave) {
    ctr->SetData("PlayerPrefs_GameMusic", "0");
    EXPECT_TRUE(ctr->HasKey("PlayerPrefs_GameMusic"));
    EXPECT_TRUE(Prefs().HasKey("PlayerPrefs_GameMusic"));
    EXPECT_EQ(Prefs().GetString("PlayerPrefs_GameMusic"), "0");
    ctr->SetData("PlayerPrefs_GameMusic", "1");
    EXPECT_EQ(Prefs().GetString("PlayerPrefs_GameMusic"), "1");
    EXPECT_EQ(ctr->GetData("PlayerPrefs_GameMusic"), "1");
}

TEST_F(PlayerPrefsCtrTest, ReadThroughCachesAndThenIgnoresOtherWriters) {
    Prefs().SetString("k", "first");
    EXPECT_EQ(ctr->GetData("k"), "first");
    EXPECT_TRUE(PlayerPrefsCtr::IsCached("k"));
    Prefs().SetString("k", "second");
    EXPECT_EQ(ctr->GetData("k"), "first");
    // Even a key deleted behind its back is still answered from the cache.
    Prefs().DeleteKey("k");
    EXPECT_TRUE(ctr->HasKey("k"));
}

TEST_F(PlayerPrefsCtrTest, DeleteKeyForgetsAValueThatWasRead) {
    Prefs().SetString("zone", "3");
    EXPECT_EQ(ctr->GetData("zone"), "3");
    ctr->DeleteKey("zone");
    EXPECT_EQ(ctr->GetData("zone"), std::nullopt);
    EXPECT_FALSE(Prefs().HasKey("zone"));
    ctr->DeleteKey("never-there");  // nothing to do, no failure
}

TEST_F(PlayerPrefsCtrTest, DeleteKeyAllEmptiesCacheAndEveryPreference) {
    ctr->SetData("a", "1");
    Prefs().SetInt("b", 2);  // another user's value
    ctr->DeleteKeyAll();
    EXPECT_FALSE(PlayerPrefsCtr::IsCached("a"));
    EXPECT_FALSE(Prefs().HasKey("a"));
    EXPECT_FALSE(Prefs().HasKey("b"));
    EXPECT_EQ(ctr->GetData("a"), std::nullopt);
}

TEST_F(PlayerPrefsCtrTest, TheCacheOutlivesARestartOfTheSingletons) {
    Prefs().SetString("lang", "10");
    EXPECT_EQ(ctr->GetData("lang"), "10");
    Prefs().SetString("lang", "40");
    PSltCtr::RestartSltAll();
    auto again = PSltCtr::Slt<PlayerPrefsCtr>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, ctr);
    EXPECT_EQ(again->GetData("lang"), "10");
}

TEST_F(PlayerPrefsCtrTest, SaveWritesTheFileAndReportsAFailedWrite) {
    Prefs().SetPath(dir / "prefs.json");
    ctr->SetData("canOffline", "1");
    ctr->Save();
    engine::PlayerPrefs reread(dir / "prefs.json");
    EXPECT_EQ(reread.GetString("canOffline", "<none>"), "1");

    // A folder where the file should be cannot be replaced by it.
    std::filesystem::create_directories(dir / "blocked.json");
    Prefs().SetPath(dir / "blocked.json");
    ctr->SetData("canOffline", "0");
    test::ConsoleCapture console;
    ctr->Save();
    EXPECT_NE(console.Text().find("PlayerPrefsCtr.Save Error: " + dir / "blocked.json"), std::string::npos)
        << console.Text();
}

TEST_F(PlayerPrefsCtrTest, ScriptsReachTheSameOperations) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().Find("PModule.PlayerPrefsCtr");
    ASSERT_NE(t, nullptr);
    base::Value self(ctr->AsObject());
    auto call = [&](const char* name, std::vector<base::Value> args) {
        auto ms = t->FindMethods(name, base::Bind::Instance | base::Bind::Public);
        EXPECT_EQ(ms.size(), 1u) << name;
        return ms.empty() ? base::Value("<none>") : ms[0]->Invoke(self, std::move(args));
    };
    EXPECT_TRUE(call("GetData", {"ui_setting_languageid"}).IsNull());
    call("SetData", {"ui_setting_languageid", "27"});
    EXPECT_EQ(call("GetData", {"ui_setting_languageid"}), base::Value("27"));
    EXPECT_EQ(call("HasKey", {"ui_setting_languageid"}), base::Value(true));
    call("DeleteKey", {"ui_setting_languageid"});
    EXPECT_TRUE(call("GetData", {"ui_setting_languageid"}).IsNull());
}

}  // namespace
