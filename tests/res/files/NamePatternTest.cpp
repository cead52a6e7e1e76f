#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/Limits.h"
#include "res/files/NamePattern.h"

namespace {

using PModule::NamePattern;

// The expression as a regular expression of the standard library: the reference the matcher
// must agree with on every name.
bool Reference(const NamePattern& p, const std::string& name) {
    return std::regex_search(name, std::regex(p.Expression(), std::regex::ECMAScript));
}

TEST(NamePattern, AgreesWithTheRegularExpressionItStandsFor) {
    const char* patterns[] = {"*.png",  "*.png|*.jpg", "a*b", "*",   ".",       "a.c",    "x|",
                              "*a*a*b", "|",           "",    "*.*", "ab|c.d*", "(ab)+",  "[0-9]*.txt",
                              "a?b",    "^a.*",        "*$",  "é*",  "a|b|c.",  "**.txt", "*.lua.txt"};
    const std::string names[] = {"a.png",  "a.png.bak", "png",  ".png", "aab",       "ab",     "b",
                                 "abc",    "a\nc",      "a\rc", "",     "x",         "ababab", "7.txt",
                                 "ab.txt", "éa",        "c.d",  "c.dx", "m.lua.txt", "a.jpg",  "ac"};
    for (const char* pattern : patterns) {
        NamePattern p(pattern);
        for (const std::string& name : names)
            EXPECT_EQ(p.Matches(name), Reference(p, name)) << "pattern " << pattern << " name " << name;
    }
}

TEST(NamePattern, WildcardPatternsTakeTheLinearMatcher) {
    EXPECT_TRUE(NamePattern("*.png|*.jpg").IsWildcard());
    EXPECT_EQ(NamePattern("*.png|*.jpg").Expression(), "(.+).png$|(.+).jpg$");
    EXPECT_EQ(NamePattern("*.png").Expression(), "(.+).png");
    EXPECT_FALSE(NamePattern("[ab]*").IsWildcard());
    EXPECT_THROW(NamePattern("*(["), std::invalid_argument);
}

TEST(NamePattern, CostIsBoundedOnNamesThatBacktrack) {
    // A backtracking matcher takes minutes on this; the answers stay those of the expression.
    std::string name(120, 'a');
    EXPECT_FALSE(NamePattern("*a*a*a*b").Matches(name));
    EXPECT_TRUE(NamePattern("*a*a*a*b").Matches(name + "b"));
    EXPECT_FALSE(NamePattern("*a*a*a*a*a*a*a*b|*.c").Matches(name + ".cx"));
    // Full expressions stop at the step limit and do not match.
    NamePattern nested("(a+)+(b)");
    EXPECT_FALSE(nested.IsWildcard());
    EXPECT_FALSE(nested.Matches(std::string(40, 'a')));
    EXPECT_TRUE(nested.Matches("aab"));
}

}  // namespace
