/*
 * Compares the configuration constants and records seen through reflection with their expected
 * values, and in places with the C++ statics behind them. Most reads go through Read, which finds
 * a static member by class and member name and returns it boxed, as a script would get it. The
 * statics are shared by the whole process and the fixture has no teardown, so a test that writes
 * one puts the old value back itself.
 */
#include <gtest/gtest.h>

#include "base/Bind.h"
#include "core/ConfigTypes.h"
#include "core/MCFGData.h"
#include "core/MConfig.h"
#include "core/MGameCfg.h"
#include "core/PReflectCtr.h"
#include "engine/EngineTypes.h"
#include "engine/object/TypeBinding.h"

namespace {

using base::Value;
using PModule::MConfig;
using PModule::MGameCfg;
using PModule::PReflectCtr;

struct ConfigTest : ::testing::Test {
    // Runs before each test, so both registrations have to stand being repeated in one process.
    ConfigTest() {
        engine::RegisterEngineTypes();
        PModule::RegisterConfigTypes();
    }
    // What a script reads: the registered static member of the class.
    static Value Read(const char* cls, const char* member) {
        const base::TypeInfo* t = PReflectCtr::FindType(std::string("PModule.") + cls);
        // A missing class or member comes back as a marker text. The comparison then fails and
        // prints that text, where a null pointer would end the whole run.
        if (!t) return Value("<no class>");
        const base::FieldInfo* f = t->FindField(member, PReflectCtr::kMemberFlags);
        return f ? f->Get(Value()) : Value("<no member>");
    }
};

// The member name and its text are separate things. Many are equal, but GameSoundEffects reads
// "PlayerPrefs_GameSoundEffect", without the final s, so the texts cannot be derived from the
// names.
TEST_F(ConfigTest, ConstantsReadByName) {
    struct Case {
        const char* cls;
        const char* member;
        // Boxed, so that numbers, texts and booleans fit in one table and can be compared directly
        // with what Read returns.
        Value expected;
    };
    const Case cases[] = {
        {"MConfig", "HF_TYPE", 3},
        {"MConfig", "VERSION_CLIENT", "0.0.0.1"},
        {"MConfig", "ASSET_DIR", "UsrAssets"},
        {"MConfig", "MRES_NAME", "MRes.txt"},
        {"MConfig", "MRES_CONFIG_NAME", "MResCfg.txt"},
        {"MConfig", "MRES_INNER_NAME", "MResInner.txt"},
        {"MConfig", "SCENE_FIRST", "GameLogin"},
        {"MConfig", "MANIFEST_NAME", "AssetManifest.txt"},
        {"MConfig", "TC_NAME", "TCData.txt"},
        {"MConfig", "TCDIR", "TCDir"},
        {"MConfig", "TCSDIR", "TCSDir"},
        {"MConfig", "CFG_NAME", "HotFixConfig.txt"},
        {"MConfig", "URP_SUPPORT", true},
        {"MConfig", "SCENE_CLEAN", true},
        {"MConfig", "SOCKET_VERSION", 1},
        {"MConfig", "SOCKET_BCID_MAX", 999},
        {"MPlayerPrefs", "GameSoundEffects", "PlayerPrefs_GameSoundEffect"},
        {"MPlayerPrefs", "GameMusic", "PlayerPrefs_GameMusic"},
        {"MPlayerPrefs", "GameSoundEffectsValue", "PlayerPrefs_GameSoundEffectValue"},
        {"MPlayerPrefs", "GameMusicValue", "PlayerPrefs_GameMusicValue"},
        {"MPlayerPrefs", "GameVibrate", "PlayerPrefs_GameVibrate"},
        {"MPlayerPrefs", "AgreePolicy", "PlayerPrefs_AgreePolicy"},
        {"MPlayerPrefs", "AgeRange", "PlayerPrefs_AgeRange"},
        {"MPlayerPrefs", "login_didwhitelist", "login_didwhitelist"},
        {"MPlayerPrefs", "ptipctr_fontsize", "ptipctr_fontsize"},
        {"MPlayerPrefs", "skipable_labels_downloaded", "skipable_labels_downloaded"},
        {"MPlayerPrefs", "CacheCleanFlag", "CacheCleanFlag"},
        {"MPlayerPrefs", "LocalServerZone", "LocalServerZone"},
        {"MPlayerPrefs", "BasicAssetDownFinish", "BasicAssetDownFinish"},
        {"MPlayerPrefs", "SkipableAssetDownFinish", "SkipableAssetDownFinish"},
        {"MPlayerPrefs", "analy_login_num", "analy_login_num"},
        {"MPlayerPrefs", "canOffline", "canOffline"},
        {"MCFGDataKey", "version_clientf", "version_clientf"},
        {"MCFGDataKey", "version_client", "version_client"},
        {"MCFGDataKey", "version_force", "version_force"},
        {"MCFGDataKey", "version_normal", "version_normal"},
        {"MCFGDataKey", "version_preload", "version_preload"},
        {"SysCfgKeys", "sys_getLoginUrl", "sys_getLoginUrl"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.cls, c.member), c.expected) << c.cls << "." << c.member;
}

TEST_F(ConfigTest, ListsAndMapsKeepTheirOrder) {
    EXPECT_EQ(Read("MConfig", "SLT_PREORITY"),
              Value(base::MakeList(
                  {"PNotifyCtr", "PLuaCtr", "PMTDispatcher", "PAppCtr", "PTipCtr", "PResCtr", "PNodeCtr"})));
    EXPECT_EQ(Read("MConfig", "HF_ResMode_Name"),
              Value(base::MakeList({"IDE", "Debug_Test", "Debug_Normal", "Release"})));
    // The build's mode names the release folder of the content server.
    EXPECT_EQ(MConfig::HF_ResMode_Name[static_cast<int>(MConfig::HF_TYPE)], "Release");
    // The C++ map has integer keys, while the table that scripts read has the same keys as text: 1
    // becomes "1" and 4 becomes "4".
    EXPECT_EQ(MConfig::QUALITY_KEYS, (std::map<int, std::string>{{1, "hd"}, {4, "ld"}}));
    EXPECT_EQ(Read("MConfig", "QUALITY_KEYS"), Value(base::MakeDict({{"1", "hd"}, {"4", "ld"}})));
    const base::TypeInfo* mode = PReflectCtr::FindType("PModule.HF_ResMode");
    ASSERT_NE(mode, nullptr);
    // Starts at a number that is not the expected one, so a lookup that writes nothing cannot
    // pass. The expected 3 equals HF_TYPE and is the index of "Release" in HF_ResMode_Name; enum,
    // constant and list have to change together.
    std::int64_t release = -1;
    EXPECT_TRUE(mode->EnumValue("Release", release));
    EXPECT_EQ(release, 3);
}

// Also checks that reflection and C++ share one variable: a write through the registered field is
// seen in MConfig::VERSION_RES at once.
TEST_F(ConfigTest, ResourceVersionIsWritable) {
    EXPECT_EQ(MConfig::VERSION_RES, "0.0.0.0");
    const base::FieldInfo* f =
        PReflectCtr::FindType("PModule.MConfig")->FindField("VERSION_RES", PReflectCtr::kMemberFlags);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Set(Value(), Value("1.0.3.12")));
    EXPECT_EQ(MConfig::VERSION_RES, "1.0.3.12");
    // Restored by hand, because the check at the top of this test expects the initial value if it
    // is run again in the same process.
    MConfig::VERSION_RES = "0.0.0.0";
    // The build constants refuse a write.
    const base::FieldInfo* client =
        PReflectCtr::FindType("PModule.MConfig")->FindField("VERSION_CLIENT", PReflectCtr::kMemberFlags);
    // A refused write is reported by the return value, without an exception, and leaves the
    // constant unchanged.
    EXPECT_FALSE(client->Set(Value(), Value("9.9.9.9")));
    EXPECT_EQ(MConfig::VERSION_CLIENT, "0.0.0.1");
}

