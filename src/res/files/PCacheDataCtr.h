#pragma once

#include <string>
#include <unordered_map>

#include "base/Value.h"
#include "core/PSlt.h"

namespace PModule {

// A process-wide key-value store in memory, for scripts. Values are kept as given (shared
// references, nothing copied) for as long as the singleton lives. Main thread only.
class PCacheDataCtr : public PSlt {
public:
    // Null when the key is absent (or null, from scripts).
    base::Value GetData(const std::string& key) const;
    // Adds or replaces; returns `value`.
    base::Value SetData(const std::string& key, base::Value value);
    // Empty key: removes everything and gives true. Otherwise removes the key and gives whether
    // it was there.
    bool ClearData(const std::string& key = {});

    void OnDestroySlt() override;

private:
    std::unordered_map<std::string, base::Value> data_;
};

}  // namespace PModule
