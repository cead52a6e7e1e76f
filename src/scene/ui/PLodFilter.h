#pragma once

#include <vector>

#include "base/Value.h"

namespace PModule {

// Level-of-detail changes of the map: listeners of onLodChange are called with the new level
// bit when the map camera changes the level.
class PLodFilter {
public:
    static std::vector<base::FunctionPtr>& onLodChange() {
        static std::vector<base::FunctionPtr> listeners;
        return listeners;
    }
};

}  // namespace PModule
