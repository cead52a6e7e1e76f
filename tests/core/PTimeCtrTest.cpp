#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PTimeCtr.h"
#include "support/World.h"

namespace {

using PModule::PSltCtr;
using PModule::PTimeCtr;

// 2026-01-01 00:00:00 UTC.
constexpr std::int64_t kNewYearMs = 1767225600000LL;

struct PTimeCtrTest : ::testing::Test {
    test::World w;
    test::ConsoleCapture console;
    std::shared_ptr<PTimeCtr> time;

    PTimeCtrTest() {
        PModule::RegisterBusTimeUtilTypes();
        PModule::PDebug::Reset();
        PSltCtr::RunOnStart();
        w.Wall().Set(kNewYearMs + 1234);
        time = PSltCtr::Slt<PTimeCtr>();
        time->ClearDebugTime();
    }
    ~PTimeCtrTest() override {
        time->ClearDebugTime();
        PSltCtr::RunOnStart();
        PModule::PDebug::Reset();
    }

    // Console lines without their "[HH:mm:ss:fff] " stamp.
    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const std::string& l : console.Lines()) out.push_back(l.substr(15));
        return out;
    }
    static std::vector<std::string> Keys(const base::DictPtr& d) {
        return d ? d->Keys() : std::vector<std::string>{};
    }
};

TEST_F(PTimeCtrTest, StampsComeFromTheCalendarClockTruncatedTowardZero) {
    EXPECT_EQ(PTimeCtr::GetTimeStampMSec(), kNewYearMs + 1234);
    EXPECT_EQ(PTimeCtr::GetTimeStampSec(), kNewYearMs / 1000 + 1);
    w.Wall().Set(-1500);
    EXPECT_EQ(PTimeCtr::GetTimeStampSec(), -1);

    w.Wall().SetOffset(8 * 3600);
    EXPECT_EQ(PTimeCtr::GetTimeZoneOffset(), 28800.0);

    // Dates are converted to UTC first; a date without a zone is local.
    EXPECT_EQ(PTimeCtr::GetTimeStampSec(base::MakeDate(1970, 1, 2, 0, 0, 0, 0, 0, base::DateZone::Utc)),
              86400);
    EXPECT_EQ(
        PTimeCtr::GetTimeStampMSec(base::MakeDate(1970, 1, 1, 8, 0, 0, 5, 8 * 60, base::DateZone::Local)), 5);
    EXPECT_EQ(PTimeCtr::GetTimeStampSec(base::MakeDate(1970, 1, 1, 8)), 0);
}

TEST_F(PTimeCtrTest, DayTimesAreRelativeToTheUtcDayOfTheStamp) {
    const std::int64_t dayStart = kNewYearMs / 1000;
    for (std::int64_t t : {dayStart, dayStart + 1, dayStart + 86399}) {
        EXPECT_EQ(PTimeCtr::GetTimeStampSec(0, 0, 0, t), dayStart);
        EXPECT_EQ(PTimeCtr::GetTimeStampSec(8, 30, 0, t), dayStart + 8 * 3600 + 30 * 60);
    }
    EXPECT_EQ(PTimeCtr::GetTimeStampSec(1), dayStart + 3600);  // -1: today
    EXPECT_EQ(PTimeCtr::GetTimeStampMSec(0, 0, 1, 500, kNewYearMs + 7777), kNewYearMs + 1500);
    EXPECT_EQ(PTimeCtr::GetTimeStampMSec(23), kNewYearMs + 23 * 3600000LL);
}

TEST_F(PTimeCtrTest, DateTexts) {
    w.Wall().SetOffset(8 * 3600);
    EXPECT_EQ(PTimeCtr::GetDateSec(0, {}, 1), "70/01/01-00:00:00.00");
    EXPECT_EQ(PTimeCtr::GetDateSec(0, {}, 2), "70/01/01-08:00:00.00");
    EXPECT_EQ(PTimeCtr::GetDateSec(), "26/01/01-00:00:01.23");
    EXPECT_EQ(PTimeCtr::GetDateMSec(1234, "yyyy-MM-dd HH:mm:ss.fff", 1), "1970-01-01 00:00:01.234");
    EXPECT_EQ(PTimeCtr::GetDateMSec(-1, "HH:mm", 0), "08:00");
    // Stamps beyond the calendar are clamped instead of overflowing.
    EXPECT_EQ(PTimeCtr::GetDateSec(INT64_MAX, "yyyy", 1), "9999");

    EXPECT_EQ(PTimeCtr::GetDateString(), "26/01/01-08:00:01.23");
    EXPECT_EQ(PTimeCtr::GetDateString(" 3600 ", "yyyy-MM-dd HH:mm:ss"), "1970-01-01 09:00:00");
    for (const char* bad : {"", "12a", "1.5", "99999999999999999999", "999999999999"})
        EXPECT_THROW(PTimeCtr::GetDateString(std::string_view(bad)), PModule::PTimeCtrError) << bad;
}

