#pragma once

namespace PModule {

// Registers the debug and test tools.
void RegisterToolTypes();

}  // namespace PModule
