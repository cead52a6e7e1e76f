#include "boot/Boot.h"

#include "core/CoreTypes.h"
#include "lua/LuaTypes.h"
#include "native/NativeTypes.h"
#include "net/NetTypes.h"
#include "res/PDynAtlasCtr.h"
#include "res/PEncode.h"
#include "res/PFileCtr.h"

namespace PModule {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterCodecTypes();
    RegisterFileTypes();
    RegisterAtlasTypes();
    RegisterNetTypes();
    RegisterNativeTypes();
    RegisterLuaTypes();
}

}  // namespace PModule
