#pragma once

#include <string>

#include "core/PSlt.h"

namespace PModule {

// Privacy consent: whether the player agreed to the policy and whether they are a child.
class NativePrivayCtr : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.PrivacyConsentFunc_vdQ5A7b624";

    void PrivacyPolicySet(const std::string& isAgreePolicy, const std::string& childStr);
};

}  // namespace PModule
