/*
 * Makes the login components known to the engine's type binding under their string names, so that
 * they can be found and called by name. RegisterLoginTypes is the one entry point and runs the
 * registration of the skippable download and then one function for each component. Each Method
 * entry is followed by a Params entry that names its arguments in order, so the two have to be
 * changed together.
 */
#include "login/LoginTypes.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Text.h"
#include "login/LoginPanelView.h"
#include "login/Script_LoginLayerInner.h"
#include "login/Script_LoginLayer_TopBtn.h"
#include "login/SkipableDownloadCtr.h"
#include "res/manager/MResCfg.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace PModule {

namespace {

// The strings are the names used for lookup, so renaming a C++ member leaves them as they are,
// while changing a string breaks whoever looks it up. The spelling "donwload" is part of that
// surface.
void RegisterLoginView() {
    using S = Script_Login_Special;
    // ProgressUpdate is registered twice under one name, and the two entries differ in their
    // argument lists. A plain &S::ProgressUpdate would be ambiguous between the overloads, so each
    // entry is a lambda that picks one by its parameters.
    engine::ComponentClass<S>("PModule.Script_Login_Special")
        .Base<engine::Component>()
        .Field("resVersion", &S::resVersion)
        .Field("tipText", &S::tipText)
        .Field("barPercentText", &S::barPercentText)
        .Field("barImage", &S::barImage)
        .Field("barWidth", &S::barWidth)
        .Field("animNode", &S::animNode)
        .Field("maxPercent", &S::maxPercent)
        .Field("fakeProgressCap", &S::fakeProgressCap)
        .Field("fakeProgressId", &S::fakeProgressId)
        .Field("oneWayPercent", &S::oneWayPercent)
        .Field("sizePrefix", &S::sizePrefix)
        .Method("Init", &S::Init)
        .Params({})
        .Method("InitButtons", &S::InitButtons)
        .Params({})
        .Method("InitClientVer", &S::InitClientVer)
        .Params({})
        .Method("InitResVer", &S::InitResVer)
        .Params({"ver"})
        .Method("ShowText", &S::ShowText)
        .Params({"text"})
        .Method("ProgressUpdate", [](S& s, float v, std::string prefix) { s.ProgressUpdate(v, prefix); })
        .Params({"v", "prefix"})
        .Method("ProgressUpdate",
                [](S& s, float percent, std::int64_t donwload, std::int64_t total, bool realPercent) {
                    // The component itself is the lambda's first parameter and is not listed in
                    // Params, which therefore holds four names for five parameters.
                    s.ProgressUpdate(percent, donwload, total, realPercent);
                })
        .Params({"percent", "donwload", "total", "realPercent"})
        .Method("OneWayPercentReset", &S::OneWayPercentReset)
        .Params({"newvalue"})
        .Method("FakeProgress", &S::FakeProgress)
        .Params({"stop"})
        .Method(
            "ShowTip",
            [](S& s, std::string title, std::string content, std::string button, S::NumberCb callback,
               bool showCloseBtn) { s.ShowTip(title, content, button, std::move(callback), showCloseBtn); })
        .Params({"title", "content", "button", "callback", "showCloseBtn"})
        .Method("WifiCheck", [](S& s, std::int64_t downloadSize,
                                S::NumberCb callback) { s.WifiCheck(downloadSize, std::move(callback)); })
        .Params({"downloadSize", "callback"})
        .Method("SdkInit", &S::SdkInit)
        .Params({"agree", "ageRange"});
}

// serverSettings and the two label lists are registered as properties with a getter and no setter:
// a reader gets a copy, and changing that copy does not touch the flow. The other members are
// plain fields.
void RegisterLoginFlow() {
    using L = Script_LoginLayerInner;
    engine::ComponentClass<L>("PModule.Script_LoginLayerInner")
        .Base<engine::Component>()
        .Field("uid", &L::uid)
        .Property("serverSettings", [](L& l) { return l.serverSettings; })
        .Property("basicLabels", [](L& l) { return l.basicLabels; })
        .Property("basicLabelsLower", [](L& l) { return l.basicLabelsLower; })
        .Field("mRes", &L::mRes)
        .Field("offlineProgressTime", &L::offlineProgressTime)
        .Field("login_Special", &L::login_Special)
        .Field("keepWaiting", &L::keepWaiting)
        .Field("canOfflineValue", &L::canOfflineValue)
        .Method("DealServerSettings", &L::DealServerSettings)
        .Params({"step"})
        .Method("GetServerSettings", &L::GetServerSettings)
        .Params({})
        .Method(
            "ShowTip",
            [](L& l, std::string title, std::string content, std::string button, L::NumberCb callback,
               bool showCloseBtn) { l.ShowTip(title, content, button, std::move(callback), showCloseBtn); })
        .Params({"title", "content", "button", "callback", "showCloseBtn"})
        .Method("ShowTipError",
                [](L& l, int errCode, bool isForceTip, std::optional<std::string> errMsg, L::VoidCb cb) {
                    // errMsg is optional, and leaving it out makes ShowTipError build its log line
                    // from the code. A given cb replaces the restart that the tip's button would
                    // otherwise cause.
                    l.ShowTipError(errCode, isForceTip, std::move(errMsg), std::move(cb));
                })
        .Params({"errCode", "isForceTip", "errMsg", "cb"})
        .Method("ProgressUpdate", [](L& l, float percent, std::int64_t donwload,
                                     std::int64_t total) { l.ProgressUpdate(percent, donwload, total); })
        .Params({"percent", "donwload", "total"})
        .Method("ProgressUpdate",
                [](L& l, float percent, std::string prefix) { l.ProgressUpdate(percent, prefix); })
        .Params({"percent", "prefix"})
        .Static("ListToLow", &L::ListToLow)
        .Params({"listIn"});
}

// Only the box id and InitButtons are exposed for this component.
void RegisterTopButtons() {
    using T = Script_LoginLayer_TopBtn;
    engine::ComponentClass<T>("PModule.Script_LoginLayer_TopBtn")
        .Base<engine::Component>()
        .Field("infoBoxId", &T::infoBoxId, false)
        .Method("InitButtons", &T::InitButtons)
        .Params({});
}

}  // namespace

// A new login component needs its own register function and a call here; nothing else in this code
// runs them.
void RegisterLoginTypes() {
    RegisterSkipableDownloadTypes();
    RegisterLoginView();
    RegisterLoginFlow();
    RegisterTopButtons();
}

}  // namespace PModule
