/*
 * Sends one event and its list of target platforms to the native part in a single request, after
 * logging both texts in full.
 */
#include "native/NativeLogEventCtr.h"

#include "native/NativeBridge.h"

namespace PModule {

void NativeLogEventCtr::LogEvent(const std::string& platFormArr, const std::string& eventJson) {
    bridge::Command(JavaOf<NativeLogEventCtr>(),
                    "LogEvent called platFormArr::" + platFormArr + "  eventJson::" + eventJson,
                    "_TAG_TM_l6LgOmLBaW",
                    NativeRequest().Add("platFormArr", platFormArr).Add("fields", eventJson));
}

}  // namespace PModule
