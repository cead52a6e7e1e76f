#include "net/NetTypes.h"

namespace PModule {

void RegisterNetTypes() {}

}  // namespace PModule
