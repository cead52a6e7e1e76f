#pragma once

#include <string>

#include "core/PSlt.h"

namespace PModule {

// One event logged to several analytics platforms at once.
class NativeLogEventCtr : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.LogEventCtr_dCPvT3Wk1U";

    void LogEvent(const std::string& platFormArr, const std::string& eventJson);
};

}  // namespace PModule
