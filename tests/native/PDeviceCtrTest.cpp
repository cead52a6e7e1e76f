#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "base/Text.h"
#include "core/MPlayerPrefs.h"
#include "core/PCoroutineCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "native/NativeFixture.h"
#include "native/PDeviceCtr.h"
#include "support/FakeNet.h"
#include "support/HttpFixture.h"

namespace {

using PModule::PDeviceCtr;
using PModule::PSltCtr;
using Reports = std::vector<std::pair<int, int>>;

constexpr double kDt = 0.0625;  // exact in binary, so frame times add up exactly

struct Device : test::NativeWorld {
    std::shared_ptr<test::FakePinger> pinger = std::make_shared<test::FakePinger>(w.Engine().GetClock());
    std::shared_ptr<test::FakeResolver> resolver = std::make_shared<test::FakeResolver>();
    std::shared_ptr<PDeviceCtr> device;

    Device() {
        w.Engine().SetPinger(pinger);
        w.Engine().SetResolver(resolver);
        PSltCtr::Slt<PModule::PCoroutineCtr>(true);
        device = PSltCtr::Slt<PDeviceCtr>(true);
        PSltCtr::Slt<PModule::PlayerPrefsCtr>(true)->DeleteKey(PModule::MPlayerPrefs::LocalServerZone);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kDt) w.Step(kDt);
    }
    // A script table whose "onChangePing" records the reports.
    base::Value PingTable(std::shared_ptr<Reports> out) {
        return base::MakeDict(
            {{"onChangePing", base::Value(base::MakeFunction([out](std::span<const base::Value> a) {
                  out->push_back({a[0].AsInt(), a[1].AsInt()});
              }))}});
    }
};

TEST_F(Device, TheMonitorReportsEachPingThenWaits) {
    pinger->Script("10.0.0.1", 0.125, 23);
    resolver->Script("game.example", {"10.0.0.1", "10.0.0.2"});
    auto reports = std::make_shared<Reports>();
    device->PingStart("game.example", PingTable(reports), 1.0f, 500);
    Run(0.25);
    EXPECT_EQ(*reports, (Reports{{2, 23}}));
    EXPECT_EQ(device->GetNetStatus(), 2);
    EXPECT_EQ(device->GetPingNum(), 23);
    Run(1.25);
    EXPECT_EQ(reports->size(), 2u);
    EXPECT_EQ(pinger->Started(), (std::vector<std::string>{"10.0.0.1", "10.0.0.1"}));
    device->PingStop();
    EXPECT_EQ(device->pingCrtId, 0u);
    EXPECT_FALSE(device->onChangePing);
    Run(3.0);
    EXPECT_EQ(reports->size(), 2u);
    EXPECT_EQ(pinger->Held(), 0);
    // The values stay after a stop.
    EXPECT_EQ(device->GetPingNum(), 23);
}

TEST_F(Device, StartingTwiceLeavesOneMonitorUnderTheFirstId) {
    pinger->Script("10.0.0.1", 0.125, 5);
    auto reports = std::make_shared<Reports>();
    device->PingStart("10.0.0.1", PingTable(reports), 1.0f, 500);
    const std::uint32_t first = device->pingCrtId;
    ASSERT_NE(first, 0u);
    device->PingStart("10.0.0.1", base::Value(), 1.0f, 500);  // no table: the report function stays
    EXPECT_EQ(device->pingCrtId, first);
    Run(3.0);
    EXPECT_EQ(reports->size(), 3u);
    EXPECT_EQ(pinger->Started().size(), 3u);
    // A table without the entry clears the report function.
    device->PingStart("10.0.0.1", base::MakeDict(), 1.0f, 500);
    EXPECT_FALSE(device->onChangePing);
}

TEST_F(Device, WithTheNetworkOffItReportsThatAndStillPings) {
    w.Engine().Device().reachability = 0;
    pinger->Script("10.0.0.1", 0.125, 31);
    auto reports = std::make_shared<Reports>();
    device->PingStart("10.0.0.1", PingTable(reports), 5.0f, 500);
    Run(0.25);
    EXPECT_EQ(*reports, (Reports{{0, -1}, {0, 31}}));
}

