#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace PModule {

// The file-name test of the folder walks. A search pattern is a small regular expression:
// "*" stands for "(.+)", "." for any character but a line break, and when the pattern holds "|"
// each alternative that holds a "." must end the name. A name matches when the expression is
// found anywhere in it. Patterns come from scripts and manifests, so the cost is bounded: the
// wildcard subset (every pattern without other regular-expression syntax) is matched in time
// linear in the name for each pattern character; anything else goes to PCRE2 with a step
// limit, and a name that reaches the limit does not match.
class NamePattern {
public:
    // Throws std::invalid_argument for a pattern that is not a valid expression.
    explicit NamePattern(std::string_view searchPattern);
    ~NamePattern();
    NamePattern(const NamePattern&) = delete;
    NamePattern& operator=(const NamePattern&) = delete;

    bool Matches(std::string_view name) const;
    // The expression the pattern stands for ("*.png|*.jpg" gives "(.+).png$|(.+).jpg$").
    const std::string& Expression() const { return expression_; }
    // Whether the linear matcher serves this pattern.
    bool IsWildcard() const { return regex_ == nullptr; }

private:
    enum class Op : unsigned char { Char, Any, AnyRun };  // AnyRun: zero or more of any
    struct Step {
        Op op;
        char c;
    };
    struct Alternative {
        std::vector<Step> steps;
        bool toEnd = false;
    };
    static bool MatchOne(const Alternative& alt, std::string_view name);

    std::string expression_;
    std::vector<Alternative> alternatives_;
    struct Regex;
    std::unique_ptr<Regex> regex_;
};

}  // namespace PModule
