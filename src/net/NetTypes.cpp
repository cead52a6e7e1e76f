#include "net/NetTypes.h"

#include "net/DatagramTypes.h"
#include "net/HttpTypes.h"
#include "net/SocketTypes.h"

namespace PModule {

void RegisterNetTypes() {
    RegisterSocketTypes();
    RegisterDatagramTypes();
    RegisterHttpTypes();
}

}  // namespace PModule
