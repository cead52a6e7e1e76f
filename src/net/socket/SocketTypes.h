#pragma once

namespace PModule {

// Registers the socket controller, its clients and the frame types with the type registry.
void RegisterSocketTypes();

}  // namespace PModule
