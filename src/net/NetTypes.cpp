#include "net/NetTypes.h"

#include "net/DatagramTypes.h"

namespace PModule {

void RegisterNetTypes() {
    RegisterDatagramTypes();
}

}  // namespace PModule
