/*
 * Checks the records that the catalog's configuration and indexes are parsed into, and the manager
 * that merges those indexes into its lookup tables. The record tests feed JSON text straight in;
 * the fixture tests drive the quick start, the label loads and the full read, step frames where a
 * load ends later, and then look at tables, cache counts and logged lines. Two fixtures are used:
 * one comes with a manager in `res`, the other leaves its creation to the test, which can thus
 * install a catalog of its own first.
 */
#include <gtest/gtest.h>

#include "core/PDataParse.h"
#include "res/ResFixture.h"
#include "res/files/PFileCtr.h"
#include "res/manager/MRes.h"
#include "res/manager/RecordError.h"

namespace {

using namespace restest;
using PModule::MResAas;
using PModule::MResCfg;
using PModule::MResItemAas;
using PModule::PDataParse;

base::DictPtr Json(const std::string& text) {
    return PDataParse::JSONParse(text).AsDict();
}

TEST(MResRecords, TheConfigurationReadsEveryKeyAndKeepsTheFilesOrder) {
    MResCfg cfg(Json(kConfig));
    EXPECT_EQ(cfg.resMode, 2);
    EXPECT_TRUE(cfg.encrypt);
    EXPECT_EQ(cfg.resVersion, "7");
    // lblArr names three labels while lblCfg has four, so a label can have an index without being
    // in the list.
    EXPECT_EQ(cfg.lblArr, (std::vector<std::string>{"base", "ui", "extra"}));
    EXPECT_EQ(cfg.lblCfg.Keys(), (std::vector<std::string>{"base", "ui", "extra", "bad"}));
    EXPECT_EQ(*cfg.lblCfgLocal.Find("base"), "idx_base.txt");
    // A rule with an empty list must stay in the table: Find gives a pointer to an empty vector,
    // not null. Merging relies on the difference, as an empty rule lets through entries of any
    // type while a missing one falls back to the defaults.
    EXPECT_TRUE(cfg.PreloadType_Lv0.Find("ui")->empty());
    EXPECT_EQ(cfg.pbJFile, "pb.json");

    // A null dictionary is accepted and leaves the defaults.
    MResCfg none(nullptr);
    EXPECT_TRUE(none.lblCfg.Empty());
    EXPECT_EQ(none.resMode, 0);

    // Each text is valid JSON with one value of the wrong type. Nothing is converted: 1.5 is not
    // cut to 1, "2" is not read as a number, and 1 does not pass for true.
    for (const char* bad :
         {R"({"resMode": 1.5})", R"({"resMode": "2"})", R"({"encrypt": 1})", R"({"lblCfg": []})",
          R"({"PreloadType_Lv1": {"a": "Sprite"}})", R"({"lblArr": "base"})"})
        EXPECT_THROW(MResCfg(Json(bad)), PModule::RecordError) << bad;
}

TEST(MResRecords, EntriesTakeTextsOnlyFromStringsAndIndexesIgnoreWhatIsNoObject) {
    MResItemAas item(Json(R"({"nm": "a.png", "tp": 3, "lb": null, "ql": 5})"));
    EXPECT_EQ(item.nm, "a.png");
    EXPECT_EQ(item.tp, "");
    EXPECT_EQ(item.ql, 5);
    // 4294967296 is 2 to the 32nd, one more than 32 bits can hold; it has to throw, as a wrapped
    // value would read as 0.
    EXPECT_THROW(MResItemAas(Json(R"({"ql": 4294967296})")), PModule::RecordError);

    // Indexes are more lenient than the configuration: the number under "x" still yields an entry,
    // with blank fields, and a list in place of srcDic counts as an empty table.
    MResAas aas(Json(R"({"resDic": {"x": 1, "y": {"nm": "y"}}, "srcDic": [1]})"));
    ASSERT_EQ(aas.resDic.Size(), 2u);
    EXPECT_EQ((*aas.resDic.Find("x"))->nm, "");
    EXPECT_EQ((*aas.resDic.Find("y"))->nm, "y");
    EXPECT_TRUE(aas.srcDic.Empty());

    PModule::MRes bundles(Json(R"({"resMode": 1, "resDic": {"a": {"path": "p", "depABNames": ["x", 2]}}})"));
    // Inside a list of names the number 2 turns into the text "2", whereas the number given for tp
    // above was dropped.
    EXPECT_EQ((*bundles.resDic.Find("a"))->depABNames, (std::vector<std::string>{"x", "2"}));
}

TEST(MResRecords, TheBinaryFormRoundTrips) {
    // No fixture is involved here, so the test registers the types itself before it serializes
    // anything.
    PModule::RegisterCoreTypes();
    PModule::RegisterResTypes();
    MResCfg cfg(Json(kConfig));
    auto back = PModule::PFileCtr::BinaryDeserialize<MResCfg>(PModule::PFileCtr::BinarySerialize(cfg));
    ASSERT_TRUE(back);
    // Comparing the key lists checks their order as well as their content.
    EXPECT_EQ(back->lblCfg.Keys(), cfg.lblCfg.Keys());
    EXPECT_EQ(back->resVersion, "7");
    MResAas aas(Json(kUiIndex));
    auto idx = PModule::PFileCtr::BinaryDeserialize<MResAas>(PModule::PFileCtr::BinarySerialize(aas));
    ASSERT_TRUE(idx);
    EXPECT_EQ(idx->resDic.Keys(), aas.resDic.Keys());
    EXPECT_EQ((*idx->resDic.Find("icon"))->ql, 5);
}

using Catalogs = ResFixture;

TEST_F(Catalogs, MergingFiltersByQualityAndPreloadTypes) {
    res->SetQuality(4, false, false);  // "ld"
    MResCfg cfg(Json(kConfig));
    res->preloadType.Set("Sprite", 1);
    res->PreloadType_Lv0 = cfg.PreloadType_Lv0;
    res->PreloadType_Lv1 = cfg.PreloadType_Lv1;
    // This second prefix also fits "exam". It is set last and so stands behind the configuration's
    // "ex", which is why the lookup below must give TextAsset and not Sprite.
    res->PreloadType_Lv1.Set("exa", {"Sprite"});
    MResAas ui(Json(kUiIndex));
    res->MergeLabelIndex("ui", ui.resDic, ui.srcDic);
    // ql 5 serves ld, 1 only hd, 2 neither; the ui rule names no types, so every legal entry counts.
    EXPECT_EQ(res->resIndex.Keys(), (std::vector<std::string>{"icon", "sheet", "Panel"}));
    EXPECT_EQ(res->labelIndex.Find("ui")->Keys(), res->resIndex.Keys());

    // No rule fits "other", so the default list applies, which holds just Sprite; Panel, let
    // through under "ui", drops out of the same entries.
    res->MergeLabelIndex("other", ui.resDic, ui.srcDic);
    EXPECT_EQ(res->labelIndex.Find("other")->Keys(), (std::vector<std::string>{"icon", "sheet"}));
    // Prefix rules in file order: "ex" before "exa"; an exact rule beats any prefix.
    EXPECT_EQ(res->GetPreloadTypes("exam"), (std::vector<std::string>{"TextAsset"}));
    EXPECT_TRUE(res->GetPreloadTypes("ui").empty());
    EXPECT_EQ(res->GetPreloadTypes("zzz"), (std::vector<std::string>{"Sprite"}));

    MResAas base(Json(kBaseIndex));
    res->MergeLabelIndex("exam", base.resDic, base.srcDic);
    EXPECT_EQ(res->srcIndex.Size(), 4u);  // sources skip the quality test
    EXPECT_EQ(res->labelIndex.Find("exam")->Size(), 4u);
}

TEST_F(Catalogs, QuickStartReadsTheConfigurationAndTheBasicLabels) {
    std::vector<float> percent;
    // Quick gives 1 for a start that succeeded and 0 for one that failed, as the tests with bad
    // configurations show.
    EXPECT_EQ(Quick(std::vector<std::string>{"base", "ui"}, &percent), 1);
    EXPECT_TRUE(Logged("InitMResConfig LoadAssetAsync finished"));
    EXPECT_TRUE(Logged("InitMResQuick use lblArrBasicUpdate"));
    EXPECT_EQ(res->resMode, 2);
    EXPECT_EQ(res->resVersion, "7");
    EXPECT_TRUE(res->labelIndex.Contains("base"));
    EXPECT_TRUE(res->labelIndex.Contains("ui"));
    // Has to stop the test when empty: is_sorted accepts an empty range, and back() on one is
    // undefined.
    ASSERT_FALSE(percent.empty());
    EXPECT_TRUE(std::is_sorted(percent.begin(), percent.end()));
    EXPECT_FLOAT_EQ(percent.back(), 1.0f);
    EXPECT_EQ(res->sceneNameArr, (std::vector<std::string>{"GameLogin.json", "Battle.scene.json"}));
    // The configuration stays cached under its key, each index under its label.
    EXPECT_EQ(Cached("MResCfg.txt", false), 1u);
    EXPECT_EQ(Cached("ui"), 1u);
    EXPECT_EQ(res->preloadType.Keys(), (std::vector<std::string>{"Sprite", "TemplateAsset"}));
}

TEST_F(Catalogs, QuickStartFallsBackToTheLocalLabelsAndTakesAnEmptyListAsDone) {
    // One label without an index spoils the whole list: "base" is merged because it is a local
    // label, not because it was asked for.
    EXPECT_EQ(Quick(std::vector<std::string>{"base", "unknown"}), 1);
    EXPECT_FALSE(Logged("use lblArrBasicUpdate"));
    EXPECT_EQ(res->labelIndex.Keys(), (std::vector<std::string>{"base"}));
    // Clears the first start's tables, so that the empty label table at the end speaks for the
    // second start.
    res->ResetData(false);
    EXPECT_EQ(Quick(std::vector<std::string>{}), 1);
    EXPECT_TRUE(res->labelIndex.Empty());
}

using BadCatalogs = ResWorld;

// The label list in this configuration is well formed and just resMode is wrong. That lblArr stays
// unset shows that one bad value keeps the good ones from being applied too.
TEST_F(BadCatalogs, AConfigurationOfWrongTypesFailsTheQuickStartAndAppliesNothing) {
    engine::PackSpec wrong;
    wrong.bundles.push_back(
        {"b", "b.bundle", false, {Entry("MResCfg.txt", R"({"lblArr": ["x"], "resMode": "two"})")}});
    // The catalog is in place before the manager is created, so the start reads this
    // configuration.
    UseCatalog(wrong);
    res = PModule::PSltCtr::Slt<PResCtr>();
    EXPECT_EQ(Quick(std::vector<std::string>{"x"}), 0);
    EXPECT_FALSE(res->lblArr);
    EXPECT_TRUE(Logged("InitMResConfig error"));
}

TEST_F(BadCatalogs, NoConfigurationAtAllFailsTheQuickStartOnce) {
    res = PModule::PSltCtr::Slt<PResCtr>();
    EXPECT_EQ(Quick(std::nullopt), 0);
    EXPECT_TRUE(Logged("InitMResQuick error"));
    EXPECT_TRUE(Logged("LoadAssetAsync_CRT Error: MResCfg.txt"));
}

TEST_F(Catalogs, RepeatedPreloadTypesAreOneEntry) {
    auto text = std::make_shared<engine::TextAsset>(R"({"preloadType": ["Sprite", "Sprite", "TextAsset"]})");
    EXPECT_TRUE(res->ApplyMResCfg(text));
    // Duplicates collapse into the first occurrence, which keeps its place in the order.
    EXPECT_EQ(res->preloadType.Keys(), (std::vector<std::string>{"Sprite", "TextAsset"}));
    EXPECT_FALSE(res->ApplyMResCfg(nullptr));
}

TEST_F(Catalogs, LabelListsCallBackOnceWhateverHappens) {
    ASSERT_EQ(Quick(std::nullopt), 1);
    // Everything already merged: true before returning, one line and one percent per label.
    std::vector<float> percent;
    // Starts at -1 so that a callback that never came differs from one that reported false, which
    // gives 0.
    int result = -1;
    res->LoadMResSync(
        {"base"}, [&](bool ok) { result = ok; }, [&](float p) { percent.push_back(p); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(percent, (std::vector<float>{1.0f}));
    EXPECT_TRUE(Logged("LoadMResSync fileName1:base,num:1,total:1"));

    int calls = 0;
    // The expected outcome adds 1 and the other adds 100, so one number checks both count and
    // result: one right call gives 1, a repeated one 2, a wrong one 100. The failing cases below
    // swap the two values.
    res->LoadMResSync({}, [&](bool ok) { calls += ok ? 1 : 100; });
    EXPECT_EQ(calls, 1);

    // An unknown label fails inside its own start; the label started before it is stopped.
    calls = 0;
    res->LoadMResSync({"ui", "nope", "extra"}, [&](bool ok) { calls += ok ? 100 : 1; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Logged("LoadMRes error lblCfg.Count:4,key:nope"));
    // Frames go on after the failure, to give "ui" the chance to merge late or to call back a
    // second time.
    w.Steps(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(res->labelIndex.Contains("ui"));
    EXPECT_EQ(Cached("ui"), 0u);  // the stopped load kept nothing

    // An index text that never arrives.
    calls = 0;
    res->LoadMResSync({"ui", "extra"}, [&](bool ok) { calls += ok ? 100 : 1; });
    w.Steps(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Logged("LoadMRes ret null,fileName:idx_extra.txt"));

    // Labels that merge, one of them not an object (an empty index).
    calls = 0;
    // Here an index that is not an object still counts as a success with nothing in it; the full
    // read treats the same text as an error.
    res->LoadMResSync({"ui", "bad"}, [&](bool ok) { calls += ok ? 1 : 100; });
    w.Steps(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(res->labelIndex.Find("bad")->Empty());
    EXPECT_TRUE(Logged("LoadMResSync fileName2:"));
}

TEST_F(Catalogs, AConfigurationThatIsNoJsonLeavesNoLabelTable) {
    auto text = std::make_shared<engine::TextAsset>("not json at all");
    // Text that cannot be parsed is still accepted and answers true; the damage shows in the next
    // label load, which finds a table of 0 entries.
    EXPECT_TRUE(res->ApplyMResCfg(text));
    int result = -1;
    auto ctr = PModule::PSltCtr::Slt<PModule::PCoroutineCtr>();
    ctr->StartCRT(res->LoadMRes("base", [&](bool ok) { result = ok; }));
    // Checked without stepping a frame: the routine has to fail while StartCRT is still running
    // it.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Logged("LoadMRes error lblCfg.Count:0,key:base"));
}

TEST_F(Catalogs, TheFullReadMergesTheLocalLabelsWithHalvedProgress) {
    std::vector<float> percent;
    auto ctr = PModule::PSltCtr::Slt<PModule::PCoroutineCtr>();
    bool ended = false;
    ctr->StartCRT(res->InitMRes([&](float p) { percent.push_back(p); }), 0,
                  [&](std::uint32_t) { ended = true; });
    w.Steps(8);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(res->labelIndex.Contains("base"));
    // "ui" has an index in lblCfg but is not among the local labels, so the full read passes it
    // by.
    EXPECT_FALSE(res->labelIndex.Contains("ui"));
    ASSERT_GE(percent.size(), 4u);
    EXPECT_FLOAT_EQ(percent.front(), 0.0f);
    // The halfway mark comes from the scaling, as a finished first half reports 1.0 × 0.5. The
    // value is exact in binary, so a plain find works.
    EXPECT_NE(std::find(percent.begin(), percent.end(), 0.5f), percent.end());
    EXPECT_FLOAT_EQ(percent.back(), 1.0f);

    // An index that is no object is an error for the full read, and nothing is merged.
    res->lblCfgLocal->Set("bad", "idx_bad.txt");
    ctr->StartCRT(res->InitMResOuter());
    w.Steps(6);
    EXPECT_TRUE(Logged("InitMResOuter error:idx_bad.txt"));
    EXPECT_FALSE(res->labelIndex.Contains("bad"));
}

TEST_F(Catalogs, ThePackagedMapIsReadOnDemandAndRetriedWhileMissing) {
    // Three answers are kept apart: a path for a known name, an empty text for a name mapped to
    // nothing, and no value for a name the map lacks. An empty name gives an empty text.
    EXPECT_EQ(res->GetResPathInner("Login"), "ui/Login");
    EXPECT_EQ(res->GetResPathInner("Empty"), "");
    EXPECT_EQ(res->GetResPathInner("Unknown"), std::nullopt);
    EXPECT_EQ(res->GetResPathInner(""), "");

    res->InitInnerData();
    EXPECT_TRUE(res->innerIndex);
    // The map can survive in three places, so all three are cleared: the file on disk, the loaded
    // asset and the manager's own copy. Leaving one out could let the old path be found again.
    std::filesystem::remove(dir / "packaged/MResInner.txt");
    A().UnloadUnusedAssets();
    res->ResetData(true);
    EXPECT_EQ(res->GetResPathInner("Login"), "");
    // Asking twice must log two errors, which shows that a failed read is not remembered and that
    // the next request tries again.
    EXPECT_EQ(res->GetResPathInner("Login"), "");
    EXPECT_EQ(CountLogged("InitMResInner error"), 2);
}

}  // namespace
