#pragma once

#include <optional>
#include <string>

#include "core/PSlt.h"

namespace PModule {

// Firebase analytics, cloud messaging and event logging.
class NativeFirebase : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.firebaseService.NativeFirebase_kNGqJpSiRD";

    // cbNotify names the answer to the initialisation, msglistenCb the service's messages.
    void FirebaseCloudMessageInit(const std::string& cbNotify, const std::string& msglistenCb);
    void FirebaseAnalyticsSet();
    void FirebaseLogEvent(const std::string& eventJson);
    void GetFirebaseId();
    bool GetIsUseFirebase();
    std::optional<std::string> GetFirebasePushToken();
};

}  // namespace PModule