TEST_F(Device, APingPastItsLimitReportsFailure) {
    auto reports = std::make_shared<Reports>();
    device->PingStart("10.9.9.9", PingTable(reports), 5.0f, 500);  // never answers
    Run(0.5);
    EXPECT_TRUE(reports->empty());
    Run(0.125);
    EXPECT_EQ(*reports, (Reports{{2, -1}}));
    EXPECT_EQ(pinger->Held(), 0);
    // A ping that fails is a failure too.
    pinger->Script("10.0.0.3", 0.0625, -1);
    device->PingStart("10.0.0.3", base::Value(), 5.0f, 500);
    Run(0.25);
    EXPECT_EQ(reports->back(), (std::pair<int, int>{2, -1}));
}

TEST_F(Device, AFailedNameResolutionEndsTheMonitorSilently) {
    auto reports = std::make_shared<Reports>();
    resolver->Hold("slow.example");
    resolver->Script("slow.example", {"10.0.0.1"});
    pinger->Script("10.0.0.1", 0, 1);
    device->PingStart("slow.example", PingTable(reports), 1.0f, 500);
    Run(1.0);
    EXPECT_TRUE(pinger->Started().empty());  // waiting for the name
    resolver->Release("slow.example");
    Run(0.125);
    EXPECT_EQ(pinger->Started().size(), 1u);

    device->PingStart("nowhere.example", PingTable(reports), 1.0f, 500);
    const std::size_t before = reports->size();
    Run(3.0);
    EXPECT_EQ(reports->size(), before);
    EXPECT_EQ(pinger->Started().size(), 1u);
    EXPECT_NE(device->pingCrtId, 0u);
    device->PingStop();
    EXPECT_EQ(device->pingCrtId, 0u);
}

TEST_F(Device, ASinglePingTimesTheFramesUntilItsAnswer) {
    pinger->Script("10.0.0.1", 0.125, 3);
    std::vector<std::pair<int, std::string>> got;
    auto record = [&](int ping, const std::string& ip) { got.push_back({ping, ip}); };
    device->PingSingle("10.0.0.1", record);
    device->PingSingle("10.9.9.9", record);  // never answers
    Run(0.125);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (std::pair<int, std::string>{125, "10.0.0.1"}));
    Run(2.8125);
    EXPECT_EQ(got.size(), 1u);
    Run(0.0625);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (std::pair<int, std::string>{-1, "10.9.9.9"}));
    w.Engine().Device().reachability = 0;
    device->PingSingle("10.0.0.1", record);
    ASSERT_EQ(got.size(), 3u);  // at once
    EXPECT_EQ(got[2].first, -1);
    EXPECT_EQ(pinger->Held(), 0);
}

// A script starts the ping itself and hands it to the single-ping routine; no ping, no answer.
TEST_F(Device, AScriptsOwnPingIsTimedByTheSingleRoutine) {
    pinger->Script("10.0.0.1", 0.125, 3);
    auto& reg = base::TypeRegistry::Instance();
    const unsigned statics = base::Bind::Static | base::Bind::Public;
    auto ping =
        reg.FindByFullName("engine.Ping")->FindMethods("New", statics).at(0)->Invoke({}, {"10.0.0.1"});
    ASSERT_TRUE(ping.IsObject());
    const std::int64_t start = std::llround(w.Engine().GetClock().Now() * 1000.0);
    auto single = reg.FindByFullName("PModule.PDeviceCtr")
                      ->FindMethods("PingSingleEnum", base::Bind::Instance | base::Bind::Public)
                      .at(0);
    std::vector<std::pair<int, std::string>> got;
    auto record = base::MakeFunction([&](std::span<const base::Value> a) {
        got.push_back({a[0].AsInt(), a[1].AsString()});
    });
    auto ctr = PSltCtr::Slt<PModule::PCoroutineCtr>();
    for (const base::Value& p : {ping, base::Value()}) {
        auto routine = single->Invoke(base::Value(device), {p, start, base::Value(record)});
        ctr->StartCRT(routine.As<PModule::PRoutineObj>()->Take());
    }
    ASSERT_EQ(got.size(), 1u);  // the missing ping answers at once
    EXPECT_EQ(got[0], (std::pair<int, std::string>{-1, ""}));
    Run(0.125);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (std::pair<int, std::string>{125, "10.0.0.1"}));
}

