#pragma once

namespace PModule {

// Registers the classes of every layer with the type registry, lowest layer first. The script
// bindings, creation by name and node templates see exactly what is registered here.
void RegisterAllTypes();

}  // namespace PModule
