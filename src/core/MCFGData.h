#pragma once

#include <string>
#include <utility>

#include "base/Value.h"

namespace PModule {

// The client version record of the update configuration (keys in MCFGDataKey).
class MCFGData : public base::Object {
public:
    MCFGData() = default;
    MCFGData(std::string clientf, std::string client, std::string force, std::string normal,
             std::string preload)
        : version_clientf(std::move(clientf)),
          version_client(std::move(client)),
          version_force(std::move(force)),
          version_normal(std::move(normal)),
          version_preload(std::move(preload)) {}

    std::string version_clientf;
    std::string version_client;
    std::string version_force;
    std::string version_normal;
    std::string version_preload;
};

}  // namespace PModule
