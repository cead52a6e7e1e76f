// The native part of the phone, as the player's default host plays it: device facts, a request
// answered through the application controller, the login-time analytics event on the embedded
// server, a dialog the phone answers, the quit event.

#include <cstdio>
#include <memory>
#include <optional>

#include "Demo.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PTimeCtr.h"
#include "native/AnalyCtr.h"
#include "native/NativeCommonFunc.h"
#include "native/NativePopUp.h"
#include "native/PAppCtr.h"
#include "net/http/MURL.h"
#include "net/http/PHttpCtr.h"

namespace player::demo {

namespace {

constexpr double kPatienceSeconds = 10;

// Waits until `done` holds, or gives up after a while on the I/O clock; true when it holds.
engine::Routine WaitFor(const Context& ctx, std::function<bool()> done, std::shared_ptr<bool> ok) {
    const auto late = ctx.Deadline(kPatienceSeconds);
    while (!done() && !late()) co_await engine::NextFrame{};
    *ok = done();
}

}  // namespace

engine::Routine NativeStep(Context& ctx) {
    using namespace PModule;
    PSltCtr::Slt<PAppCtr>(true);
    auto common = PSltCtr::Slt<NativeCommonFunc>(true);
    auto bus = PSltCtr::Slt<PNotifyCtr>(true);
    ctx.Say("device id " + common->GetDID() + ", client " + common->GetClientVersion().value_or("?") +
            " (build " + std::to_string(common->GetClientBuild()) + "), platform " + common->getPlatform());

    auto answer = std::make_shared<std::optional<std::string>>();
    const std::uint32_t listener =
        bus->AddNotify("test", [answer](const std::string&, std::uint32_t, const base::Args& args) {
            const base::DictPtr obj = args && !args->empty() ? args->front().AsDict() : nullptr;
            *answer = obj ? obj->Get("meg").AsString() : std::string();
        });
    common->test();
    auto ok = std::make_shared<bool>(false);
    // Routines taking closures are made before they are awaited: the compiler mishandles such
    // temporaries inside an await.
    engine::Routine answered = WaitFor(
        ctx, [answer] { return answer->has_value(); }, ok);
    co_await std::move(answered);
    bus->RemoveNotify(listener);
    if (*ok)
        ctx.Say("the native part answered \"test\" through ReceiveNativeMsg: meg=" + **answer);
    else
        ctx.Fail("no answer to the native round trip");

    // Start-up's login-time event, on the server the run's analytics go to.
    const std::string posted = AnalyCtr::AnalyUrl();
    const std::string server =
        posted.rfind(MURL::Opt_Analy, 0) == 0 ? std::string() : posted.substr(0, posted.find("/?"));
    if (server.empty()) {
        ctx.Fail("no server to post analytics to");
    } else {
        PSltCtr::Slt<PTimeCtr>(true)->DebugTimeStartSeries("LoginTime", false, false);
        PSltCtr::Slt<AnalyCtr>(true)->Log2Server_LoginTime(-1);
        ctx.Say("posted \"login_time\" -1 to " + AnalyCtr::AnalyUrl());
        // The event has no callback; ask the server what it recorded until it shows.
        auto recorded = std::make_shared<std::string>();
        auto asking = std::make_shared<bool>(false);
        auto seen = [recorded, asking, server] {
            if (recorded->find("login_time") != std::string::npos) return true;
            if (!*asking) {
                *asking = true;
                PSltCtr::Slt<PHttpCtr>(true)->Get(
                    server + "/events",
                    [recorded, asking](int status, const base::Value& text) {
                        if (status == 1) *recorded = text.AsString();
                        *asking = false;
                    },
                    5, 0);
            }
            return false;
        };
        engine::Routine recordedWait = WaitFor(ctx, seen, ok);
        co_await std::move(recordedWait);
        if (*ok)
            ctx.Say("the server recorded: " + *recorded);
        else
            ctx.Fail("the analytics server never recorded the event");
    }

    auto state = std::make_shared<std::optional<NativePopUpState>>();
    NativePopUp::NativeDialog([state](NativePopUpState s) { *state = s; }, "PModule",
                              "Carry on with the demo?", "Yes", "No");
    ctx.Say("asked a native dialog: \"Carry on with the demo?\" [Yes] [No]");
    engine::Routine pressed = WaitFor(
        ctx, [state] { return state->has_value(); }, ok);
    co_await std::move(pressed);
    if (*ok)
        ctx.Say(std::string("the phone pressed ") + (**state == NativePopUpState::YES ? "Yes" : "No"));
    else
        ctx.Fail("the dialog was never answered");

    ctx.Say("at quit the application controller will post sys_appctr_quit, then destroy every singleton");
}

}  // namespace player::demo
