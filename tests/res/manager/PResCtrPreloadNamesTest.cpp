/*
 * Runs name-based preloads frame by frame and compares three traces: how often the end callback
 * ran, which fractions were reported, and which names the label's cache holds, in order. With an
 * empty label the names are looked up in indexes read before, so those tests run LoadMRes or a
 * labelled preload first. The fixture's end counter keeps rising within a test, so a later run is
 * checked against the running total.
 */
#include <gtest/gtest.h>

#include "res/PreloadFixture.h"

namespace {

using namespace restest;
using StrList = PResCtr::StrList;

struct Named : PreloadWorld {
    std::vector<float> fractions;
    PResCtr::PercentCb Fractions() {
        return [this](float f) { fractions.push_back(f); };
    }
    StrList CachedNames(const std::string& label) {
        StrList out;
        if (auto* list = res->cacheByLabel->Find(label))
            for (const auto& item : *list) out.push_back(item->nm);
        return out;
    }
};

TEST_F(Named, WithoutALabelEveryNameIsAStepAndNamesWithoutAnEntryAreSkipped) {
    Ctr()->StartCRT(res->LoadMRes("ui"));
    w.Steps(3);
    // The divisor is all three names although only two have an entry, so the reports are 1/3 and
    // 2/3 and 1 is never reached.
    res->PreloadResByNames("", {"icon", "nothing", "Panel"}, Ended(), Fractions());
    StepToEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(fractions, (std::vector<float>{1.0f / 3, 2.0f / 3})) << "the last fraction stays below 1";
    EXPECT_EQ(CachedNames("ui"), (StrList{"idx_ui.txt", "icon", "Panel"}));
}

TEST_F(Named, WithALabelNamesGroupByTypeInOrderOfFirstAppearance) {
    // Here "absent" is left out of the divisor: four entries give quarters up to 1. "sheet" joins
    // the sprite group "icon" opened, so it is cached ahead of "readme.txt".
    res->PreloadResByNames("ui", {"Panel", "icon", "readme.txt", "sheet", "absent"}, Ended(), Fractions());
    StepToEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(fractions, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(CachedNames("ui"), (StrList{"idx_ui.txt", "Panel", "icon", "sheet", "readme.txt"}));

    // A label whose index does not load: only the end.
    fractions.clear();
    res->PreloadResByNames("broken", {"x"}, Ended(), Fractions());
    StepToEnd(10);
    w.Steps(3);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(fractions.empty());
}

TEST_F(Named, AWaitThatRunsOutMovesOnAndTheLoadStillEndsInTheCache) {
    Ctr()->StartCRT(res->LoadMRes("fx"));
    w.Steps(3);
    ASSERT_TRUE(res->LoadRes<engine::Sprite>("spark"));
    // Time-out 0: only what arrives before the wait begins counts with a label.
    res->PreloadResByNames("fx", {"spark", "fxcfg"}, Ended(), Fractions(), 0);
    EXPECT_EQ(ends, 1) << "no wait at all";
    EXPECT_EQ(fractions, (std::vector<float>{0.5f}));
    w.Steps(2);
    EXPECT_EQ(CachedNames("fx"), (StrList{"idx_fx.txt", "spark", "fxcfg"}));

    // Loads now stay pending until CompletePending, so the index must be completed by hand before
    // "Panel" can be requested.
    A().SetManualCompletion(true);
    Ctr()->StartCRT(res->LoadMRes("ui"));
    A().CompletePending();
    w.Steps(3);
    fractions.clear();
    res->PreloadResByNames("ui", {"Panel"}, Ended(), Fractions(), 1);
    w.Step(0.5);
    EXPECT_EQ(ends, 1);
    w.Step(0.5);
    EXPECT_EQ(ends, 2) << "1 s after the load began is not less than the time-out";
    EXPECT_TRUE(fractions.empty()) << "it did not come in time";
    A().CompletePending();
    w.Step();
    EXPECT_EQ(CachedNames("ui").back(), "Panel");
}

TEST_F(Named, ASingleNameHandsItsAssetOrNone) {
    std::vector<std::string> got;
    auto keep = [&got](base::ObjectPtr o) {
        auto* obj = dynamic_cast<engine::Object*>(o.get());
        got.push_back(obj ? obj->GetName() : "none");
    };
    res->PreloadResByName("fx", "spark", keep);
    res->PreloadResByName("fx", "Panel", keep);  // not the label's
    res->PreloadResByName("broken", "x", keep);
    w.Steps(4);
    res->PreloadResByName("", "fxcfg", keep);
    res->PreloadResByName("", "nothing", keep);
    EXPECT_EQ(got.back(), "none") << "at once";
    w.Steps(2);
    // Sorted because the answers come from separate runs. "fxcfg" hands over an asset named "fx".
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"fx", "none", "none", "none", "spark"}));
}

}  // namespace
