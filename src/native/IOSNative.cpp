/*
 * Answers the iOS native calls with fixed values, without reaching any native code. kEntries pairs
 * each method name with a kind of answer; Default turns the kind into a value and ReturnType into
 * the declared type. C++ code asks by name through Call, while RegisterIOSNativeTypes turns the
 * same rows into static methods of the type registry, so both routes give the same answer.
 */
#include "native/IOSNative.h"

#include <array>

#include "base/Bind.h"

namespace PModule {

namespace {

using A = IOSNative::Answer;

// The size must follow the rows: one row too many does not compile, and one too few leaves a blank
// entry that would be registered as a method with an empty name.
constexpr std::array<IOSNative::Entry, 57> kEntries = {{
    {"FBLogin", A::Nothing},
    {"FBLoginCheck", A::Nothing},
    {"FBLogOut", A::Nothing},
    {"FBProfileGet", A::Nothing},
    {"FBLoginWithTrackingPreference", A::Nothing},
    {"AppleLogin", A::Nothing},
    {"AppleLoginCheck", A::Nothing},
    {"AppleLogout", A::Nothing},
    {"AppleAdvertisementInit", A::Nothing},
    {"AppleAdvertisementSet", A::Nothing},
    {"ApplePreloadAD", A::Nothing},
    {"AppleShowAD", A::Nothing},
    {"AppleHideAD", A::Nothing},
    {"AppleGetADIsReady", A::False},
    {"AppleGetAdvertiseSysType", A::EmptyText},
    {"AppleAihelpInit", A::Nothing},
    {"AppleAihelpSet", A::Nothing},
    {"AppleShowCustomerService", A::False},
    {"AppleUpdateUserInfo", A::False},
    {"AppleCsPushTokenSet", A::False},
    {"AppleGetIsUseAihelp", A::False},
    {"AppleAppsflyerInit", A::Nothing},
    {"AppleAppsflyerSet", A::Nothing},
    {"AppleGetAppsflyerUID", A::EmptyText},
    {"AppleGetIsUseAppsflyer", A::False},
    {"AppleFirebaseCloudMessageInit", A::Nothing},
    {"AppleFirebaseServiceSet", A::Nothing},
    {"AppleFirebaseLogEvent", A::Nothing},
    {"AppleGetFirebaseId", A::Nothing},
    {"AppleGetFirebasePushToken", A::EmptyText},
    {"AppleGetIsUseFirebase", A::False},
    {"AppleSDKLogEvent", A::Nothing},
    {"ApplePolicySet", A::Nothing},
    {"AppleMaxPrivacyPolicySet", A::Nothing},
    {"ApplePopRating", A::Nothing},
    {"RedirectToAppStoreRatingPage", A::Nothing},
    {"showRateUsPopUP", A::Nothing},
    {"NativeSurveyPump", A::Nothing},
    {"showDialog", A::Nothing},
    {"showMessage", A::Nothing},
    {"DismissCurrentAlert", A::Nothing},
    {"RedirectToWebPage", A::Nothing},
    {"ShareMessage", A::Nothing},
    {"NativeLog", A::Nothing},
    {"Test", A::Nothing},
    {"AppleGetADID", A::NullText},
    {"AppleGetDisScene", A::NullText},
    {"AppleGetSDKList", A::NullText},
    {"GetClientVersion", A::ClientVersion},
    {"GetClientBuild", A::ClientBuild},
    {"GetCRC_key", A::NullText},
    {"GetDID", A::NullText},
    {"DID_ChangeCheck", A::NullText},
    {"DID_Renew", A::NullText},
    {"GetKeychain", A::NullText},
    {"SaveKeychain", A::True},
    {"DelKeychain", A::True},
}};

// Nothing and NullText both end in the default branch as a null value; only ReturnType tells them
// apart. EmptyText differs from NullText in giving a real string of length 0.
base::Value Default(A a) {
    switch (a) {
        case A::False:
            return false;
        case A::True:
            return true;
        case A::EmptyText:
            return std::string();
        case A::ClientVersion:
            return "1.0.0";
        case A::ClientBuild:
            return 1;
        default:
            return {};
    }
}

// Must agree with Default: a new kind of answer needs a case in both, or it is declared void and
// answers null.
base::TypeRef ReturnType(A a) {
    auto& reg = base::TypeRegistry::Instance();
    switch (a) {
        case A::False:
        case A::True:
            return base::Conv<bool>::Type();
        case A::NullText:
        case A::EmptyText:
        case A::ClientVersion:
            return base::Conv<std::string>::Type();
        case A::ClientBuild:
            return base::Conv<int>::Type();
        default:
            return base::TypeRef::Of(reg.Declare(typeid(void)));
    }
}

}  // namespace

std::span<const IOSNative::Entry> IOSNative::Entries() {
    return kEntries;
}

// The match is exact, including case. An unknown name gives null, just as a Nothing or NullText
// entry does, so the result does not show whether the name exists.
base::Value IOSNative::Call(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name) return Default(e.answer);
    return {};
}

void RegisterIOSNativeTypes() {
    base::ClassBuilder<IOSNative> b("PModule.IOSNative", base::TypeKind::Static);
    b.NoFactory();
    const base::TypeRef any = base::TypeRef::Of(base::TypeRegistry::Instance().Object());
    const base::TypeRef text = base::Conv<std::string>::Type();
    for (const IOSNative::Entry& e : kEntries) {
        base::MethodInfo m;
        m.name = std::string(e.name);
        m.isStatic = true;
        m.ret = ReturnType(e.answer);
        // These three names get fixed text parameters and the rest share one general "args"
        // parameter, so an entry that needs its own signature needs its own branch here.
        if (e.name == "SaveKeychain")
            m.params = {{"key", text, false, {}}, {"value", text, false, {}}};
        else if (e.name == "GetKeychain" || e.name == "DelKeychain")
            m.params = {{"key", text, false, {}}};
        else
            m.params = {{"args", any, true, {}}};
        // Captures the answer by value, as the method outlives the loop. Arguments are ignored:
        // SaveKeychain("k", "v") answers true, yet GetKeychain("k") afterwards still answers null,
        // because nothing is stored.
        m.invoke = [a = e.answer](const base::Value&, std::span<base::Value>) { return Default(a); };
        b.Raw(std::move(m));
    }
}

}  // namespace PModule
