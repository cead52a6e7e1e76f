#pragma once

namespace PModule {

// Registers the screen alignment, the screen attachment and the follower of world nodes.
void RegisterScreenLayoutTypes();

}  // namespace PModule
