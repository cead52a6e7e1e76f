#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/device/Pinger.h"
#include "engine/object/Routine.h"

namespace PModule {

// The device and its connection: a network monitor that pings a server at an interval, one-shot
// pings of one or several servers, a battery monitor, a frames-per-second meter, a TCP port probe
// and the server zone chosen once from the phone's time zone. The monitors and the meter run on
// the routine controller, on the main thread.
class PDeviceCtr : public PSlt {
public:
    using PingCb = std::function<void(int status, int ping)>;
    using BatteryCb = std::function<void(int status, const std::string& level)>;
    using PingResultCb = std::function<void(int ping, const std::string& ip)>;
    using PingMultiCb = std::function<void(int index, int ping)>;

    // `luaSrc` is the script's table: its "onChangePing" becomes the report function (a table
    // without one clears it; no table keeps the current one).
    void PingStart(const std::string& ip, const base::Value& luaSrc, float delay, int overTime);
    void PingStop();
    int GetNetStatus() const { return netStatus; }
    int GetPingNum() const { return pingNum; }
    // One ping with a 3000 ms limit: the milliseconds to the frame on which it was seen answered,
    // or -1.
    void PingSingle(const std::string& ip, PingResultCb callback);
    // Pings every address and reports the fastest that answered (position, time); when none did,
    // the one whose failure came first, with -1. An empty list never reports.
    void PingMulti(const std::vector<std::string>& ips, PingMultiCb callback);

    void BatteryStart(const base::Value& luaSrc, float delay);
    void BatteryStop();
    double GetBatteryLevel();
    int GetBatteryStatus();

    void FpsStart(float fpsDt);
    void FpsStop();
    int GetFps() const { return fps; }

    // Whether a TCP connection to the address (IPv4, no name resolution) is established within
    // `timeout` seconds. Blocks for up to that long. A text that is no IP address throws
    // std::invalid_argument.
    bool CheckPortEnable(const std::string& ip, int port, float timeout);

    // "asia" or "us", chosen at the first call from the UTC offset and kept in the preferences.
    std::string GetLocalServer();

    // The routines that the operations above start.
    engine::Routine Ping(std::string ip, float delay, int overTime);
    engine::Routine Battery(float delay);
    engine::Routine PingSingleEnum(std::shared_ptr<engine::Ping> p, std::int64_t t, PingResultCb callback);

    void OnDestroySlt() override;

    // The battery level in hundredths, halves to even, as the shortest text ("1", "0.5", "0.57").
    static double RoundLevel(float level);

    int netStatus = 0;
    int pingNum = 0;
    std::uint32_t pingCrtId = 0;
    PingCb onChangePing;
    float batteryLevel = 0;
    std::uint32_t batteryCrtId = 0;
    BatteryCb onChangeBattery;
    std::uint32_t fpsUpdateId = 0;
    float fpsTimeStart = 0;
    int fpsFrames = 0;
    int fps = 0;
};

void RegisterDeviceTypes();

}  // namespace PModule
