// Compiles a UTF-8 pattern into a 16-bit PCRE2 program and collects its matches over UTF-16 text.
// The width macro has to come before pcre2.h, because it selects which variant the generic names
// refer to. The constructor leaves either a compiled program or an error text, and FindAll relies
// on that by returning nothing without a program.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "scene/ui/TextPattern.h"

#include <pcre2.h>

#include <algorithm>
#include <cstdint>

#include "base/Limits.h"
#include "base/Text.h"

namespace PModule {

// Owns the two PCRE2 handles, so a moved or destroyed TextPattern releases them through its
// unique_ptr.
struct TextPattern::Code {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    ~Code() {
        if (context) pcre2_match_context_free(context);
        if (code) pcre2_code_free(code);
    }
};

TextPattern::TextPattern(std::string_view utf8Pattern) {
    const std::u16string pattern = base::ToUtf16(utf8Pattern);
    int err = 0;
    PCRE2_SIZE at = 0;
    // Texts from scripts may hold lone surrogates: they match nothing instead of failing.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &err, &at, nullptr);
    if (!code) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg / sizeof msg[0]);
        error_ = base::ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(msg))) + " at " +
                 std::to_string(at);
        return;
    }
    code_ = std::make_unique<Code>();
    code_->code = code;
    code_->context = pcre2_match_context_create(nullptr);
    const auto steps = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(base::GetLimits().textPatternSteps, 1, UINT32_MAX));
    // The step setting is clamped to at least 1, and the depth is held to 10000 besides: 50000
    // steps give a depth of 10000, 500 steps a depth of 500.
    pcre2_set_match_limit(code_->context, steps);
    pcre2_set_depth_limit(code_->context, std::min<std::uint32_t>(steps, 10000));
}

// Defaulted here because unique_ptr needs the complete Code type to delete it.
TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

std::vector<TextPattern::Match> TextPattern::FindAll(std::u16string_view text) const {
    std::vector<Match> out;
    if (!code_) return out;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
    if (!data) return out;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    std::size_t from = 0;
    // The end position itself is searched, since an empty match can sit there. "a*" on "ba" gives
    // (0,0), (1,1) and (2,0) as start and length.
    while (from <= text.size()) {
        const int rc = pcre2_match(code_->code, subject, text.size(), from, 0, data, code_->context);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) {
            // A limit or another failure: no match at all rather than a part of them.
            out.clear();
            break;
        }
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
        if (ov[1] < ov[0]) break;  // \K games: treat as the end
        out.push_back({static_cast<int>(ov[0]), static_cast<int>(ov[1] - ov[0])});
        if (ov[1] > ov[0]) {
            from = ov[1];
            continue;
        }
        // After an empty match, one character on (a surrogate pair is one character).
        from = ov[1] + 1;
        if (from < text.size() && text[from] >= 0xDC00 && text[from] <= 0xDFFF && text[from - 1] >= 0xD800 &&
            text[from - 1] <= 0xDBFF)
            ++from;
    }
    pcre2_match_data_free(data);
    return out;
}

}  // namespace PModule
