#pragma once

#include <string>
#include <vector>

namespace PModule {

// Build constants of the framework.
struct MConfig {
    // Controllers whose singleton ids are fixed: position + 1.
    static const std::vector<std::string> SLT_PREORITY;
};

}  // namespace PModule
