#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/MGameCfg.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/object/Engine.h"
#include "support/World.h"

namespace {

using base::Value;
using PModule::PSys;

class PSysTest : public ::testing::Test {
protected:
    PSysTest() {
        PModule::RegisterCoreTypes();
        PModule::PSltCtr::RunOnStart();
        PSys::sysCfgDic.clear();
        PSys::sysCfgStr.clear();
        PSys::sysUserInfo.reset();
        PSys::sysUserInfoRaw.clear();
        world.Engine().SetSettings(std::make_shared<base::Dict>(
            base::Dict{{"ipEchoUrl", "http://echo.test/"}, {"ipLocationUrl", "http://geo.test"}}));
        PSys::SetHttpGet(
            [this](const std::string& url, std::function<void(int, const Value&)> cb, int timeout) {
                asked.push_back(url + " t" + std::to_string(timeout));
                auto it = answers.find(url);
                if (it == answers.end()) return cb(0, Value());
                cb(1, Value(it->second));
            });
    }
    ~PSysTest() override {
        PSys::SetHttpGet(nullptr);
        PSys::SetAbortHook(nullptr);
        PModule::PSltCtr::RunOnStart();
    }

    test::World world;
    std::map<std::string, std::string> answers;
    std::vector<std::string> asked;
};

TEST_F(PSysTest, StoresKeepTheirValuesAcrossARestart) {
    PSys::SetSysCfgValue("a", "1");
    PSys::SetSysCfgValue("a", "2");
    PSys::SetSysCfgStr("mods");
    EXPECT_EQ(PSys::GetSysCfgValue("a"), "2");
    EXPECT_EQ(PSys::GetSysCfgValue("missing"), std::nullopt);
    EXPECT_EQ(PSys::GetUserInfo("name"), "");

    PSys::InitUserInfo("{\"name\":\"Ann\",\"level\":3}");
    EXPECT_EQ(PSys::GetUserInfo("name"), "Ann");
    EXPECT_EQ(PSys::GetUserInfo("level"), "3");
    EXPECT_EQ(PSys::GetUserInfo("other"), "");
    for (const char* bad : {"", "[1,2]", "not json", "\"text\""}) {
        PSys::InitUserInfo(bad);
        EXPECT_EQ(PSys::GetUserInfo("name"), "Ann") << bad;
        EXPECT_EQ(PSys::sysUserInfoRaw, "{\"name\":\"Ann\",\"level\":3}") << bad;
    }

    ASSERT_TRUE(PModule::PSltCtr::Slt<PSys>());
    PModule::PSltCtr::RestartSltAll();
    EXPECT_EQ(PSys::GetSysCfgValue("a"), "2");
    EXPECT_EQ(PSys::GetSysCfgStr(), "mods");
    EXPECT_EQ(PSys::GetUserInfo("name"), "Ann");

    // Scripts reach the same stores by name.
    auto* type = base::TypeRegistry::Instance().FindByFullName("PModule.PSys");
    ASSERT_TRUE(type);
    const base::MethodInfo* get = nullptr;
    for (auto& m : type->methods)
        if (m->name == "GetSysCfgValue") get = m.get();
    ASSERT_TRUE(get);
    EXPECT_EQ(get->params[0].name, "key");
    Value args[] = {Value("missing")};
    EXPECT_TRUE(get->invoke(Value(), args).IsNull());
}

TEST_F(PSysTest, QueriesReadTheEnginesFacts) {
    auto& e = world.Engine();
    e.Screen().width = 720;
    e.Screen().height = 1280;
    EXPECT_EQ(PSys::GetScreenSize().x, 720);
    PModule::MGameCfg::ScreenSize = {750, 1334};
    EXPECT_EQ(PSys::GetScreenSizeModel().y, 1334);
    PModule::MGameCfg::ScreenSize = {1080, 1920};
    e.Screen().orientation = 3;
    EXPECT_EQ(PSys::GetOrientation(), 3);
    e.Application().isEditor = true;
    EXPECT_EQ(PSys::GetOrientation(), 1) << "in the editor the shape decides";
    e.Application().isEditor = false;
    e.Device().systemLanguage = 40;
    EXPECT_EQ(PSys::SystemLanguageName(), "ChineseSimplified");
    e.Device().systemLanguage = 27;
    EXPECT_EQ(PSys::SystemLanguageName(), "Polish");
    e.Device().reachability = 1;
    EXPECT_EQ(PSys::GetWebStats(), 1);
    EXPECT_EQ(PSys::GetHFTypeInt(), 3);
    EXPECT_FALSE(PSys::IsEditorGameView());
}

TEST_F(PSysTest, DeviceUidIsARandomIdKeptInThePreferences) {
    const std::string id = PSys::DeviceUid();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(PSys::DeviceUid(), id);
    EXPECT_EQ(world.Engine().Prefs().GetString(PSys::kDeviceUidPref), id);
    test::World other;
    other.Engine().Prefs().SetString(PSys::kDeviceUidPref, id);
    EXPECT_EQ(PSys::DeviceUid(), id);
    test::World fresh;
    EXPECT_NE(PSys::DeviceUid(), id);
}

TEST_F(PSysTest, VibrationRequestsReachThePlugin) {
    ASSERT_TRUE(PModule::PSltCtr::Slt<PSys>());
    struct Case {
        int type;
        std::vector<std::int64_t> pattern;
        int repeat;
        const char* call;
    };
    const Case cases[] = {
        {0, {}, -1, "haptic light"}, {1, {}, -1, "vibrate"},
        {2, {}, -1, "preset 0"},     {4, {}, -1, "preset 2"},
        {5, {}, -1, "haptic light"}, {6, {}, -1, "haptic medium"},
        {7, {}, -1, "haptic heavy"}, {8, {0, 100, 50}, 1, "pattern 0,100,50 repeat 1"},
        {8, {}, 250, "once 250"},    {9, {}, -1, nullptr},
        {-1, {}, -1, nullptr},
    };
    auto& v = world.Engine().Vibration();
    EXPECT_EQ(v.Calls(), std::vector<std::string>{"init"});
    for (const auto& c : cases) {
        v.Clear();
        PSys::Vibrate(c.type, c.pattern, c.repeat);
        EXPECT_EQ(v.Calls(), c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.type;
    }
    v.Clear();
    PSys::Vibrate();
    PSys::CancelVibration();
    EXPECT_EQ(v.Calls(), (std::vector<std::string>{"haptic light", "cancel"}));
}

TEST_F(PSysTest, QuitAndTheForcedCrash) {
    int aborted = 0;
    PSys::SetAbortHook([&] { ++aborted; });
    PSys::ForceCrash();
    EXPECT_EQ(aborted, 1);
    PSys::Pause();
    EXPECT_FALSE(world.Engine().QuitRequested());
    PSys::Quit();
    EXPECT_TRUE(world.Engine().QuitRequested());
}

TEST_F(PSysTest, TheLookUpAsksForTheAddressThenItsLocation) {
    answers["http://echo.test/"] = " 203.0.113.7\n";
    answers["http://geo.test/203.0.113.7/json/"] = "{\"ip\":\"203.0.113.7\",\"city\":\"Oslo\"}";
    std::vector<Value> texts;
    PSys::GetIpApiDataStr([&](const Value& v) { texts.push_back(v); }, 3);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].AsString(), answers["http://geo.test/203.0.113.7/json/"]);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"http://echo.test/ t3", "http://geo.test/203.0.113.7/json/ t3"}));

    std::shared_ptr<PSys::IpApiData> data;
    PSys::GetIpApiData([&](std::shared_ptr<PSys::IpApiData> d) { data = d; });
    ASSERT_TRUE(data);
    EXPECT_EQ(data->city, "Oslo");
    EXPECT_EQ(data->country_name, "");

    // IPv6 is escaped into the path.
    answers["http://echo.test/"] = "2001:db8::1";
    answers["http://geo.test/2001%3Adb8%3A%3A1/json/"] = "{}";
    texts.clear();
    PSys::GetIpApiDataStr([&](const Value& v) { texts.push_back(v); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].AsString(), "{}");
}

TEST_F(PSysTest, AFailedOrUnsafeEchoEndsTheLookUpWithoutASecondRequest) {
    for (const char* echo : {"", "1.2.3.4/../admin", "1.2.3.4?x=", "localhost", "+1.2.3.4"}) {
        SCOPED_TRACE(echo);
        asked.clear();
        if (*echo)
            answers["http://echo.test/"] = echo;
        else
            answers.erase("http://echo.test/");
        int calls = 0;
        Value got = Value("unset");
        PSys::GetIpApiDataStr([&](const Value& v) {
            ++calls;
            got = v;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(got.IsNull());
        EXPECT_EQ(asked.size(), 1u);
    }
    // Without a location answer the record is null too.
    answers["http://echo.test/"] = "10.0.0.1";
    int calls = 0;
    PSys::GetIpApiData([&](std::shared_ptr<PSys::IpApiData> d) { calls += d ? 10 : 1; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(PSys::ParseIpApiData("[1]"));
}

}  // namespace
