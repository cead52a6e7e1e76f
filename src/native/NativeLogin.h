#pragma once

#include "core/PSlt.h"
#include "native/NativeSignIn.h"

namespace PModule {

// Google sign-in through the native part. Each request leaves its callback in the slot of its
// kind (replacing a waiting one); the answer, posted on the event bus, empties the slot and goes
// to that callback once.
class NativeLogin : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.googleSignIn.NativeGoogleSignIn_sbFrehYVM9";
    static constexpr const char* kLogin = "_TAG_TM_mHPclWXEW6";
    static constexpr const char* kLoginCheck = "_TAG_TM_zfCknfOydg";
    static constexpr const char* kGetProfile = "_TAG_TM_rtcg7XhwRg";
    static constexpr const char* kLogout = "_TAG_TM_qFDIRvjW41";

    void Login(SignInCb callback);
    void LoginCheck(SignInCb callback);
    void getProfile(SignInCb callback);
    void Logout();

    // Listens for the answers, then opens the native class when no use has opened it yet (a
    // native part without the class is logged; the requests then fail to their callers).
    void OnInitSlt() override;

    SignInCb loginCb;
    SignInCb loginCheckCb;
    SignInCb profileCb;
};

}  // namespace PModule
