#include "native/PFBCtr.h"

#include "core/NotifyKey.h"
#include "core/PDebug.h"
#include "native/NativeRequest.h"
#include "native/NativeStaticClass.h"

namespace PModule {

namespace {

NativeStaticClass& Java() {
    return JavaOf<PFBCtr>();
}

bool Has(int permissions, FBPermission p) {
    return (permissions & static_cast<int>(p)) != 0;
}

}  // namespace

std::string PFBCtr::Scope(int permissions) {
    std::string scope;
    if (Has(permissions, FBPermission::PublicProfile)) scope += "public_profile,";
    if (Has(permissions, FBPermission::UserFriends)) scope += "user_friends,";
    return scope + "email";
}

void PFBCtr::OnInitSlt() {
    PSlt::OnInitSlt();
    ListenSignInAnswers(shared_from_this(),
                        {{NotifyKey::sys_fbctr_login, "LoginCb para:", &loginCb},
                         {NotifyKey::sys_fbctr_logincheck, "HandleLoginCheckResult para:", &loginCheckCb},
                         {NotifyKey::sys_fbctr_getprofile, "HandleProfileGetResult para:", &profileCb},
                         {NotifyKey::sys_fbctr_logout, "HandleLogoutResult para:", nullptr}});
}

void PFBCtr::LoginRequest(const char* logLine, SignInCb callback) {
    AskSignIn(Java(), logLine, loginCb, std::move(callback), kLogin,
              NativeRequest::Answered()
                  .Add("notify", NotifyKey::sys_fbctr_login)
                  .Add("scope", Scope(static_cast<int>(FBPermission::PublicProfile))));
}

void PFBCtr::FBClassicLogin(SignInCb callback) {
    LoginRequest("FBClassicLogin called", std::move(callback));
}

void PFBCtr::FBLimitedLogin(SignInCb callback) {
    LoginRequest("FBLimitedLogin called", std::move(callback));
}

void PFBCtr::FBLoginCheck(SignInCb callback) {
    AskSignIn(Java(), "FBLoginCheck called", loginCheckCb, std::move(callback), kLoginCheck,
              NativeRequest::Answered().Add("notify", NotifyKey::sys_fbctr_logincheck));
}

void PFBCtr::FBProfileGet(SignInCb callback) {
    AskSignIn(Java(), nullptr, profileCb, std::move(callback), kProfileGet,
              NativeRequest::Answered()
                  .Add("notify", NotifyKey::sys_fbctr_getprofile)
                  .Add("fields", "id,name,picture,email"));
}

void PFBCtr::FBLogout() {
    PDebug::Log("FBLogout called");
    Java().CallStatic(kLogout, NativeRequest::Answered().Add("notify", NotifyKey::sys_fbctr_logout).Arg());
}

void PFBCtr::FBtest(std::function<void(bool)> callback) {
    PDebug::Log("FBtest called");
    if (callback) callback(true);
}

}  // namespace PModule
