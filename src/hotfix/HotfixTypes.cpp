#include "hotfix/HotfixTypes.h"

#include "hotfix/AddressableHelp.h"

namespace PModule {

void RegisterHotfixTypes() {
    RegisterAddressableHelpTypes();
}

}  // namespace PModule
