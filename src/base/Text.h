#pragma once

// Text conversions, independent of any locale: composite formatting, number and boolean texts,
// number parsing, UTF-16 counting and custom date formats.
// Every function here is total: bad input gives a defined text or false, never an exception.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/Value.h"

namespace base {

// For callers that must report a malformed composite format as an error of its own.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- composite formatting: "{index[,alignment][:format]}", "{{" and "}}" ----

// Formats the items. An item that is malformed, whose index has no argument or whose format does
// not apply to its number stays in the output exactly as written.
std::string Format(std::string_view fmt, std::span<const Value> args);
// The argument list's elements are the arguments; a null list gives none.
std::string Format(std::string_view fmt, const Args& args);
// As Format; false when some item was left as written (the text is still produced).
bool TryFormat(std::string_view fmt, std::span<const Value> args, std::string& out);
bool TryFormat(std::string_view fmt, const Args& args, std::string& out);

namespace detail {
template <class A>
inline constexpr bool kIsArgList =
    std::is_convertible_v<A, std::span<const Value>> || std::is_same_v<std::remove_cvref_t<A>, Args>;
}

template <class... A>
requires(!(sizeof...(A) == 1 && (detail::kIsArgList<A> && ...))) std::string
    Format(std::string_view fmt, A&&... a) {
    const Value args[] = {Value(std::forward<A>(a))..., Value()};
    return Format(fmt, std::span<const Value>(args, sizeof...(A)));
}

// ---- values as text ----

// The default text of a value: "" for null, "True"/"False", decimal integers, round-trip doubles,
// strings as they are, and the registered type name for containers, objects and functions.
std::string ToText(const Value& v);
// With a standard or custom numeric format ("F2", "X8", "#,##0.00"). Formats apply to numbers
// only; other values give their default text.
std::string ToText(const Value& v, std::string_view format);
// False (and `out` untouched) when the format is not valid for the number, as "D2" on a double.
bool TryToText(const Value& v, std::string_view format, std::string& out);

// The shortest text that reads back as the same double: "5", "0.1", "1E-05", "1E+17", "-0".
std::string FormatRoundTrip(double d);
// The same for single precision: 0.1f gives "0.1".
std::string FormatFloat(float f);
std::string FormatFloat(float f, std::string_view format);

std::string BoolText(bool b);

// ---- parsing, independent of any locale ----

// "true"/"false" in any case, blanks around allowed.
bool TryParseBool(std::string_view s, bool& out);
// Optional blanks around, an optional sign, decimal digits; false on overflow.
bool TryParseInt32(std::string_view s, std::int32_t& out);
bool TryParseInt64(std::string_view s, std::int64_t& out);
// Optional blanks, sign, digits with a point, an exponent; also "NaN", "Infinity", "-Infinity".
// Out-of-range magnitudes give infinity or zero.
bool TryParseDouble(std::string_view s, double& out);

// ---- UTF-8 and UTF-16 ----
// Ill-formed UTF-8 decodes with one U+FFFD per maximal ill-formed subsequence, and lone surrogates
// encode as U+FFFD; all functions below agree on that.

std::size_t Utf16Length(std::string_view utf8);
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
// `length` UTF-16 units from `start`, both clamped to the text; a cut surrogate pair gives U+FFFD.
std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length);
bool IsValidUtf8(std::string_view s);
std::string SanitizeUtf8(std::string_view s);
// `s` when it has at most `max` bytes; otherwise its head, cut where a UTF-8 character begins,
// followed by "..." and the full length, so that outside text never fills a log line.
std::string Abbreviate(std::string_view s, std::size_t max = 256);
// Appends `raw` as a JSON string literal: quoted, with the escapes JSON needs, other bytes as they
// are (ill-formed UTF-8 replaced first).
void AppendJsonString(std::string& out, std::string_view raw);

// ---- dates ----

// Whether a date is UTC, local time, or neither said.
enum class DateZone : std::uint8_t { Unset, Utc, Local };

// A calendar date and time of day, with its UTC offset and whether it is UTC or local time.
struct DateParts {
    int year = 1;   // 1..9999
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int fraction = 0;       // 100-nanosecond units within the second, 0..9999999
    int dayOfWeek = 1;      // 0 = Sunday; 0001-01-01 was a Monday
    int offsetMinutes = 0;  // local time minus UTC
    DateZone zone = DateZone::Unset;

    int Millisecond() const { return fraction / 10000; }
};

// The local time of a Unix time in milliseconds at a UTC offset (truncated to whole minutes);
// clamped to the years 1..9999.
DateParts DateFromUnixMs(std::int64_t unixMs, int offsetSeconds, DateZone zone = DateZone::Local);
// A date from its fields (not normalised; the milliseconds are clamped to 0..999); the day of the
// week is computed.
DateParts MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   int millisecond = 0, int offsetMinutes = 0, DateZone zone = DateZone::Unset);
std::int64_t ToUnixMs(const DateParts& d);

// Custom date formats ("yyyy-MM-dd HH:mm:ss.fff", "[HH:mm:ss:fff] ", "ddd, MMM d") and the
// one-letter standard ones ("d", "G", "o", "s", "u", ...). English names, ":" and "/" separators.
std::string FormatDate(const DateParts& d, std::string_view fmt);

// Every occurrence of `from` (not empty) replaced by `to`, left to right, without rescanning
// what was put in.
inline std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace base
