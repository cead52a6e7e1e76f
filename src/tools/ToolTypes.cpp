#include "tools/ToolTypes.h"

namespace PModule {

void RegisterToolTypes() {}

}  // namespace PModule
