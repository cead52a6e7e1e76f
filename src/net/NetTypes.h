#pragma once

namespace PModule {

// Registers the classes of HTTP, sockets and their records with the type registry.
void RegisterNetTypes();

}  // namespace PModule
