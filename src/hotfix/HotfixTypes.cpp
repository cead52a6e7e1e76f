#include "hotfix/HotfixTypes.h"

#include "hotfix/AddressableHelp.h"
#include "hotfix/PHotFixCtr.h"
#include "hotfix/PHotFixCtr_AAS.h"

namespace PModule {

void RegisterHotfixTypes() {
    RegisterHotFixCtrTypes();
    RegisterHotFixAasTypes();
    RegisterAddressableHelpTypes();
}

}  // namespace PModule
