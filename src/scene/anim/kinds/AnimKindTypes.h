#pragma once

namespace PModule {

// Registers the animation kinds, their records, the pack and the args-queue entry.
void RegisterAnimKindTypes();
// The skeleton kind and its records.
void RegisterSpineKindTypes();

}  // namespace PModule
