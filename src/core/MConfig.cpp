#include "core/MConfig.h"

namespace PModule {

const std::vector<std::string> MConfig::SLT_PREORITY = {"PNotifyCtr", "PLuaCtr", "PMTDispatcher", "PAppCtr",
                                                        "PTipCtr",    "PResCtr", "PNodeCtr"};

}  // namespace PModule
