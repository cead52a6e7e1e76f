#pragma once

#include <string>

#include "core/PSlt.h"

namespace PModule {

// Surveys: the result comes back under the event the caller names.
class NativeSurveyMonkey : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.survey.NativeMonkey_tile0xiXAH";

    void TakeSurvey(const std::string& cbNotify, const std::string& surveyHash,
                    const std::string& customVariables);
};

}  // namespace PModule
