#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "res/manager/OrderedMap.h"

namespace PModule {

// An index of asset bundles: one entry's path, its bundle and the bundles it depends on.
class MResItem : public base::Object {
public:
    MResItem() = default;
    explicit MResItem(const base::DictPtr& data);

    std::string path;
    std::string aBPath;
    std::vector<std::string> depABNames;
};

class MRes : public base::Object {
public:
    MRes() = default;
    // "resMode" must be a 32-bit integer and "encrypt" a boolean (RecordError).
    explicit MRes(const base::DictPtr& data);

    std::int32_t resMode = 0;
    bool encrypt = false;
    OrderedMap<std::shared_ptr<MResItem>> resDic;
    OrderedMap<std::shared_ptr<MResItem>> srcDic;
};

}  // namespace PModule
