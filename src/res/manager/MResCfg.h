#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Value.h"
#include "res/manager/OrderedMap.h"

namespace PModule {

// The catalog configuration "MResCfg.txt": the labels, their index files and the preload rules.
// Every key is optional. "lblCfg", "lblCfgLocal", "PreloadType_Lv0" and "PreloadType_Lv1" must
// be objects, the label lists arrays, "resMode" a 32-bit integer, "encrypt" a boolean and the
// file names texts; any other value type throws RecordError and nothing is built.
class MResCfg : public base::Object {
public:
    MResCfg() = default;
    explicit MResCfg(const base::DictPtr& data);

    std::int32_t resMode = 0;
    bool encrypt = false;
    std::string resVersion;
    std::vector<std::string> lblArrBasicUpdate;
    std::vector<std::string> lblArrLocal;
    std::vector<std::string> lblArr;
    OrderedMap<std::string> lblCfgLocal;
    OrderedMap<std::string> lblCfg;
    std::vector<std::string> preloadType;
    OrderedMap<std::vector<std::string>> PreloadType_Lv0;
    OrderedMap<std::vector<std::string>> PreloadType_Lv1;
    std::string pbFile;
    std::string pbJFile;
};

void to_json(nlohmann::ordered_json& j, const MResCfg& r);
void from_json(const nlohmann::ordered_json& j, MResCfg& r);

}  // namespace PModule
