#include "login/LoginTypes.h"

namespace PModule {

void RegisterLoginTypes() {}

}  // namespace PModule
