#pragma once

#include <string>

#include "core/PSlt.h"

namespace PModule {

// Customer service: its window, the player's details and the push token it sends messages to.
class NativeCSAihelp : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.customerService_aihelp.NativeAIhelp_nLY6GsVspw";

    // cbNotify names the answer to the initialisation, msglistenCb the service's messages.
    void AihelpInit(const std::string& cbNotify, const std::string& msglistenCb);
    void AihelpSet();
    bool ShowCustomerService(const std::string& csRequestMap);
    bool UpdateUserInfo(const std::string& csRequestMap);
    bool CsPushTokenSet(const std::string& token);
    bool GetIsUseAihelp();
};

}  // namespace PModule
