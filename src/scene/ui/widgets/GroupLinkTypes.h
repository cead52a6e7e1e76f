#pragma once

namespace PModule {

// Registers the fit-to-children group and its members, and the mirrored texts and images.
void RegisterGroupLinkTypes();

}  // namespace PModule
