#pragma once

namespace PModule {

// Registers the animation kinds, their records, the pack and the args-queue entry.
void RegisterAnimKindTypes();

}  // namespace PModule
