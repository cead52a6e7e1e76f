#include "net/NetTypes.h"

#include "net/http/HttpTypes.h"
#include "net/socket/DatagramTypes.h"
#include "net/socket/SocketTypes.h"

namespace PModule {

void RegisterNetTypes() {
    // Registering twice would add every method a second time.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSocketTypes();
    RegisterDatagramTypes();
    RegisterHttpTypes();
}

}  // namespace PModule
