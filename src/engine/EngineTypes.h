#pragma once

namespace engine {

// Registers the engine's own classes under "engine.*", every room's.
void RegisterEngineTypes();

}  // namespace engine
