/*
 * Builds the catalog configuration from a dictionary and writes it back as JSON under the same
 * keys. Missing members keep their defaults, while a present table must be an object; the ordered
 * maps carry the order of the source both ways.
 */
#include "res/manager/MResCfg.h"

#include "res/manager/RecordRead.h"

namespace PModule {

using namespace recordread;

namespace {

// An absent key leaves out alone. Unlike the tables of MResAas, which skip a value of the wrong
// type, a present value goes through Object, which rejects it.
void TextMap(const base::DictPtr& d, std::string_view key, OrderedMap<std::string>& out) {
    const base::Value* v = Member(d, key);
    if (!v) return;
    for (const auto& [k, e] : *Object(*v, key)) out.Set(k, base::ToText(e));
}

// TextsOf gets the name of the whole table, not the inner key k.
void ListMap(const base::DictPtr& d, std::string_view key, OrderedMap<std::vector<std::string>>& out) {
    const base::Value* v = Member(d, key);
    if (!v) return;
    for (const auto& [k, e] : *Object(*v, key)) out.Set(k, TextsOf(e, key));
}

template <class V>
nlohmann::ordered_json MapJson(const OrderedMap<V>& m) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m) o[k] = v;
    return o;
}

}  // namespace

MResCfg::MResCfg(const base::DictPtr& d) {
    Int32(d, "resMode", resMode);
    Bool(d, "encrypt", encrypt);
    // Numbers and other non-null values are accepted and turned into text; null keeps the empty
    // default.
    if (const base::Value* v = Member(d, "resVersion"); v && !v->IsNull()) resVersion = base::ToText(*v);
    Texts(d, "lblArrBasicUpdate", lblArrBasicUpdate);
    Texts(d, "lblArrLocal", lblArrLocal);
    Texts(d, "lblArr", lblArr);
    TextMap(d, "lblCfgLocal", lblCfgLocal);
    TextMap(d, "lblCfg", lblCfg);
    Texts(d, "preloadType", preloadType);
    ListMap(d, "PreloadType_Lv0", PreloadType_Lv0);
    ListMap(d, "PreloadType_Lv1", PreloadType_Lv1);
    Text(d, "pbFile", pbFile);
    Text(d, "pbJFile", pbJFile);
}

void to_json(nlohmann::ordered_json& j, const MResCfg& r) {
    j = nlohmann::ordered_json{{"resMode", r.resMode},
                               {"encrypt", r.encrypt},
                               {"resVersion", TextOrNull(r.resVersion)},
                               {"lblArrBasicUpdate", r.lblArrBasicUpdate},
                               {"lblArrLocal", r.lblArrLocal},
                               {"lblArr", r.lblArr},
                               {"lblCfgLocal", MapJson(r.lblCfgLocal)},
                               {"lblCfg", MapJson(r.lblCfg)},
                               {"preloadType", r.preloadType},
                               {"PreloadType_Lv0", MapJson(r.PreloadType_Lv0)},
                               {"PreloadType_Lv1", MapJson(r.PreloadType_Lv1)},
                               {"pbFile", TextOrNull(r.pbFile)},
                               {"pbJFile", TextOrNull(r.pbJFile)}};
}

void from_json(const nlohmann::ordered_json& j, MResCfg& r) {
    // The temporary is complete before the assignment, so a RecordError leaves r as it was.
    r = MResCfg(DictOf(j));
}

}  // namespace PModule
