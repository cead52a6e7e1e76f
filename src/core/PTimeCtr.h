#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Text.h"
#include "base/Value.h"
#include "core/PSlt.h"

namespace PModule {

// Raised by GetDateString for a time stamp text that is not a whole number of seconds, or whose
// date lies outside the years 1 to 9999.
class PTimeCtrError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Unix time stamps (UTC, truncated toward zero), day times, date texts and the zone offset, all
// from the engine's calendar clock; and named debug timers and timer series.
class PTimeCtr : public PSlt {
public:
    static constexpr const char* kDefaultDateFormat = "yy/MM/dd-HH:mm:ss.ff";

    static std::int64_t GetTimeStampSec();
    static std::int64_t GetTimeStampMSec();
    // The date converted to UTC first: a local or unspecified date is read in the local zone.
    static std::int64_t GetTimeStampSec(const base::DateParts& date);
    static std::int64_t GetTimeStampMSec(const base::DateParts& date);
    // h:m:s of the UTC day that holds `t` (seconds; -1 means now).
    static std::int64_t GetTimeStampSec(int h, int m = 0, int s = 0, std::int64_t t = -1);
    // The same in milliseconds (`t` in milliseconds; -1 means now).
    static std::int64_t GetTimeStampMSec(int h, int m = 0, int s = 0, int ms = 0, std::int64_t t = -1);
    // Seconds east of Greenwich, now.
    static double GetTimeZoneOffset();

    // The date of a time stamp (-1 means now); `type` 1 in UTC, any other value in local time.
    // An empty format means kDefaultDateFormat.
    static std::string GetDateSec(std::int64_t timeStamp = -1, std::string_view format = {}, int type = 1);
    static std::string GetDateMSec(std::int64_t timeStamp = -1, std::string_view format = {}, int type = 1);
    // The local date of a time stamp in seconds given as text; no text means now. Throws
    // PTimeCtrError when the text is not a whole number.
    static std::string GetDateString(std::optional<std::string_view> timeStamp = std::nullopt,
                                     std::string_view format = {});
    // Runs `cb` under a stopwatch on the engine's real-time clock and logs "共耗时{0}毫秒".
    static void OutputTime(const std::function<void()>& cb);

    // Debug timers. Values are milliseconds with `isMs`, else seconds.
    std::int64_t DebugTimeStart(const std::string& key, bool showLog = true, bool isMs = true,
                                const std::string& suffix = "");
    std::int64_t DebugTime(const std::string& key, bool showLog = true, bool isMs = true,
                           const std::string& suffix = "");
    std::int64_t DebugTimeStartSeries(const std::string& key, bool showLog = true, bool isMs = true);
    // A lap of the series: named "<key>_<n>" without a sub-key, else the sub-key.
    std::int64_t DebugTimeSeries(const std::string& key, std::string_view subKey = {}, bool showLog = true,
                                 bool isMs = true);
    std::int64_t GetDebugTimeBeginTime(const std::string& key) const;
    // The series itself (entry name → int64 value, in order), or null.
    base::DictPtr GetDebugTimeSeries(const std::string& key) const;
    // The series as JSON object text, or nothing when there is no such series.
    std::optional<std::string> GetDebugTimeSeriesStr(const std::string& key) const;
    // Forgets one timer and its series; an empty key forgets all of them.
    void ClearDebugTime(std::string_view key = {});

    void OnDestroySlt() override;

    static void RegisterTypes();
};

}  // namespace PModule
