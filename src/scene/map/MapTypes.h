#pragma once

namespace PModule {

// Registers the map grid, its cell shapes, the block loader and the geometry helpers.
void RegisterMapTypes();

}  // namespace PModule
