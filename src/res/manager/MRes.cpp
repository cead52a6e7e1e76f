/*
 * Builds asset bundle index records from a parsed dictionary: the two scalar settings are read
 * first, then one loop fills both entry tables in the dictionary's order.
 */
#include "res/manager/MRes.h"

#include "res/manager/RecordRead.h"

namespace PModule {

using namespace recordread;

MResItem::MResItem(const base::DictPtr& d) {
    StringIf(d, "path", path);
    StringIf(d, "aBPath", aBPath);
    if (const base::Value* v = Member(d, "depABNames"); v && v->IsList())
        depABNames = TextsOf(*v, "depABNames");
}

MRes::MRes(const base::DictPtr& d) {
    Int32(d, "resMode", resMode);
    Bool(d, "encrypt", encrypt);
    for (auto [key, dic] : {std::pair{"resDic", &resDic}, std::pair{"srcDic", &srcDic}}) {
        const base::Value* v = Member(d, key);
        if (!v || !v->IsDict()) continue;
        // An entry that is not a dictionary keeps its key, with an item built from a null
        // dictionary.
        for (const auto& [k, e] : *v->AsDict())
            dic->Set(k, std::make_shared<MResItem>(e.IsDict() ? e.AsDict() : nullptr));
    }
}

}  // namespace PModule
