#pragma once

namespace PModule {

// Adds the UI helper library's setters of rich texts, images, button sprites and sounds (and
// the getters they stand on) to its registered class.
void RegisterUiSetterTypes();

}  // namespace PModule
