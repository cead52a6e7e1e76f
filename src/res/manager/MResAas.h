#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Value.h"
#include "res/manager/OrderedMap.h"

namespace PModule {

// One catalog entry of a label's index: its address (may hold the quality placeholder "{0}"),
// the short name of its type, the name preloading reports it under, the label that keeps it, and
// the quality bits it serves (0 or less: every quality).
class MResItemAas : public base::Object {
public:
    MResItemAas() = default;
    // Text members take JSON strings only; "ql" must be an integer of 32 bits (RecordError).
    explicit MResItemAas(const base::DictPtr& data);

    std::string nm;
    std::string tp;
    std::string a1;
    std::string lb;
    std::int32_t ql = 0;
};
using MResItemAasPtr = std::shared_ptr<MResItemAas>;
using MResItemIndex = OrderedMap<MResItemAasPtr>;

// One label's index: the assets under "resDic", the script and data texts under "srcDic".
class MResAas : public base::Object {
public:
    MResAas() = default;
    explicit MResAas(const base::DictPtr& data);

    MResItemIndex resDic;
    MResItemIndex srcDic;
};

// The binary record form goes through the records' JSON form.
void to_json(nlohmann::ordered_json& j, const MResItemAas& r);
void from_json(const nlohmann::ordered_json& j, MResItemAas& r);
void to_json(nlohmann::ordered_json& j, const MResAas& r);
void from_json(const nlohmann::ordered_json& j, MResAas& r);

// The packaged-resource map ("MResInner.txt"): lookup name to packaged path.
class MResInnerIndex : public base::Object {
public:
    OrderedMap<std::string> map;
};
void to_json(nlohmann::ordered_json& j, const MResInnerIndex& r);
void from_json(const nlohmann::ordered_json& j, MResInnerIndex& r);

}  // namespace PModule
