/*
 * Creates the update task record in its dictionary form and converts the typed record to and from
 * JSON. An absent version text becomes null in both forms. The list fields pass through the
 * general value conversions, so their elements can have any shape those support. The JSON library
 * finds to_json and from_json by argument type, so they must stay in the namespace of MTCData.
 */
#include "res/files/MTCData.h"

#include <stdexcept>

#include "core/PDataParse.h"

namespace PModule {

namespace {
base::Value Text(const std::optional<std::string>& s) {
    return s ? base::Value(*s) : base::Value();
}

std::optional<std::string> TextFrom(const nlohmann::ordered_json& j, const char* key) {
    // The key is tested first because indexing a const JSON object with a missing key is
    // undefined. An empty text stays a text, distinct from no value.
    if (!j.contains(key) || j[key].is_null()) return std::nullopt;
    return j[key].get<std::string>();
}

base::ListPtr ListFrom(const nlohmann::ordered_json& j, const char* key) {
    auto out = base::MakeList();
    if (!j.contains(key) || j[key].is_null()) return out;
    const auto& arr = j[key];
    if (!arr.is_array()) throw std::invalid_argument(std::string(key) + " is not an array");
    // The generic reader gives every element its usual value form.
    base::Value v = PDataParse::JSONParse(arr.dump());
    if (v.IsList()) return v.AsList();
    return out;
}

nlohmann::ordered_json ListTree(const base::ListPtr& l) {
    // A null list is written as [], which reads back as an empty list.
    if (!l) return nlohmann::ordered_json::array();
    return dataparse_detail::ValueToTree(base::Value(l));
}
}  // namespace

base::DictPtr MTCData::GetJsonData(const std::optional<std::string>& _versionNew,
                                   const std::optional<std::string>& _versionOld) {
    auto d = std::make_shared<base::Dict>();
    // The new version comes first here, while to_json writes the old one first, so the key order
    // of the two forms differs.
    d->Append(MTCDataKey::versionNew, Text(_versionNew));
    d->Append(MTCDataKey::versionOld, Text(_versionOld));
    d->Append(MTCDataKey::updateFinish, false);
    d->Append(MTCDataKey::totalNum, 0);
    d->Append(MTCDataKey::totalSize, 0);
    d->Append(MTCDataKey::removeList, base::MakeList());
    d->Append(MTCDataKey::updateList, base::MakeList());
    return d;
}

void to_json(nlohmann::ordered_json& j, const MTCData& d) {
    j = nlohmann::ordered_json::object();
    j[MTCDataKey::versionOld] =
        d.versionOld ? nlohmann::ordered_json(*d.versionOld) : nlohmann::ordered_json();
    j[MTCDataKey::versionNew] =
        d.versionNew ? nlohmann::ordered_json(*d.versionNew) : nlohmann::ordered_json();
    j[MTCDataKey::updateFinish] = d.updateFinish;
    j[MTCDataKey::totalNum] = d.totalNum;
    j[MTCDataKey::totalSize] = d.totalSize;
    j[MTCDataKey::removeList] = ListTree(d.removeList);
    j[MTCDataKey::updateList] = ListTree(d.updateList);
}

void from_json(const nlohmann::ordered_json& j, MTCData& d) {
    if (!j.is_object()) throw std::invalid_argument("an update task record is a JSON object");
    // Fields are assigned one by one, so an exception on a later member leaves d partly
    // overwritten.
    d.versionOld = TextFrom(j, MTCDataKey::versionOld);
    d.versionNew = TextFrom(j, MTCDataKey::versionNew);
    // Only a missing member takes the default for these three. A null here raises a type error,
    // unlike in the texts and lists.
    d.updateFinish = j.contains(MTCDataKey::updateFinish) ? j[MTCDataKey::updateFinish].get<bool>() : false;
    d.totalNum = j.contains(MTCDataKey::totalNum) ? j[MTCDataKey::totalNum].get<std::int32_t>() : 0;
    d.totalSize = j.contains(MTCDataKey::totalSize) ? j[MTCDataKey::totalSize].get<std::int64_t>() : 0;
    d.removeList = ListFrom(j, MTCDataKey::removeList);
    d.updateList = ListFrom(j, MTCDataKey::updateList);
}

}  // namespace PModule
