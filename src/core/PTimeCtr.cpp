#include "core/PTimeCtr.h"

#include <limits>
#include <unordered_map>

#include "base/Bind.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kSecPerDay = 86400;
// Unix seconds of 0001-01-01T00:00:00 and of 9999-12-31T23:59:59, the dates' range.
constexpr std::int64_t kMinUnixSec = -62135596800;
constexpr std::int64_t kMaxUnixSec = 253402300799;

// The stores are process-wide: every instance of the controller sees the same timers.
std::unordered_map<std::string, std::int64_t>& Starts() {
    static std::unordered_map<std::string, std::int64_t> starts;
    return starts;
}
std::unordered_map<std::string, base::DictPtr>& Series() {
    static std::unordered_map<std::string, base::DictPtr> series;
    return series;
}

const engine::WallClock& Wall() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->GetWallClock();
    static const engine::SystemWallClock system;
    return system;
}

double RealNow() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->GetClock().Now();
    static const engine::SystemClock system;
    return system.Now();
}

std::int64_t SecToMs(std::int64_t sec) {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1000;
    if (sec > kLimit) return kLimit * 1000;
    if (sec < -kLimit) return -kLimit * 1000;
    return sec * 1000;
}

std::string_view FormatOrDefault(std::string_view format) {
    return format.empty() ? std::string_view(PTimeCtr::kDefaultDateFormat) : format;
}

std::string DateTextOfMs(std::int64_t ms, std::string_view format, int type) {
    base::DateParts d = type == 1
                            ? base::DateFromUnixMs(ms, 0, base::DateZone::Utc)
                            : base::DateFromUnixMs(ms, Wall().LocalOffsetSeconds(ms), base::DateZone::Local);
    return base::FormatDate(d, FormatOrDefault(format));
}

std::int64_t UtcMsOf(const base::DateParts& date) {
    if (date.zone != base::DateZone::Unset) return base::ToUnixMs(date);
    // A date without a zone is read as local time, at the offset in force on that day.
    base::DateParts asUtc = date;
    asUtc.zone = base::DateZone::Utc;
    const std::int64_t naive = base::ToUnixMs(asUtc);
    int offset = Wall().LocalOffsetSeconds(naive);
    offset = Wall().LocalOffsetSeconds(naive - offset * std::int64_t{1000});
    return naive - offset * std::int64_t{1000};
}

std::int64_t NowIn(bool isMs) {
    return isMs ? PTimeCtr::GetTimeStampMSec() : PTimeCtr::GetTimeStampSec();
}

}  // namespace

std::int64_t PTimeCtr::GetTimeStampSec() {
    return Wall().NowUnixMs() / 1000;
}

std::int64_t PTimeCtr::GetTimeStampMSec() {
    return Wall().NowUnixMs();
}

std::int64_t PTimeCtr::GetTimeStampSec(const base::DateParts& date) {
    return UtcMsOf(date) / 1000;
}

std::int64_t PTimeCtr::GetTimeStampMSec(const base::DateParts& date) {
    return UtcMsOf(date);
}

std::int64_t PTimeCtr::GetTimeStampSec(int h, int m, int s, std::int64_t t) {
    if (t == -1) t = GetTimeStampSec();
    return t - t % kSecPerDay + h * std::int64_t{3600} + m * std::int64_t{60} + s;
}

std::int64_t PTimeCtr::GetTimeStampMSec(int h, int m, int s, int ms, std::int64_t t) {
    if (t == -1) t = GetTimeStampMSec();
    return t - t % kMsPerDay + h * std::int64_t{3600000} + m * std::int64_t{60000} + s * std::int64_t{1000} +
           ms;
}

double PTimeCtr::GetTimeZoneOffset() {
    return Wall().LocalOffsetSeconds(Wall().NowUnixMs());
}

std::string PTimeCtr::GetDateSec(std::int64_t timeStamp, std::string_view format, int type) {
    const std::int64_t ms = timeStamp == -1 ? Wall().NowUnixMs() : SecToMs(timeStamp);
    return DateTextOfMs(ms, format, type);
}

std::string PTimeCtr::GetDateMSec(std::int64_t timeStamp, std::string_view format, int type) {
    const std::int64_t ms = timeStamp == -1 ? Wall().NowUnixMs() : timeStamp;
    return DateTextOfMs(ms, format, type);
}

