#pragma once

namespace PModule {

// Registers the widgets: the recyclable lists, the nested and simple scroll views, the slider, the
// mask and mesh images.
void RegisterWidgetTypes();

}  // namespace PModule
