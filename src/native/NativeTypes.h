#pragma once

namespace PModule {

// Registers the classes of the application lifecycle, device state, analytics and the native bridges with the
// type registry.
void RegisterNativeTypes();

}  // namespace PModule