TEST_F(Device, SeveralPingsReportTheFastestThatAnswered) {
    struct Script {
        const char* address;
        double seconds;  // negative: never answers
        int time;
    };
    struct Row {
        const char* name;
        std::vector<Script> pings;
        std::pair<int, int> expected;
    };
    const Row rows[] = {
        {"fastest wins", {{"10.0.0.1", 0.25, 80}, {"10.0.0.2", 0.125, 40}, {"10.0.0.3", -1, 0}}, {1, 125}},
        {"a failure first is replaced",
         {{"10.0.0.1", 0, -1}, {"10.0.0.2", 0.25, 80}, {"10.0.0.3", 0.125, 40}},
         {2, 125}},
        {"only failures: the first failure",
         {{"10.0.0.1", -1, 0}, {"10.0.0.2", 0, -1}, {"10.0.0.3", -1, 0}},
         {1, -1}},
        {"a repeated address counts at its first place",
         {{"10.0.0.1", 0.125, 9}, {"10.0.0.1", 0.125, 9}},
         {0, 125}},
    };
    for (const Row& r : rows) {
        auto p = std::make_shared<test::FakePinger>(w.Engine().GetClock());
        w.Engine().SetPinger(p);
        std::vector<std::string> ips;
        for (const Script& s : r.pings) {
            if (s.seconds >= 0) p->Script(s.address, s.seconds, s.time);
            ips.push_back(s.address);
        }
        std::vector<std::pair<int, int>> got;
        device->PingMulti(ips, [&](int index, int ping) { got.push_back({index, ping}); });
        Run(3.125);
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{r.expected})) << r.name;
    }
    std::vector<std::pair<int, int>> got;
    device->PingMulti({}, [&](int index, int ping) { got.push_back({index, ping}); });
    Run(3.125);
    EXPECT_TRUE(got.empty());
    w.Engine().Device().reachability = 0;
    device->PingMulti({"10.0.0.1", "10.0.0.2"}, [&](int index, int ping) { got.push_back({index, ping}); });
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, -1}}));  // before PingMulti returned
}

TEST_F(Device, TheBatteryMonitorReportsAtOnceThenEveryDelay) {
    auto& facts = w.Engine().Device();
    facts.batteryStatus = 2;
    facts.batteryLevel = 0.567f;
    std::vector<std::pair<int, std::string>> got;
    auto table = base::MakeDict(
        {{"onChangeBattery", base::Value(base::MakeFunction([&](std::span<const base::Value> a) {
              got.push_back({a[0].AsInt(), a[1].AsString()});
          }))}});
    device->BatteryStart(table, 2.0f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (std::pair<int, std::string>{2, "0.57"}));
    facts.batteryLevel = 1.0f;
    facts.batteryStatus = 4;
    Run(1.9375);
    EXPECT_EQ(got.size(), 1u);
    Run(0.125);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (std::pair<int, std::string>{4, "1"}));
    device->BatteryStop();
    EXPECT_FALSE(device->onChangeBattery);
    Run(5.0);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(device->batteryCrtId, 0u);
}

TEST_F(Device, BatteryLevelsInHundredthsHalvesToEven) {
    const std::pair<float, const char*> rows[] = {
        {1.0f, "1"}, {0.5f, "0.5"}, {0.567f, "0.57"}, {0.125f, "0.12"}, {0.375f, "0.38"}, {0.0f, "0"},
    };
    for (auto [level, text] : rows) {
        w.Engine().Device().batteryLevel = level;
        EXPECT_EQ(base::FormatRoundTrip(PDeviceCtr::RoundLevel(level)), text) << level;
        EXPECT_EQ(device->GetBatteryLevel(),
                  static_cast<double>(static_cast<float>(PDeviceCtr::RoundLevel(level))));
    }
    w.Engine().Device().batteryStatus = 1;
    EXPECT_EQ(device->GetBatteryStatus(), 1);
}

