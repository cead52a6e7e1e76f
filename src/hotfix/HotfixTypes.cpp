#include "hotfix/HotfixTypes.h"

#include "hotfix/AddressableHelp.h"
#include "hotfix/PHotFixCtr.h"
#include "hotfix/PHotFixCtr_AAS.h"

namespace PModule {

void RegisterHotfixTypes() {
    // Registering twice would add every method a second time.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterHotFixCtrTypes();
    RegisterHotFixAasTypes();
    RegisterAddressableHelpTypes();
}

}  // namespace PModule
