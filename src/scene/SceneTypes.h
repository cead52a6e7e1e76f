#pragma once

namespace PModule {

// Registers the classes of the presentation layer: node bundles, the screen, panels, UI helpers
// and widgets, actions, node animation, cameras and the map.
void RegisterSceneTypes();

}  // namespace PModule
