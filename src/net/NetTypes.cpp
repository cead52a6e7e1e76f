#include "net/NetTypes.h"

#include "net/HttpTypes.h"
#include "net/SocketTypes.h"

namespace PModule {

void RegisterNetTypes() {
    RegisterSocketTypes();
    RegisterHttpTypes();
}

}  // namespace PModule
