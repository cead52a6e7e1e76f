#pragma once

namespace PModule {

// Registers the login scene's scripts and the background download of skippable labels.
void RegisterLoginTypes();

}  // namespace PModule
