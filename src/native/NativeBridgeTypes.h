#pragma once

namespace PModule {

// Registers the sign-in and service bridges with the type registry.
void RegisterBridgeTypes();

}  // namespace PModule
