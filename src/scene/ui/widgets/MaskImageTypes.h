#pragma once

namespace PModule {

// Registers the mesh-making images (rect-mask, polygon, raycast-only, sprite-less) and the soft
// masks.
void RegisterMaskImageTypes();

}  // namespace PModule
