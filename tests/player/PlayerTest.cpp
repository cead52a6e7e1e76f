#include <gtest/gtest.h>

#include "Player.h"
#include "support/World.h"

namespace {

TEST(Player, OptionsAreCheckedWithOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--content"}, "needs a value"},
        {{"--content", "x", "--frames", "1.5"}, "--frames needs a whole number"},
        {{"--content", "x", "--fixed-dt", "0"}, "--fixed-dt needs seconds"},
        {{"--frames", "3"}, "--content DIR is required"},
    };
    for (const auto& c : cases) {
        player::Options o;
        std::string err;
        EXPECT_FALSE(player::ParseOptions(c.args, o, err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    player::Options o;
    std::string err;
    ASSERT_TRUE(player::ParseOptions({"--content", "c", "--data", "d", "--frames", "3", "--fixed-dt", "0.5"},
                                     o, err));
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.fixedDt, 0.5);
}

TEST(Player, HelpPrintsTheUsageAndExitsZero) {
    player::Options o;
    std::string err;
    ASSERT_TRUE(player::ParseOptions({"--frames", "3", "--help", "--bogus"}, o, err));
    EXPECT_TRUE(o.help);
    char name[] = "pmodule", help[] = "--help";
    char* argv[] = {name, help};
    testing::internal::CaptureStdout();
    EXPECT_EQ(player::Main(2, argv), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("usage: pmodule"), std::string::npos);
    EXPECT_NE(out.find("--fixed-dt S"), std::string::npos);
}

TEST(Player, BadContentExitsWithStatusTwo) {
    test::TempDir dir;
    player::Options o;
    o.frames = 1;
    o.fixedDt = 0.02;
    o.data = dir / "data";

    o.content = dir / "missing";
    EXPECT_EQ(player::Run(o), 2);

    o.content = dir / "broken";
    test::WriteFile(dir / "broken/scenes/GameLogin.json",
                    "{\"name\": \"GameLogin\", \"nodes\": [ {\"nam\": 1} ]}");
    EXPECT_EQ(player::Run(o), 2);

    o.content = dir / "noscene";
    test::WriteFile(dir / "noscene/scenes/Other.json", R"({"name": "Other", "nodes": []})");
    EXPECT_EQ(player::Run(o), 2);

    o.content = dir / "badsettings";
    test::WriteFile(dir / "badsettings/settings.json", "[1,2]");
    EXPECT_EQ(player::Run(o), 2);
}

TEST(Player, RunsTheDemoContentForFixedFrames) {
    test::TempDir dir;
    player::Options o;
    o.content =
        std::string(std::getenv("PM_SOURCE_DIR") ? std::getenv("PM_SOURCE_DIR") : ".") + "/content/demo";
    o.data = dir / "data";
    o.frames = 10;
    o.fixedDt = 0.02;
    EXPECT_EQ(player::Run(o), 0);
}

}  // namespace
