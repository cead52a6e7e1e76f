#pragma once

namespace PModule {

// Registers the classes of content updates (catalog updates, downloads, hot-fix records and flows).
void RegisterHotfixTypes();

}  // namespace PModule
