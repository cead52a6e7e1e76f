/*
 * Connects customer service to its native class through the bridge helpers. Initialisation is a
 * command answered later by events, whereas opening the window, updating the user and setting the
 * push token each return a bool at once. The class declares no fields, so details passed in one
 * call are not kept here for the next.
 */
#include "native/NativeCSAihelp.h"

#include "native/NativeBridge.h"

namespace PModule {

namespace {

NativeStaticClass& Java() {
    return JavaOf<NativeCSAihelp>();
}

// Shared by the window and the user update: the map travels unchanged as one text under the key
// "fields".
NativeRequest Fields(const std::string& csRequestMap) {
    return NativeRequest().Add("fields", csRequestMap);
}

}  // namespace

void NativeCSAihelp::AihelpInit(const std::string& cbNotify, const std::string& msglistenCb) {
    // The request carries two event names, so the initialisation answer and later messages can be
    // told apart.
    bridge::Command(Java(), "AihelpInit called", "_TAG_TM_oIdWbpIkAI",
                    NativeRequest::Answered().Add("notify", cbNotify).Add("msglistenCb", msglistenCb));
}

void NativeCSAihelp::AihelpSet() {
    bridge::Command(Java(), "AihelpSet called", "_TAG_TM_qYHWGS7jcZ");
}

bool NativeCSAihelp::ShowCustomerService(const std::string& csRequestMap) {
    return bridge::QueryBool(Java(), "showCustomerService called", "_TAG_TM_oYCyvQkCzV",
                             Fields(csRequestMap));
}

bool NativeCSAihelp::UpdateUserInfo(const std::string& csRequestMap) {
    return bridge::QueryBool(Java(), "UpdateUserInfo called", "_TAG_TM_zYSbtrcc5I", Fields(csRequestMap));
}

bool NativeCSAihelp::CsPushTokenSet(const std::string& token) {
    return bridge::QueryBool(Java(), "CsPushTokenSet called", "_TAG_TM_a5GBIY96eh",
                             NativeRequest().Add("token", token));
}

bool NativeCSAihelp::GetIsUseAihelp() {
    return bridge::QueryBool(Java(), "GetIsUseAihelp called", "_TAG_TM_xWIdoHKu03");
}

}  // namespace PModule
