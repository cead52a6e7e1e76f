#include <array>
#include <cstdio>

#include "base/Text.h"

namespace base {

void AppendJsonString(std::string& out, std::string_view raw) {
    // Byte classes: 0 written as it is, 1 escaped, 2 part of a multi-byte sequence.
    static constexpr auto kClass = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[c] = 1;
        t['"'] = t['\\'] = 1;
        for (int c = 0x80; c < 256; ++c) t[c] = 2;
        return t;
    }();
    std::string fixed;
    unsigned char seen = 0;
    for (unsigned char c : raw) seen |= kClass[c];
    if ((seen & 2) && !IsValidUtf8(raw)) {
        fixed = SanitizeUtf8(raw);
        raw = fixed;
    }
    out.reserve(out.size() + raw.size() + 2);
    out += '"';
    if (!(seen & 1)) {
        out += raw;
        out += '"';
        return;
    }
    const char* run = raw.data();
    const char* end = raw.data() + raw.size();
    for (const char* p = run; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(run, p);
        run = p + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default: {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            }
        }
    }
    out.append(run, end);
    out += '"';
}

}  // namespace base
