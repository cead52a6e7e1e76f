#pragma once

#include <string_view>

namespace PModule {

// Keys of the server-configuration store.
struct SysCfgKeys {
    static constexpr std::string_view sys_getLoginUrl = "sys_getLoginUrl";
};

}  // namespace PModule
