#pragma once

namespace PModule {

// Registers the configuration records, the player-preference controller, the reflection helpers
// and the generic singleton bases with the type registry.
void RegisterConfigTypes();

}  // namespace PModule
