#pragma once

#include <optional>
#include <string>

#include "core/PSlt.h"

namespace PModule {

// Install attribution: the conversion data and the deep-link data come back under the two event
// names the initialisation gives.
class NativeAppsflyerCtr : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.appsflyerService.NativeAppsflyer_ilkUmGkX1G";

    void AppsflyerInit(const std::string& uid, const std::string& conversionDataNotify,
                       const std::string& deepLinkNotify);
    void AppsflyerSet();
    std::optional<std::string> GetAppsflyerUID();
    bool GetIsUseAppsflyer();
};

}  // namespace PModule
