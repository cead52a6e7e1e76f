/*
 * Forwards attribution set-up and queries to the service's native class through the bridge
 * helpers. Set-up hands over the user id and two event names in one request, and its data comes
 * back later as events. The queries return their answer directly.
 */
#include "native/NativeAppsflyerCtr.h"

#include "native/NativeBridge.h"

namespace PModule {

namespace {

NativeStaticClass& Java() {
    return JavaOf<NativeAppsflyerCtr>();
}

}  // namespace

void NativeAppsflyerCtr::AppsflyerInit(const std::string& uid, const std::string& conversionDataNotify,
                                       const std::string& deepLinkNotify) {
    // The keys repeat the parameter names exactly, and the two event names keep conversion data
    // and deep links apart.
    bridge::Command(Java(), "AppsflyerInit called", "_TAG_TM_nDM1k0Ysmz",
                    NativeRequest::Answered()
                        .Add("uid", uid)
                        .Add("conversionDataNotify", conversionDataNotify)
                        .Add("deepLinkNotify", deepLinkNotify));
}

void NativeAppsflyerCtr::AppsflyerSet() {
    bridge::Command(Java(), "AppsflyerSet called", "_TAG_TM_l99XmLVdZX");
}

std::optional<std::string> NativeAppsflyerCtr::GetAppsflyerUID() {
    return bridge::QueryText(Java(), "GetAppsflyerUID called", "_TAG_TM_dma7TT9ySa");
}

bool NativeAppsflyerCtr::GetIsUseAppsflyer() {
    return bridge::QueryBool(Java(), "GetIsUseAppsflyer called", "_TAG_TM_whsTRo2d14");
}

}  // namespace PModule
