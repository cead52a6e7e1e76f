/*
 * Forwards the advertising calls to the service's native class through the bridge helpers. Calls
 * about one advertisement type share a request that holds just that type; calls without parameters
 * send no argument. The class declares no fields, so readiness and the service type are asked of
 * the native part on each call.
 */
#include "native/NativeAdSys.h"

#include "native/NativeBridge.h"

namespace PModule {

namespace {

NativeStaticClass& Java() {
    return JavaOf<NativeAdSys>();
}

NativeRequest OfType(const std::string& ADType) {
    return NativeRequest().Add("ADType", ADType);
}

}  // namespace

void NativeAdSys::AdvertisementInit(const std::string& cbNotify) {
    // Answered() comes first because the result arrives later, under the event name in cbNotify.
    bridge::Command(Java(), "AdvertisementInit called", "_TAG_TM_prtSMqssHM",
                    NativeRequest::Answered().Add("notify", cbNotify));
}

void NativeAdSys::AdvertisementSet() {
    bridge::Command(Java(), "AdvertisementSet called", "_TAG_TM_vQLoDKiXlY");
}

void NativeAdSys::PreloadAD(const std::string& ADType) {
    // The type follows the log text with no separator: "x" is logged as "PreloadAD calledx".
    bridge::Command(Java(), "PreloadAD called" + ADType, "_TAG_TM_sKb0aMohtU", OfType(ADType));
}

void NativeAdSys::ShowAD(const std::string& ADType) {
    bridge::Command(Java(), "ShowAD called" + ADType, "_TAG_TM_jXejVDIzKt", OfType(ADType));
}

void NativeAdSys::HideAD(const std::string& ADType) {
    bridge::Command(Java(), "HideAD called" + ADType, "_TAG_TM_ho1Ga34p1u", OfType(ADType));
}

bool NativeAdSys::GetADIsReady(const std::string& ADType) {
    return bridge::QueryBool(Java(), "GetADIsReady called" + ADType, "_TAG_TM_zujBpX0AmU", OfType(ADType));
}

std::optional<std::string> NativeAdSys::GetAdvertiseSysType() {
    return bridge::QueryText(Java(), "GetAdvertiseSysType called", "_TAG_TM_v9BXE9buiL");
}

}  // namespace PModule
