#pragma once

namespace PModule {

// Adds the UI helper library's screen captures, blur, screenshots and web images to its
// registered class.
void RegisterUiCaptureTypes();

}  // namespace PModule
