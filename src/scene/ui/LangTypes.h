#pragma once

namespace PModule {

// Registers localisation (PMLangCtr, MLangCfg, PMLangBdl) and the banned-word filter.
void RegisterLangTypes();

}  // namespace PModule