TEST_F(Device, FramesPerSecondOverRealTimeWindows) {
    device->FpsStart(2.0f);
    for (double dt : {0.5, 0.5, 0.5, 0.25}) {
        w.Step(dt);
        EXPECT_EQ(device->GetFps(), 0);
    }
    w.Step(0.25);  // 5 frames in 2 s: 2.5 rounds to 2
    EXPECT_EQ(device->GetFps(), 2);
    for (double dt : {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.5}) w.Step(dt);  // 7 frames in 2 s: 3.5 gives 4
    EXPECT_EQ(device->GetFps(), 4);
    // A restarted meter counts its own frames only.
    w.Step(0.5);
    device->FpsStop();
    EXPECT_EQ(device->fpsUpdateId, 0u);
    device->FpsStart(1.0f);
    for (int i = 0; i < 4; ++i) w.Step(0.25);
    EXPECT_EQ(device->GetFps(), 4);
    // Removed by someone else, the meter forgets its id.
    PSltCtr::Slt<PModule::PCoroutineCtr>(true)->UnscheduleUpdate(device->fpsUpdateId, 1);
    EXPECT_EQ(device->fpsUpdateId, 0u);
}

TEST_F(Device, PortProbeTrueOnlyForAnEstablishedConnection) {
    test::LoopbackListener listener;
    EXPECT_TRUE(device->CheckPortEnable("127.0.0.1", listener.Port(), 2.0f));
    EXPECT_FALSE(device->CheckPortEnable("127.0.0.1", test::ClosedPort(), 2.0f));
    EXPECT_FALSE(device->CheckPortEnable("::1", listener.Port(), 2.0f));
    EXPECT_FALSE(device->CheckPortEnable("127.0.0.1", 70000, 2.0f));
    EXPECT_THROW(device->CheckPortEnable("localhost", listener.Port(), 2.0f), std::invalid_argument);
}

TEST_F(Device, TheServerZoneIsChosenOnceFromTheTimeZone) {
    struct Row {
        int offsetSeconds;
        const char* zone;
        const char* hours;
    };
    const Row rows[] = {{8 * 3600, "asia", "8"}, {16200, "us", "4.5"},    {12 * 3600, "asia", "12"},
                        {5 * 3600, "asia", "5"}, {-5 * 3600, "us", "-5"}, {13 * 3600, "us", "13"}};
    auto prefs = PSltCtr::Slt<PModule::PlayerPrefsCtr>(true);
    for (const Row& r : rows) {
        prefs->DeleteKey(PModule::MPlayerPrefs::LocalServerZone);
        w.Wall().SetOffset(r.offsetSeconds);
        console.Clear();
        EXPECT_EQ(device->GetLocalServer(), r.zone) << r.hours;
        const std::string tail = std::string(r.hours) + ",serverZone:" + r.zone;
        EXPECT_EQ(Logged(), (std::vector<std::string>{"GetLocalServer new timeZone:" + tail,
                                                      "GetLocalServer timeZone:" + tail}));
        EXPECT_EQ(prefs->GetData(PModule::MPlayerPrefs::LocalServerZone), r.zone);
    }
    prefs->DeleteKey(PModule::MPlayerPrefs::LocalServerZone);
    w.Wall().SetOffset(8 * 3600);
    EXPECT_EQ(device->GetLocalServer(), "asia");
    w.Wall().SetOffset(-5 * 3600);
    console.Clear();
    EXPECT_EQ(device->GetLocalServer(), "asia");
    EXPECT_EQ(Logged(), std::vector<std::string>{"GetLocalServer timeZone:-5,serverZone:asia"});
}

TEST_F(Device, TeardownDropsTheReportFunctions) {
    auto reports = std::make_shared<Reports>();
    device->PingStart("10.0.0.1", PingTable(reports), 1.0f, 500);
    device->OnDestroySlt();
    EXPECT_FALSE(device->onChangePing);
    EXPECT_FALSE(device->onChangeBattery);
}

}  // namespace
