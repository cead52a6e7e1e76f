#include "native/NativeSignIn.h"

#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "native/NativeStaticClass.h"

namespace PModule {

void AskSignIn(NativeStaticClass& java, const char* logLine, SignInCb& slot, SignInCb callback,
               const char* method, NativeRequest request) {
    if (logLine) PDebug::Log(logLine);
    slot = std::move(callback);
    java.CallStatic(method, request.Arg());
}

void ListenSignInAnswers(const std::shared_ptr<base::Object>& bridge, std::vector<SignInAnswer> answers) {
    auto bus = PSltCtr::Slt<PNotifyCtr>(true);
    if (!bus) return;
    std::weak_ptr<base::Object> weak = bridge;
    for (const SignInAnswer& a : answers) {
        bus->AddNotify(
            a.event,
            [weak, a](const std::string&, std::uint32_t, const base::Args& args) {
                auto alive = weak.lock();
                if (!alive) return;
                PDebug::Log(a.logLine);
                if (!a.slot) return;
                // Emptied before the call, so a callback that asks again keeps its new request.
                SignInCb cb = std::move(*a.slot);
                *a.slot = nullptr;
                if (cb) cb(args && !args->empty() ? args->front() : base::Value());
            },
            0, 0);
    }
}

}  // namespace PModule
