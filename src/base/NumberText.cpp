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
// Numbers: a decimal digit string with a scale, which every number format works on.
// ======================================================================================

struct Num {
    std::string digits;  // no leading or trailing zeros; empty for zero
    int scale = 0;       // the value is 0.digits x 10^scale
    bool negative = false;
    bool floating = false;  // a floating-point source keeps the sign of a zero result
};

void Trim(Num& n) {
    std::size_t lead = n.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    n.digits.erase(0, lead);
    n.scale -= static_cast<int>(lead);
    n.digits.resize(n.digits.find_last_not_of('0') + 1);
}

// Reads std::to_chars output ("123.45", "1.2345e+02", "5e-07").
void ReadChars(std::string_view s, Num& n) {
    n.digits.clear();
    int point = -1;
    std::size_t i = 0;
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] == '.')
            point = static_cast<int>(n.digits.size());
        else
            n.digits.push_back(s[i]);
    }
    int exp = 0;
    if (i + 1 < s.size()) {
        std::size_t j = i + 1;
        bool neg = s[j] == '-';
        if (s[j] == '+' || s[j] == '-') ++j;
        std::from_chars(s.data() + j, s.data() + s.size(), exp);
        if (neg) exp = -exp;
    }
    if (point < 0) point = static_cast<int>(n.digits.size());
    n.scale = point + exp;
    Trim(n);
}

enum class Cut { Shortest, Significant, Fraction };

// Exact decimal digits of a finite value, correctly rounded (ties to even) at the cut.
template <class F>
Num FloatDigits(F v, Cut cut, int count) {
    Num n;
    n.floating = true;
    n.negative = std::signbit(v);
    F a = std::fabs(v);
    if (a == 0) return n;
    std::string buf(static_cast<std::size_t>(340 + count), '\0');
    char* b = buf.data();
    char* e = b + buf.size();
    std::to_chars_result r{};
    switch (cut) {
        case Cut::Shortest:
            r = std::to_chars(b, e, a, std::chars_format::scientific);
            break;
        case Cut::Significant:
            r = std::to_chars(b, e, a, std::chars_format::scientific, count - 1);
            break;
        case Cut::Fraction:
            r = std::to_chars(b, e, a, std::chars_format::fixed, count);
            break;
    }
    ReadChars(std::string_view(b, static_cast<std::size_t>(r.ptr - b)), n);
    return n;
}

std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

Num IntDigits(std::int64_t v) {
    Num n;
    n.negative = v < 0;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, Magnitude(v));
    n.digits.assign(buf, r.ptr);
    n.scale = static_cast<int>(n.digits.size());
    Trim(n);
    if (n.digits.empty()) n.negative = false;
    return n;
}

