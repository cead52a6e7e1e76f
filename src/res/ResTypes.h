#pragma once

namespace PModule {

// Registers every class of the resources layer: codecs, files, the resource manager and its
// records.
void RegisterResTypes();

}  // namespace PModule
