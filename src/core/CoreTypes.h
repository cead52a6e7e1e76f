#pragma once

namespace PModule {

// Registers every class of the core services with the type registry.
void RegisterCoreTypes();

}  // namespace PModule