// A zone whose offset changes with the season, as daylight saving time does.
struct SeasonalWallClock final : engine::WallClock {
    std::int64_t NowUnixMs() const override { return 0; }
    int LocalOffsetSeconds(std::int64_t ms) const override { return ms >= 180LL * 86400000 ? 7200 : 3600; }
};

TEST_F(PTimeCtrTest, LocalDateTextsUseTheOffsetOfTheirOwnDay) {
    w.Engine().SetWallClock(std::make_shared<SeasonalWallClock>());
    const std::int64_t summer = 200LL * 86400;  // 1970-07-20
    EXPECT_EQ(PTimeCtr::GetDateString(std::to_string(summer), "HH:mm"), "02:00");
    EXPECT_EQ(PTimeCtr::GetDateSec(summer, "HH:mm", 2), "02:00");
    EXPECT_EQ(PTimeCtr::GetDateString("0", "HH:mm"), "01:00");
}

TEST_F(PTimeCtrTest, OutputTimeLogsTheElapsedRealTime) {
    PTimeCtr::OutputTime([&] { w.Clock().Advance(0.25); });
    PTimeCtr::OutputTime(nullptr);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"共耗时250毫秒", "共耗时0毫秒"}));
}

TEST_F(PTimeCtrTest, DebugTimersMeasureFromTheirLastStart) {
    EXPECT_EQ(time->DebugTimeStart("k", true, true, "go"), kNewYearMs + 1234);
    w.Wall().Advance(1500);
    EXPECT_EQ(time->DebugTime("k", true, true, "lap"), 1500);
    w.Wall().Advance(200);
    EXPECT_EQ(time->DebugTime("k", false), 200);  // measured from the previous lap
    // A timer never started reads 0 and starts.
    EXPECT_EQ(time->DebugTime("fresh"), 0);
    w.Wall().Advance(3000);
    EXPECT_EQ(time->DebugTime("fresh", false, true), 3000);
    // Seconds.
    time->DebugTimeStart("s", false, false);
    w.Wall().Advance(61000);
    EXPECT_EQ(time->DebugTime("s", false, false), 61);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"DebugTimeStart:k go", "DebugTime k lap : 1500",
                                                  "DebugTime fresh  : 0"}));
}

TEST_F(PTimeCtrTest, SeriesRecordLapsInOrder) {
    const std::int64_t start = time->DebugTimeStartSeries("A", false);
    w.Wall().Advance(100);
    EXPECT_EQ(time->DebugTimeSeries("A", {}, false), 100);
    w.Wall().Advance(20);
    EXPECT_EQ(time->DebugTimeSeries("A", "", false), 20);
    w.Wall().Advance(5);
    EXPECT_EQ(time->DebugTimeSeries("A", "load", false), 5);
    w.Wall().Advance(7);
    EXPECT_EQ(time->DebugTimeSeries("A", "load", false), 7);  // not added, but the timer restarts
    w.Wall().Advance(1);
    EXPECT_EQ(time->DebugTime("A", false), 1);

    base::DictPtr series = time->GetDebugTimeSeries("A");
    EXPECT_EQ(Keys(series), (std::vector<std::string>{"A_Start", "A_1", "A_2", "load"}));
    EXPECT_EQ(series->Get("load"), base::Value(5));
    EXPECT_EQ(time->GetDebugTimeBeginTime("A"), start);
    EXPECT_EQ(time->GetDebugTimeSeriesStr("A"),
              "{\"A_Start\":" + std::to_string(start) + ",\"A_1\":100,\"A_2\":20,\"load\":5}");

    // Starting again empties the series.
    time->DebugTimeStartSeries("A", false);
    EXPECT_EQ(Keys(time->GetDebugTimeSeries("A")), (std::vector<std::string>{"A_Start"}));
}

