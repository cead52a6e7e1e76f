/*
 * Drives label preloads through simulated frames, from counting label references and reading the
 * index, through grouping entries by type, to loading the groups and keeping their handles under
 * the label. Progress arrives in `seen` through Record and completion in `ends` through Ended;
 * both accumulate, so tests that start several runs clear them or count on. Some tests call a
 * single stage directly, such as the grouping, the typed loads or the reflective method lookup.
 * Many finish by releasing the manager's memory and checking that no operation or asset is left,
 * which exposes a handle that nobody owns.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/PReflectCtr.h"
#include "engine/render/Material.h"
#include "res/PreloadFixture.h"

namespace {

using namespace restest;
using PModule::LoadIndicator;
using StrList = PResCtr::StrList;

struct Preloads : PreloadWorld {
    // Releases everything the manager keeps: nothing may stay loaded for nobody.
    void ExpectNothingLeftAfterRelease() {
        res->ClearMemory_AAS();
        // The two counts catch different leftovers: an operation whose handle was never given
        // back, and an asset that is still resident.
        EXPECT_EQ(A().LiveOperationCount(), 0u);
        EXPECT_EQ(A().ResidentCount(), 0u);
    }
};

TEST_F(Preloads, PreloadResLoadsOneTypeAtATimeAndCachesUnderTheLabel) {
    res->PreloadRes({"ui"}, Record(), Ended());
    StepToEnd();
    EXPECT_EQ(ends, 1);
    // A sheet brings two sprites for one entry: the section passes its size and ends.
    EXPECT_EQ(seen, (std::vector<Seen>{{"Sprite", 1, 4, 1, 2},
                                       {"Sprite", 2, 4, 2, 2},
                                       {"Sprite", 3, 4, 3, 2},
                                       {"TemplateAsset", 4, 4, 1, 1},
                                       {"TextAsset", 5, 4, 1, 1}}));
    EXPECT_TRUE(Logged("PreloadResByLabels_ReflQueueSgl All resources preloaded"));
    EXPECT_EQ(*res->labelRefCount.Find("ui"), 1);
    // The index text and one handle per type.
    EXPECT_EQ(Cached("ui"), 4u);
    // A direct load after the preload must not wake the finished run, so the end count is checked
    // again some frames later.
    EXPECT_TRUE(res->LoadRes<engine::TemplateAsset>("Panel"));
    w.Steps(3);
    EXPECT_EQ(ends, 1);
    ExpectNothingLeftAfterRelease();
}

TEST_F(Preloads, EveryLabelGainsAReferenceAndOnlyNewOnesLoadLastFirst) {
    res->PreloadRes({"ui", "fx"}, Record(), Ended());
    StepToEnd();
    ASSERT_EQ(ends, 1);
    // The first two sections belong to "fx" and the last three to "ui", the reverse of the order
    // asked for. The total of 6 is two entries of "fx" plus four of "ui".
    EXPECT_EQ(Sections(), (StrList{"Sprite", "TextAsset", "Sprite", "TemplateAsset", "TextAsset"}));
    EXPECT_EQ(seen.front().totalSection, 1) << "fx first: one sprite";
    EXPECT_EQ(seen.front().total, 6) << "every label is gathered before any loads";

    // Referenced already: nothing loads, the counts still rise, the end still comes.
    seen.clear();
    res->PreloadRes({"fx", "ui", "fx"}, Record(), Ended());
    EXPECT_EQ(ends, 2) << "an empty run ends in its first step";
    EXPECT_TRUE(seen.empty());
    // A label repeated in one call counts each time: "fx" goes from 1 to 3, "ui" from 1 to 2. A
    // caller that names a label twice therefore holds two references.
    EXPECT_EQ(*res->labelRefCount.Find("fx"), 3);
    EXPECT_EQ(*res->labelRefCount.Find("ui"), 2);
    EXPECT_EQ(CountLogged("PreloadResByLabels_ReflQueueSgl All resources preloaded"), 2);

    // Only the reference that takes a label up from nothing reports it as new, so "a" is returned
    // once although it is counted twice.
    EXPECT_EQ(res->AddLabelRefs({"a", "b", "a"}), (StrList{"a", "b"}));
    res->labelRefCount.Set("c", 0);
    EXPECT_TRUE(res->AddLabelRef("c")) << "a count of 0 loads again";
    EXPECT_FALSE(res->AddLabelRef("c"));
}

TEST_F(Preloads, LabelsWithoutAnIndexAreLeftOutAndTypesFilterTheEntries) {
    // Of the two types asked for, "ui" has only a template, so the total shrinks from four entries
    // to one. The total is counted after the filter, which lets a filtered run still reach its
    // full count.
    res->PreloadRes({"nolabel", "broken", "ui"}, Record(), Ended(), StrList{"TemplateAsset", "Material"});
    StepToEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{"TemplateAsset", 1, 1, 1, 1}}));
    EXPECT_FALSE(res->labelIndex.Contains("broken"));
    // The labels left out make the run's last line an error, never the ordinary end.
    EXPECT_FALSE(Logged("All resources preloaded"));
    // The labels stand in reverse of the request because the run works from the last label to the
    // first.
    EXPECT_TRUE(
        Logged("PreloadResByLabels_ReflQueueSgl Load error labels:[\"broken\",\"nolabel\"] not preloaded"));

    // A label with no entry of the types opens no section.
    seen.clear();
    // Started directly, without going through PreloadRes, and the end callback must still come
    // when the filter leaves nothing to load.
    engine::Routine run = res->PreloadResByLabels_ReflQueueSgl({"fx"}, Record(), Ended(), StrList{"Font"});
    Ctr()->StartCRT(std::move(run));
    w.Steps(3);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Preloads, GroupingTakesALabelOnceAndKeepsTheOrderOfFirstAppearance) {
    PModule::OrderedMap<PResCtr::TypeGroups> data2Load;
    engine::Routine load = res->LoadMRes("ui");
    Ctr()->StartCRT(std::move(load));
    w.Steps(3);
    const auto& items = *res->labelIndex.Find("ui");
    // The result is the number of entries added, which is what a run's total is built from. A
    // label that is already a key adds 0, so a repeat can't inflate the total.
    EXPECT_EQ(res->GroupLabelItemsByType("ui", items, data2Load, std::nullopt), 4);
    EXPECT_EQ(data2Load.Find("ui")->Keys(), (StrList{"Sprite", "TemplateAsset", "TextAsset"}));
    EXPECT_EQ(res->GroupLabelItemsByType("ui", items, data2Load, std::nullopt), 0) << "named twice";
    // Two sprites and one text make 3. The filter names TextAsset first, yet Sprite leads the
    // keys: the order comes from the entries, not from the filter.
    EXPECT_EQ(res->GroupLabelItemsByType("x", items, data2Load, StrList{"TextAsset", "Sprite"}), 3);
    EXPECT_EQ(data2Load.Find("x")->Keys(), (StrList{"Sprite", "TextAsset"}));
    EXPECT_EQ(res->GroupLabelItemsByType("y", {}, data2Load, std::nullopt), 0);
    // A label without entries still gets its key, so having a key doesn't mean there is something
    // to load.
    EXPECT_TRUE(data2Load.Contains("y"));

    // A repeated label in a direct call is taken once and the run ends.
    engine::Routine twice = res->PreloadResCrt({"fx", "fx"}, Record(), Ended());
    Ctr()->StartCRT(std::move(twice));
    StepToEnd();
    EXPECT_EQ(ends, 1);
    // "fx" has two entries; taking it twice would have made this 4.
    EXPECT_EQ(seen.back().total, 2);
}

TEST_F(Preloads, UnknownTypesAndEntriesWithoutAnAddressCountAsDoneScenesOnePerFrame) {
    engine::Routine index = res->LoadMRes("odd");
    Ctr()->StartCRT(std::move(index));
    w.Steps(2);
    // Taken after the index was read, so the index text is already in the figure and any growth
    // would come from an entry of the label.
    const std::size_t resident = A().ResidentCount();
    // The quality changes after the index was read: the low-quality entry has no address now.
    res->SetQuality(1, false, false);
    res->PreloadRes(
        {"odd"},
        [this](PResCtr::IndicatorPtr i) {
            // Logging is switched on from inside the progress callback, because the run creates
            // the indicator itself and this is where the test gets hold of it. The log lines
            // checked below depend on it.
            i->logEnabled = true;
            Record()(i);
        },
        Ended());
    const int frames = StepToEnd(600);
    EXPECT_EQ(ends, 1);
    EXPECT_LT(frames, 10) << "nothing waits for its time-out";
    EXPECT_TRUE(Logged("Preload typeError:Nonsense num:1  files:[\"weird.txt\"]"));
    // The unknown type and the entry without an address account for the first two of the four; the
    // two scenes bring the count to 4 and their own section to 2 of 2. If skipped entries were not
    // counted, the total could not be reached and the section would sit until its time-out.
    EXPECT_EQ(seen.back(), (Seen{"scenes.SceneAsset", 4, 4, 2, 2}));
    // Scenes are counted, one a frame, under their name without the extension; never loaded.
    EXPECT_TRUE(Logged("Load success scenes.SceneAsset:1/2 Arena:3/4"));
    EXPECT_TRUE(Logged("Load success scenes.SceneAsset:2/2 Lobby:4/4"));
    EXPECT_EQ(A().ResidentCount(), resident) << "nothing was loaded";

    auto indicator = std::make_shared<LoadIndicator>();
    engine::Routine scenes = PResCtr::PreloadScenes({"a.scene", "b"}, {}, indicator);
    Ctr()->StartCRT(std::move(scenes));
    // The first scene is counted while the routine starts, before any frame passes; the second
    // needs one frame.
    EXPECT_EQ(indicator->NumCur, 1);
    w.Step();
    EXPECT_EQ(indicator->NumCur, 2);
}

TEST_F(Preloads, ASectionEndsByInactivityNotByATotalTime) {
    A().SetManualCompletion(true);
    // The time-out is 2 s, but the whole run takes 13 steps of 0.5 s, that is 6.5 s, because the
    // clock starts afresh with a section. The time-out therefore can't be used as a limit on the
    // whole preload.
    res->PreloadRes({"fx"}, Record(), Ended(), std::nullopt, 2);
    w.Steps(3, 0.5);        // 1.5 s
    A().CompletePending();  // the index, read by 2.5 s
    w.Steps(2, 0.5);
    ASSERT_EQ(A().PendingCount(), 1u) << "the sprites";
    w.Steps(2, 0.5);
    A().CompletePending();  // the sprite arrives 1 s into its section
    w.Step(0.5);
    EXPECT_EQ(Sections(), (StrList{"Sprite"})) << "the text's section has begun";
    // The text never comes: its section ends more than 2 s after it began, not at 2 s.
    w.Steps(4, 0.5);
    // Four steps put the text's section at exactly 2 s, which does not end it yet; the fifth step
    // brings it to 2.5 s and does.
    EXPECT_EQ(ends, 0);
    w.Step(0.5);
    EXPECT_EQ(ends, 1);
    // The load outlives the run that asked for it. Its late arrival must not call the end a second
    // time.
    A().CompletePending();
    w.Step();
    EXPECT_EQ(ends, 1);
    // The late text still went to the label.
    ExpectNothingLeftAfterRelease();
}

TEST_F(Preloads, TheOtherShapesReportByMainOrByLabel) {
    struct Shape {
        const char* name;
        // Holds a function rather than a routine, so a run is created only when its turn comes and
        // after the previous one was released.
        std::function<engine::Routine(Preloads&)> make;
        StrList sections;
    } shapes[] = {
        {"concurrent typed",
         [](Preloads& t) {
             return t.res->PreloadResByLabels({"ui", "fx"}, t.Record(), t.Ended());
         },
         {"main"}},
        {"concurrent reflective",
         [](Preloads& t) {
             return t.res->PreloadResByLabels_Refl({"ui", "fx"}, t.Record(), t.Ended());
         },
         {"main"}},
        {"label queue typed",
         [](Preloads& t) {
             return t.res->PreloadResByLabelsQueue({"ui", "fx"}, t.Record(), t.Ended());
         },
         {"ui", "fx"}},
        {"label queue reflective",
         [](Preloads& t) {
             return t.res->PreloadResByLabels_ReflQueue({"ui", "fx"}, t.Record(), t.Ended());
         },
         {"ui", "fx"}},
    };
    for (auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        seen.clear();
        ends = 0;
        Ctr()->StartCRT(shape.make(*this));
        StepToEnd();
        EXPECT_EQ(ends, 1);
        // The concurrent shapes report everything under the single section "main", while the
        // queues open one section per label, in the order given and not reversed.
        EXPECT_EQ(Sections(), shape.sections);
        ASSERT_FALSE(seen.empty());
        // Only the last row is compared, since its figures don't depend on which load arrives
        // first: 4 + 2 entries make 6, and the extra sprite of the sheet makes 7.
        EXPECT_EQ(seen.back().total, 6);
        EXPECT_EQ(seen.back().cur, 7) << "the sheet's two sprites";
        EXPECT_GE(Cached("ui"), 2u);
        EXPECT_GE(Cached("fx"), 2u);
        // Also empties the cache for the next shape, so its cache counts can't be met by handles
        // this one left.
        ExpectNothingLeftAfterRelease();
    }
    EXPECT_TRUE(Logged("PreloadResByLabels All resources preloaded"));
    EXPECT_TRUE(Logged("PreloadResByLabels_Refl All resources preloaded"));
    EXPECT_TRUE(Logged("PreloadResByLabelsQueue All resources preloaded"));
    EXPECT_TRUE(Logged("PreloadResByLabels_ReflQueue All resources preloaded"));
}

TEST_F(Preloads, AStoppedRunEndsNothingAndKeepsNoHandleForNobody) {
    // Reflective loads go to the label as they start; typed ones only when they complete, so a
    // stopped typed load gives its handle back. The index text is under the label in every case.
    struct Shape {
        const char* name;
        std::function<engine::Routine(Preloads&)> make;
        // Handles expected under "ui" after the stop. The single file run has the index and the
        // one type in flight, 2; the typed runs have only the index, 1; the concurrent reflective
        // run has started all three types, 1 + 3 = 4.
        std::size_t cached;
    } shapes[] = {
        {"single file", [](Preloads& t) { return t.res->PreloadResCrt({"ui"}, t.Record(), t.Ended()); }, 2},
        {"concurrent typed",
         [](Preloads& t) { return t.res->PreloadResByLabels({"ui"}, t.Record(), t.Ended()); }, 1},
        {"label queue typed",
         [](Preloads& t) { return t.res->PreloadResByLabelsQueue({"ui"}, t.Record(), t.Ended()); }, 1},
        {"concurrent reflective",
         [](Preloads& t) { return t.res->PreloadResByLabels_Refl({"ui"}, t.Record(), t.Ended()); }, 4},
    };
    A().SetManualCompletion(true);
    for (auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        seen.clear();
        ends = 0;
        // Forgets the index read for the previous shape, so that this run loads it again and its
        // text is back under the label, where `cached` counts it.
        res->labelIndex.Erase("ui");
        const std::uint32_t id = Ctr()->StartCRT(shape.make(*this));
        A().CompletePending();  // the index
        w.Steps(2);
        // Proves that the stop lands in the middle of the asset loads. Without it the case could
        // pass with nothing in flight.
        ASSERT_GT(A().PendingCount(), 0u);
        EXPECT_TRUE(Ctr()->StopCRT(id, true));
        w.Step();
        // The loads complete after their run has gone, the moment when a typed handle has no one
        // left to take it.
        A().CompletePending();
        w.Steps(3);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(seen.empty()) << "a stopped run reports nothing more";
        EXPECT_EQ(Cached("ui"), shape.cached);
        ExpectNothingLeftAfterRelease();
    }
}

TEST_F(Preloads, ARunWhoseHostGoesEndsNothingAndKeepsNoHandleForNobody) {
    A().SetManualCompletion(true);
    Ctr()->StartCRT(res->PreloadResByLabels({"ui", "fx"}, Record(), Ended()));
    Ctr()->StartCRT(res->PreloadResCrt({"fx"}, Record(), Ended()));
    A().CompletePending();
    w.Steps(2);
    ASSERT_GT(A().PendingCount(), 0u);
    // Destroys the controller that hosts both suspended runs, instead of stopping them by id. The
    // loads still pending then complete without a host, and that must neither call back nor log an
    // error.
    EXPECT_TRUE(PModule::PSltCtr::DestroySlt<PModule::PCoroutineCtr>());
    w.Step();
    A().CompletePending();
    w.Steps(2);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(w.Errors().empty());
    ExpectNothingLeftAfterRelease();
}

TEST_F(Preloads, FailingLoadsAreReleasedAndThrowingCallbacksAreReported) {
    auto indicator = std::make_shared<LoadIndicator>();
    indicator->ResetSection("x", {"a", "b"});
    engine::Routine missing = res->PreloadTyped<engine::Sprite>("x", {"nothing.png", "none.png"}, indicator);
    Ctr()->StartCRT(std::move(missing));
    w.Steps(3);
    // A failed load is not counted as progress, unlike an entry that is skipped for its type or
    // missing address.
    EXPECT_EQ(indicator->NumCur, 0);
    EXPECT_EQ(Cached("x"), 0u);
    EXPECT_EQ(A().LiveOperationCount(), baseline) << "the failed handle went back";

    // A reflective load that fails leaves nothing under its label; its section times out.
    PResCtr::TypeGroups groups;
    // Built by hand so that the load itself fails; taken from an index, the name would have to
    // exist there.
    auto entry = std::make_shared<PModule::MResItemAas>();
    entry->nm = "nothing.png";
    entry->tp = "Sprite";
    groups["Sprite"].push_back(entry);
    engine::Routine one = res->PreloadResByLabel_ReflQueueSgl("y", groups, indicator, {}, std::nullopt, 1);
    const std::uint32_t id = Ctr()->StartCRT(std::move(one));
    w.Steps(2);
    EXPECT_EQ(Cached("y"), 0u);
    EXPECT_EQ(A().LiveOperationCount(), baseline);
    w.Steps(3, 0.5);
    // StopCRT returns false for a run that is no longer there, which is how the test sees that the
    // section gave up after its 1 s.
    EXPECT_FALSE(Ctr()->StopCRT(id, true)) << "ended by its time-out";

    res->PreloadRes(
        {"ui"}, [](PResCtr::IndicatorPtr) { throw std::runtime_error("bad progress"); },
        [this] {
            // Counted before the throw, so the test can tell that the callback ran. The progress
            // callback throws as well, yet the run still gets to its end.
            ++ends;
            throw std::runtime_error("bad end");
        });
    StepToEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Logged("All resources preloaded"));
    ASSERT_FALSE(w.Errors().empty());
    // The end callback is the last to throw, so its message is the last error.
    EXPECT_NE(w.Errors().back().find("bad end"), std::string::npos);
    ExpectNothingLeftAfterRelease();
}

TEST_F(Preloads, TypedLoadsCoverEveryKindAndReleaseWhatIsResidentAlready) {
    engine::Routine index = res->LoadMRes("kinds");
    Ctr()->StartCRT(std::move(index));
    w.Steps(2);
    const auto* items = res->labelIndex.Find("kinds");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->Size(), 9u);
    auto indicator = std::make_shared<LoadIndicator>();
    for (const auto& [name, entry] : *items) {
        SCOPED_TRACE(entry->tp);
        // The indicator is shared by all kinds and keeps counting, so each kind is measured
        // against the figure just before its own load.
        const int before = indicator->NumCur;
        engine::Routine one = res->PreloadResByType("kinds", entry->tp, {entry->nm}, indicator, Record());
        Ctr()->StartCRT(std::move(one));
        w.Steps(2);
        EXPECT_GT(indicator->NumCur, before) << "arrived";
    }
    // Nine kinds and the index text make 10.
    EXPECT_EQ(Cached("kinds"), 10u) << "the index and one handle per kind";
    // Resident already: the new handle goes back at once, nothing more is cached.
    engine::Routine again = res->PreloadTyped<engine::Material>("kinds", {"glow.mat"}, indicator);
    Ctr()->StartCRT(std::move(again));
    // Checked without stepping a frame: the handle must already be back when StartCRT returns.
    EXPECT_EQ(Cached("kinds"), 10u);
    // Unsupported in the typed table: counted at once.
    const int before = indicator->NumCur;
    engine::Routine font = res->PreloadResByType("kinds", "Font", {"a.ttf", "b.ttf"}, indicator);
    Ctr()->StartCRT(std::move(font));
    // Both names count as done although nothing loads them, so an unsupported kind can't hold up a
    // run that waits for its total.
    EXPECT_EQ(indicator->NumCur, before + 2);
    ExpectNothingLeftAfterRelease();
}

TEST_F(Preloads, TheMethodCacheSpecialisesTheGenericLoadThroughTheRegistry) {
    ASSERT_TRUE(res->InitLoadAssetsReflMethods());
    ASSERT_TRUE(res->loadAssetsReflMethods);
    // Filled for the default preload types, by their engine names.
    EXPECT_EQ(res->loadAssetsReflMethods->Keys(),
              (StrList{"Sprite", "TemplateAsset", "TextAsset", "scenes.SceneAsset"}));
    base::MethodPtr m;
    ASSERT_TRUE(res->GetLoadAssetsReflMethod("atlas.SpriteAtlas", m));
    // The lookup takes the name without its "engine." prefix and resolves it to the full type
    // name.
    EXPECT_EQ(m->genericArgs.at(0)->fullName, "engine.atlas.SpriteAtlas");
    base::MethodPtr same;
    res->GetLoadAssetsReflMethod("atlas.SpriteAtlas", same);
    EXPECT_EQ(same, m) << "kept";
    ASSERT_TRUE(res->GetLoadAssetsReflMethod("PModule.MResItemAas", m) == false) << "nothing loads it";
    EXPECT_FALSE(res->GetLoadAssetsReflMethod("Nonsense", m));
    // A failed lookup also clears the output, which still held the atlas method. Callers must not
    // expect their old value to survive, and the test has to fetch a method again below.
    EXPECT_EQ(m, nullptr);

    // Through a method, by a type name, and the intersection form.
    ASSERT_TRUE(res->GetLoadAssetsReflMethod("Sprite", m));
    StrList names;
    auto keep = [&names](base::ObjectPtr o) {
        names.push_back(dynamic_cast<engine::Object*>(o.get())->GetName());
    };
    // The type name is empty because the method passed in already fixes the type.
    engine::AssetHandle byMethod = res->LoadAssetsAsync_Refl("", {"spark.png"}, keep, m);
    engine::AssetHandle byName = res->LoadAssetsAsync_Refl("engine.TextAsset", {"fx.txt"}, keep);
    // Only an asset that carries both "ui" and "ld" matches, which leaves "icon_ld" alone.
    engine::AssetHandle both = res->LoadAssetsAsync_ReflSgl("engine.Sprite", {"ui", "ld"}, keep);
    EXPECT_FALSE(res->LoadAssetsAsync_Refl("engine.Nothing", {"fx.txt"}, keep).IsValid());
    w.Steps(2);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (StrList{"fx", "icon_ld", "spark"}));
    // No label owns these handles, so the caller has to release them itself.
    for (auto* h : {&byMethod, &byName, &both}) EXPECT_TRUE(h->Release());
    EXPECT_EQ(A().LiveOperationCount(), baseline) << "none of them caches";
}

}  // namespace
