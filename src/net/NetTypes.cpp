#include "net/NetTypes.h"

#include "net/HttpTypes.h"

namespace PModule {

void RegisterNetTypes() {
    RegisterHttpTypes();
}

}  // namespace PModule
