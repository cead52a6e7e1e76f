#include "base/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "base/TextDetail.h"
#include "base/TypeRegistry.h"

namespace base {

using namespace textdetail;

namespace {

// ======================================================================================
// Dates
// ======================================================================================

constexpr std::int64_t kMsPerDay = 86400000;

std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int WeekdayOf(std::int64_t days) {
    return static_cast<int>(((days % 7) + 11) % 7);
}  // day 0 was a Thursday

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthAbbr[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbr[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Out-of-range fields still pick a name instead of reading past the table.
std::size_t NameIndex(int i, int count) {
    return static_cast<std::size_t>(i < 0 ? 0 : i >= count ? count - 1 : i);
}

// A negative field prints as 0 rather than as a huge unsigned number.
void AppendField(std::string& out, int value, int minDigits) {
    AppendPadded(out, static_cast<std::uint64_t>(std::max(value, 0)), minDigits);
}

int RepeatCount(std::string_view f, std::size_t i) {
    std::size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    return static_cast<int>(j - i);
}

int EffectiveOffset(const DateParts& d) {
    return d.zone == DateZone::Utc ? 0 : d.offsetMinutes;
}

void AppendOffset(std::string& out, int minutes, int tokenLen) {
    out.push_back(minutes < 0 ? '-' : '+');
    int a = std::abs(minutes);
    AppendPadded(out, static_cast<std::uint64_t>(a / 60), tokenLen <= 1 ? 1 : 2);
    if (tokenLen >= 3) {
        out.push_back(':');
        AppendPadded(out, static_cast<std::uint64_t>(a % 60), 2);
    }
}

// Literal text between quotes; a backslash inside escapes the next character.
std::size_t AppendQuoted(std::string& out, std::string_view f, std::size_t i) {
    char quote = f[i];
    std::size_t j = i + 1;
    while (j < f.size()) {
        char ch = f[j++];
        if (ch == quote) break;
        if (ch == '\\' && j < f.size()) ch = f[j++];
        out.push_back(ch);
    }
    return j - i;
}

void FormatCustomDate(std::string& out, const DateParts& d, std::string_view f) {
    std::size_t i = 0;
    while (i < f.size()) {
        char ch = f[i];
        int n = 1;
        switch (ch) {
            case 'g':
                n = RepeatCount(f, i);
                out.append("A.D.");
                break;
            case 'h': {
                n = RepeatCount(f, i);
                int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
                AppendField(out, h12, std::min(n, 2));
                break;
            }
            case 'H':
                n = RepeatCount(f, i);
                AppendField(out, d.hour, std::min(n, 2));
                break;
            case 'm':
                n = RepeatCount(f, i);
                AppendField(out, d.minute, std::min(n, 2));
                break;
            case 's':
                n = RepeatCount(f, i);
                AppendField(out, d.second, std::min(n, 2));
                break;
            case 'f':
            case 'F': {
                n = RepeatCount(f, i);
                if (n > 7) {
                    out.append(f.substr(i, static_cast<std::size_t>(n)));  // more digits than exist
                    break;
                }
                int frac = d.fraction < 0 ? 0 : d.fraction > 9999999 ? 9999999 : d.fraction;
                for (int k = n; k < 7; ++k) frac /= 10;
                int digits = n;
                if (ch == 'F') {
                    while (digits > 0 && frac % 10 == 0) {
                        frac /= 10;
                        --digits;
                    }
                }
                if (digits > 0)
                    AppendPadded(out, static_cast<std::uint64_t>(frac), digits);
                else if (!out.empty() && out.back() == '.')
                    out.pop_back();  // no fraction, so no separator before it either
                break;
            }
            case 't': {
                n = RepeatCount(f, i);
                const char* designator = d.hour < 12 ? "AM" : "PM";
                out.append(designator, n == 1 ? 1 : 2);
                break;
            }
            case 'd':
                n = RepeatCount(f, i);
                if (n <= 2)
                    AppendField(out, d.day, n);
                else
                    out.append((n == 3 ? kDayAbbr : kDayNames)[NameIndex(d.dayOfWeek, 7)]);
                break;
            case 'M':
                n = RepeatCount(f, i);
                if (n <= 2)
                    AppendField(out, d.month, n);
                else
                    out.append((n == 3 ? kMonthAbbr : kMonthNames)[NameIndex(d.month - 1, 12)]);
                break;
            case 'y': {
                n = RepeatCount(f, i);
                int year = std::max(d.year, 0);
                AppendField(out, n <= 2 ? year % 100 : year, n);
                break;
            }
            case 'z':
                n = RepeatCount(f, i);
                AppendOffset(out, EffectiveOffset(d), n);
                break;
            case 'K':
                if (d.zone == DateZone::Utc)
                    out.push_back('Z');
                else if (d.zone == DateZone::Local)
                    AppendOffset(out, d.offsetMinutes, 3);
                break;
            case ':':
                out.push_back(':');
                break;
            case '/':
                out.push_back('/');
                break;
            case '\'':
            case '"':
                n = static_cast<int>(AppendQuoted(out, f, i));
                break;
            case '%':
                // "%d" is the one-letter custom format "d", not the standard one.
                if (i + 1 < f.size() && f[i + 1] != '%') {
                    FormatCustomDate(out, d, f.substr(i + 1, 1));
                    n = 2;
                } else {
                    out.push_back('%');
                }
                break;
            case '\\':
                if (i + 1 < f.size()) {
                    out.push_back(f[i + 1]);
                    n = 2;
                } else {
                    out.push_back('\\');
                }
                break;
            default:
                out.push_back(ch);
                break;
        }
        i += static_cast<std::size_t>(n);
    }
}

std::string_view StandardDatePattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

}  // namespace

DateParts DateFromUnixMs(std::int64_t unixMs, int offsetSeconds, DateZone zone) {
    static const std::int64_t kMinMs = DaysFromCivil(1, 1, 1) * kMsPerDay;
    static const std::int64_t kMaxMs = DaysFromCivil(10000, 1, 1) * kMsPerDay - 1;
    int offsetMinutes = offsetSeconds / 60;
    std::int64_t local = std::clamp(unixMs, kMinMs - 2 * kMsPerDay, kMaxMs + 2 * kMsPerDay);
    local = std::clamp(local + offsetMinutes * std::int64_t{60000}, kMinMs, kMaxMs);
    std::int64_t days = FloorDiv(local, kMsPerDay);
    std::int64_t msOfDay = local - days * kMsPerDay;
    DateParts d;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(msOfDay / 3600000);
    d.minute = static_cast<int>(msOfDay / 60000 % 60);
    d.second = static_cast<int>(msOfDay / 1000 % 60);
    d.fraction = static_cast<int>(msOfDay % 1000) * 10000;
    d.dayOfWeek = WeekdayOf(days);
    d.offsetMinutes = offsetMinutes;
    d.zone = zone;
    return d;
}

DateParts MakeDate(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   int offsetMinutes, DateZone zone) {
    DateParts d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.fraction = std::clamp(millisecond, 0, 999) * 10000;
    d.dayOfWeek = WeekdayOf(DaysFromCivil(year, month, day));
    d.offsetMinutes = offsetMinutes;
    d.zone = zone;
    return d;
}

std::int64_t ToUnixMs(const DateParts& d) {
    std::int64_t ms = DaysFromCivil(d.year, d.month, d.day) * kMsPerDay;
    ms += ((d.hour * std::int64_t{60} + d.minute) * 60 + d.second) * 1000 + d.fraction / 10000;
    return ms - EffectiveOffset(d) * std::int64_t{60000};
}

std::string FormatDate(const DateParts& d, std::string_view fmt) {
    std::string out;
    if (fmt.empty()) fmt = "G";
    if (fmt.size() == 1) {
        std::string_view pattern = StandardDatePattern(fmt[0]);
        if (!pattern.empty()) {
            if (fmt[0] == 'U' && d.zone != DateZone::Utc) {
                DateParts utc = DateFromUnixMs(ToUnixMs(d), 0, DateZone::Utc);
                utc.fraction = d.fraction;
                FormatCustomDate(out, utc, pattern);
            } else {
                FormatCustomDate(out, d, pattern);
            }
            return out;
        }
    }
    FormatCustomDate(out, d, fmt);
    return out;
}

}  // namespace base
