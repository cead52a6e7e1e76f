#pragma once

namespace PModule {

// Registers the screen controller and the canvas size component.
void RegisterScreenTypes();

}  // namespace PModule
