#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"

namespace PModule {

// The built-in policy consent box ("Bp_policy_inner"), on the root of its template: accepting
// closes the box and reports 1 with the chosen age range, declining closes it and quits; the
// privacy-policy and terms-of-service links open the pages the settings "privacyPolicyUrl" and
// "termsOfServiceUrl" name.
class Bp_policy_inner : public engine::Component {
public:
    using EndCb = std::function<void(int, int)>;

    EndCb endCallback;
    int ageIndex = 2;

    void SetEndCallback(EndCb callback);
    // Opens the page of a link (0 the privacy policy, 1 the terms of service); false for any
    // other link or a page without an address.
    static bool OpenPage(int link);

    void Awake() override;
    void Start() override;

    static void RegisterTypes();
};

}  // namespace PModule
