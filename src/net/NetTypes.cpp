#include "net/NetTypes.h"

#include "net/SocketTypes.h"

namespace PModule {

void RegisterNetTypes() {
    RegisterSocketTypes();
}

}  // namespace PModule
