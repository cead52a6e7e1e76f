/*
 * Answers questions about the device and the client, partly from the native class, partly from the
 * engine's device data and partly with fixed values. Native text queries share QueryText, which
 * calls without an argument and keeps an absent answer absent. GetDID turns such an answer into
 * empty text, while the other text queries leave it to the registration, where ToValue makes it a
 * default Value.
 */
#include "native/NativeCommonFunc.h"

#include "base/Bind.h"
#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "native/NativeRequest.h"
#include "native/NativeStaticClass.h"

namespace PModule {

namespace {

using Text = std::optional<std::string>;

NativeStaticClass& Java() {
    return JavaOf<NativeCommonFunc>();
}

Text QueryText(const char* method) {
    return Java().CallStatic<Text>(method);
}

base::Value ToValue(const Text& t) {
    return t ? base::Value(*t) : base::Value();
}

}  // namespace

std::string NativeCommonFunc::GetDID() {
    Text did = QueryText(kGetDID);
    // The second call is made only when the first gave no text. An empty string counts as an
    // answer, so it is not asked for again.
    if (!did) did = QueryText(kGetDID);
    // After two absent answers the id is "", so callers have to test for empty text rather than
    // null.
    std::string result = did.value_or("");
    PDebug::Log("GetDID did:" + result);
    return result;
}

Text NativeCommonFunc::GetADID() {
    PDebug::Log("GetADID called");
    return QueryText(kGetADID);
}

Text NativeCommonFunc::GetClientVersion() {
    Text v = QueryText(kGetClientVersion);
    // The log line includes the answer, so it has to follow the query. value_or affects the log
    // alone; the caller still receives the absent value.
    PDebug::Log("GetClientVersion called cliVersion:" + v.value_or(""));
    return v;
}

std::int32_t NativeCommonFunc::GetClientBuild() {
    const std::int32_t build = Java().CallStatic<std::int32_t>(kGetClientBuild);
    PDebug::Log("GetClientBuild called cliBuild:" + std::to_string(build));
    return build;
}

Text NativeCommonFunc::GetCRC_key() {
    PDebug::Log("GetCRC_key called");
    return QueryText(kGetCRC_key);
}

Text NativeCommonFunc::GetPackageName() {
    PDebug::Log("GetPackageName called");
    return QueryText(kGetPackageName);
}

Text NativeCommonFunc::GetDisSence() {
    PDebug::Log("GetDisSence");
    return QueryText(kGetDisSence);
}

Text NativeCommonFunc::GetSDKList() {
    PDebug::Log("GetSDKList called");
    return QueryText(kGetSDKList);
}

void NativeCommonFunc::NativeShareMessage(const std::string& msg) {
    PDebug::Log("NativeShareMessage called");
    // The text travels under the key "message", although the parameter is called msg.
    Java().CallStatic(kNativeShareMessage, NativeRequest().Add("message", msg).Arg());
}

void NativeCommonFunc::test() {
    PDebug::Log("test called");
    // Answered() adds the return address that the native part needs to post its reply under
    // "test".
    Java().CallStatic(kTest, NativeRequest::Answered().Add("notify", "test").Add("meg", "hello").Arg());
}

// Reads the engine's device data instead of the native class, and puts a fixed text in place of an
// empty model name. The result is a copy, so it doesn't depend on the engine's string afterwards.
std::string NativeCommonFunc::GetDeviceModel() {
    const std::string& model = engine::Engine::Current().Device().deviceModel;
    return model.empty() ? "Unrecognized device" : model;
}

std::string NativeCommonFunc::GetOperatingSystem() {
    const std::string& os = engine::Engine::Current().Device().operatingSystem;
    return os.empty() ? "Unrecognized os" : os;
}

std::string NativeCommonFunc::getPlatform() {
    return "ANDROID";
}

// Makes no native call: the answer is absent every time, which scripts see as a default Value.
Text NativeCommonFunc::DID_ChangeCheck() {
    PDebug::Log("DID_ChangeCheck called");
    return std::nullopt;
}

// Goes through GetDID, so the second try and the empty-text fallback apply here too.
std::string NativeCommonFunc::DID_Renew() {
    PDebug::Log("DID_Renew called");
    return GetDID();
}

// Ignores both arguments and reports success. Nothing is kept, so GetKeychain answers empty text
// for the same key.
bool NativeCommonFunc::SaveKeychain(const std::string&, const std::string&) {
    return true;
}

bool NativeCommonFunc::DelKeychain(const std::string&) {
    return true;
}

std::string NativeCommonFunc::GetKeychain(const std::string&) {
    return {};
}

void NativeCommonFunc::NativeLog(const std::string&) {}

void NativeCommonFunc::testCallback(const std::string& msg) {
    PDebug::Log("testCallback called msg:" + msg);
}

void RegisterCommonFuncTypes() {
    using C = NativeCommonFunc;
    // Wraps a member function that returns optional text in a callable that returns a Value. The
    // inner lambda copies the member pointer, because it outlives this call's parameter.
    auto text = [](Text (C::*fn)()) { return [fn](C& c) { return ToValue((c.*fn)()); }; };
    // Methods with optional text are wrapped by text(); those returning a plain string, number or
    // bool, or nothing, are bound directly.
    base::ClassBuilder<C>("PModule.NativeCommonFunc", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("GetDID", &C::GetDID)
        .Params({})
        .Method("GetADID", text(&C::GetADID))
        .Params({})
        .Method("GetClientVersion", text(&C::GetClientVersion))
        .Params({})
        .Method("GetClientBuild", &C::GetClientBuild)
        .Params({})
        .Method("GetCRC_key", text(&C::GetCRC_key))
        .Params({})
        .Method("GetPackageName", text(&C::GetPackageName))
        .Params({})
        .Method("GetDisSence", text(&C::GetDisSence))
        .Params({})
        .Method("GetSDKList", text(&C::GetSDKList))
        .Params({})
        .Method("NativeShareMessage", &C::NativeShareMessage)
        .Params({"msg"})
        .Method("test", &C::test)
        .Params({})
        .Method("GetDeviceModel", &C::GetDeviceModel)
        .Params({})
        .Method("GetOperatingSystem", &C::GetOperatingSystem)
        .Params({})
        .Method("getPlatform", &C::getPlatform)
        .Params({})
        .Method("DID_ChangeCheck", text(&C::DID_ChangeCheck))
        .Params({})
        .Method("DID_Renew", &C::DID_Renew)
        .Params({})
        .Method("SaveKeychain", &C::SaveKeychain)
        .Params({"key", "value"})
        .Method("DelKeychain", &C::DelKeychain)
        .Params({"key"})
        .Method("GetKeychain", &C::GetKeychain)
        .Params({"key"})
        .Method("NativeLog", &C::NativeLog)
        .Params({"msg"})
        .Method("testCallback", &C::testCallback)
        .Params({"msg"});
}

}  // namespace PModule
