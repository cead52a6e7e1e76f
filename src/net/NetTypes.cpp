#include "net/NetTypes.h"

#include "net/http/HttpTypes.h"
#include "net/socket/DatagramTypes.h"
#include "net/socket/SocketTypes.h"

namespace PModule {

void RegisterNetTypes() {
    RegisterSocketTypes();
    RegisterDatagramTypes();
    RegisterHttpTypes();
}

}  // namespace PModule
