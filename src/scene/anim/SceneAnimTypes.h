#pragma once

namespace PModule {

// Registers the audio controller and its items, the animator helpers and the frame events.
void RegisterSceneAnimTypes();

}  // namespace PModule
