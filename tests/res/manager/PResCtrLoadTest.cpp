/*
 * Checks how the manager loads assets by name, key, location, label and type name, answering
 * within the call or later through a callback, a routine or a task. The fixture sets the quality
 * and then runs the quick start, so the indexes are already filtered when a test asks for its
 * first asset. The tests watch the answer, the number of callbacks and what stays cached or
 * resident, because a load that fails or is stopped must leave nothing behind. The last test does
 * without the fixture and is about lifetime: it tears the world down while a load is still
 * waiting.
 */
#include <gtest/gtest.h>

#include "core/PReflectCtr.h"
#include "core/PTimeCtr.h"
#include "res/ResFixture.h"
#include "res/files/PFileCtr.h"

namespace {

using namespace restest;
using PModule::PSltCtr;

struct Loads : ResFixture {
    Loads() {
        // Has to come before the quick start, since merging drops the entries that do not serve
        // the current quality.
        res->SetQuality(4, false, false);
        EXPECT_EQ(Quick(std::vector<std::string>{"base", "ui"}), 1);
    }
    const base::TypeInfo* Sprite() { return T_<engine::Sprite>(); }
    std::string NameOf(const base::ObjectPtr& o) {
        auto* obj = dynamic_cast<engine::Object*>(o.get());
        // A null pointer and an object that is no engine object both give "(none)", so a failed
        // load shows as a readable mismatch instead of a crash.
        return obj ? obj->GetName() : "(none)";
    }
};

TEST_F(Loads, ANamedAssetLoadsFromItsQualityAddressAndStaysUnderItsLabel) {
    auto icon = res->LoadRes<engine::Sprite>("icon");
    ASSERT_TRUE(icon);
    // The catalog name and the asset's own name differ: "icon" leads to icon_ld at this quality,
    // yet the cache entry below is filed under the name that was asked for.
    EXPECT_EQ(icon->GetName(), "icon_ld");
    EXPECT_EQ(Cached("ui"), 2u);  // the index text and the icon
    EXPECT_EQ(res->cacheByLabel->Find("ui")->back()->nm, "icon");
    // Not legal for "ld": none, from the catalog and from the packaged store.
    EXPECT_EQ(res->LoadRes<engine::Sprite>("hdonly", 0), nullptr);
    EXPECT_EQ(res->LoadRes<engine::Sprite>("never", 1), nullptr);
}

TEST_F(Loads, TheSecondLoadOfAResidentAssetIsAnsweredAtOnceAndCachesNothing) {
    auto sheet = res->LoadRes<engine::Sprite>("sheet");
    ASSERT_TRUE(sheet);
    // Taken after the first load, so that any growth would come from the second.
    const std::size_t cached = Cached("ui");
    std::vector<float> percent;
    std::vector<std::shared_ptr<engine::Sprite>> got;
    // Even when the asset is already there, a call with a callback returns null and hands the
    // sprite to the callback. Both callbacks have run by the time the call returns, as no frame is
    // stepped before the checks.
    EXPECT_EQ(res->LoadRes<engine::Sprite>(
                  "sheet", 1, "", [&](auto s) { got.push_back(s); }, [&](float p) { percent.push_back(p); }),
              nullptr);
    EXPECT_EQ(got, (std::vector<std::shared_ptr<engine::Sprite>>{sheet}));
    EXPECT_EQ(percent, (std::vector<float>{1.0f}));
    EXPECT_EQ(Cached("ui"), cached);
}

TEST_F(Loads, SubAssetsUseBracketsWithAnEntryAndTheBareSuffixWithout) {
    // "sheet" has a catalog entry, so the bare "b" is put in brackets for the caller. Below,
    // "sheet.png" has none: with "b" the key becomes sheet.pngb, which does not exist, and with
    // "[b]" it becomes sheet.png[b], which does.
    EXPECT_EQ(NameOf(res->LoadRes(Sprite(), "sheet", 1, "b")), "b");
    // No catalog entry: the name and the suffix make the key as they are.
    EXPECT_EQ(res->LoadRes(Sprite(), "sheet.png", 1, "b"), nullptr);
    EXPECT_EQ(NameOf(res->LoadRes(Sprite(), "sheet.png", 1, "[b]")), "b");
    // A sub-asset that is missing gives none, not the main asset in its place.
    EXPECT_EQ(res->LoadRes(Sprite(), "sheet", 1, "c"), nullptr);
}

TEST_F(Loads, CatalogThenPackagedAsksThePackagedStoreOnlyForWhatTheCatalogLacks) {
    int calls = 0;
    base::ObjectPtr got;
    res->LoadRes(T_<engine::TemplateAsset>(), "Login", 0, "", [&](base::ObjectPtr o) {
        ++calls;
        got = o;
    });
    // The packaged load ends in a later frame, so nothing may have arrived inside the call.
    EXPECT_EQ(calls, 0);
    w.Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(NameOf(got), "Login");
    // Synchronous: the catalog's answer wins, the packaged store fills in.
    EXPECT_EQ(
        std::dynamic_pointer_cast<engine::TextAsset>(res->LoadRes(T_<engine::TextAsset>(), "Main.lua.txt", 3))
            ->Text(),
        "print('catalog main')\nreturn 1");
    EXPECT_EQ(NameOf(res->LoadRes(T_<engine::Sprite>(), "Login", 4)), "Login");
    // The same name and type were found one line above with another source setting, so this null
    // is due to where the manager looked.
    EXPECT_EQ(res->LoadRes(T_<engine::Sprite>(), "Login", 1), nullptr);
}

TEST_F(Loads, PackagedLoadsOfUnknownOrMissingNamesAnswerNoneOnce) {
    struct Case {
        const char* name;
        // Just zero or not zero matters: with 0 the callback has to run inside the call, otherwise
        // it must wait for a frame.
        int framesBefore;
    } cases[] = {{"Unknown", 0}, {"Gone", 1}};
    for (const auto& c : cases) {
        int calls = 0;
        res->LoadResInner(T_<engine::TextAsset>(), c.name, [&](base::ObjectPtr o) { calls += o ? 100 : 1; });
        EXPECT_EQ(calls, c.framesBefore == 0 ? 1 : 0) << c.name;
        w.Steps(3);
        EXPECT_EQ(calls, 1) << c.name;
    }
    EXPECT_TRUE(Logged("PResCtr.LoadResInner Error: no packaged resource for \"Unknown\""));
    EXPECT_EQ(res->LoadResInner(T_<engine::TextAsset>(), "Unknown"), nullptr);
}

TEST_F(Loads, AFailedSynchronousLoadIsReleasedAndAFailedAsynchronousOneCallsBackNone) {
    // Baseline for the check further down that neither failed load leaves anything resident.
    const std::size_t resident = A().ResidentCount();
    // The key exists, but as a text and not as a font, so it is the type that makes this load
    // fail.
    EXPECT_EQ(res->LoadAssetAsync(T_<engine::Font>(), "cfg.json", true), nullptr);
    EXPECT_EQ(Cached("cfg.json", false), 0u);
    int calls = 0;
    res->LoadAssetAsync(T_<engine::Font>(), "cfg.json", false,
                        [&](base::ObjectPtr o) { calls += o ? 100 : 1; });
    w.Steps(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Logged("LoadAssetAsync Error: cfg.json"));
    EXPECT_EQ(A().ResidentCount(), resident);
    EXPECT_EQ(res->LoadAssetAsync(Sprite(), engine::LocationPtr(), true, [&](base::ObjectPtr) { ++calls; }),
              nullptr);
    // Still 1: without a location the synchronous form returns null and does not call back.
    EXPECT_EQ(calls, 1);
}

TEST_F(Loads, ByLocationAndByKeyIntersection) {
    // The keys are intersected, not joined: the sprite has to carry both "ui" and "ld". The last
    // two arguments are the label and the name under which it is cached.
    auto both = res->LoadAssetAsyncByKeys(Sprite(), {"ui", "ld"}, true, {}, "extra", "both");
    EXPECT_EQ(NameOf(both), "icon_ld");
    EXPECT_EQ(Cached("extra"), 1u);
    // A location names its entry whatever the quality.
    auto where = PResCtr::CheckResExistAas("icon_hd.png");
    auto byLoc = res->LoadAssetAsync(Sprite(), where, true, {}, "ui", "byloc");
    EXPECT_EQ(NameOf(byLoc), "icon_hd");
    // The entry bears the name passed in, not the one belonging to the location.
    EXPECT_EQ(res->cacheByLabel->Find("ui")->back()->nm, "byloc");
    EXPECT_EQ(res->LoadAssetAsyncByKeys(Sprite(), {"ui", "nothing"}, true), nullptr);
}

TEST_F(Loads, BulkLoadsCountTheirAssetsAndKeepThemOnlyUnderALabel) {
    std::vector<std::string> each;
    auto count = [&](base::ObjectPtr o, int n, int keys) {
        each.push_back(NameOf(o) + " " + std::to_string(n) + "/" + std::to_string(keys));
    };
    auto list = res->LoadAssetsAsync(Sprite(), {"ld", "sheet.png"}, true, count);
    ASSERT_TRUE(list);
    // The second figure is the number of keys asked for, not of assets found. "ld" gives one
    // sprite and "sheet.png" two, so the count runs on to 3/2 and cannot serve as a fraction.
    EXPECT_EQ(each, (std::vector<std::string>{"icon_ld 1/2", "a 2/2", "b 3/2"}));
    // The list still holds the pointer, but that does not keep the asset alive; without a label
    // nothing does, and the object is dead once the load is over.
    EXPECT_FALSE(engine::IsLive(list->front().get()));  // nothing keeps them

    PResCtr::ObjList later;
    res->LoadAssetsAsync(
        Sprite(), {"ld"}, false, {}, [&](PResCtr::ObjList l) { later = l; }, "kept");
    EXPECT_FALSE(later);
    w.Steps(2);
    ASSERT_TRUE(later);
    EXPECT_EQ(Cached("kept"), 1u);
    // With a label the cache keeps the asset, so the same kind of pointer is still live.
    EXPECT_TRUE(engine::IsLive(later->front().get()));

    int ends = 0;
    res->LoadAssetsAsync(Sprite(), {"no-such-label"}, false, {},
                         [&](PResCtr::ObjList l) { ends += l ? 100 : 1; });
    w.Steps(2);
    // Keys that match nothing still end the load, with one call and a null list.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Logged("LoadAssetsAsync Error"));
}

TEST_F(Loads, RoutineAndTaskFormsCacheUnderTheKeyAndReportProgress) {
    // Three frames per load make the difference between frame counts visible in the checks below.
    A().SetLatencyFrames(3);
    auto ctr = PSltCtr::Slt<PModule::PCoroutineCtr>();
    std::vector<float> percent;
    base::ObjectPtr got;
    bool ended = false;
    ctr->StartCRT(res->LoadAssetAsync_CRT(
                      T_<engine::TemplateAsset>(), "Panel.template", [&](base::ObjectPtr o) { got = o; }, "",
                      "", [&](float p) { percent.push_back(p); }),
                  0, [&](std::uint32_t) { ended = true; });
    w.Steps(3);
    EXPECT_EQ(NameOf(got), "Panel");
    EXPECT_FALSE(ended);  // one more frame after the callback
    w.Step();
    EXPECT_TRUE(ended);
    // The routine reports just its start and its end, whereas the plain asynchronous load further
    // down reports each frame.
    EXPECT_EQ(percent, (std::vector<float>{0, 1}));
    // With an empty label the asset is filed under its key.
    EXPECT_EQ(Cached("Panel.template", false), 1u);

    auto task = res->LoadAssetAsync_Task(T_<engine::TextAsset>(), "Util.lua.txt");
    auto bulk = res->LoadAssetsAsync_Task(T_<engine::TextAsset>(), {"base"}, {}, {}, "base");
    EXPECT_FALSE(task.IsCompleted());
    w.Steps(3);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(NameOf(task.Result()), "Util.lua");
    ASSERT_TRUE(bulk.Result());
    EXPECT_EQ(bulk.Result()->size(), 5u);

    // Progress of an asynchronous load is reported once per frame.
    percent.clear();
    res->LoadAssetAsync(
        T_<engine::TextAsset>(), "idx_bad.txt", false, [](base::ObjectPtr) {}, "", "",
        [&](float p) { percent.push_back(p); });
    w.Steps(4);
    // Three frames of latency give 0/3, 1/3, 2/3 and 3/3; the fourth step supplies the last
    // report.
    EXPECT_EQ(percent, (std::vector<float>{0, 1.0f / 3, 2.0f / 3, 1}));

    bool failed = false;
    ctr->StartCRT(
        res->LoadAssetAsync_CRT(T_<engine::TextAsset>(), "nowhere", [&](base::ObjectPtr o) { failed = !o; }));
    w.Steps(4);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(Logged("LoadAssetAsync_CRT Error: nowhere"));
}

TEST_F(Loads, AStoppedRoutineDropsTheLoadItWaitedFor) {
    auto ctr = PSltCtr::Slt<PModule::PCoroutineCtr>();
    const std::size_t resident = A().ResidentCount();
    bool called = false;
    auto id = ctr->StartCRT(
        res->LoadAssetAsync_CRT(Sprite(), "icon_ld.png", [&](base::ObjectPtr) { called = true; }));
    ASSERT_NE(id, 0u);
    // No frame has been stepped yet, so the load is still in flight when its routine is stopped.
    ctr->StopCRT(id, true);
    // Gives the abandoned load time to finish, so that a late callback or a leftover asset would
    // be noticed.
    w.Steps(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(A().ResidentCount(), resident);
    EXPECT_EQ(Cached("icon_ld.png", false), 0u);
}

TEST_F(Loads, TypeNamesResolveEngineQualifiedFirstAndAreLookedUpOnce) {
    // The table does not exist until the first load by type name; the quick start in the fixture
    // does not build it.
    EXPECT_EQ(res->loadResMethods, nullptr);
    EXPECT_EQ(NameOf(res->LoadRes("Sprite", "sheet")), "a");
    ASSERT_TRUE(res->loadResMethods);
    // TemplateAsset is present although this test has not asked for it.
    EXPECT_EQ(res->loadResMethods->Keys(), (std::vector<std::string>{"Sprite", "TemplateAsset"}));
    const std::size_t searches = PModule::PReflectCtr::SearchCount();
    EXPECT_EQ(NameOf(res->LoadRes("Sprite", "icon")), "icon_ld");
    // The count is unchanged, so the second load by the same type name took its method from the
    // table and did no new search.
    EXPECT_EQ(PModule::PReflectCtr::SearchCount(), searches);
    // The atlas keeps its sub-namespace; a full name is taken as given.
    ASSERT_TRUE(res->GetLoadResMethod("atlas.SpriteAtlas"));
    // The engine's prefix is put in front of the name as given, sub-namespace included. The bare
    // "SpriteAtlas" tried below is therefore not found, as it says nothing of atlas.
    EXPECT_EQ(res->GetLoadResMethod("atlas.SpriteAtlas")->fullName, "engine.atlas.SpriteAtlas");
    EXPECT_EQ(NameOf(res->LoadResFromAas("atlas.SpriteAtlas", "atlas_ui_ld.spriteatlas")), "atlas_ui_ld");
    EXPECT_EQ(NameOf(res->LoadRes("engine.TextAsset", "cfg.json")), "cfg");
    EXPECT_EQ(res->GetLoadResMethod("SpriteAtlas"), nullptr);
    int calls = 0;
    EXPECT_EQ(res->LoadRes("NoSuchType", "sheet", 1, "", [&](base::ObjectPtr o) { calls += o ? 100 : 1; }),
              nullptr);
    // An unknown type is reported inside the call, with none and just once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(res->GetLoadResMethod("Node"), nullptr);  // a type, but no asset

    auto handle = res->LoadAssetAsync_Refl("engine.TextAsset", "Util.lua.txt");
    ASSERT_TRUE(handle.IsObject());
    EXPECT_EQ(res->LoadAssetAsync_Refl("NoSuchType", "x"), base::Value());
    EXPECT_EQ(res->LoadAssetAsync_Refl_GetMethod(), nullptr);
}

// Scripts reach the typed loads as generic methods, closed over the asset type by name.
TEST_F(Loads, TypedLoadsReachScriptsClosedOverTheirAssetType) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().Find<PResCtr>();
    // The overloads share a name and are told apart by their first parameter, such as "key" or
    // "location". The definition found is then closed over the one type named; without a match the
    // result is null.
    auto close = [&](const std::string& name, const std::string& first, const std::string& type) {
        for (const base::MethodPtr& m : t->FindMethods(name, base::Bind::Instance | base::Bind::Public))
            if (m->IsGenericDefinition() && m->params[0].name == first)
                return PModule::PReflectCtr::MakeGenericMethodExt(m, {type});
        return base::MethodPtr();
    };
    const base::Value self(res);
    auto byKey = close("LoadAssetAsync", "key", "engine.TextAsset");
    ASSERT_TRUE(byKey);
    EXPECT_EQ(NameOf(byKey->Invoke(self, {"Util.lua.txt", true}).AsObject()), "Util.lua");
    auto byLocation = close("LoadAssetAsync", "location", "engine.Sprite");
    ASSERT_TRUE(byLocation);
    // The lookup gives a pointer to const, so the const has to be cast away before the location
    // can go into a script value.
    base::Value where(
        std::const_pointer_cast<engine::ResourceLocation>(PResCtr::CheckResExistAas("icon_hd.png")));
    // The null value holds the callback's place, so that the label and the name land in the
    // parameters after it.
    EXPECT_EQ(NameOf(byLocation->Invoke(self, {where, true, base::Value(), "ui", "byloc"}).AsObject()),
              "icon_hd");
    EXPECT_EQ(res->cacheByLabel->Find("ui")->back()->nm, "byloc");
    EXPECT_EQ(NameOf(close("LoadResInner", "fileName", "engine.TextAsset")
                         ->Invoke(self, {"HdOnly.lua.txt"})
                         .AsObject()),
              "HdOnly.lua");

    // The task forms hand back the scripts' task record, completed a frame later.
    auto bulk = close("LoadAssetsAsync_Task", "keys", "engine.TextAsset");
    ASSERT_TRUE(bulk);
    auto task =
        bulk->Invoke(self, {base::ToValue(std::vector<std::string>{"base"})}).As<PModule::PFileTask>();
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->IsCompleted());
    w.Steps(2);
    ASSERT_TRUE(task->IsCompleted());
    ASSERT_TRUE(task->Result().IsList());
    EXPECT_EQ(task->Result().AsList()->size(), 5u);
    auto one = close("LoadAssetAsync_Task", "key", "engine.TextAsset")
                   ->Invoke(self, {"nowhere"})
                   .As<PModule::PFileTask>();
    w.Steps(2);
    ASSERT_TRUE(one && one->IsCompleted());
    // For scripts a failed load is a task that completes with null, so completion alone does not
    // mean that there is an asset.
    EXPECT_TRUE(one->Result().IsNull());
}

}  // namespace

TEST(ResProbes, TheFirstTimingProbeHoldsNothingOnceItsLoadIsGone) {
    PModule::RegisterCoreTypes();
    PModule::RegisterResTypes();
    // A weak pointer observes the timer without keeping it alive, which would defeat the check at
    // the end.
    std::weak_ptr<PModule::PTimeCtr> timer;
    // Declared outside the block so that the task outlives the world; a continuation stored in it
    // must not hold on to the timer.
    engine::Task<bool> done;
    {
        test::World w;
        PSltCtr::RunOnStart();
        timer = PSltCtr::Slt<PModule::PTimeCtr>();
        // No frame is stepped in this block, so the first load is still waiting when the world is
        // destroyed.
        done = PSltCtr::Slt<PResCtr>()->InitMResOuterTest1();
        EXPECT_FALSE(done.IsCompleted()) << "its first load answers in a later frame";
        PSltCtr::RunOnStart();
    }  // the engine goes, and the load that waited in it
    EXPECT_TRUE(timer.expired()) << "the chain of loads outlived everything that could run it";
}