// Keeps `pos` digits. Digits that are already correctly rounded are only cut; others round half
// away from zero on the digit string.
void RoundNumber(Num& n, int pos, bool correctlyRounded) {
    std::string& d = n.digits;
    int len = static_cast<int>(d.size());
    int i = std::clamp(pos, 0, len);
    if (i == pos && i < len && !correctlyRounded && d[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && d[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++d[static_cast<std::size_t>(i - 1)];
        } else {
            ++n.scale;
            d[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && d[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    d.resize(static_cast<std::size_t>(i));
    if (i == 0) {
        if (!n.floating) n.negative = false;
        n.scale = 0;
    }
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out.push_back(expChar);
    if (value < 0) {
        out.push_back('-');
        value = -value;
    } else if (positiveSign) {
        out.push_back('+');
    }
    AppendPadded(out, static_cast<std::uint64_t>(value), minDigits);
}

// The integer part (grouped by three when asked) and `decimals` fractional digits.
void AppendFixed(std::string& out, const Num& n, int decimals, bool group) {
    const std::string& d = n.digits;
    std::size_t cur = 0;
    int digPos = n.scale;
    if (digPos > 0) {
        for (int left = digPos - 1; left >= 0; --left) {
            out.push_back(cur < d.size() ? d[cur++] : '0');
            if (group && left > 0 && left % 3 == 0) out.push_back(',');
        }
    } else {
        out.push_back('0');
    }
    if (decimals <= 0) return;
    out.push_back('.');
    if (digPos < 0) {
        int zeros = std::min(-digPos, decimals);
        out.append(static_cast<std::size_t>(zeros), '0');
        decimals -= zeros;
    }
    for (; decimals > 0; --decimals) out.push_back(cur < d.size() ? d[cur++] : '0');
}

void AppendGeneral(std::string& out, const Num& n, int maxDigits, char expChar) {
    const std::string& d = n.digits;
    int digPos = n.scale;
    bool scientific = false;
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t cur = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) out.push_back(cur < d.size() ? d[cur++] : '0');
    } else {
        out.push_back('0');
    }
    if (cur < d.size() || digPos < 0) {
        out.push_back('.');
        for (; digPos < 0; ++digPos) out.push_back('0');
        out.append(d, cur);
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

void AppendScientific(std::string& out, const Num& n, int digits, char expChar) {
    const std::string& d = n.digits;
    std::size_t cur = 0;
    out.push_back(cur < d.size() ? d[cur++] : '0');
    if (digits != 1) out.push_back('.');
    while (--digits > 0) out.push_back(cur < d.size() ? d[cur++] : '0');
    AppendExponent(out, d.empty() ? 0 : n.scale - 1, expChar, 3, true);
}

constexpr std::string_view kCurrencySymbol = "\xC2\xA4";  // the generic currency sign
constexpr std::string_view kPerMille = "\xE2\x80\xB0";

void AppendNumber(std::string& out, const Num& n, int decimals) {
    if (n.negative) out.push_back('-');
    AppendFixed(out, n, decimals, true);
}

void AppendPercent(std::string& out, const Num& n, int decimals) {
    if (n.negative) out.push_back('-');
    AppendFixed(out, n, decimals, true);
    out.append(" %");
}

void AppendCurrency(std::string& out, const Num& n, int decimals) {
    if (n.negative) out.push_back('(');
    out.append(kCurrencySymbol);
    AppendFixed(out, n, decimals, true);
    if (n.negative) out.push_back(')');
}

// ---- custom numeric formats: "0.00", "#,##0", "0.###E+0", "0;(0);zero", "0%" ----

bool IsPerMilleAt(std::string_view f, std::size_t i) {
    return f.substr(i, kPerMille.size()) == kPerMille;
}

// Start of the format section for positive (0), negative (1) or zero (2) numbers; an absent or
// empty section falls back to the first.
std::size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < f.size()) {
        char ch = f[src++];
        if (ch == '\'' || ch == '"') {
            while (src < f.size() && f[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < f.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            return src < f.size() && f[src] != ';' ? src : 0;
        }
    }
    return 0;
}

// What one section of a custom format asks for, read before any digit is written.
struct CustomSection {
    std::size_t start = 0;
    int digitCount = 0;        // '#' and '0' placeholders
    int decimalPos = -1;       // placeholders before the point
    int firstDigit = INT_MAX;  // placeholder index of the first '0'
    int lastDigit = 0;         // placeholder index after the last '0'
    int scaleAdjust = 0;       // powers of ten added by '%', per mille and commas before the point
    bool scientific = false;
    bool thousandSeps = false;
};

CustomSection ReadSection(std::string_view f, std::size_t start) {
    CustomSection s;
    s.start = start;
    int thousandPos = -1, thousandCount = 0;
    std::size_t src = start;
    while (src < f.size() && f[src] != ';') {
        char ch = f[src++];
        switch (ch) {
            case '#':
                ++s.digitCount;
                break;
            case '0':
                if (s.firstDigit == INT_MAX) s.firstDigit = s.digitCount;
                s.lastDigit = ++s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == s.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        s.thousandSeps = true;
                    }
                    thousandPos = s.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                s.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < f.size() && f[src++] != ch) {
                }
                break;
            case '\\':
                if (src < f.size()) ++src;
                break;
            case 'E':
            case 'e':
                if ((src < f.size() && f[src] == '0') ||
                    (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                    while (++src < f.size() && f[src] == '0') {
                    }
                    s.scientific = true;
                }
                break;
            default:
                if (IsPerMilleAt(f, src - 1)) {
                    s.scaleAdjust += 3;
                    src += kPerMille.size() - 1;
                }
                break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (thousandPos >= 0) {
        // Commas right before the point divide by a thousand each.
        if (thousandPos == s.decimalPos)
            s.scaleAdjust -= thousandCount * 3;
        else
            s.thousandSeps = true;
    }
    return s;
}

// Writes one section of a custom format: its placeholders take the number's digits, everything
// else is copied (quoted text, escapes, the exponent and per-mille signs).
class CustomWriter {
public:
    CustomWriter(std::string& out, const Num& n, const CustomSection& s) : out_(out), n_(n), s_(s) {
        firstDigit_ = s.firstDigit < s.decimalPos ? s.decimalPos - s.firstDigit : 0;
        lastDigit_ = s.lastDigit > s.decimalPos ? s.decimalPos - s.lastDigit : 0;
        if (s.scientific) {
            digPos_ = s.decimalPos;
        } else {
            digPos_ = std::max(n.scale, s.decimalPos);
            adjust_ = n.scale - s.decimalPos;
        }
        if (s.thousandSeps) {
            const int numDigits = std::max(firstDigit_, digPos_ + std::min(adjust_, 0));
            for (int g = 3; numDigits > g; g += 3) seps_.push_back(g);
        }
        sepIdx_ = static_cast<int>(seps_.size()) - 1;
    }

    void Write(std::string_view f) {
        std::size_t src = s_.start;
        while (src < f.size() && f[src] != ';') {
            char ch = f[src++];
            if (adjust_ > 0 && (ch == '#' || ch == '0' || ch == '.')) {
                // More integer digits than placeholders: they all go before the first one.
                for (; adjust_ > 0; --adjust_, --digPos_) Digit(NextDigit('0'));
            }
            switch (ch) {
                case '#':
                case '0':
                    Placeholder();
                    break;
                case '.':
                    if (digPos_ != 0 || decimalWritten_) break;
                    if (lastDigit_ < 0 || (s_.decimalPos < s_.digitCount && cur_ < n_.digits.size())) {
                        out_.push_back('.');
                        decimalWritten_ = true;
                    }
                    break;
                case '%':
                    out_.push_back('%');
                    break;
                case ',':
                    break;
                case '\'':
                case '"':
                    while (src < f.size() && f[src] != ch) out_.push_back(f[src++]);
                    if (src < f.size()) ++src;
                    break;
                case '\\':
                    if (src < f.size()) out_.push_back(f[src++]);
                    break;
                case 'E':
                case 'e':
                    Exponent(f, src, ch);
                    break;
                default:
                    if (IsPerMilleAt(f, src - 1)) {
                        out_.append(kPerMille);
                        src += kPerMille.size() - 1;
                    } else {
                        out_.push_back(ch);
                    }
                    break;
            }
        }
    }

private:
    char NextDigit(char otherwise) { return cur_ < n_.digits.size() ? n_.digits[cur_++] : otherwise; }

    void Digit(char c) {
        out_.push_back(c);
        if (s_.thousandSeps && digPos_ > 1 && sepIdx_ >= 0 &&
            digPos_ == seps_[static_cast<std::size_t>(sepIdx_)] + 1) {
            out_.push_back(',');
            --sepIdx_;
        }
    }

    void Placeholder() {
        char c = 0;
        if (adjust_ < 0) {
            ++adjust_;
            c = digPos_ <= firstDigit_ ? '0' : 0;
        } else {
            c = NextDigit(digPos_ > lastDigit_ ? '0' : 0);
        }
        if (c) Digit(c);
        --digPos_;
    }

    // At `src`, just after the 'E' or 'e'.
    void Exponent(std::string_view f, std::size_t& src, char ch) {
        if (!s_.scientific) {
            out_.push_back(ch);
            if (src < f.size() && (f[src] == '+' || f[src] == '-')) out_.push_back(f[src++]);
            while (src < f.size() && f[src] == '0') out_.push_back(f[src++]);
            return;
        }
        bool positiveSign = false;
        int zeros = 0;
        if (src < f.size() && f[src] == '0') {
            ++zeros;
        } else if (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0') {
            positiveSign = f[src] == '+';
        } else {
            out_.push_back(ch);
            return;
        }
        while (++src < f.size() && f[src] == '0') ++zeros;
        AppendExponent(out_, n_.digits.empty() ? 0 : n_.scale - s_.decimalPos, ch, std::min(zeros, 10),
                       positiveSign);
        s_.scientific = false;
    }

    std::string& out_;
    const Num& n_;
    CustomSection s_;
    int firstDigit_ = 0, lastDigit_ = 0;
    int digPos_ = 0, adjust_ = 0;
    std::vector<int> seps_;  // integer positions, counted from the point, that get a separator
    int sepIdx_ = -1;
    std::size_t cur_ = 0;
    bool decimalWritten_ = false;
};

void AppendCustom(std::string& out, Num n, std::string_view f) {
    const std::size_t start = out.size();
    CustomSection s = ReadSection(f, FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0));
    bool zero = n.digits.empty();
    if (!zero) {
        n.scale += s.scaleAdjust;
        RoundNumber(n, s.scientific ? s.digitCount : n.scale + s.digitCount - s.decimalPos, false);
        // A number that rounds to zero takes the zero section when the format has one.
        const std::size_t zeroSection = FindSection(f, 2);
        if (n.digits.empty() && zeroSection != s.start) {
            s = ReadSection(f, zeroSection);
            zero = true;
        }
    }
    if (zero) {
        if (!n.floating) n.negative = false;
        n.scale = 0;
    }
    const bool signFirst = n.negative && s.start == 0;
    if (signFirst && n.scale != 0) out.push_back('-');
    CustomWriter(out, n, s).Write(f);
    if (signFirst && n.scale == 0 && out.size() > start) out.insert(start, 1, '-');
}

// ---- standard numeric formats ----

constexpr int kMaxPrecision = 999;

struct Spec {
    char letter = 'G';
    int precision = -1;  // -1: none given
    bool custom = false;
    bool valid = true;
};

Spec ParseSpec(std::string_view f) {
    Spec s;
    if (f.empty()) return s;
    if (IsAsciiLetter(f[0])) {
        std::size_t i = 1;
        long n = 0;
        while (i < f.size() && IsDigit(f[i])) {
            if (n <= kMaxPrecision) n = n * 10 + (f[i] - '0');
            ++i;
        }
        if (i == f.size()) {
            s.letter = f[0];
            s.precision = i == 1 ? -1 : static_cast<int>(std::min<long>(n, kMaxPrecision + 1));
            s.valid = s.precision <= kMaxPrecision;
            return s;
        }
    }
    s.custom = true;
    return s;
}

template <class F>
bool FormatFloating(F v, std::string_view format, std::string& out) {
    if (std::isnan(v)) {
        out.append("NaN");
        return true;
    }
    if (std::isinf(v)) {
        out.append(v < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    constexpr bool kSingle = std::is_same_v<F, float>;
    Spec s = ParseSpec(format);
    if (!s.valid) return false;
    if (s.custom) {
        // Custom formats see only the leading 15 (single: 7) digits, then round half away from zero.
        AppendCustom(out, FloatDigits(v, Cut::Significant, kSingle ? 7 : 15), format);
        return true;
    }
    int p = s.precision;
    bool lower = s.letter >= 'a';
    switch (ToUpper(s.letter)) {
        case 'R':
            p = -1;
            [[fallthrough]];
        case 'G': {
            Num n;
            int maxDigits;
            if (p <= 0) {
                n = FloatDigits(v, Cut::Shortest, 0);
                // Short numbers stay in fixed notation up to the round-trip digit count.
                maxDigits = std::max(static_cast<int>(n.digits.size()), kSingle ? 9 : 17);
            } else {
                n = FloatDigits(v, Cut::Significant, p);
                maxDigits = p;
            }
            if (n.negative) out.push_back('-');
            AppendGeneral(out, n, maxDigits, lower ? 'e' : 'E');
            return true;
        }
        case 'E': {
            if (p < 0) p = 6;
            Num n = FloatDigits(v, Cut::Significant, p + 1);
            if (n.negative) out.push_back('-');
            AppendScientific(out, n, p + 1, s.letter);
            return true;
        }
        case 'F': {
            if (p < 0) p = 2;
            Num n = FloatDigits(v, Cut::Fraction, p);
            if (n.negative) out.push_back('-');
            AppendFixed(out, n, p, false);
            return true;
        }
        case 'N': {
            if (p < 0) p = 2;
            AppendNumber(out, FloatDigits(v, Cut::Fraction, p), p);
            return true;
        }
        case 'C': {
            if (p < 0) p = 2;
            AppendCurrency(out, FloatDigits(v, Cut::Fraction, p), p);
            return true;
        }
        case 'P': {
            if (p < 0) p = 2;
            Num n = FloatDigits(v, Cut::Fraction, p + 2);
            n.scale += 2;
            RoundNumber(n, n.scale + p, true);
            AppendPercent(out, n, p);
            return true;
        }
        default:
            return false;
    }
}

bool FormatInteger(std::int64_t v, bool is32, std::string_view format, std::string& out) {
    Spec s = ParseSpec(format);
    if (!s.valid) return false;
    if (s.custom) {
        AppendCustom(out, IntDigits(v), format);
        return true;
    }
    int p = s.precision;
    char up = ToUpper(s.letter);
    if ((up == 'G' && p < 1) || up == 'D') {
        if (v < 0) out.push_back('-');
        AppendPadded(out, Magnitude(v), up == 'D' ? p : 0);
        return true;
    }
    if (up == 'X') {
        // Negative numbers show their two's complement at the width of their type.
        std::uint64_t bits = is32 ? static_cast<std::uint32_t>(v) : static_cast<std::uint64_t>(v);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
        auto len = static_cast<int>(r.ptr - buf);
        if (p > len) out.append(static_cast<std::size_t>(p - len), '0');
        for (char* c = buf; c != r.ptr; ++c) out.push_back(s.letter == 'X' ? ToUpper(*c) : *c);
        return true;
    }
    Num n = IntDigits(v);
    switch (up) {
        case 'G':
            RoundNumber(n, p, false);
            if (n.negative) out.push_back('-');
            AppendGeneral(out, n, p, s.letter == 'g' ? 'e' : 'E');
            return true;
        case 'E':
            if (p < 0) p = 6;
            RoundNumber(n, p + 1, false);
            if (n.negative) out.push_back('-');
            AppendScientific(out, n, p + 1, s.letter);
            return true;
        case 'F':
            if (p < 0) p = 2;
            if (n.negative) out.push_back('-');
            AppendFixed(out, n, p, false);
            return true;
        case 'N':
            AppendNumber(out, n, p < 0 ? 2 : p);
            return true;
        case 'C':
            AppendCurrency(out, n, p < 0 ? 2 : p);
            return true;
        case 'P':
            if (p < 0) p = 2;
            n.scale += 2;
            RoundNumber(n, n.scale + p, false);
            AppendPercent(out, n, p);
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace textdetail {

bool AppendValue(std::string& out, const Value& v, std::string_view format) {
    switch (v.Kind()) {
        case ValueKind::Int:
            return FormatInteger(v.AsInt(), true, format, out);
        case ValueKind::Int64:
            return FormatInteger(v.AsInt64(), false, format, out);
        case ValueKind::Double:
            return FormatFloating(v.AsDouble(), format, out);
        default:
            out.append(ToText(v));
            return true;
    }
}

}  // namespace textdetail

std::string ToText(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Null:
            return {};
        case ValueKind::Bool:
            return BoolText(v.AsBool());
        case ValueKind::Int:
        case ValueKind::Int64:
            return std::to_string(v.AsInt64());
        case ValueKind::Double:
            return FormatRoundTrip(v.AsDouble());
        case ValueKind::String:
            return v.AsString();
        case ValueKind::Bytes:
            return "base.Bytes";
        case ValueKind::List:
            return "base.List";
        case ValueKind::Dict:
            return "base.Dict";
        case ValueKind::Object: {
            const TypeInfo* t = v.AsObject()->Type();
            return t ? t->fullName : "base.Object";
        }
        case ValueKind::Function:
            return "base.Function";
    }
    return {};
}

bool TryToText(const Value& v, std::string_view format, std::string& out) {
    std::string text;
    if (!AppendValue(text, v, format)) return false;
    out = std::move(text);
    return true;
}

std::string ToText(const Value& v, std::string_view format) {
    std::string out;
    return TryToText(v, format, out) ? out : ToText(v);
}

std::string FormatRoundTrip(double d) {
    std::string out;
    FormatFloating(d, {}, out);
    return out;
}

std::string FormatFloat(float f) {
    std::string out;
    FormatFloating(f, {}, out);
    return out;
}

std::string FormatFloat(float f, std::string_view format) {
    std::string out;
    return FormatFloating(f, format, out) ? out : FormatFloat(f);
}

std::string BoolText(bool b) {
    return b ? "True" : "False";
}

bool TryParseBool(std::string_view s, bool& out) {
    s = TrimWhite(s);
    while (!s.empty() && s.back() == '\0') s = TrimWhite(s.substr(0, s.size() - 1));
    if (EqualsIgnoreCase(s, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(s, "false")) {
        out = false;
        return true;
    }
    return false;
}

namespace {

template <class I>
bool ParseInteger(std::string_view s, I& out) {
    s = TrimWhite(s);
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !std::all_of(s.begin(), s.end(), IsDigit)) return false;
    std::uint64_t mag = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), mag);
    if (r.ec != std::errc()) return false;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    if (mag > kMax + (neg ? 1 : 0)) return false;
    out = neg && mag != 0 ? static_cast<I>(-static_cast<std::int64_t>(mag - 1) - 1) : static_cast<I>(mag);
    return true;
}

}  // namespace

bool TryParseInt32(std::string_view s, std::int32_t& out) {
    return ParseInteger(s, out);
}
bool TryParseInt64(std::string_view s, std::int64_t& out) {
    return ParseInteger(s, out);
}

bool TryParseDouble(std::string_view s, double& out) {
    s = TrimWhite(s);
    bool neg = false;
    std::string_view body = s;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        neg = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity")) {
        out = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(body, "NaN")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // digits [. digits] [e [sign] digits], with at least one mantissa digit
    std::size_t i = 0;
    int intDigits = 0, leadingZeros = 0, mantissaDigits = 0;
    bool seenNonZero = false;
    for (; i < body.size() && IsDigit(body[i]); ++i, ++mantissaDigits) {
        if (body[i] != '0') seenNonZero = true;
        if (seenNonZero) ++intDigits;
    }
    if (i < body.size() && body[i] == '.') {
        for (++i; i < body.size() && IsDigit(body[i]); ++i, ++mantissaDigits) {
            if (body[i] != '0') seenNonZero = true;
            if (!seenNonZero) ++leadingZeros;
        }
    }
    if (mantissaDigits == 0) return false;
    long exp = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool expNeg = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) expNeg = body[i++] == '-';
        if (i >= body.size() || !IsDigit(body[i])) return false;
        for (; i < body.size() && IsDigit(body[i]); ++i) exp = std::min(exp * 10 + (body[i] - '0'), 100000L);
        if (expNeg) exp = -exp;
    }
    if (i != body.size()) return false;
    double v = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        long magnitude = intDigits > 0 ? intDigits - 1 + exp : exp - leadingZeros - 1;
        v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        return false;
    }
    out = neg ? -v : v;
    return true;
}

}  // namespace base
