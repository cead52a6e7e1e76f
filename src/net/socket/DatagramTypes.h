#pragma once

namespace PModule {

// Registers the UDP client, the KCP client and their enumerations with the type registry.
void RegisterDatagramTypes();

}  // namespace PModule
