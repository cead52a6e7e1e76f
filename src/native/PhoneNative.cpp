#include "native/PhoneNative.h"

#include "core/PDataParse.h"
#include "engine/object/Engine.h"
#include "native/NativeAdSys.h"
#include "native/NativeAppsflyerCtr.h"
#include "native/NativeCSAihelp.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeFirebase.h"
#include "native/NativeLogEventCtr.h"
#include "native/NativeLogin.h"
#include "native/NativePrivayCtr.h"
#include "native/NativeRating.h"
#include "native/NativeRequest.h"
#include "native/NativeSurveyMonkey.h"
#include "native/PFBCtr.h"

namespace PModule {

namespace {

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Answers a request that carries a return address: one answer per event name in it.
void AnswerRequest(engine::NativeHost& host, const std::string& text, int frames) {
    base::Value parsed = text.empty() ? base::Value() : PDataParse::JSONParse(text);
    const base::DictPtr& request = parsed.AsDict();
    if (!request) return;
    const base::Value& node = request->Get("gameobject");
    const base::Value& method = request->Get("method");
    if (!node.IsString() || !method.IsString()) return;
    auto payload = base::MakeDict();
    std::vector<std::string> events;
    for (const auto& [key, value] : *request) {
        if (key == "gameobject" || key == "method") continue;
        if (key == "notify" || EndsWith(key, "Notify"))
            events.push_back(value.AsString());
        else
            payload->Set(key, value);
    }
    for (const std::string& event : events) {
        auto answer = base::MakeDict({{"notify", event}});
        for (const auto& [key, value] : *payload) answer->Set(key, value);
        host.Messages().Send(node.AsString(), method.AsString(),
                             PDataParse::JSONStringify(base::Value(answer)), frames);
    }
}

}  // namespace

void InstallPhoneNative(engine::Engine& engine, const base::DictPtr& settings) {
    base::DictPtr facts = settings ? settings->Get("native").AsDict() : nullptr;
    if (!facts) facts = base::MakeDict();
    auto text = [&](const char* key, const std::string& fallback) -> base::Value {
        const base::Value& v = facts->Get(key);
        return v.IsString() ? v : base::Value(fallback);
    };
    auto number = [&](const char* key, double fallback) {
        const base::Value& v = facts->Get(key);
        return v.IsNumber() ? v.AsDouble() : fallback;
    };
    const auto& app = engine.Application();
    const int answerFrames = static_cast<int>(number("answerFrames", 1));
    engine::NativeHost& host = engine.Native();

    for (const char* cls :
         {NativeCommonFunc::kJavaClass, NativeLogin::kJavaClass, PFBCtr::kJavaClass, NativeAdSys::kJavaClass,
          NativeFirebase::kJavaClass, NativeAppsflyerCtr::kJavaClass, NativeLogEventCtr::kJavaClass,
          NativeCSAihelp::kJavaClass, NativePrivayCtr::kJavaClass, NativeSurveyMonkey::kJavaClass,
          NativeRating::kJavaClass})
        host.DefineFallback(cls, [&host, answerFrames](const engine::NativeCall& call) {
            AnswerRequest(host, call.Arg(), answerFrames);
            return engine::NativeHost::DefaultAnswer(call.ret);
        });

    const char* common = NativeCommonFunc::kJavaClass;
    auto answer = [&](const char* method, base::Value v) {
        host.DefineMethod(common, method, [v](const engine::NativeCall&) { return v; });
    };
    answer(NativeCommonFunc::kGetDID, text("deviceId", "pmodule-" + app.identifier));
    answer(NativeCommonFunc::kGetADID, text("adId", ""));
    answer(NativeCommonFunc::kGetClientVersion, text("clientVersion", app.version));
    answer(NativeCommonFunc::kGetClientBuild, static_cast<int>(number("clientBuild", 1)));
    answer(NativeCommonFunc::kGetCRC_key, text("buildKey", ""));
    answer(NativeCommonFunc::kGetPackageName, text("packageName", app.identifier));
    answer(NativeCommonFunc::kGetSDKList, text("sdkList", ""));
    answer(NativeCommonFunc::kGetDisSence, text("disScene", ""));

    engine.Native().PopUps().AutoPress(static_cast<int>(number("popUpButton", 0)),
                                       static_cast<int>(number("popUpFrames", 30)));
    auto& device = engine.Device();
    device.batteryLevel = static_cast<float>(number("batteryLevel", device.batteryLevel));
    device.batteryStatus = static_cast<int>(number("batteryStatus", device.batteryStatus));
}

}  // namespace PModule
