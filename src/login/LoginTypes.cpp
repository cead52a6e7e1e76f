#include "login/LoginTypes.h"

#include "login/SkipableDownloadCtr.h"

namespace PModule {

void RegisterLoginTypes() {
    RegisterSkipableDownloadTypes();
}

}  // namespace PModule
