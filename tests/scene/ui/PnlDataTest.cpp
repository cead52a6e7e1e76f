/*
 * Checks the panel record type: its defaults, what Clone carries over, the fixed table of built-in
 * records, and the same records as Lua scripts see them. The C++ checks work on records directly
 * and then go through the resource manager, which has to hand out the table's own entries. The
 * script check builds and clones a record inside Lua and passes strings back through globals.
 */
#include "scene/ui/PnlData.h"

#include "res/manager/PResCtr.h"
#include "scene/SceneFixture.h"

namespace {

using PModule::MPnlDataInner;
using PModule::PnlData;

using Records = scenetest::SceneFixture;

TEST_F(Records, DefaultsCloneAndTheBuiltInTable) {
    PnlData d;
    EXPECT_EQ(d.unique, 1);
    EXPECT_EQ(d.pause, 2);
    EXPECT_EQ(d.autoClearMem, 1);
    for (int v : {d.layerId, d.ignoreLy999, d.orderId, d.resType, d.gid}) EXPECT_EQ(v, 0);
    EXPECT_TRUE(d.panelName.empty() && d.fileName.empty() && !d.preloads && !d.cb);
    EXPECT_TRUE(PModule::PnlItem().isValid);

    // A clone shares the label lists and leaves callbacks and the preloaded labels behind.
    auto full = std::make_shared<PnlData>();
    full->panelName = "Shop";
    full->layerId = 7;
    full->gid = 5;
    full->animOut = "close";
    full->preloads = base::MakeList({"shop"});
    full->preloadsCache = base::MakeList({"old"});
    full->startCb = [] {};
    full->animInCb = [](auto, auto) {};
    auto clone = full->Clone();
    EXPECT_EQ(clone->panelName, "Shop");
    EXPECT_EQ(clone->layerId, 7);
    EXPECT_EQ(clone->gid, 5);
    EXPECT_EQ(clone->animOut, "close");
    EXPECT_EQ(clone->preloads, full->preloads) << "the same list object";
    EXPECT_FALSE(clone->preloadsCache || clone->startCb || clone->animInCb);
    // The swap is made on the clone alone. The original must still hold both of its lists, which
    // shows that the two records share list objects but not the fields pointing to them.
    clone->preloadsCache = clone->preloads;
    clone->preloads = nullptr;
    EXPECT_TRUE(full->preloads && !full->preloadsCache.get()->empty());

    // The resource manager answers with the table's own records, by exact name.
    auto res = PModule::PSltCtr::Slt<PModule::PResCtr>();
    const auto& table = MPnlDataInner::PanelDataInner();
    // Fatal on purpose: table[2] and the loop up to index 4 would read past the end of a shorter
    // table.
    ASSERT_EQ(table.size(), 5u);
    // This compares pointers, so an equal copy of the record would fail.
    EXPECT_EQ(res->GetPnlDataInner("Bp_tipsgl1_inner"), table[2]);
    EXPECT_EQ(res->GetPnlDataInner("bp_tipsgl1_inner"), nullptr);
    const struct {
        const char* name;
        const char* file;
        int layer, unique;
    } rows[] = {{"LoginLayerInner", "prefab_loginLayerInner.prefab", 6, 1},
                {"LoginLayer_TopBtn", "prefab_loginLayer_topbtn.prefab", 14, 1},
                {"Bp_tipsgl1_inner", "prefab_bp_tipsgl1_inner.prefab", 10, 0},
                {"Bp_tipdbl1_inner", "prefab_bp_tipdbl1_inner.prefab", 10, 0},
                {"Bp_policy_inner", "prefab_bp_policy_inner.prefab", 10, 1}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(table[i]->panelName, rows[i].name);
        EXPECT_EQ(table[i]->fileName, rows[i].file);
        EXPECT_EQ(table[i]->layerId, rows[i].layer);
        EXPECT_EQ(table[i]->unique, rows[i].unique);
        EXPECT_EQ(table[i]->resType, 2);
        EXPECT_TRUE(table[i]->srcName.empty());
    }
}

TEST_F(Records, ScriptsBuildRecordsAndReadTheLayerIds) {
    // The constructor call names three fields; the 1 and 2 in the result are the defaults of
    // unique and pause. No callback was set, so startCb prints as nil, and preloads[1] is the
    // first label because Lua counts from 1.
    Run(R"(
        local d = PnlData{panelName = "Bag", layerId = PnlLayerId.TOP_2, preloads = {"bag"}}
        local c = d:Clone()
        out = string.format("%s %d %d %d %s %s", c.panelName, c.layerId, c.unique, c.pause,
                            tostring(c.preloads[1]), tostring(c.startCb))
        inner = PSltCtr.Slt("PResCtr"):GetPnlDataInner("Bp_policy_inner").fileName
        gw = PnlLayerId.GameWorld_1 .. "," .. PnlLayerId.OUTER_4
    )");
    EXPECT_EQ(Eval("out").AsString(), "Bag 10 1 2 bag nil");
    EXPECT_EQ(Eval("inner").AsString(), "prefab_bp_policy_inner.prefab");
    // Layer ids can be negative, so code that sorts or indexes by layer must not assume a start at
    // 0.
    EXPECT_EQ(Eval("gw").AsString(), "-4,24");
}

}  // namespace
