/*
 * Measures, converts, cuts and repairs UTF-8 text, with UTF-16 as the other form. WalkUtf8 splits
 * the bytes into well-formed runs and ill-formed stretches, asking IllFormedLength where to
 * resume, and the length, conversion and repair functions supply what happens for each piece. An
 * ill-formed stretch stands for one U+FFFD in all three, so Utf16Length agrees with the size of
 * what ToUtf16 builds. No state is kept between calls.
 */
#include "base/Text.h"

#include <utf8.h>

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
// UTF-8 and UTF-16
// ======================================================================================

// Length of the maximal ill-formed subsequence at the start of `s`, which is known to be invalid.
std::size_t IllFormedLength(const char* s, const char* end) {
    auto b = static_cast<unsigned char>(*s);
    std::size_t need;
    // The second byte has a narrower range after four of the lead bytes, which shuts out overlong
    // forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    auto avail = static_cast<std::size_t>(end - s);
    std::size_t k = 1;
    if (k < avail && static_cast<unsigned char>(s[k]) >= lo && static_cast<unsigned char>(s[k]) <= hi) {
        ++k;
        while (k < need && k < avail && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) ++k;
    }
    // For E2 82 41, k stops at 2, so the walk resumes at 41. As need is at least 2 here, the
    // result is at least 1 and WalkUtf8 moves forward each time.
    return std::min(k, need - 1);
}

// Calls valid(begin, end) for each well-formed run and bad() for each ill-formed subsequence.
template <class Valid, class Bad>
void WalkUtf8(std::string_view s, Valid valid, Bad bad) {
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) {
        const char* q = utf8::find_invalid(p, end);
        if (q != p) valid(p, q);
        if (q == end) break;
        bad();
        p = q + IllFormedLength(q, end);
    }
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    WalkUtf8(
        utf8,
        [&](const char* b, const char* e) {
            for (; b != e; ++b) {
                auto c = static_cast<unsigned char>(*b);
                if ((c & 0xC0) != 0x80) ++units;
                if (c >= 0xF0) ++units;  // a supplementary character takes a surrogate pair
            }
        },
        [&] { ++units; });
    return units;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // No character takes more UTF-16 units than UTF-8 bytes, so this reservation is enough.
    out.reserve(utf8.size());
    WalkUtf8(
        utf8, [&](const char* b, const char* e) { utf8::unchecked::utf8to16(b, e, std::back_inserter(out)); },
        [&] { out.push_back(u'\xFFFD'); });
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    auto sink = std::back_inserter(out);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        std::uint32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The increment consumes the low
            // half, which would otherwise be read again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00u);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired surrogate has to be replaced here because the unchecked append does not
            // validate its code point.
            c = 0xFFFD;
        }
        sink = utf8::unchecked::append(c, sink);
    }
    return out;
}

std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    std::u16string u = ToUtf16(utf8);
    // Both start and length count UTF-16 units, and a length past the end is clamped by substr. A
    // cut through a surrogate pair leaves a half that ToUtf8 turns into U+FFFD.
    if (start >= u.size()) return {};
    return ToUtf8(std::u16string_view(u).substr(start, length));
}

bool IsValidUtf8(std::string_view s) {
    return utf8::is_valid(s.begin(), s.end());
}

std::string Abbreviate(std::string_view s, std::size_t max) {
    if (s.size() <= max) return std::string(s);
    // Backs up to a character's first byte: "a" plus a two-byte character, with max 2, is cut at
    // 1. The suffix comes on top of max.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return std::string(s.substr(0, cut)) + "...(" + std::to_string(s.size()) + " bytes)";
}

std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    WalkUtf8(
        s, [&](const char* b, const char* e) { out.append(b, e); }, [&] { out.append("\xEF\xBF\xBD"); });
    return out;
}

}  // namespace base
