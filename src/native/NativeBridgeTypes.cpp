// Registration of the bridge classes of the native part's services.

#include "native/NativeBridgeTypes.h"
#include "base/Bind.h"
#include "native/NativeAdSys.h"
#include "native/NativeAppsflyerCtr.h"
#include "native/NativeCSAihelp.h"
#include "native/NativeFirebase.h"
#include "native/NativeLogEventCtr.h"
#include "native/NativeLogin.h"
#include "native/NativePrivayCtr.h"
#include "native/NativeRating.h"
#include "native/NativeSurveyMonkey.h"
#include "native/PFBCtr.h"

namespace PModule {

namespace {

// Starts the registration that the bridge classes below have in common: a singleton type with PSlt
// as its base. The builder is returned so that the caller can chain its own fields and methods
// onto it.
template <class C>
base::ClassBuilder<C> Bridge(const char* fullName) {
    base::ClassBuilder<C> b(fullName, base::TypeKind::Singleton);
    // The word template is needed because the type of b depends on C; without it the compiler
    // would read the < as a comparison.
    b.template Base<PSlt>();
    return b;
}

// Keeps absent text apart from empty text: nullopt becomes a default Value, while "" becomes a
// Value that holds an empty string.
base::Value Nullable(const std::optional<std::string>& t) {
    return t ? base::Value(*t) : base::Value();
}

void RegisterSignIn() {
    // The values are distinct powers of two, so a set of permissions fits in one integer:
    // PublicProfile with UserBirthday and UserGender is 1 + 4 + 128 = 133. The numbers are written
    // out here, so a change to the values of FBPermission has to be repeated in this list.
    base::RegisterEnum<FBPermission>("PModule.FBPermission", {{"PublicProfile", 1},
                                                              {"UserFriends", 2},
                                                              {"UserBirthday", 4},
                                                              {"UserAgeRange", 8},
                                                              {"PublishActions", 16},
                                                              {"UserLocation", 32},
                                                              {"UserHometown", 64},
                                                              {"UserGender", 128}});
    using L = NativeLogin;
    // The callback slots are registered as fields beside the methods that fill them. Each Params
    // list belongs to the Method just before it and names its arguments in order, so the two have
    // to move together.
    Bridge<L>("PModule.NativeLogin")
        .Field("loginCb", &L::loginCb)
        .Field("loginCheckCb", &L::loginCheckCb)
        .Field("profileCb", &L::profileCb)
        .Method("Login", &L::Login)
        .Params({"callback"})
        .Method("LoginCheck", &L::LoginCheck)
        .Params({"callback"})
        .Method("getProfile", &L::getProfile)
        .Params({"callback"})
        .Method("Logout", &L::Logout)
        .Params({})
        .Method("OnInitSlt", &L::OnInitSlt)
        .Params({});
    using F = PFBCtr;
    // This class has its own three slots under the same field names as NativeLogin. Both login
    // methods take a callback, but there is one loginCb field between them.
    Bridge<F>("PModule.PFBCtr")
        .Field("loginCb", &F::loginCb)
        .Field("loginCheckCb", &F::loginCheckCb)
        .Field("profileCb", &F::profileCb)
        .Method("FBClassicLogin", &F::FBClassicLogin)
        .Params({"callback"})
        .Method("FBLimitedLogin", &F::FBLimitedLogin)
        .Params({"callback"})
        .Method("FBLoginCheck", &F::FBLoginCheck)
        .Params({"callback"})
        .Method("FBProfileGet", &F::FBProfileGet)
        .Params({"callback"})
        .Method("FBLogout", &F::FBLogout)
        .Params({})
        .Method("FBtest", &F::FBtest)
        .Params({"callback"})
        .Method("OnInitSlt", &F::OnInitSlt)
        .Params({});
}

// Registers the service bridges, which expose methods but no fields. Methods that return optional
// text go through a small lambda and Nullable; the others are bound directly by member pointer.
void RegisterServices() {
    using Ad = NativeAdSys;
    // The lambda takes the object as its first parameter, standing in for the member pointer, so
    // the registered method still has an empty parameter list.
    Bridge<Ad>("PModule.NativeAdSys")
        .Method("AdvertisementInit", &Ad::AdvertisementInit)
        .Params({"cbNotify"})
        .Method("AdvertisementSet", &Ad::AdvertisementSet)
        .Params({})
        .Method("PreloadAD", &Ad::PreloadAD)
        .Params({"ADType"})
        .Method("ShowAD", &Ad::ShowAD)
        .Params({"ADType"})
        .Method("HideAD", &Ad::HideAD)
        .Params({"ADType"})
        .Method("GetADIsReady", &Ad::GetADIsReady)
        .Params({"ADType"})
        .Method("GetAdvertiseSysType", [](Ad& a) { return Nullable(a.GetAdvertiseSysType()); })
        .Params({});
    using Fb = NativeFirebase;
    // GetFirebaseId returns nothing, so it is bound directly despite its name;
    // GetFirebasePushToken returns optional text and needs the lambda.
    Bridge<Fb>("PModule.NativeFirebase")
        .Method("FirebaseCloudMessageInit", &Fb::FirebaseCloudMessageInit)
        .Params({"cbNotify", "msglistenCb"})
        .Method("FirebaseAnalyticsSet", &Fb::FirebaseAnalyticsSet)
        .Params({})
        .Method("FirebaseLogEvent", &Fb::FirebaseLogEvent)
        .Params({"eventJson"})
        .Method("GetFirebaseId", &Fb::GetFirebaseId)
        .Params({})
        .Method("GetIsUseFirebase", &Fb::GetIsUseFirebase)
        .Params({})
        .Method("GetFirebasePushToken", [](Fb& f) { return Nullable(f.GetFirebasePushToken()); })
        .Params({});
    using Af = NativeAppsflyerCtr;
    // The three arguments of AppsflyerInit are all strings, so names listed in the wrong order
    // would still compile.
    Bridge<Af>("PModule.NativeAppsflyerCtr")
        .Method("AppsflyerInit", &Af::AppsflyerInit)
        .Params({"uid", "conversionDataNotify", "deepLinkNotify"})
        .Method("AppsflyerSet", &Af::AppsflyerSet)
        .Params({})
        .Method("GetAppsflyerUID", [](Af& a) { return Nullable(a.GetAppsflyerUID()); })
        .Params({})
        .Method("GetIsUseAppsflyer", &Af::GetIsUseAppsflyer)
        .Params({});
    Bridge<NativeLogEventCtr>("PModule.NativeLogEventCtr")
        .Method("LogEvent", &NativeLogEventCtr::LogEvent)
        .Params({"platFormArr", "eventJson"});
    using Cs = NativeCSAihelp;
    // ShowCustomerService and UpdateUserInfo both take their details as one text argument,
    // csRequestMap, rather than as separate parameters.
    Bridge<Cs>("PModule.NativeCSAihelp")
        .Method("AihelpInit", &Cs::AihelpInit)
        .Params({"cbNotify", "msglistenCb"})
        .Method("AihelpSet", &Cs::AihelpSet)
        .Params({})
        .Method("ShowCustomerService", &Cs::ShowCustomerService)
        .Params({"csRequestMap"})
        .Method("UpdateUserInfo", &Cs::UpdateUserInfo)
        .Params({"csRequestMap"})
        .Method("CsPushTokenSet", &Cs::CsPushTokenSet)
        .Params({"token"})
        .Method("GetIsUseAihelp", &Cs::GetIsUseAihelp)
        .Params({});
    Bridge<NativePrivayCtr>("PModule.NativePrivayCtr")
        .Method("PrivacyPolicySet", &NativePrivayCtr::PrivacyPolicySet)
        .Params({"isAgreePolicy", "childStr"});
    Bridge<NativeSurveyMonkey>("PModule.NativeSurveyMonkey")
        .Method("TakeSurvey", &NativeSurveyMonkey::TakeSurvey)
        .Params({"cbNotify", "surveyHash", "customVariables"});
    Bridge<NativeRating>("PModule.NativeRating").Method("RateUsOpen", &NativeRating::RateUsOpen).Params({});
}

}  // namespace

// Entry point for the registrations above. A new bridge class has to be added to one of these two
// functions, or this call will not register it.
void RegisterBridgeTypes() {
    RegisterSignIn();
    RegisterServices();
}

}  // namespace PModule
