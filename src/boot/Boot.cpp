#include "boot/Boot.h"

#include "core/CoreTypes.h"
#include "res/PEncode.h"
#include "res/PFileCtr.h"

namespace PModule {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterCodecTypes();
    RegisterFileTypes();
}

}  // namespace PModule
