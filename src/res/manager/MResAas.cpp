/*
 * Converts label index records and the packaged-resource map between JSON and memory. Index
 * records are read by way of a dictionary and their constructors, so both ways in share one set of
 * type checks; writing walks the ordered maps, so keys come out in insertion order.
 */
#include "res/manager/MResAas.h"

#include "res/manager/RecordRead.h"

namespace PModule {

using namespace recordread;

MResItemAas::MResItemAas(const base::DictPtr& d) {
    StringIf(d, "nm", nm);
    StringIf(d, "tp", tp);
    StringIf(d, "a1", a1);
    StringIf(d, "lb", lb);
    Int32(d, "ql", ql);
}

namespace {

// Leaves out untouched when the key is absent or holds no dictionary; otherwise the old entries go
// first.
void ReadIndex(const base::DictPtr& d, std::string_view key, MResItemIndex& out) {
    const base::Value* v = Member(d, key);
    if (!v || !v->IsDict()) return;
    out.Clear();
    for (const auto& [k, e] : *v->AsDict())
        out.Set(k, std::make_shared<MResItemAas>(e.IsDict() ? e.AsDict() : nullptr));
}

nlohmann::ordered_json IndexJson(const MResItemIndex& index) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (const auto& [k, e] : index) {
        // Stays JSON null when the entry pointer is null, so the key is still written.
        nlohmann::ordered_json item;
        if (e) to_json(item, *e);
        o[k] = std::move(item);
    }
    return o;
}

}  // namespace

MResAas::MResAas(const base::DictPtr& d) {
    ReadIndex(d, "resDic", resDic);
    ReadIndex(d, "srcDic", srcDic);
}

void to_json(nlohmann::ordered_json& j, const MResItemAas& r) {
    j = nlohmann::ordered_json{{"nm", TextOrNull(r.nm)},
                               {"tp", TextOrNull(r.tp)},
                               {"a1", TextOrNull(r.a1)},
                               {"lb", TextOrNull(r.lb)},
                               {"ql", r.ql}};
}

void from_json(const nlohmann::ordered_json& j, MResItemAas& r) {
    r = MResItemAas(DictOf(j));
}

void to_json(nlohmann::ordered_json& j, const MResAas& r) {
    j = nlohmann::ordered_json{{"resDic", IndexJson(r.resDic)}, {"srcDic", IndexJson(r.srcDic)}};
}

void from_json(const nlohmann::ordered_json& j, MResAas& r) {
    r = MResAas(DictOf(j));
}

void to_json(nlohmann::ordered_json& j, const MResInnerIndex& r) {
    j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.map) j[k] = v;
}

void from_json(const nlohmann::ordered_json& j, MResInnerIndex& r) {
    // Tested before the clear, so a wrong top-level type leaves the old map intact.
    if (!j.is_object()) throw RecordError("the packaged-resource map must be an object");
    r.map.Clear();
    // A null path is kept as empty text, which CheckResExist then counts as not packaged.
    for (const auto& [k, v] : DictOf(j)->Entries())
        r.map.Set(k, v.IsNull() ? std::string() : base::ToText(v));
}

}  // namespace PModule
