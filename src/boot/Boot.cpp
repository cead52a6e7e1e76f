#include "boot/Boot.h"

#include "core/CoreTypes.h"
#include "lua/LuaTypes.h"
#include "native/NativeTypes.h"
#include "net/NetTypes.h"
#include "res/PEncode.h"
#include "res/PFileCtr.h"

namespace PModule {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterCodecTypes();
    RegisterFileTypes();
    RegisterNetTypes();
    RegisterNativeTypes();
    RegisterLuaTypes();
}

}  // namespace PModule
