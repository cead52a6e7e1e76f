/*
 * Checks how the bridge classes call the platform's native part and how its answers come back. A
 * call names a class and a method and carries either no argument or one JSON text; its answer is
 * returned at once or arrives later as an event whose name the request gave. The fixture declares
 * the bridge classes to a fake native part, which records calls and plays prepared answers, and
 * makes PAppCtr, the receiver that requests name. Later answers are delivered as the world steps,
 * so a test must step before it looks at its callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "base/TypeRegistry.h"
#include "native/IOSNative.h"
#include "native/NativeAdSys.h"
#include "native/NativeAppsflyerCtr.h"
#include "native/NativeCSAihelp.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeFirebase.h"
#include "native/NativeFixture.h"
#include "native/NativeLogEventCtr.h"
#include "native/NativeLogin.h"
#include "native/NativePrivayCtr.h"
#include "native/NativeRating.h"
#include "native/NativeStaticClass.h"
#include "native/NativeSurveyMonkey.h"
#include "native/PAppCtr.h"
#include "native/PFBCtr.h"

namespace {

using namespace PModule;

// The head of each request that expects a later answer: the object and the method that will
// receive it. It has no braces, because each request adds its own fields after it.
const std::string kReturn = R"("gameobject":"singleton_PModule.PAppCtr","method":"ReceiveNativeMsg")";

template <class T>
std::shared_ptr<T> Get() {
    return PSltCtr::Slt<T>(true);
}

struct Bridges : test::NativeWorld {
    Bridges() {
        // A class has to be declared before a bridge can open it. Calls into one that is not
        // declared throw NativeError, as the tests with a bare world show.
        for (const char* c :
             {NativeCommonFunc::kJavaClass, NativeLogin::kJavaClass, PFBCtr::kJavaClass,
              NativeAdSys::kJavaClass, NativeFirebase::kJavaClass, NativeAppsflyerCtr::kJavaClass,
              NativeLogEventCtr::kJavaClass, NativeCSAihelp::kJavaClass, NativePrivayCtr::kJavaClass,
              NativeSurveyMonkey::kJavaClass, NativeRating::kJavaClass})
            fake.Class(c);
        // Made up front because requests name this singleton as the receiver of their answers.
        PSltCtr::Slt<PAppCtr>(true);
    }
};

// ---- the handle ----

TEST_F(Bridges, OneHandlePerBridgeClassMadeOnFirstUseAndKeptForTheRun) {
    auto& host = w.Engine().Native();
    EXPECT_EQ(host.OpenCount(NativeAdSys::kJavaClass), 0);
    auto ads = Get<NativeAdSys>();
    // Getting the singleton opens nothing. The first call below takes the count from 0 to 1, and
    // the next two use the same handle.
    EXPECT_EQ(host.OpenCount(NativeAdSys::kJavaClass), 0);
    ads->AdvertisementSet();
    ads->PreloadAD("banner");
    ads->GetADIsReady("banner");
    EXPECT_EQ(host.OpenCount(NativeAdSys::kJavaClass), 1);
    // Sign-in opens its class at initialisation, before any request.
    Get<NativeLogin>();
    EXPECT_EQ(host.OpenCount(NativeLogin::kJavaClass), 1);
    Get<NativeLogin>()->Logout();
    EXPECT_EQ(host.OpenCount(NativeLogin::kJavaClass), 1);
}

TEST_F(Bridges, ANewRunOpensItsOwnHandle) {
    Get<NativeRating>()->RateUsOpen();
    test::World next;  // a new engine, a new native part
    test::FakeNative nextFake(next.Engine());
    nextFake.Class(NativeRating::kJavaClass).Answer(NativeRating::kJavaClass, "_TAG_TM_gpg7GBGMGm", {true});
    // True can only come from nextFake, as the first world was given no answer for this method. A
    // handle kept from the earlier run would still lead to the old engine.
    EXPECT_TRUE(Get<NativeRating>()->RateUsOpen());
    EXPECT_EQ(next.Engine().Native().OpenCount(NativeRating::kJavaClass), 1);
}

TEST_F(Bridges, AFailingNativeCallReachesTheCallerAndPostsNothing) {
    fake.Fail(NativeRating::kJavaClass, "_TAG_TM_gpg7GBGMGm", "rate service crashed");
    auto posts = Listen("x");
    // The exception passes through the bridge unchanged, so a caller that must go on without the
    // native part has to catch it.
    EXPECT_THROW(Get<NativeRating>()->RateUsOpen(), engine::NativeError);
    // A class the native part lacks fails the same way, and is asked again on the next use.
    test::World bare;
    EXPECT_THROW(Get<NativeCommonFunc>()->GetClientBuild(), engine::NativeError);
    EXPECT_THROW(Get<NativeCommonFunc>()->GetClientBuild(), engine::NativeError);
    EXPECT_TRUE(posts->empty());
}

TEST_F(Bridges, GenericCallStaticPicksTheAnswerKind) {
    const std::string cls = "com.x.Typed";
    fake.Class(cls).Answer(cls, "b", {true}).Answer(cls, "i", {42}).Answer(cls, "t", {"text"});
    auto handle = std::make_shared<NativeStaticClass>(cls);
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* type = reg.Find("PModule.NativeStaticClass");
    ASSERT_TRUE(type);
    base::MethodPtr generic;
    // The name alone does not pick one method, so the one with a single type parameter is taken:
    // that parameter decides how the native answer is read.
    for (const auto& m : type->FindMethods("CallStatic", base::Bind::Instance | base::Bind::Public))
        if (m->genericArity == 1) generic = m;
    ASSERT_TRUE(generic);
    // Calls through reflection: the handle is the instance, the method name the only ordinary
    // argument, and t the type argument that stands for the wanted answer.
    auto call = [&](const base::TypeInfo* t, const char* method) {
        std::vector<base::Value> args{base::Value(method)};
        const base::TypeInfo* typeArgs[] = {t};
        return generic->genericInvoke(base::Value(handle), args, typeArgs);
    };
    EXPECT_EQ(call(reg.Find<bool>(), "b"), base::Value(true));
    EXPECT_EQ(call(reg.Find<std::int32_t>(), "i"), base::Value(42));
    EXPECT_EQ(call(reg.Find<std::string>(), "t"), base::Value("text"));
    // An answer of another kind is not converted: asking for a bool where the native part gives
    // text throws.
    EXPECT_THROW(call(reg.Find<bool>(), "t"), engine::NativeError);
}

// ---- device and application information ----

TEST_F(Bridges, DeviceIdIsAskedOnceMoreWhenNullThenEmpty) {
    const char* cls = NativeCommonFunc::kJavaClass;
    auto common = Get<NativeCommonFunc>();
    // Answers are given out in order, so the first attempt gets null and the second dev-1, which
    // makes two recorded calls.
    fake.Answer(cls, NativeCommonFunc::kGetDID, {base::Value(), "dev-1"});
    EXPECT_EQ(common->GetDID(), "dev-1");
    EXPECT_TRUE(WasLogged("GetDID did:dev-1"));
    EXPECT_EQ(fake.ArgsOf(cls, NativeCommonFunc::kGetDID).size(), 2u);

    // Null is the only answer now, so the second attempt gets it too. There is no third: the
    // result is an empty text and the calls go from 2 to 4.
    fake.Answer(cls, NativeCommonFunc::kGetDID, {base::Value()});
    EXPECT_EQ(common->GetDID(), "");
    EXPECT_TRUE(WasLogged("GetDID did:"));
    EXPECT_EQ(fake.ArgsOf(cls, NativeCommonFunc::kGetDID).size(), 4u);

    // An id that comes at the first attempt needs no second one, so the renewal adds a single call
    // and the total is 5.
    fake.Answer(cls, NativeCommonFunc::kGetDID, {"dev-2"});
    EXPECT_EQ(common->DID_Renew(), "dev-2");
    EXPECT_TRUE(WasLogged("DID_Renew called"));
    EXPECT_EQ(fake.ArgsOf(cls, NativeCommonFunc::kGetDID).size(), 5u);
    for (const auto& c : fake.Calls(cls)) EXPECT_TRUE(c.args.empty());
}

TEST_F(Bridges, InformationQueriesAndTheirLogLines) {
    const char* cls = NativeCommonFunc::kJavaClass;
    auto c = Get<NativeCommonFunc>();
    fake.Answer(cls, NativeCommonFunc::kGetClientVersion, {"1.0.3"})
        .Answer(cls, NativeCommonFunc::kGetClientBuild, {7})
        .Answer(cls, NativeCommonFunc::kGetCRC_key, {"crc"})
        .Answer(cls, NativeCommonFunc::kGetPackageName, {"com.game"});
    EXPECT_EQ(c->GetClientVersion(), "1.0.3");
    EXPECT_TRUE(WasLogged("GetClientVersion called cliVersion:1.0.3"));
    EXPECT_EQ(c->GetClientBuild(), 7);
    EXPECT_TRUE(WasLogged("GetClientBuild called cliBuild:7"));
    EXPECT_EQ(c->GetCRC_key(), "crc");
    EXPECT_TRUE(WasLogged("GetCRC_key called"));
    EXPECT_EQ(c->GetPackageName(), "com.game");
    EXPECT_TRUE(WasLogged("GetPackageName called"));
    // Null answers stay null.
    EXPECT_EQ(c->GetADID(), std::nullopt);
    EXPECT_TRUE(WasLogged("GetADID called"));
    // No answer was prepared for these queries, which counts as null. They return an optional,
    // unlike GetDID, which turns null into an empty text.
    EXPECT_EQ(c->GetDisSence(), std::nullopt);
    EXPECT_TRUE(WasLogged("GetDisSence"));
    EXPECT_EQ(c->GetSDKList(), std::nullopt);
    EXPECT_TRUE(WasLogged("GetSDKList called"));
}

TEST_F(Bridges, InformationAnsweredWithoutTheNativePart) {
    auto c = Get<NativeCommonFunc>();
    auto& device = w.Engine().Device();
    device.deviceModel = "Pixel 9";
    EXPECT_EQ(c->GetDeviceModel(), "Pixel 9");
    device.deviceModel.clear();
    device.operatingSystem.clear();
    // An empty name from the device is replaced by a fixed text, so callers do not get an empty
    // one.
    EXPECT_EQ(c->GetDeviceModel(), "Unrecognized device");
    EXPECT_EQ(c->GetOperatingSystem(), "Unrecognized os");
    EXPECT_EQ(c->getPlatform(), "ANDROID");
    EXPECT_EQ(c->DID_ChangeCheck(), std::nullopt);
    EXPECT_TRUE(WasLogged("DID_ChangeCheck called"));
    EXPECT_TRUE(c->SaveKeychain("k", "v"));
    EXPECT_TRUE(c->DelKeychain("k"));
    EXPECT_EQ(c->GetKeychain("k"), "");
    c->NativeLog("line");
    c->testCallback("m");
    EXPECT_TRUE(WasLogged("testCallback called msg:m"));
    // The fake records each call it gets, so the empty list shows that everything above was
    // answered without the native part.
    EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(Bridges, ShareAndTheRoundTripTest) {
    const char* cls = NativeCommonFunc::kJavaClass;
    // The fake puts the name from the request in place of {notify}, so the answer comes back as
    // the event test that is listened for below.
    fake.Reply(cls, NativeCommonFunc::kTest, R"({"notify":"{notify}","meg":"hello"})");
    auto c = Get<NativeCommonFunc>();
    auto answers = Listen("test");
    c->NativeShareMessage("say \"hi\"\n\u00e9");
    c->test();
    // The quotes and the line break are escaped so that the text stays valid JSON, while the
    // accented letter is sent as it is, not as a numeric escape.
    EXPECT_EQ(fake.ArgsOf(cls, NativeCommonFunc::kNativeShareMessage),
              std::vector<std::string>{"{\"message\":\"say \\\"hi\\\"\\n\u00e9\"}"});
    EXPECT_EQ(fake.ArgsOf(cls, NativeCommonFunc::kTest),
              std::vector<std::string>{"{" + kReturn + R"(,"notify":"test","meg":"hello"})"});
    EXPECT_TRUE(WasLogged("NativeShareMessage called"));
    EXPECT_TRUE(WasLogged("test called"));
    // The answer is not posted from inside the call, so the listener has nothing to show until the
    // world has stepped.
    w.Steps(2);
    EXPECT_EQ(answers->size(), 1u);
}

// ---- sign-in ----

TEST_F(Bridges, GoogleSignInAnswersReachTheWaitingCallbackOnce) {
    const char* cls = NativeLogin::kJavaClass;
    // One request gets two answers here, ok and then again, to show that the callback is used up
    // by the first.
    fake.Reply(cls, NativeLogin::kLogin, R"({"notify":"{notify}","result":"ok"})", 1)
        .Reply(cls, NativeLogin::kLogin, R"({"notify":"{notify}","result":"again"})", 2);
    auto login = Get<NativeLogin>();
    std::vector<std::string> got;
    login->Login(
        [&](const base::Value& answer) { got.push_back(answer.AsDict()->Get("result").AsString()); });
    EXPECT_EQ(fake.ArgsOf(cls, NativeLogin::kLogin),
              std::vector<std::string>{"{" + kReturn + R"(,"notify":"sys_nativelogion_googlelogin"})"});
    EXPECT_TRUE(WasLogged("Login called"));
    w.Steps(4);
    EXPECT_EQ(got, std::vector<std::string>{"ok"});
    // The empty slot is why the second answer reaches nobody. It is still logged, hence the count
    // of 2 below.
    EXPECT_FALSE(login->loginCb);
    int answered = 0;
    // Whole lines are compared, so the count also shows that nothing of the answer is written
    // after the colon.
    for (const std::string& l : Logged()) answered += l == "GoogleLoginCallback para:";
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(LogMentions("\"result\""));  // sign-in answers stay out of the log
}

TEST_F(Bridges, ANewRequestTakesTheSlotOfTheWaitingOne) {
    auto login = Get<NativeLogin>();
    std::vector<std::string> got;
    login->LoginCheck([&](const base::Value&) { got.push_back("first"); });
    login->LoginCheck([&](const base::Value&) { got.push_back("second"); });
    // There is one slot for this kind of request: the second callback has replaced the first,
    // which is never called. Of the two answers sent, the first empties the slot and the other
    // finds it empty.
    fake.Send(R"({"notify":"sys_nativelogion_googlelogincheck"})");
    fake.Send(R"({"notify":"sys_nativelogion_googlelogincheck"})");
    w.Step();
    EXPECT_EQ(got, std::vector<std::string>{"second"});
    // A callback that asks again keeps its new request waiting.
    login->getProfile([&](const base::Value&) {
        got.push_back("profile");
        // This works only if the slot is emptied before the callback runs. Emptied afterwards, it
        // would lose the request made here, and the second answer would reach nobody.
        login->getProfile([&](const base::Value&) { got.push_back("profile again"); });
    });
    fake.Send(R"({"notify":"sys_nativelogion_googlegetprofile"})");
    fake.Send(R"({"notify":"sys_nativelogion_googlegetprofile"})", 1);
    w.Steps(2);
    EXPECT_EQ(got, (std::vector<std::string>{"second", "profile", "profile again"}));
    EXPECT_TRUE(WasLogged("GoogleGetProfileCallback para:"));
    EXPECT_TRUE(WasLogged("GoogleLoginCheckCallback para:"));
}

TEST_F(Bridges, AFailedSignInRequestLeavesItsCallbackWaiting) {
    fake.Fail(NativeLogin::kJavaClass, NativeLogin::kLogin, "no play services");
    auto login = Get<NativeLogin>();
    int calls = 0;
    // The callback is stored before the native call is made, so it is still there after the
    // exception, and an answer that arrives later is delivered to it.
    EXPECT_THROW(login->Login([&](const base::Value&) { ++calls; }), engine::NativeError);
    fake.Send(R"({"notify":"sys_nativelogion_googlelogin"})");
    w.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(Bridges, SignInComesUpWithoutItsNativeClassAndFailsItsRequests) {
    test::World bare;  // a native part without the sign-in class
    auto login = Get<NativeLogin>();
    ASSERT_TRUE(login);
    // The error from opening the class is caught and logged at initialisation, so the singleton
    // exists all the same. The request below tries the class itself and lets the exception
    // through.
    EXPECT_TRUE(LogMentions("NativeLogin.OnInitSlt error:"));
    EXPECT_THROW(login->Login(nullptr), engine::NativeError);
}

TEST_F(Bridges, GoogleLogoutSendsNoArgument) {
    Get<NativeLogin>()->Logout();
    auto calls = fake.Calls(NativeLogin::kJavaClass);
    // An assertion and not an expectation, because calls[0] is read next and would be out of range
    // in an empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, NativeLogin::kLogout);
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_TRUE(WasLogged("Logout called"));
}

TEST_F(Bridges, FacebookRequests) {
    const char* cls = PFBCtr::kJavaClass;
    auto fb = Get<PFBCtr>();
    fb->FBClassicLogin(nullptr);
    fb->FBLimitedLogin(nullptr);
    // Both kinds of login send the same request, so it is expected twice; only their log lines
    // differ.
    const std::string login =
        "{" + kReturn + R"(,"notify":"sys_fbctr_login","scope":"public_profile,email"})";
    EXPECT_EQ(fake.ArgsOf(cls, PFBCtr::kLogin), (std::vector<std::string>{login, login}));
    EXPECT_TRUE(WasLogged("FBClassicLogin called"));
    EXPECT_TRUE(WasLogged("FBLimitedLogin called"));
    // The argument is a bit mask. 3 has the two lowest bits set and gives public_profile and
    // user_friends; 0xFC has both clear and adds nothing for its higher bits. email is there in
    // either case.
    EXPECT_EQ(PFBCtr::Scope(3), "public_profile,user_friends,email");
    EXPECT_EQ(PFBCtr::Scope(0xFC), "email");

    // The profile request writes no log line, unlike the logins and the logout, so the number of
    // lines is compared before and after.
    const std::size_t linesBefore = console.Lines().size();
    fb->FBProfileGet(nullptr);
    EXPECT_EQ(console.Lines().size(), linesBefore);
    EXPECT_EQ(fake.ArgsOf(cls, PFBCtr::kProfileGet),
              std::vector<std::string>{
                  "{" + kReturn + R"(,"notify":"sys_fbctr_getprofile","fields":"id,name,picture,email"})"});
    fb->FBLoginCheck(nullptr);
    EXPECT_EQ(fake.ArgsOf(cls, PFBCtr::kLoginCheck),
              std::vector<std::string>{"{" + kReturn + R"(,"notify":"sys_fbctr_logincheck"})"});
    fb->FBLogout();
    EXPECT_EQ(fake.ArgsOf(cls, PFBCtr::kLogout),
              std::vector<std::string>{"{" + kReturn + R"(,"notify":"sys_fbctr_logout"})"});
    EXPECT_TRUE(WasLogged("FBLogout called"));

    std::vector<bool> tested;
    // FBtest answers true by itself: the number of native calls stays the same. It also accepts a
    // null callback, so two calls leave one entry in tested.
    const std::size_t callsBefore = fake.Calls().size();
    fb->FBtest([&](bool b) { tested.push_back(b); });
    fb->FBtest(nullptr);
    EXPECT_EQ(tested, std::vector<bool>{true});
    EXPECT_EQ(fake.Calls().size(), callsBefore);
}

TEST_F(Bridges, FacebookAnswersAndTheirLogLines) {
    auto fb = Get<PFBCtr>();
    std::vector<std::string> got;
    // The returned callback copies the pointer what, which stays valid because it points to string
    // literals, and shares got by reference, so all callbacks add to one list in the order they
    // run.
    auto record = [&](const char* what) { return [&got, what](const base::Value&) { got.push_back(what); }; };
    fb->FBClassicLogin(record("login"));
    fb->FBLoginCheck(record("check"));
    fb->FBProfileGet(record("profile"));
    // Four answers but three callbacks: the logout takes none, so its answer shows only in the
    // log.
    for (const char* e :
         {"sys_fbctr_login", "sys_fbctr_logincheck", "sys_fbctr_getprofile", "sys_fbctr_logout"})
        fake.Send(std::string(R"({"notify":")") + e + "\"}");
    w.Step();
    EXPECT_EQ(got, (std::vector<std::string>{"login", "check", "profile"}));
    for (const char* line : {"LoginCb para:", "HandleLoginCheckResult para:", "HandleProfileGetResult para:",
                             "HandleLogoutResult para:"})
        EXPECT_TRUE(WasLogged(line)) << line;
}

// ---- services: one row per operation ----

struct ServiceRow {
    const char* name;
    // Run inside the loop, so the singleton is fetched and the request sent only after the records
    // of the previous row are cleared.
    std::function<base::Value()> call;
    const char* cls;
    const char* method;
    std::optional<std::string> arg;  // nullopt: called with no argument at all
    std::optional<std::string> log;  // nullopt: nothing is logged
    // Null marks an operation that returns nothing: no answer is then prepared and the result is
    // not compared.
    base::Value answer;              // what the native part answers (queries)
};

TEST_F(Bridges, EveryServiceOperationSendsItsRequestByteForByte) {
    using V = base::Value;
    const std::string R = "{" + kReturn;
    const char* ad = NativeAdSys::kJavaClass;
    const char* fbs = NativeFirebase::kJavaClass;
    const char* af = NativeAppsflyerCtr::kJavaClass;
    const char* le = NativeLogEventCtr::kJavaClass;
    const char* cs = NativeCSAihelp::kJavaClass;
    const char* pc = NativePrivayCtr::kJavaClass;
    const char* sv = NativeSurveyMonkey::kJavaClass;
    const char* rt = NativeRating::kJavaClass;
    const std::string json = R"({"a":1,"b":"x"})";
    // The caller's JSON goes into the request as a text value, not as a nested object, so each of
    // its quotes is escaped. This is the same text as json in that form.
    const std::string jsonInRequest = R"("{\"a\":1,\"b\":\"x\"}")";
    // The comma and V() after a void operation let every lambda return a Value. Where an optional
    // result is dereferenced with *, the row has to supply an answer, or there would be nothing to
    // dereference. Method names and log texts are compared whole, so a change of one character,
    // even a space, fails its row.
    const ServiceRow rows[] = {
        {"AdvertisementInit", [] { return Get<NativeAdSys>()->AdvertisementInit("ad_cb"), V(); }, ad,
         "_TAG_TM_prtSMqssHM", R + R"(,"notify":"ad_cb"})", "AdvertisementInit called", V()},
        {"AdvertisementSet", [] { return Get<NativeAdSys>()->AdvertisementSet(), V(); }, ad,
         "_TAG_TM_vQLoDKiXlY", std::nullopt, "AdvertisementSet called", V()},
        {"PreloadAD", [] { return Get<NativeAdSys>()->PreloadAD("reward"), V(); }, ad, "_TAG_TM_sKb0aMohtU",
         R"({"ADType":"reward"})", "PreloadAD calledreward", V()},
        {"ShowAD", [] { return Get<NativeAdSys>()->ShowAD("reward"), V(); }, ad, "_TAG_TM_jXejVDIzKt",
         R"({"ADType":"reward"})", "ShowAD calledreward", V()},
        {"HideAD", [] { return Get<NativeAdSys>()->HideAD("banner"), V(); }, ad, "_TAG_TM_ho1Ga34p1u",
         R"({"ADType":"banner"})", "HideAD calledbanner", V()},
        {"GetADIsReady", [] { return V(Get<NativeAdSys>()->GetADIsReady("reward")); }, ad,
         "_TAG_TM_zujBpX0AmU", R"({"ADType":"reward"})", "GetADIsReady calledreward", V(true)},
        {"GetAdvertiseSysType", [] { return V(*Get<NativeAdSys>()->GetAdvertiseSysType()); }, ad,
         "_TAG_TM_v9BXE9buiL", std::nullopt, "GetAdvertiseSysType called", V("max")},
        {"FirebaseCloudMessageInit",
         [] { return Get<NativeFirebase>()->FirebaseCloudMessageInit("fcm_cb", "fcm_msg"), V(); }, fbs,
         "_TAG_TM_epSgLCOXuh", R + R"(,"notify":"fcm_cb","msglistenCb":"fcm_msg"})",
         "FirebaseCloudMessageInit called", V()},
        {"FirebaseAnalyticsSet", [] { return Get<NativeFirebase>()->FirebaseAnalyticsSet(), V(); }, fbs,
         "_TAG_TM_a4lbuNTV2c", std::nullopt, "FirebaseAnalyticsSet called", V()},
        {"FirebaseLogEvent", [json] { return Get<NativeFirebase>()->FirebaseLogEvent(json), V(); }, fbs,
         "_TAG_TM_clYAmynmQz", R"({"fields":)" + jsonInRequest + "}", std::nullopt, V()},
        {"GetFirebaseId", [] { return Get<NativeFirebase>()->GetFirebaseId(), V(); }, fbs,
         "_TAG_TM_w5vfhdDOJp", std::nullopt, "GetFirebaseId called", V()},
        {"GetIsUseFirebase", [] { return V(Get<NativeFirebase>()->GetIsUseFirebase()); }, fbs,
         "_TAG_TM_sPL5YZrFjK", std::nullopt, "GetIsUseFirebase called", V(true)},
        {"GetFirebasePushToken", [] { return V(*Get<NativeFirebase>()->GetFirebasePushToken()); }, fbs,
         "_TAG_TM_fn1XABMdMI", std::nullopt, "GetFirebasePushToken called", V("tok")},
        {"AppsflyerInit", [] { return Get<NativeAppsflyerCtr>()->AppsflyerInit("u1", "conv", "deep"), V(); },
         af, "_TAG_TM_nDM1k0Ysmz",
         R + R"(,"uid":"u1","conversionDataNotify":"conv","deepLinkNotify":"deep"})", "AppsflyerInit called",
         V()},
        {"AppsflyerSet", [] { return Get<NativeAppsflyerCtr>()->AppsflyerSet(), V(); }, af,
         "_TAG_TM_l99XmLVdZX", std::nullopt, "AppsflyerSet called", V()},
        {"GetAppsflyerUID", [] { return V(*Get<NativeAppsflyerCtr>()->GetAppsflyerUID()); }, af,
         "_TAG_TM_dma7TT9ySa", std::nullopt, "GetAppsflyerUID called", V("af-1")},
        {"GetIsUseAppsflyer", [] { return V(Get<NativeAppsflyerCtr>()->GetIsUseAppsflyer()); }, af,
         "_TAG_TM_whsTRo2d14", std::nullopt, "GetIsUseAppsflyer called", V(true)},
        {"LogEvent", [json] { return Get<NativeLogEventCtr>()->LogEvent("[1,2]", json), V(); }, le,
         "_TAG_TM_l6LgOmLBaW", R"({"platFormArr":"[1,2]","fields":)" + jsonInRequest + "}",
         "LogEvent called platFormArr::[1,2]  eventJson::" + json, V()},
        {"AihelpInit", [] { return Get<NativeCSAihelp>()->AihelpInit("cs_cb", "cs_msg"), V(); }, cs,
         "_TAG_TM_oIdWbpIkAI", R + R"(,"notify":"cs_cb","msglistenCb":"cs_msg"})", "AihelpInit called", V()},
        {"AihelpSet", [] { return Get<NativeCSAihelp>()->AihelpSet(), V(); }, cs, "_TAG_TM_qYHWGS7jcZ",
         std::nullopt, "AihelpSet called", V()},
        {"ShowCustomerService", [json] { return V(Get<NativeCSAihelp>()->ShowCustomerService(json)); }, cs,
         "_TAG_TM_oYCyvQkCzV", R"({"fields":)" + jsonInRequest + "}", "showCustomerService called", V(true)},
        {"UpdateUserInfo", [json] { return V(Get<NativeCSAihelp>()->UpdateUserInfo(json)); }, cs,
         "_TAG_TM_zYSbtrcc5I", R"({"fields":)" + jsonInRequest + "}", "UpdateUserInfo called", V(true)},
        {"CsPushTokenSet", [] { return V(Get<NativeCSAihelp>()->CsPushTokenSet("t0")); }, cs,
         "_TAG_TM_a5GBIY96eh", R"({"token":"t0"})", "CsPushTokenSet called", V(true)},
        {"GetIsUseAihelp", [] { return V(Get<NativeCSAihelp>()->GetIsUseAihelp()); }, cs,
         "_TAG_TM_xWIdoHKu03", std::nullopt, "GetIsUseAihelp called", V(true)},
        {"PrivacyPolicySet", [] { return Get<NativePrivayCtr>()->PrivacyPolicySet("agree", "isChild"), V(); },
         pc, "_TAG_TM_hHr49DadZY", R"({"result":"agree","childStr":"isChild"})",
         "PrivacyPolicySet called isAgree::agree", V()},
        {"TakeSurvey", [json] { return Get<NativeSurveyMonkey>()->TakeSurvey("sv_cb", "hash1", json), V(); },
         sv, "_TAG_TM_bi1i2YqoXu",
         R + R"(,"surveyResultNotify":"sv_cb","surveyHash":"hash1","customVariables":)" + jsonInRequest + "}",
         std::nullopt, V()},
        {"RateUsOpen", [] { return V(Get<NativeRating>()->RateUsOpen()); }, rt, "_TAG_TM_gpg7GBGMGm",
         std::nullopt, "RateUsOpen called", V(true)},
    };
    for (const ServiceRow& r : rows) {
        // With the calls and the log emptied for each row, the checks can demand exactly one call
        // and exactly the row's own line.
        w.Engine().Native().ClearCalls();
        console.Clear();
        if (!r.answer.IsNull()) fake.Answer(r.cls, r.method, {r.answer});
        const base::Value result = r.call();
        const auto calls = fake.Calls();
        // Stops the test here, since the checks below read calls[0].
        ASSERT_EQ(calls.size(), 1u) << r.name;
        EXPECT_EQ(calls[0].className, r.cls) << r.name;
        EXPECT_EQ(calls[0].method, r.method) << r.name;
        // No argument is not the same as an empty one: nullopt expects an empty list, not a list
        // that holds an empty text.
        EXPECT_EQ(calls[0].args, r.arg ? std::vector<std::string>{*r.arg} : std::vector<std::string>{})
            << r.name;
        // The whole log is compared, so a line written while the service's singleton is being made
        // would fail the row as well.
        EXPECT_EQ(Logged(), r.log ? std::vector<std::string>{*r.log} : std::vector<std::string>{}) << r.name;
        if (!r.answer.IsNull()) {
            EXPECT_EQ(result, r.answer) << r.name;
        }
    }
}

TEST_F(Bridges, AServiceAnswerComesUnderTheCallersEventName) {
    // The answer has to carry the same name that TakeSurvey is given below; that name is all that
    // ties the two together.
    fake.Reply(NativeSurveyMonkey::kJavaClass, "_TAG_TM_bi1i2YqoXu", R"({"notify":"survey_done","score":9})");
    auto done = Listen("survey_done");
    Get<NativeSurveyMonkey>()->TakeSurvey("survey_done", "h", "{}");
    w.Steps(2);
    ASSERT_EQ(done->size(), 1u);
    // Each recorded post is the argument list of its event. The first argument is the answer
    // already parsed into a dictionary, in which score is the number 9.
    EXPECT_EQ((*done)[0]->front().AsDict()->Get("score").AsInt(), 9);
}

// ---- iOS entry points ----

TEST_F(Bridges, TheIOSEntryPointsAnswerTheirDefaults) {
    // Holds the number of registered entry points, so adding or removing one means changing it
    // here too.
    EXPECT_EQ(IOSNative::Entries().size(), 57u);
    const std::pair<const char*, base::Value> rows[] = {
        {"GetClientVersion", "1.0.0"},
        {"GetClientBuild", 1},
        {"SaveKeychain", true},
        {"DelKeychain", true},
        {"AppleGetADIsReady", false},
        {"AppleGetIsUseFirebase", false},
        {"AppleGetAppsflyerUID", ""},
        {"AppleGetAdvertiseSysType", ""},
        {"AppleGetFirebasePushToken", ""},
        {"GetDID", base::Value()},
        {"AppleGetSDKList", base::Value()},
        {"FBLogin", base::Value()},
    };
    const base::TypeInfo* type = base::TypeRegistry::Instance().Find("PModule.IOSNative");
    ASSERT_TRUE(type);
    for (const auto& [name, expected] : rows) {
        // Each entry is called directly by name and then through the type registry, and both ways
        // must give the same default.
        EXPECT_EQ(IOSNative::Call(name), expected) << name;
        auto methods = type->FindMethods(name, base::Bind::Static | base::Bind::Public);
        // The name has to lead to one public static method, as methods[0] is then called without
        // looking at its parameters.
        ASSERT_EQ(methods.size(), 1u) << name;
        // Passes the text k for each required parameter and leaves optional ones out, which suits
        // entries whose required parameters are texts. An entry without any gets an empty list.
        std::vector<base::Value> args(methods[0]->RequiredCount(), base::Value("k"));
        EXPECT_EQ(methods[0]->Invoke(base::Value(), args), expected) << name;
    }
    // The defaults come from the entry points themselves: none of these calls reached the native
    // part.
    EXPECT_TRUE(fake.Calls().empty());
}

}  // namespace
