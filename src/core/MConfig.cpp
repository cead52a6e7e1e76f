#include "core/MConfig.h"

namespace PModule {

const std::vector<std::string> MConfig::SLT_PREORITY = {"PNotifyCtr", "PLuaCtr", "PMTDispatcher", "PAppCtr",
                                                        "PTipCtr",    "PResCtr", "PNodeCtr"};

const std::array<std::string, 4> MConfig::HF_ResMode_Name = {"IDE", "Debug_Test", "Debug_Normal", "Release"};

std::string MConfig::VERSION_RES = "0.0.0.0";

const std::map<int, std::string> MConfig::QUALITY_KEYS = {{1, "hd"}, {4, "ld"}};

}  // namespace PModule
