#pragma once

#include <string>

namespace PModule {

// Keys of the client version record of the update configuration.
struct MCFGDataKey {
    static inline const std::string version_clientf = "version_clientf";
    static inline const std::string version_client = "version_client";
    static inline const std::string version_force = "version_force";
    static inline const std::string version_normal = "version_normal";
    static inline const std::string version_preload = "version_preload";
};

}  // namespace PModule
