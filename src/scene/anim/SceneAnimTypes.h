#pragma once

namespace PModule {

// Registers the audio controller and its items, the animator helpers and the frame events.
void RegisterSceneAnimTypes();
// The skeletal animation facade and its records.
void RegisterSpineTypes();

}  // namespace PModule
