#pragma once

#include <optional>
#include <string>

#include "core/PSlt.h"

namespace PModule {

// Advertising: the service is switched on and set up, then advertisements of a type are
// preloaded, shown and hidden; its answers come under the caller's event name.
class NativeAdSys : public PSlt {
public:
    static constexpr const char* kJavaClass =
        "com.customer.advertisementSys.NativeAdvertisementSystem_vgw7CPEluh";

    void AdvertisementInit(const std::string& cbNotify);
    void AdvertisementSet();
    void PreloadAD(const std::string& ADType);
    void ShowAD(const std::string& ADType);
    void HideAD(const std::string& ADType);
    bool GetADIsReady(const std::string& ADType);
    std::optional<std::string> GetAdvertiseSysType();
};

}  // namespace PModule
