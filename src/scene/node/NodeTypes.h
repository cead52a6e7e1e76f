#pragma once

namespace PModule {

// Registers the node bundle, the node controller and its records, node events and the skeleton
// registry.
void RegisterNodeTypes();

}  // namespace PModule
