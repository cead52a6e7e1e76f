/*
 * Sends sign-in requests to the native class and routes the later answers through three callback
 * slots. OnInitSlt ties each slot to an event key, and the matching request sends that same key as
 * its notify name, so the answer finds the right slot. OnInitSlt has to run before the first
 * request, or nothing listens for the answer. Logout has no callback and uses no slot.
 */
#include "native/NativeLogin.h"

#include "core/NotifyKey.h"
#include "core/PDebug.h"
#include "engine/device/NativeHost.h"
#include "native/NativeRequest.h"
#include "native/NativeStaticClass.h"

namespace PModule {

namespace {

NativeStaticClass& Java() {
    return JavaOf<NativeLogin>();
}

void Ask(const char* log, SignInCb& slot, SignInCb callback, const char* method, const char* notify) {
    AskSignIn(Java(), log, slot, std::move(callback), method,
              NativeRequest::Answered().Add("notify", notify));
}

}  // namespace

void NativeLogin::OnInitSlt() {
    PSlt::OnInitSlt();
    // shared_from_this() needs an object already owned by a shared_ptr, so this can't run from a
    // constructor.
    ListenSignInAnswers(
        shared_from_this(),
        {{NotifyKey::sys_nativelogion_googlelogin, "GoogleLoginCallback para:", &loginCb},
         {NotifyKey::sys_nativelogion_googlelogincheck, "GoogleLoginCheckCallback para:", &loginCheckCb},
         {NotifyKey::sys_nativelogion_googlegetprofile, "GoogleGetProfileCallback para:", &profileCb}});
    // Without the native class the bridge still comes up; its requests then fail to their callers.
    try {
        Java();
    } catch (const engine::NativeError& e) {
        // Other exception types still leave OnInitSlt.
        PDebug::LogError(std::string("NativeLogin.OnInitSlt error:") + e.what());
    }
}

void NativeLogin::Login(SignInCb callback) {
    Ask("Login called", loginCb, std::move(callback), kLogin, NotifyKey::sys_nativelogion_googlelogin);
}

void NativeLogin::LoginCheck(SignInCb callback) {
    Ask("LoginCheck called", loginCheckCb, std::move(callback), kLoginCheck,
        NotifyKey::sys_nativelogion_googlelogincheck);
}

void NativeLogin::getProfile(SignInCb callback) {
    Ask("getProfile called", profileCb, std::move(callback), kGetProfile,
        NotifyKey::sys_nativelogion_googlegetprofile);
}

void NativeLogin::Logout() {
    PDebug::Log("Logout called");
    Java().CallStatic(kLogout);
}

}  // namespace PModule
