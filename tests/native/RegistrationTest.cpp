#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TypeRegistry.h"
#include "core/CoreTypes.h"
#include "native/NativeTypes.h"

namespace {

struct Members {
    const char* type;
    std::vector<const char*> methods;
    std::vector<const char*> fields;  // fields and properties
};

const std::vector<Members>& Expected() {
    static const std::vector<Members> all = {
        {"PModule.PAppCtr",
         {"ReceiveNativeMsg", "PostForeground", "PostBackground", "DestroyAllOnce", "OnInitSlt",
          "OnDestroySlt"},
         {"FocusState"}},
        {"PModule.NativeStaticClass", {"CallStatic"}, {}},
        {"PModule.NativeCommonFunc",
         {"GetDID",         "GetADID",         "GetClientVersion",
          "GetClientBuild", "GetCRC_key",      "GetPackageName",
          "GetDisSence",    "GetSDKList",      "NativeShareMessage",
          "test",           "GetDeviceModel",  "GetOperatingSystem",
          "getPlatform",    "DID_ChangeCheck", "DID_Renew",
          "SaveKeychain",   "DelKeychain",     "GetKeychain",
          "NativeLog",      "testCallback"},
         {}},
        {"PModule.NativeLogin",
         {"Login", "LoginCheck", "getProfile", "Logout"},
         {"loginCb", "loginCheckCb", "profileCb"}},
        {"PModule.PFBCtr",
         {"FBClassicLogin", "FBLimitedLogin", "FBLoginCheck", "FBProfileGet", "FBLogout", "FBtest"},
         {"loginCb", "loginCheckCb", "profileCb"}},
        {"PModule.NativeAdSys",
         {"AdvertisementInit", "AdvertisementSet", "PreloadAD", "ShowAD", "HideAD", "GetADIsReady",
          "GetAdvertiseSysType"},
         {}},
        {"PModule.NativeFirebase",
         {"FirebaseCloudMessageInit", "FirebaseAnalyticsSet", "FirebaseLogEvent", "GetFirebaseId",
          "GetIsUseFirebase", "GetFirebasePushToken"},
         {}},
        {"PModule.NativeAppsflyerCtr",
         {"AppsflyerInit", "AppsflyerSet", "GetAppsflyerUID", "GetIsUseAppsflyer"},
         {}},
        {"PModule.NativeLogEventCtr", {"LogEvent"}, {}},
        {"PModule.NativeCSAihelp",
         {"AihelpInit", "AihelpSet", "ShowCustomerService", "UpdateUserInfo", "CsPushTokenSet",
          "GetIsUseAihelp"},
         {}},
        {"PModule.NativePrivayCtr", {"PrivacyPolicySet"}, {}},
        {"PModule.NativeSurveyMonkey", {"TakeSurvey"}, {}},
        {"PModule.NativeRating", {"RateUsOpen"}, {}},
        {"PModule.IOSNative", {"GetClientVersion", "showDialog", "SaveKeychain", "AppleGetADIsReady"}, {}},
    };
    return all;
}

TEST(NativeRegistration, EveryNamedClassAndMemberIsReachableWithNamedParameters) {
    PModule::RegisterCoreTypes();
    PModule::RegisterNativeTypes();
    const unsigned any = base::Bind::Instance | base::Bind::Static | base::Bind::Public;
    for (const Members& m : Expected()) {
        const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName(m.type);
        ASSERT_TRUE(t && t->registered) << m.type;
        for (const char* name : m.methods)
            EXPECT_FALSE(t->FindMethods(name, any).empty()) << m.type << "." << name;
        for (const char* name : m.fields) EXPECT_TRUE(t->FindField(name, any)) << m.type << "." << name;
        for (const auto& method : t->methods)
            for (const auto& p : method->params)
                EXPECT_FALSE(p.name.empty()) << m.type << "." << method->name;
    }
    const base::TypeInfo* perms = base::TypeRegistry::Instance().FindByFullName("PModule.FBPermission");
    ASSERT_TRUE(perms);
    std::int64_t v = 0;
    EXPECT_TRUE(perms->EnumValue("UserGender", v));
    EXPECT_EQ(v, 128);
}

}  // namespace
