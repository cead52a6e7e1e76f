#pragma once

#include <string>
#include <string_view>

#include "base/TypeRegistry.h"

namespace PModule {

// Finds registered types, methods, fields, properties and events by name.
class PReflectCtr {
public:
    // The engine's namespace, put in front of a name looked up with the engine-domain flag.
    static constexpr const char* kEngineNamespace = "engine";

    // The type of that full name, or null. Found types are remembered under the name as looked
    // up (after the prefix); misses are not.
    static const base::TypeInfo* FindType(std::string_view name, bool engineDomain = false);
    static void RemoveCacheType(std::string_view name);
    static void ClearCacheTypes();
    // How many searches of the modules FindType has made (tests watch the cache with it).
    static std::size_t SearchCount();
};

}  // namespace PModule
