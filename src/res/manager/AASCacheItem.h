#pragma once

#include <memory>
#include <string>

#include "base/Value.h"
#include "engine/assets/AssetSystem.h"

namespace PModule {

// One load handle the resource manager keeps: the lookup name it was requested by (or the key,
// for the first handle of a key's list) and the handle itself.
class AASCacheItem : public base::Object {
public:
    AASCacheItem(std::string name, engine::AssetHandle handle) : nm(std::move(name)), bd(std::move(handle)) {}
    std::string nm;
    engine::AssetHandle bd;
};
using AASCacheItemPtr = std::shared_ptr<AASCacheItem>;

}  // namespace PModule
