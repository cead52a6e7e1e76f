#pragma once

namespace PModule {

// Registers the touch input node, the screen gestures, the camera nodes and gestures and the
// map camera.
void RegisterCameraTypes();

}  // namespace PModule
