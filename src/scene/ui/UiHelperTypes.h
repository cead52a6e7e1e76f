#pragma once

namespace PModule {

// Adds the UI helper library's look-ups, node utilities and coordinate conversions to its
// registered class.
void RegisterUiHelperTypes();

}  // namespace PModule
