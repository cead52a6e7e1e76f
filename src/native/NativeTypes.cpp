#include "native/NativeTypes.h"

namespace PModule {

void RegisterNativeTypes() {}

}  // namespace PModule
