#pragma once

#include <functional>
#include <string>

#include "core/PSlt.h"
#include "native/NativeSignIn.h"

namespace PModule {

// The permission flags that make the scope of a Facebook login request.
enum class FBPermission : int {
    PublicProfile = 1,
    UserFriends = 2,
    UserBirthday = 4,
    UserAgeRange = 8,
    PublishActions = 16,
    UserLocation = 32,
    UserHometown = 64,
    UserGender = 128,
};

// Facebook sign-in through the native part, with one callback slot per kind of request as the
// Google bridge has; the classic and the limited login send the same request.
class PFBCtr : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.fb.NativeFB_sX4rukUvtU";
    static constexpr const char* kLogin = "_TAG_TM_jPNdjQYbu5";
    static constexpr const char* kLoginCheck = "_TAG_TM_tDKupDX9Rh";
    static constexpr const char* kProfileGet = "_TAG_TM_qD7BB66kim";
    static constexpr const char* kLogout = "_TAG_TM_xCTJMwmrcQ";

    void FBClassicLogin(SignInCb callback);
    void FBLimitedLogin(SignInCb callback);
    void FBLoginCheck(SignInCb callback);
    void FBProfileGet(SignInCb callback);
    // The answer is only logged.
    void FBLogout();
    // Sends nothing: answers true at once.
    void FBtest(std::function<void(bool)> callback);

    // The scope words of a set of permission flags, joined by commas ("email" always ends it).
    static std::string Scope(int permissions);

    void OnInitSlt() override;

    SignInCb loginCb;
    SignInCb loginCheckCb;
    SignInCb profileCb;

private:
    void LoginRequest(const char* logLine, SignInCb callback);
};

}  // namespace PModule
