#pragma once

namespace PModule {

// Registers every class of the resources layer: codecs, files, the run-time atlas, the resource
// manager and its records, and gives the atlas its way to load source images.
void RegisterResTypes();

}  // namespace PModule
