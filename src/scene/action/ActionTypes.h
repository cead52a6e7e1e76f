#pragma once

namespace PModule {

// Registers the actions, their host and facade, the easing curves and the curve helpers.
void RegisterActionTypes();

}  // namespace PModule
