#pragma once

namespace engine {

// Registers the animator, clips and controllers, sound sources, particles and skeletons.
void RegisterAnimTypes();

}  // namespace engine
