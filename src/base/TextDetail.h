#pragma once

// Helpers shared by the text sources of the base layer; not part of the layer's interface.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Text.h"

namespace base::textdetail {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
inline bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToUpper(a[i]) != ToUpper(b[i])) return false;
    return true;
}

inline void AppendPadded(std::string& out, std::uint64_t value, int minDigits) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    auto len = static_cast<int>(r.ptr - buf);
    if (minDigits > len) out.append(static_cast<std::size_t>(minDigits - len), '0');
    out.append(buf, r.ptr);
}

// A value's text with a number format (numbers only; others give their default text). False
// when the format does not apply to the number.
bool AppendValue(std::string& out, const Value& v, std::string_view format);

}  // namespace base::textdetail
