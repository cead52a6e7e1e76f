#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Value.h"

namespace PModule {

// The key names of the update task record, each equal to its field's name.
struct MTCDataKey {
    static constexpr const char* versionNew = "versionNew";
    static constexpr const char* versionOld = "versionOld";
    static constexpr const char* updateFinish = "updateFinish";
    static constexpr const char* totalNum = "totalNum";
    static constexpr const char* totalSize = "totalSize";
    static constexpr const char* removeList = "removeList";
    static constexpr const char* updateList = "updateList";
};

// One content update in progress. The update component works on the dictionary form that
// GetJsonData starts; the typed record mirrors it.
class MTCData : public base::Object {
public:
    std::optional<std::string> versionOld;
    std::optional<std::string> versionNew;
    bool updateFinish = false;
    std::int32_t totalNum = 0;
    std::int64_t totalSize = 0;
    base::ListPtr removeList = base::MakeList();  // paths to remove, as texts
    base::ListPtr updateList = base::MakeList();  // manifest file items

    // A fresh task as a dictionary, keys in this order: "versionNew", "versionOld" (null when not
    // given), "updateFinish" false, "totalNum" 0, "totalSize" 0, and two new empty lists.
    static base::DictPtr GetJsonData(const std::optional<std::string>& _versionNew,
                                     const std::optional<std::string>& _versionOld = std::nullopt);
};

// The JSON form, fields in declaration order. Reading checks every present member's type.
void to_json(nlohmann::ordered_json& j, const MTCData& d);
void from_json(const nlohmann::ordered_json& j, MTCData& d);

}  // namespace PModule
