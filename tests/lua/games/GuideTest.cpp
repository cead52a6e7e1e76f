#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/World.h"

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("PM_SOURCE_DIR");
    return dir ? dir : ".";
}

// The guide shows its three games file by file ("`path`:" above a code block); the games run as
// tests, so the guide's code runs too only if every block is the file as it stands.
TEST(LuaGuide, EveryFileItShowsOfAGameIsTheFileThatRuns) {
    const std::string guide = test::ReadFile(SourceDir() + "/docs/lua-guide.md");
    ASSERT_FALSE(guide.empty());
    const std::regex section(R"(\n## Game [^\n]*\n\n`tests/lua/games/(\w+)`)");
    const std::regex block("\n`([^`\n]+)`:\n\n```\\w*\n([\\s\\S]*?)```");
    int games = 0, files = 0;
    for (auto s = std::sregex_iterator(guide.begin(), guide.end(), section); s != std::sregex_iterator();
         ++s) {
        ++games;
        const std::string game = (*s)[1];
        const auto begin = guide.begin() + (*s).position(0) + (*s).length(0);
        const auto next = guide.find("\n## ", static_cast<std::size_t>(begin - guide.begin()));
        const auto end = next == std::string::npos ? guide.end() : guide.begin() + next;
        for (auto b = std::sregex_iterator(begin, end, block); b != std::sregex_iterator(); ++b) {
            ++files;
            const std::string path = "tests/lua/games/" + game + "/" + std::string((*b)[1]);
            ASSERT_TRUE(std::filesystem::exists(SourceDir() + "/" + path))
                << "docs/lua-guide.md shows " << path;
            EXPECT_EQ(std::string((*b)[2]), test::ReadFile(SourceDir() + "/" + path))
                << "docs/lua-guide.md shows " << path << " other than it is";
        }
    }
    EXPECT_EQ(games, 3);
    EXPECT_GE(files, 3 * 2);
}

}  // namespace
