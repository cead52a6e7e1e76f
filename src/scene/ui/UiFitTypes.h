#pragma once

namespace PModule {

// Registers the shrink-to-fit text box, the timer text and the detail-level filter.
void RegisterUiFitTypes();

}  // namespace PModule
