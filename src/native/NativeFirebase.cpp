/*
 * Forwards messaging, analytics and event logging to the native Firebase class through the bridge
 * helpers. Messaging set-up names two events for later answers, while the bool and push token
 * queries return directly.
 */
#include "native/NativeFirebase.h"

#include "native/NativeBridge.h"

namespace PModule {

namespace {

NativeStaticClass& Java() {
    return JavaOf<NativeFirebase>();
}

}  // namespace

void NativeFirebase::FirebaseCloudMessageInit(const std::string& cbNotify, const std::string& msglistenCb) {
    bridge::Command(Java(), "FirebaseCloudMessageInit called", "_TAG_TM_epSgLCOXuh",
                    NativeRequest::Answered().Add("notify", cbNotify).Add("msglistenCb", msglistenCb));
}

void NativeFirebase::FirebaseAnalyticsSet() {
    bridge::Command(Java(), "FirebaseAnalyticsSet called", "_TAG_TM_a4lbuNTV2c");
}

void NativeFirebase::FirebaseLogEvent(const std::string& eventJson) {
    // The empty string switches off the log line for events. It can't be a null pointer, since
    // this overload takes a std::string.
    bridge::Command(Java(), std::string(), "_TAG_TM_clYAmynmQz", NativeRequest().Add("fields", eventJson));
}

// A command, not a query: the id is not returned to the caller.
void NativeFirebase::GetFirebaseId() {
    bridge::Command(Java(), "GetFirebaseId called", "_TAG_TM_w5vfhdDOJp");
}

bool NativeFirebase::GetIsUseFirebase() {
    return bridge::QueryBool(Java(), "GetIsUseFirebase called", "_TAG_TM_sPL5YZrFjK");
}

std::optional<std::string> NativeFirebase::GetFirebasePushToken() {
    return bridge::QueryText(Java(), "GetFirebasePushToken called", "_TAG_TM_fn1XABMdMI");
}

}  // namespace PModule
