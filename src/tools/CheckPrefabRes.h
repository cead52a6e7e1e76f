#pragma once

#include <string>

#include "engine/object/Component.h"

namespace PModule {

// Logs, in green, the node name of every image on an active node of the subtree whose sprite's
// name contains `tarName`.
class CheckPrefabRes : public engine::Component {
public:
    std::string tarName;
    void Check();
};

}  // namespace PModule
