#include "hotfix/HotfixTypes.h"

#include "hotfix/PHotFixCtr.h"

namespace PModule {

void RegisterHotfixTypes() {
    RegisterHotFixCtrTypes();
}

}  // namespace PModule
