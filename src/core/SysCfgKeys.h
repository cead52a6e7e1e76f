#pragma once

#include <string>

namespace PModule {

// Keys of the server-configuration store.
struct SysCfgKeys {
    static inline const std::string sys_getLoginUrl = "sys_getLoginUrl";
};

}  // namespace PModule
