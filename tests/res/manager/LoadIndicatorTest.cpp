/*
 * Checks LoadIndicator, which counts loaded files for a whole run and for its current section,
 * measures a time-out and logs progress. A section starts with ResetSection, which clears the
 * section's count but not the overall one. The optional table of pending files decides what
 * LogError reports.
 */
#include <gtest/gtest.h>

#include "res/ResFixture.h"
#include "res/manager/LoadIndicator.h"

namespace {

using PModule::LoadIndicator;

struct Indicator : restest::ResWorld {};

TEST_F(Indicator, SectionsCountApartFromTheWholeAndKeepOrReplaceTheTimeout) {
    LoadIndicator i;
    EXPECT_EQ(i.timeout, 5);
    i.NumTotal = 7;
    i.ResetSection("ui", {"a", "b", "c"});
    EXPECT_EQ(i.timeout, 5) << "-1 keeps it";
    EXPECT_EQ(i.SecName, "ui");
    EXPECT_EQ(i.NumTotalSection, 3);
    i.AddNum(1).AddNum(1).AddNum(1);
    EXPECT_EQ(i.NumCurSection, 3);
    i.ResetSection("fx", {"d"}, 10);
    EXPECT_EQ(i.timeout, 10);
    i.ResetSection("fx", {"d"}, 0);
    EXPECT_EQ(i.timeout, 10) << "0 keeps it";
    EXPECT_EQ(i.NumCurSection, 0);
    i.AddNum(2);
    // Three from ui and two from fx.
    EXPECT_EQ(i.NumCur, 5) << "the whole counts across sections";
    EXPECT_EQ(i.NumTotal, 7) << "untouched by sections";
}

TEST_F(Indicator, TheTimeoutIsStrictOnTheScaledFrameTime) {
    LoadIndicator i;
    w.Step(1);
    i.UpdateTsLast();
    EXPECT_EQ(i.tsLast, 1);
    w.Engine().GetTime().timeScale = 2;
    // Two steps of 1.25 at double speed add 5, so 6 - 1 equals the time-out and does not exceed
    // it. The next step adds 0.02.
    w.Steps(2, 1.25);  // 5 s of scaled time later
    EXPECT_FALSE(i.CheckTimeout()) << "exactly the time-out";
    w.Step(0.01);
    EXPECT_TRUE(i.CheckTimeout());
    i.UpdateTsLast();
    EXPECT_FALSE(i.CheckTimeout());
}

TEST_F(Indicator, LogLinesOnlyWhenEnabledAndNoPendingTableMeansNothingToReport) {
    LoadIndicator i;
    i.ResetSection("ui", {"a", "b"});
    i.AddNum(1);
    i.LogSuccess("a");
    EXPECT_TRUE(console.Lines().empty());
    // Without a table there is nothing to name as missing, although one of the two files is still
    // open.
    EXPECT_EQ(i.LogError(), 0);
    EXPECT_EQ(i.NumCur, 1) << "no count changes";

    i.logEnabled = true;
    i.NumTotal = 4;
    i.ResetSection("fx", {"x", "y"});
    i.AddNum(1);
    i.LogSuccess("x");
    EXPECT_TRUE(Logged("Preload start, SecName:fx num:2  files:[\"x\",\"y\"]"));
    // The section has 1 of 2, while the whole has one from ui plus one from fx.
    EXPECT_TRUE(Logged("Load success fx:1/2 x:2/4"));

    // A table, when one exists, is what the section still expects.
    i.pendingFiles = std::make_shared<PModule::PendingFiles>();
    i.pendingFiles->Set("y", 0);
    i.pendingFiles->Set("z", 0);
    i.LogSuccess("nobody");
    EXPECT_TRUE(Logged("FileName no exist:nobody"));
    i.LogSuccess("z");
    // z was removed by its success, so y is left; reporting it also counts it, which brings the
    // section from 1 to 2.
    EXPECT_EQ(i.LogError(), 1);
    EXPECT_TRUE(Logged("Load error SecName:fx files:[\"y\"]"));
    EXPECT_EQ(i.NumCurSection, 2);
    EXPECT_EQ(i.LogError(), 0) << "the section is complete";
    i.ResetSection("next", {});
    EXPECT_EQ(i.pendingFiles, nullptr) << "every section starts without one";
}

}  // namespace
