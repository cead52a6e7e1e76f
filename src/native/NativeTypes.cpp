#include "native/NativeTypes.h"

#include "native/AnalyCtr.h"
#include "native/IOSNative.h"
#include "native/NativeBridgeTypes.h"
#include "native/NativeCommonFunc.h"
#include "native/NativePopUp.h"
#include "native/NativeStaticClass.h"
#include "native/PAppCtr.h"
#include "native/PDeviceCtr.h"

namespace PModule {

void RegisterNativeTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAppCtrTypes();
    NativeStaticClass::RegisterTypes();
    RegisterCommonFuncTypes();
    RegisterBridgeTypes();
    RegisterIOSNativeTypes();
    RegisterDeviceTypes();
    RegisterPopUpTypes();
    RegisterAnalyTypes();
}

}  // namespace PModule