TEST_F(ConfigTest, DesignScreenAndSafeAreaPadding) {
    EXPECT_EQ(MGameCfg::ScreenSize, engine::Int2(1080, 1920));
    EXPECT_EQ(MGameCfg::ScreenSafeAreaPadding, engine::Vector4(0, 0, 0, 0));
    // Scripts get these structs as tables with named members: integers for the screen size,
    // fractions for the padding.
    EXPECT_EQ(Read("MGameCfg", "ScreenSize"), Value(base::MakeDict({{"x", 1080}, {"y", 1920}})));
    EXPECT_EQ(Read("MGameCfg", "ScreenSafeAreaPadding"),
              Value(base::MakeDict({{"x", 0.0}, {"y", 0.0}, {"z", 0.0}, {"w", 0.0}})));
    // A script's table with missing members keeps the others.
    const base::FieldInfo* pad = PReflectCtr::FindType("PModule.MGameCfg")
                                     ->FindField("ScreenSafeAreaPadding", PReflectCtr::kMemberFlags);
    // Only y is given, so the padding goes from (0, 0, 0, 0) to (0, 12.5, 0, 0). 12.5 has an exact
    // float form, which lets the comparison be exact.
    pad->Set(Value(), Value(base::MakeDict({{"y", 12.5}})));
    EXPECT_EQ(MGameCfg::ScreenSafeAreaPadding, engine::Vector4(0, 12.5f, 0, 0));
    // An ASSERT placed above this line would skip it on failure and leave the padding changed for
    // later tests.
    MGameCfg::ScreenSafeAreaPadding = {0, 0, 0, 0};
}

// All five parameters are strings, so two swapped ones would still compile. Five different values
// make such a swap visible.
TEST_F(ConfigTest, VersionRecordTakesItsFiveValuesInOrder) {
    PModule::MCFGData d("1.0.0.0", "1.0.0.1", "1.0.0.2", "1.0.0.3", "1.0.0.4");
    const std::string got[] = {d.version_clientf, d.version_client, d.version_force, d.version_normal,
                               d.version_preload};
    const std::string want[] = {"1.0.0.0", "1.0.0.1", "1.0.0.2", "1.0.0.3", "1.0.0.4"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], want[i]);
    // Scripts create the record by name and fill it field by field.
    base::ObjectPtr made = PReflectCtr::FindType("PModule.MCFGData")->Create();
    ASSERT_NE(made, nullptr);
    Value rec(made);
    ASSERT_NE(PReflectCtr::GetFieldInfo(rec, "version_force"), nullptr);
    // rec holds the object itself, not a copy of it, so the value set through the field shows up
    // when the record is read as its C++ type.
    PReflectCtr::GetFieldInfo(rec, "version_force")->Set(rec, Value("2.0.0.0"));
    EXPECT_EQ(rec.As<PModule::MCFGData>()->version_force, "2.0.0.0");
}

}  // namespace
