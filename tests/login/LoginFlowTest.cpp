#include <numeric>

#include "LoginFixture.h"
#include "login/SkipableDownloadCtr.h"
#include "scene/ui/Bp_policy_inner.h"

namespace {

using logintest::Click;
using logintest::SettingsJson;
using PModule::PSltCtr;

struct Flow : logintest::LoginFixture {};

TEST_F(Flow, AFirstRunAsksConsentThenEntersTheGameWithEveryTrackInOrder) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Run([&] { return Panel("Bp_policy_inner") != nullptr; }));
    EXPECT_TRUE(Panel("LoginLayer_TopBtn"));
    EXPECT_EQ(login.Tracks(), std::vector<int>{}) << "the first track is posted, not yet answered";
    ASSERT_TRUE(Click(TipButton("Bp_policy_inner", "Button_1")));
    ASSERT_TRUE(Run([&] { return LuaStarted(); })) << console.Text();
    EXPECT_EQ(Pref("PlayerPrefs_AgreePolicy"), "1");
    EXPECT_EQ(Pref("PlayerPrefs_AgeRange"), "2");
    EXPECT_TRUE(Logged("SdkInit agree:1  ageRange:2"));
    EXPECT_TRUE(Logged("Main: resource version 2.0.0"));
    EXPECT_EQ(View()->resVersion, "2.0.0");
    EXPECT_EQ(login.BadSignatures(), 0);
    EXPECT_EQ(login.SettingsPosts(), 1);
    std::vector<int> all(13);
    std::iota(all.begin(), all.end(), 0);
    ASSERT_TRUE(Run([&] { return login.Tracks().size() == 13; })) << ::testing::PrintToString(login.Tracks());
    EXPECT_EQ(login.Tracks(), all);
    EXPECT_EQ(Pref("canOffline"), "<none>") << "deleted when the game is entered";
    EXPECT_EQ(Pref("CacheCleanFlag"), kKey);
    EXPECT_EQ(Pref("BasicAssetDownFinish"), "<none>") << "the next start measures again";
    EXPECT_FALSE(Panel("LoginLayer_TopBtn")) << "the entry closes the top buttons";

    // The skippable labels come in the background.
    auto skip = PSltCtr::Slt<PModule::SkipableDownloadCtr>();
    ASSERT_TRUE(Run([&] { return Pref("SkipableAssetDownFinish") == "1"; }));
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_story")), 1);
    EXPECT_EQ(server.Server().Count(content.ServedPath("remote_map")), 1);
}

}  // namespace
