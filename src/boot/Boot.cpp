#include "boot/Boot.h"

#include "boot/PGameCtr.h"
#include "core/CoreTypes.h"
#include "hotfix/HotfixTypes.h"
#include "lua/LuaTypes.h"
#include "native/NativeTypes.h"
#include "net/NetTypes.h"
#include "res/ResTypes.h"
#include "scene/SceneTypes.h"

namespace PModule {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterResTypes();
    RegisterNetTypes();
    RegisterNativeTypes();
    RegisterLuaTypes();
    RegisterHotfixTypes();
    RegisterSceneTypes();
    RegisterGameTypes();
}

}  // namespace PModule