TEST_F(PTimeCtrTest, ANumberedLapNeverReplacesAnEntryOfTheSameName) {
    time->DebugTimeStartSeries("A", false);
    time->DebugTimeSeries("A", "A_2", false);
    w.Wall().Advance(9);
    EXPECT_EQ(time->DebugTimeSeries("A", {}, false), 9);
    EXPECT_EQ(Keys(time->GetDebugTimeSeries("A")), (std::vector<std::string>{"A_Start", "A_2"}));
    EXPECT_EQ(time->GetDebugTimeSeries("A")->Get("A_2"), base::Value(0));
}

TEST_F(PTimeCtrTest, MissingTimersAndSeries) {
    EXPECT_EQ(time->GetDebugTimeBeginTime("none"), 0);
    EXPECT_EQ(time->GetDebugTimeSeries("none"), nullptr);
    EXPECT_EQ(time->GetDebugTimeSeriesStr("none"), std::nullopt);
    // A series never started begins with the lap itself (0 for a timer never started either).
    EXPECT_EQ(time->DebugTimeSeries("B", {}, false), 0);
    EXPECT_EQ(time->GetDebugTimeBeginTime("B"), 0);
    EXPECT_EQ(Keys(time->GetDebugTimeSeries("B")), (std::vector<std::string>{"B_Start"}));
}

TEST_F(PTimeCtrTest, ClearingForgetsTimersAndSeries) {
    time->DebugTimeStartSeries("A", false);
    time->DebugTimeStartSeries("B", false);
    time->ClearDebugTime("A");
    EXPECT_EQ(time->GetDebugTimeSeries("A"), nullptr);
    EXPECT_NE(time->GetDebugTimeSeries("B"), nullptr);
    w.Wall().Advance(50);
    EXPECT_EQ(time->DebugTime("A", false), 0);
    EXPECT_EQ(time->DebugTime("B", false), 50);

    time->ClearDebugTime("");
    EXPECT_EQ(time->GetDebugTimeSeries("B"), nullptr);
    w.Wall().Advance(50);
    EXPECT_EQ(time->DebugTime("B", false), 0);
}

TEST_F(PTimeCtrTest, StoresAreSharedAndTheSingletonTeardownEmptiesThem) {
    // The login flow: the series in seconds, a lap per step under the step's number.
    time->DebugTimeStartSeries("LoginTime", false, false);
    w.Wall().Advance(2000);
    PTimeCtr other;
    EXPECT_EQ(other.DebugTimeSeries("LoginTime", "-1", false, false), 2);
    EXPECT_EQ(time->GetDebugTimeBeginTime("LoginTime"), (kNewYearMs + 1234) / 1000);
    EXPECT_EQ(Keys(time->GetDebugTimeSeries("LoginTime")),
              (std::vector<std::string>{"LoginTime_Start", "-1"}));

    PSltCtr::RestartSltAll();
    EXPECT_EQ(other.GetDebugTimeSeries("LoginTime"), nullptr);
}

TEST_F(PTimeCtrTest, ScriptFormsTakeNullForTheirDefaults) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PTimeCtr");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, base::TypeKind::Singleton);
    auto call = [&](const char* name, std::vector<base::Value> args, base::Value self = {}) {
        auto ms = t->FindMethods(name, base::Bind::Static | base::Bind::Instance | base::Bind::Public);
        auto m = base::SelectOverload(ms, args);
        EXPECT_NE(m, nullptr) << name;
        return m ? m->Invoke(self, args) : base::Value();
    };
    EXPECT_EQ(call("GetTimeStampSec", {}), base::Value(PTimeCtr::GetTimeStampSec()));
    EXPECT_EQ(call("GetTimeStampSec", {8}), base::Value(PTimeCtr::GetTimeStampSec(8)));
    EXPECT_EQ(call("GetDateSec", {std::int64_t{0}, base::Value(), 1}), base::Value("70/01/01-00:00:00.00"));
    EXPECT_EQ(call("GetDateString", {base::Value(), "yyyy"}), base::Value("2026"));
    const base::Value self(time);
    call("DebugTimeStartSeries", {"S", false}, self);
    EXPECT_EQ(call("DebugTimeSeries", {"S", base::Value(), false}, self), base::Value(std::int64_t{0}));
    EXPECT_EQ(call("GetDebugTimeSeriesStr", {"none"}, self), base::Value());
    call("ClearDebugTime", {base::Value()}, self);
    EXPECT_EQ(time->GetDebugTimeSeries("S"), nullptr);
}

}  // namespace
