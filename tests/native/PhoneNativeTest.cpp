#include <gtest/gtest.h>

#include "native/NativeAppsflyerCtr.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeFirebase.h"
#include "native/NativeFixture.h"
#include "native/NativeLogin.h"
#include "native/NativePopUp.h"
#include "native/PAppCtr.h"
#include "native/PhoneNative.h"

namespace {

using namespace PModule;

struct Phone : test::NativeWorld {
    void Install(base::DictPtr native) {
        InstallPhoneNative(w.Engine(), native ? base::MakeDict({{"native", base::Value(native)}}) : nullptr);
        PSltCtr::Slt<PAppCtr>(true);
    }
};

TEST_F(Phone, AnswersTheDeviceQueriesFromTheSettings) {
    Install(base::MakeDict({{"deviceId", "dev-42"},
                            {"clientVersion", "2.3.4"},
                            {"clientBuild", 77},
                            {"buildKey", "crc9"},
                            {"batteryLevel", 0.25},
                            {"batteryStatus", 1}}));
    auto c = PSltCtr::Slt<NativeCommonFunc>(true);
    EXPECT_EQ(c->GetDID(), "dev-42");
    EXPECT_EQ(c->GetClientVersion(), "2.3.4");
    EXPECT_EQ(c->GetClientBuild(), 77);
    EXPECT_EQ(c->GetCRC_key(), "crc9");
    EXPECT_EQ(c->GetPackageName(), w.Engine().Application().identifier);
    EXPECT_FALSE(PSltCtr::Slt<NativeFirebase>(true)->GetIsUseFirebase());
    EXPECT_EQ(PSltCtr::Slt<NativeFirebase>(true)->GetFirebasePushToken(), std::nullopt);
    EXPECT_FLOAT_EQ(w.Engine().Device().batteryLevel, 0.25f);
    EXPECT_EQ(w.Engine().Device().batteryStatus, 1);
}

TEST_F(Phone, WithoutSettingsItAnswersWithTheApplicationsFacts) {
    Install(nullptr);
    auto c = PSltCtr::Slt<NativeCommonFunc>(true);
    EXPECT_EQ(c->GetClientVersion(), w.Engine().Application().version);
    EXPECT_EQ(c->GetClientBuild(), 1);
    EXPECT_FALSE(c->GetDID().empty());
}

TEST_F(Phone, RequestsAreAnsweredUnderEachEventTheyName) {
    Install(base::MakeDict({{"answerFrames", 2}}));
    auto test = Listen("test");
    auto conv = Listen("conv");
    auto deep = Listen("deep");
    auto login = Listen("sys_nativelogion_googlelogin");
    PSltCtr::Slt<NativeCommonFunc>(true)->test();
    PSltCtr::Slt<NativeAppsflyerCtr>(true)->AppsflyerInit("u1", "conv", "deep");
    PSltCtr::Slt<NativeLogin>(true)->Login(nullptr);
    w.Steps(2);
    EXPECT_TRUE(test->empty());
    w.Step();
    ASSERT_EQ(test->size(), 1u);
    const base::DictPtr& echo = (*test)[0]->front().AsDict();
    EXPECT_EQ(echo->Keys(), (std::vector<std::string>{"notify", "meg"}));
    EXPECT_EQ(echo->Get("meg").AsString(), "hello");
    ASSERT_EQ(conv->size(), 1u);
    EXPECT_EQ((*conv)[0]->front().AsDict()->Get("uid").AsString(), "u1");
    EXPECT_EQ(deep->size(), 1u);
    EXPECT_EQ(login->size(), 1u);
}

TEST_F(Phone, PopUpsAreAnsweredByThePhone) {
    Install(base::MakeDict({{"popUpButton", 1}, {"popUpFrames", 3}}));
    std::vector<NativePopUpState> got;
    NativePopUp::NativeDialog([&](NativePopUpState s) { got.push_back(s); }, "t", "m", "Yes", "No");
    w.Steps(3);
    EXPECT_TRUE(got.empty());
    w.Step();
    EXPECT_EQ(got, std::vector<NativePopUpState>{NativePopUpState::NO});
}

}  // namespace