std::string PTimeCtr::GetDateString(std::optional<std::string_view> timeStamp, std::string_view format) {
    if (!timeStamp) return DateTextOfMs(Wall().NowUnixMs(), format, 2);
    std::int64_t sec = 0;
    if (!base::TryParseInt64(*timeStamp, sec))
        throw PTimeCtrError("The time stamp is not a whole number: \"" + std::string(*timeStamp) + "\"");
    if (sec < kMinUnixSec - kSecPerDay || sec > kMaxUnixSec + kSecPerDay)
        throw PTimeCtrError("Time stamp out of the range of dates: " + std::string(*timeStamp));
    const std::int64_t ms = sec * 1000;
    const int offset = Wall().LocalOffsetSeconds(ms);
    const std::int64_t local = sec + offset;
    if (local < kMinUnixSec || local > kMaxUnixSec)
        throw PTimeCtrError("Time stamp out of the range of dates: " + std::string(*timeStamp));
    return base::FormatDate(base::DateFromUnixMs(ms, offset, base::DateZone::Local), FormatOrDefault(format));
}

void PTimeCtr::OutputTime(const std::function<void()>& cb) {
    const double start = RealNow();
    if (cb) cb();
    const double elapsedMs = (RealNow() - start) * 1000.0;
    PDebug::Log("共耗时{0}毫秒", elapsedMs);
}

std::int64_t PTimeCtr::DebugTimeStart(const std::string& key, bool showLog, bool isMs,
                                      const std::string& suffix) {
    const std::int64_t t = NowIn(isMs);
    Starts()[key] = t;
    if (showLog) PDebug::Log("DebugTimeStart:" + key + " " + suffix);
    return t;
}

std::int64_t PTimeCtr::DebugTime(const std::string& key, bool showLog, bool isMs, const std::string& suffix) {
    const std::int64_t t = NowIn(isMs);
    auto [it, added] = Starts().try_emplace(key, t);
    const std::int64_t d = added ? 0 : t - it->second;
    if (showLog) PDebug::Log("DebugTime " + key + " " + suffix + " : " + std::to_string(d));
    it->second = t;
    return d;
}

std::int64_t PTimeCtr::DebugTimeStartSeries(const std::string& key, bool showLog, bool isMs) {
    const std::int64_t t = DebugTimeStart(key, showLog, isMs, "");
    base::DictPtr& series = Series()[key];
    if (series)
        series->Clear();
    else
        series = std::make_shared<base::Dict>();
    series->Set(key + "_Start", base::Value(t));
    return t;
}

std::int64_t PTimeCtr::DebugTimeSeries(const std::string& key, std::string_view subKey, bool showLog,
                                       bool isMs) {
    const std::int64_t d = DebugTime(key, showLog, isMs, "");
    base::DictPtr& series = Series()[key];
    if (!series) {
        series = std::make_shared<base::Dict>();
        series->Set(key + "_Start", base::Value(d));
        return d;
    }
    // An entry that exists already is kept, whether it was named by a sub-key or numbered.
    std::string name = subKey.empty() ? key + "_" + std::to_string(series->Size()) : std::string(subKey);
    if (!series->Contains(name)) series->Append(std::move(name), base::Value(d));
    return d;
}

std::int64_t PTimeCtr::GetDebugTimeBeginTime(const std::string& key) const {
    auto it = Series().find(key);
    if (it == Series().end()) return 0;
    const base::Value* start = it->second->Find(key + "_Start");
    return start ? start->AsInt64() : 0;
}

base::DictPtr PTimeCtr::GetDebugTimeSeries(const std::string& key) const {
    auto it = Series().find(key);
    return it == Series().end() ? nullptr : it->second;
}

std::optional<std::string> PTimeCtr::GetDebugTimeSeriesStr(const std::string& key) const {
    base::DictPtr series = GetDebugTimeSeries(key);
    if (!series) return std::nullopt;
    return PDataParse::JSONStringify(base::Value(series));
}

void PTimeCtr::ClearDebugTime(std::string_view key) {
    if (key.empty()) {
        Starts().clear();
        Series().clear();
        return;
    }
    const std::string k(key);
    Starts().erase(k);
    Series().erase(k);
}

void PTimeCtr::OnDestroySlt() {
    ClearDebugTime();
    PSlt::OnDestroySlt();
}

}  // namespace PModule

namespace base {

// Dates cross the registry as dictionaries: {year, month, day, hour, minute, second,
// millisecond, zone}, zone "Utc", "Local" or "Unset" (or 1, 2, 0).
template <>
struct Conv<DateParts> {
    static DateParts From(const Value& v) {
        const DictPtr& d = v.AsDict();
        if (!d) return {};
        auto num = [&](const char* k, int fallback) {
            const Value* f = d->Find(k);
            return f && f->IsNumber() ? static_cast<int>(f->AsInt64()) : fallback;
        };
        DateZone zone = DateZone::Unset;
        if (const Value* k = d->Find("zone")) {
            if (k->IsString())
                zone = k->AsString() == "Utc"     ? DateZone::Utc
                       : k->AsString() == "Local" ? DateZone::Local
                                                  : DateZone::Unset;
            else if (k->IsNumber())
                zone = k->AsInt() == 1 ? DateZone::Utc : k->AsInt() == 2 ? DateZone::Local : DateZone::Unset;
        }
        return MakeDate(num("year", 1), num("month", 1), num("day", 1), num("hour", 0), num("minute", 0),
                        num("second", 0), num("millisecond", 0), 0, zone);
    }
    static Value To(const DateParts& p) {
        static const char* const zones[] = {"Unset", "Utc", "Local"};
        return MakeDict({{"year", p.year},
                         {"month", p.month},
                         {"day", p.day},
                         {"hour", p.hour},
                         {"minute", p.minute},
                         {"second", p.second},
                         {"millisecond", p.Millisecond()},
                         {"zone", zones[static_cast<int>(p.zone)]}});
    }
    static TypeRef Type() { return detail::NamedRef<DateParts>(); }
};

}  // namespace base

