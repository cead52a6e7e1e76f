#pragma once

namespace PModule {

// Panels, their records and the built-in boxes, the UI helpers and the underline effect; fills
// the resource manager's hook for the built-in panel records.
void RegisterUiTypes();

}  // namespace PModule
