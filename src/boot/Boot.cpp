#include "boot/Boot.h"

#include "boot/PGameCtr.h"
#include "core/CoreTypes.h"
#include "hotfix/HotfixTypes.h"
#include "login/LoginTypes.h"
#include "lua/LuaTypes.h"
#include "native/NativeTypes.h"
#include "net/NetTypes.h"
#include "res/ResTypes.h"
#include "scene/SceneTypes.h"
#include "tools/ToolTypes.h"

namespace PModule {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterResTypes();
    RegisterNetTypes();
    RegisterNativeTypes();
    RegisterLuaTypes();
    RegisterHotfixTypes();
    RegisterSceneTypes();
    RegisterLoginTypes();
    RegisterToolTypes();
    RegisterGameTypes();
}

}  // namespace PModule
