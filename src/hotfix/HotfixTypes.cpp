#include "hotfix/HotfixTypes.h"

#include "hotfix/AddressableHelp.h"
#include "hotfix/PHotFixCtr.h"

namespace PModule {

void RegisterHotfixTypes() {
    RegisterHotFixCtrTypes();
    RegisterAddressableHelpTypes();
}

}  // namespace PModule
