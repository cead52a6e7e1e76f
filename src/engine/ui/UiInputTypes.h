#pragma once

namespace engine {

// Registers the button, the event trigger, input actions and the UI input module.
void RegisterUiInputTypes();

}  // namespace engine
