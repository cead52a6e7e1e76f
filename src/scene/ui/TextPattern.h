#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PModule {

// A regular expression over UTF-16 text, as scripts write them for the text tools. Positions and
// lengths are in 16-bit units. A match may take at most `textPatternSteps` steps (and a bounded
// depth): a pattern that runs away counts as matching nothing.
class TextPattern {
public:
    struct Match {
        int start = 0;
        int length = 0;
    };

    explicit TextPattern(std::string_view utf8Pattern);
    ~TextPattern();
    TextPattern(TextPattern&&) noexcept;
    TextPattern& operator=(TextPattern&&) noexcept;

    // False for a pattern that does not compile; Error() says why.
    bool Valid() const { return code_ != nullptr; }
    const std::string& Error() const { return error_; }
    // Every match from left to right, none overlapping; after an empty match the search goes on
    // one character later. Empty when the pattern is not valid or a match hit a limit.
    std::vector<Match> FindAll(std::u16string_view text) const;

private:
    struct Code;
    std::unique_ptr<Code> code_;
    std::string error_;
};

}  // namespace PModule