namespace PModule {

void PTimeCtr::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using V = base::Value;
    base::TypeRegistry::Instance().Add("base.Date", base::TypeKind::Record, &typeid(base::DateParts), "base");
    base::ClassBuilder<PTimeCtr>("PModule.PTimeCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Static("GetTimeStampSec", [] { return GetTimeStampSec(); })
        .Static("GetTimeStampSec", [](base::DateParts date) { return GetTimeStampSec(date); })
        .Params({"date"})
        .Static("GetTimeStampSec",
                [](int h, int m, int s, std::int64_t t) { return GetTimeStampSec(h, m, s, t); },
                {0, 0, std::int64_t{-1}})
        .Params({"h", "m", "s", "t"})
        .Static("GetTimeStampMSec", [] { return GetTimeStampMSec(); })
        .Static("GetTimeStampMSec", [](base::DateParts date) { return GetTimeStampMSec(date); })
        .Params({"date"})
        .Static("GetTimeStampMSec",
                [](int h, int m, int s, int ms, std::int64_t t) { return GetTimeStampMSec(h, m, s, ms, t); },
                {0, 0, 0, std::int64_t{-1}})
        .Params({"h", "m", "s", "ms", "t"})
        .Static("GetTimeZoneOffset", &PTimeCtr::GetTimeZoneOffset)
        .Static("GetDateSec",
                [](std::int64_t timeStamp, std::string format, int type) {
                    return GetDateSec(timeStamp, format, type);
                },
                {std::int64_t{-1}, V(), 1})
        .Params({"timeStamp", "format", "type"})
        .Static("GetDateMSec",
                [](std::int64_t timeStamp, std::string format, int type) {
                    return GetDateMSec(timeStamp, format, type);
                },
                {std::int64_t{-1}, V(), 1})
        .Params({"timeStamp", "format", "type"})
        .Static("GetDateString",
                [](V timeStamp, std::string format) {
                    if (timeStamp.IsNull()) return GetDateString(std::nullopt, format);
                    return GetDateString(std::string_view(base::ToText(timeStamp)), format);
                },
                {V(), V()})
        .Params({"timeStamp", "format"})
        .Static("OutputTime", [](std::function<void()> cb) { OutputTime(cb); })
        .Params({"cb"})
        .Method("DebugTimeStart",
                [](PTimeCtr& self, std::string key, bool showLog, bool isMs, std::string suffix) {
                    return self.DebugTimeStart(key, showLog, isMs, suffix);
                },
                {true, true, ""})
        .Params({"key", "showLog", "isMs", "suffix"})
        .Method("DebugTime",
                [](PTimeCtr& self, std::string key, bool showLog, bool isMs, std::string suffix) {
                    return self.DebugTime(key, showLog, isMs, suffix);
                },
                {true, true, ""})
        .Params({"key", "showLog", "isMs", "suffix"})
        .Method("DebugTimeStartSeries",
                [](PTimeCtr& self, std::string key, bool showLog, bool isMs) {
                    return self.DebugTimeStartSeries(key, showLog, isMs);
                },
                {true, true})
        .Params({"key", "showLog", "isMs"})
        .Method("DebugTimeSeries",
                [](PTimeCtr& self, std::string key, std::string subKey, bool showLog, bool isMs) {
                    return self.DebugTimeSeries(key, subKey, showLog, isMs);
                },
                {V(), true, true})
        .Params({"key", "subKey", "showLog", "isMs"})
        .Method("GetDebugTimeBeginTime", &PTimeCtr::GetDebugTimeBeginTime)
        .Params({"key"})
        .Method("GetDebugTimeSeries", &PTimeCtr::GetDebugTimeSeries)
        .Params({"key"})
        .Method("GetDebugTimeSeriesStr",
                [](PTimeCtr& self, std::string key) {
                    auto s = self.GetDebugTimeSeriesStr(key);
                    return s ? V(*s) : V();
                })
        .Params({"key"})
        .Method("ClearDebugTime", [](PTimeCtr& self, std::string key) { self.ClearDebugTime(key); }, {V()})
        .Params({"key"})
        .Method("OnDestroySlt", &PTimeCtr::OnDestroySlt);
}

}  // namespace PModule
