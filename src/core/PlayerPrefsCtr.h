#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/PSlt.h"

namespace PModule {

// The only way to the engine's player preferences: string values with a read-through cache.
// The cache is process-wide, so it outlives a restart of the singletons; a value written to the
// preferences by another path after it was cached is not seen. Main thread only.
class PlayerPrefsCtr : public PSlt {
public:
    // The value, or nothing when neither the cache nor the preferences hold the key. A miss is
    // not cached.
    std::optional<std::string> GetData(std::string_view key);
    void SetData(std::string_view key, std::string value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteKeyAll();
    // Writes the preferences to storage now.
    void Save();

    // Whether the cache holds the key (tests watch the cache with it).
    static bool IsCached(std::string_view key);
};

}  // namespace PModule
