#include "hotfix/HotfixTypes.h"

namespace PModule {

void RegisterHotfixTypes() {}

}  // namespace PModule
