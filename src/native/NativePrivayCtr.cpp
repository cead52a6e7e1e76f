#include "native/NativePrivayCtr.h"

#include "native/NativeBridge.h"

namespace PModule {

void NativePrivayCtr::PrivacyPolicySet(const std::string& isAgreePolicy, const std::string& childStr) {
    bridge::Command(JavaOf<NativePrivayCtr>(), "PrivacyPolicySet called isAgree::" + isAgreePolicy,
                    "_TAG_TM_hHr49DadZY",
                    NativeRequest().Add("result", isAgreePolicy).Add("childStr", childStr));
}

}  // namespace PModule
