// Decides whether a name contains a match for a search pattern. The constructor builds a regular
// expression text and, alongside it, a list of simple steps for each alternative. Patterns made
// only of plain characters, dots, stars and bars keep the steps and run on a small automaton; any
// other pattern drops them and is compiled by PCRE2. Matches chooses by whether a compiled
// expression exists. The width must be defined before pcre2.h is included, and 8 selects its
// byte-based functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "res/files/NamePattern.h"

#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "base/Limits.h"

namespace PModule {

namespace {

bool LineBreak(char c) {
    // These are the same two characters that the PCRE2 newline setting below uses, so a dot stops
    // at the same places in both engines.
    return c == '\n' || c == '\r';
}

// Characters that give an expression more than the wildcard subset.
bool Special(char c) {
    // Star and dot are absent because the constructor handles them before asking, and bars have
    // already been split away.
    switch (c) {
        case '\\':
        case '^':
        case '$':
        case '?':
        case '+':
        case '(':
        case ')':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

std::vector<std::string_view> SplitBars(std::string_view p) {
    std::vector<std::string_view> out;
    for (;;) {
        std::size_t j = p.find('|');
        // Empty parts are kept: "a||b" gives "a", "" and "b". The views point into the caller's
        // text.
        out.push_back(p.substr(0, j));
        if (j == std::string_view::npos) return out;
        p.remove_prefix(j + 1);
    }
}

}  // namespace

struct NamePattern::Regex {
    pcre2_code* code = nullptr;
    pcre2_match_context* match = nullptr;
    ~Regex() {
        if (match) pcre2_match_context_free(match);
        if (code) pcre2_code_free(code);
    }
};

NamePattern::NamePattern(std::string_view searchPattern) {
    const bool bars = searchPattern.find('|') != std::string_view::npos;
    std::vector<std::string_view> alts = bars ? SplitBars(searchPattern) : std::vector{searchPattern};
    bool wildcard = true;
    for (std::size_t i = 0; i < alts.size(); ++i) {
        std::string_view alt = alts[i];
        Alternative a;
        // An alternative is tied to the end of the name only if the pattern has a bar and this
        // part has a dot. In "a.b|c" the first part must end the name and "c" may stand anywhere;
        // "a.b" alone also matches "a.bc".
        a.toEnd = bars && alt.find('.') != std::string_view::npos;
        for (char c : alt) {
            if (c == '*') {
                // A star needs at least one character, hence one Any followed by a run that may be
                // empty: "a*b" matches "axb" but not "ab".
                expression_ += "(.+)";
                a.steps.push_back({Op::Any, 0});
                a.steps.push_back({Op::AnyRun, 0});
                continue;
            }
            expression_ += c;
            if (c == '.')
                a.steps.push_back({Op::Any, 0});
            else if (Special(c))
                wildcard = false;
            else
                a.steps.push_back({Op::Char, c});
        }
        if (a.toEnd) expression_ += '$';
        if (i + 1 < alts.size()) expression_ += '|';
        alternatives_.push_back(std::move(a));
    }
    // A single special character in any alternative sends the whole pattern to PCRE2. A null
    // regex_ is what tells Matches to use the steps.
    if (wildcard) return;
    alternatives_.clear();
    regex_ = std::make_unique<Regex>();
    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    // "." stops at both line-break characters and "$" matches only at the very end.
    pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
    int err = 0;
    PCRE2_SIZE at = 0;
    regex_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression_.data()), expression_.size(),
                                 PCRE2_DOLLAR_ENDONLY, &err, &at, cc);
    pcre2_compile_context_free(cc);
    if (!regex_->code) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        throw std::invalid_argument("bad search pattern \"" + std::string(searchPattern) +
                                    "\": " + reinterpret_cast<const char*>(msg));
    }
    regex_->match = pcre2_match_context_create(nullptr);
    // Clamping before the cast keeps a large or negative setting from wrapping. A setting of 0
    // gives a match limit of 1; 50000 gives a match limit of 50000 and a depth limit of 10000.
    const auto steps = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(base::GetLimits().patternMatchSteps, 1, UINT32_MAX));
    pcre2_set_match_limit(regex_->match, steps);
    pcre2_set_depth_limit(regex_->match, std::min<std::uint32_t>(steps, 10000));
}

// Defined here because destroying the unique_ptr needs the complete Regex type.
NamePattern::~NamePattern() = default;

bool NamePattern::MatchOne(const Alternative& alt, std::string_view name) {
    // The steps as states of an automaton: state i waits for step i, state m has matched. A
    // search may start at any character, so state 0 is entered at every position.
    const std::size_t m = alt.steps.size();
    // All states advance together, so the work grows with name length times steps and there is no
    // backtracking. For "a*" (Char, Any, AnyRun; m is 3) and "xab", x leaves only state 0, a adds
    // state 1, and b adds states 2 and 3, which is a match.
    std::vector<char> cur(m + 1, 0), next(m + 1, 0);
    auto enter = [&](std::vector<char>& set, std::size_t i) {
        // An AnyRun may match nothing: entering it also enters what follows.
        for (; i <= m; ++i) {
            set[i] = 1;
            if (i == m || alt.steps[i].op != Op::AnyRun) break;
        }
    };
    enter(cur, 0);
    for (std::size_t pos = 0;; ++pos) {
        // An unanchored alternative succeeds as soon as state m is reached, so an empty one
        // matches every name. An anchored one counts only if state m is set after the last
        // character.
        if (cur[m] && !alt.toEnd) return true;
        if (pos == name.size()) return cur[m] != 0;
        const char ch = name[pos];
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t i = 0; i < m; ++i) {
            if (!cur[i]) continue;
            const Step& s = alt.steps[i];
            switch (s.op) {
                case Op::Char:
                    if (ch == s.c) enter(next, i + 1);
                    break;
                case Op::Any:
                    if (!LineBreak(ch)) enter(next, i + 1);
                    break;
                case Op::AnyRun:
                    // The run stays in its own state, and enter also sets the state after it, so
                    // it can end after any character.
                    if (!LineBreak(ch)) enter(next, i);
                    break;
            }
        }
        enter(next, 0);
        cur.swap(next);
    }
}

bool NamePattern::Matches(std::string_view name) const {
    if (!regex_) {
        for (const Alternative& a : alternatives_)
            if (MatchOne(a, name)) return true;
        return false;
    }
    // Match data is created for each call, so nothing is kept between matches.
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(regex_->code, nullptr);
    if (!md) return false;
    int rc = pcre2_match(regex_->code, reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0, md,
                         regex_->match);
    pcre2_match_data_free(md);
    // Negative codes cover both no match and failures such as a reached limit, and all of them
    // read as false.
    return rc >= 0;
}

}  // namespace PModule
