/*
 * Supplies the fixed tables behind panel opening and the copying of panel records. Both tables are
 * function-local statics, built on first use and then returned by reference. The layer name lookup
 * walks the layer table, while the built-in panels are plain rows turned into shared records.
 */
#include "scene/ui/PnlData.h"

namespace PModule {

const std::vector<std::pair<const char*, int>>& PnlLayerIds() {
    // This repeats the PnlLayerId enum by hand, so a layer added there needs a row here or its
    // name comes back empty. There is no layer 0; the values step from -4..-1 to 1..24.
    static const std::vector<std::pair<const char*, int>> ids = {
        {"GameWorld_1", -4}, {"GameWorld_2", -3}, {"GameWorld_3", -2}, {"GameWorld_4", -1}, {"BOTTOM_1", 1},
        {"BOTTOM_2", 2},     {"BOTTOM_3", 3},     {"BOTTOM_4", 4},     {"MIDDLE_1", 5},     {"MIDDLE_2", 6},
        {"MIDDLE_3", 7},     {"MIDDLE_4", 8},     {"TOP_1", 9},        {"TOP_2", 10},       {"TOP_3", 11},
        {"TOP_4", 12},       {"MASK_1", 13},      {"MASK_2", 14},      {"MASK_3", 15},      {"MASK_4", 16},
        {"PEAK_1", 17},      {"PEAK_2", 18},      {"PEAK_3", 19},      {"PEAK_4", 20},      {"OUTER_1", 21},
        {"OUTER_2", 22},     {"OUTER_3", 23},     {"OUTER_4", 24},
    };
    return ids;
}

std::string PnlLayerName(int layerId) {
    for (const auto& [name, value] : PnlLayerIds())
        if (value == layerId) return name;
    return {};
}

// Fields are copied one by one, so a new field of PnlData is missing from clones until it is added
// here. The node references are copied too, so a clone of an opened panel's record still refers to
// that panel's node.
std::shared_ptr<PnlData> PnlData::Clone() const {
    auto c = std::make_shared<PnlData>();
    c->rootNode = rootNode;
    c->panelName = panelName;
    c->srcName = srcName;
    c->fileName = fileName;
    c->unique = unique;
    c->layerId = layerId;
    c->ignoreLy999 = ignoreLy999;
    c->orderId = orderId;
    c->pause = pause;
    c->resType = resType;
    c->gid = gid;
    c->panelNode = panelNode;
    c->animIn = animIn;
    c->animOut = animOut;
    c->preloads = preloads;
    c->preloadTypes = preloadTypes;
    c->autoClearMem = autoClearMem;
    return c;
}

// The vector is const but the records in it are not: a write through one of these pointers is seen
// by every later caller. Clone a record to change it for one use.
const std::vector<PnlDataPtr>& MPnlDataInner::PanelDataInner() {
    static const std::vector<PnlDataPtr> table = [] {
        struct Row {
            const char* panelName;
            const char* fileName;
            int layerId;
            int unique;
        };
        static constexpr Row rows[] = {
            {"LoginLayerInner", "prefab_loginLayerInner.prefab", 6, 1},
            {"LoginLayer_TopBtn", "prefab_loginLayer_topbtn.prefab", 14, 1},
            {"Bp_tipsgl1_inner", "prefab_bp_tipsgl1_inner.prefab", 10, 0},
            {"Bp_tipdbl1_inner", "prefab_bp_tipdbl1_inner.prefab", 10, 0},
            {"Bp_policy_inner", "prefab_bp_policy_inner.prefab", 10, 1},
        };
        std::vector<PnlDataPtr> out;
        // Fields not set here keep the defaults of PnlData, such as pause 2 and orderId 0. A
        // layerId of 10 puts the panel on TOP_2.
        for (const Row& r : rows) {
            auto d = std::make_shared<PnlData>();
            d->panelName = r.panelName;
            d->fileName = r.fileName;
            d->layerId = r.layerId;
            d->unique = r.unique;
            d->resType = 2;
            out.push_back(std::move(d));
        }
        return out;
    }();
    return table;
}

}  // namespace PModule
