#pragma once

#include <string_view>

namespace PModule {

// Keys of the client version record of the update configuration.
struct MCFGDataKey {
    static constexpr std::string_view version_clientf = "version_clientf";
    static constexpr std::string_view version_client = "version_client";
    static constexpr std::string_view version_force = "version_force";
    static constexpr std::string_view version_normal = "version_normal";
    static constexpr std::string_view version_preload = "version_preload";
};

}  // namespace PModule
