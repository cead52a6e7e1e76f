#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HttpServer.h"
#include "Player.h"
#include "engine/render/Texture.h"
#include "support/HttpFixture.h"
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

TEST(Player, AScreenshotIsTheLastFrameAsPng) {
    test::TempDir dir;
    test::WriteFile(dir / "content/scenes/GameLogin.json", R"({"name": "GameLogin", "nodes": [
        {"name": "Canvas", "components": [{"type": "engine.Canvas"}], "children": [
            {"name": "red", "components": [
                {"type": "engine.RectTransform", "properties": {"sizeDelta": {"x": 200, "y": 100}}},
                {"type": "engine.Image", "properties": {"color": {"r": 1, "g": 0, "b": 0, "a": 1}}}]}]}]})");
    player::Options o;
    o.content = dir / "content";
    o.data = dir / "data";
    o.frames = 2;
    o.fixedDt = 0.02;
    o.screenshot = dir / "shot.png";
    EXPECT_EQ(player::Run(o), 0);
    auto shot = engine::Texture2D::Decode([&] {
        const std::string bytes = test::ReadFile(o.screenshot);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 1080);
    EXPECT_EQ(shot->Height(), 1920);
    EXPECT_EQ(shot->GetPixel(540, 960), engine::Rgba8(255, 0, 0, 255)) << "the image in the middle";
    EXPECT_EQ(shot->GetPixel(540, 1011), engine::Rgba8(0, 0, 0, 255));

    o.screenshot = dir / "shot.png/inside.png";  // under a file
    EXPECT_EQ(player::Run(o), 1) << "a screenshot that cannot be written fails the run";
}

// Standard output and error of a call, through files.
struct Captured {
    int status = 0;
    std::string out, err;
};
template <class F>
Captured Capture(const test::TempDir& dir, F&& f) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    const std::string outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
    const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(o, 1);
    ::dup2(e, 2);
    Captured c;
    c.status = f();
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(o);
    ::close(e);
    ::close(savedOut);
    ::close(savedErr);
    c.out = test::ReadFile(outPath);
    c.err = test::ReadFile(errPath);
    return c;
}

// The first scene's entry node starts the game; the scripts start once the login panel is open.
// The demo's game run shows a localised panel in two languages, the login tips and a masked chat
// line, restarts, and its second run quits by itself.
TEST(Player, TheGameStartsFromTheEntryNodeOfTheFirstScene) {
    test::TempDir dir;
    player::Options o;
    o.content =
        std::string(std::getenv("PM_SOURCE_DIR") ? std::getenv("PM_SOURCE_DIR") : ".") + "/content/demo";
    o.data = dir / "data";
    o.frames = 600;
    o.fixedDt = 0.02;
    Captured r = Capture(dir, [&] { return player::Run(o); });
    EXPECT_EQ(r.status, 0) << r.err;
    // The player's own lines on standard output, the scripts' log on standard error.
    auto inOrder = [](const std::string& text, std::initializer_list<const char*> lines) {
        std::size_t at = 0;
        for (const char* line : lines) {
            at = text.find(line, at);
            if (at == std::string::npos) return ::testing::AssertionFailure() << line << "\n" << text;
            at += std::strlen(line);
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(
        inOrder(r.out, {"scene GameLogin", "pmodule: LoginLayerInner is open, the scripts start",
                        "pmodule: LoginLayerInner is open, the scripts start", "pmodule: quit after"}));
    EXPECT_TRUE(inOrder(
        r.err,
        {"the panel's binding shows \"Welcome back, hero\"", "switched to CN, it shows \"欢迎回来，英雄\"",
         "login tips in a shuffled order: 提示", "the chat line is masked: the ****** sells ** at dawn",
         "RestartGame", "this is the second run"}));
    EXPECT_EQ(r.err.find("did not start"), std::string::npos) << r.err;
}

TEST(Player, ALuaScriptRunsInPlaceOfTheSceneAndGivesTheExitStatus) {
    test::TempDir dir;
    test::WriteFile(dir / "content/settings.json", "{}");
    struct Case {
        const char* script;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"print('hi', 2) coroutine.yield() return 3", 3, "hi\t2\n", ""},
        {"return nil", 0, "", ""},
        {"return true", 0, "", ""},
        {"return false", 1, "", ""},
        {"coroutine.yield(0.1) error('script broke')", 1, "", "script broke\nstack traceback:"},
        {"return (", 1, "", "unexpected symbol"},
        {"while true do coroutine.yield() end", player::kLuaUnfinished, "", "did not finish"},
        {"coroutine.yield() os.exit(3)", 3, "", ""},
        {"os.exit(false)", 1, "", ""},
        {"pcall(os.exit, 4) while true do end", 4, "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string script = dir / ("s" + std::to_string(n++) + ".lua");
        test::WriteFile(script, c.script);
        player::Options o;
        o.content = dir / "content";
        o.data = dir / "data";
        o.frames = 50;
        o.fixedDt = 0.02;
        o.lua = script;
        Captured r = Capture(dir, [&] { return player::Run(o); });
        EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.script;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.script << "\n" << r.err;
    }
    player::Options o;
    o.content = dir / "content";
    o.data = dir / "data";
    o.lua = dir / "missing.lua";
    EXPECT_EQ(player::Run(o), 2);
}

// The game player loads libcurl and libsndfile when a request first needs them (the demo player
// and the other suites link them): a sound fetched over HTTP by a script goes through both.
TEST(Player, TheGamePlayerFetchesAndDecodesASoundThroughItsOnDemandLibraries) {
    test::TempDir dir;
    servers::HttpServer server;
    const std::string wav = test::WavBytes(1, 8000, 800);
    server.Routes().Get("/clip.wav", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(wav, "audio/wav");
    });
    ASSERT_TRUE(server.Start());
    test::WriteFile(dir / "content/settings.json", "{}");
    const std::string script = dir / "clip.lua";
    test::WriteFile(script,
                    "local clip\n"
                    "PSltCtr.Slt('PHttpCtr', true):LoadAudioClip('http://127.0.0.1:" +
                        std::to_string(server.Port()) +
                        "/clip.wav', function(_, c) clip = c or false end, 0, 10, 0)\n"
                        "while clip == nil do coroutine.yield() end\n"
                        "assert(clip, 'no clip')\n"
                        "print(clip.samples, clip.frequency)\n"
                        "return 0\n");
    const std::string out = dir / "out.txt";
    const std::string command = std::string(PM_PLAYER_PATH) + " --content " + (dir / "content") + " --data " +
                                (dir / "data") + " --frames 3000 --lua " + script + " > " + out + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << test::ReadFile(out);
    EXPECT_EQ(test::ReadFile(out), "800\t8000\n");
}

// A script that hangs start-up or a frame: SIGINT and SIGTERM still end the run in order, with
// the preferences saved.
TEST(Player, ASignalStopsAHungScriptAndTheRunQuitsInOrder) {
    test::TempDir dir;
    test::WriteFile(dir / "content/settings.json", "{}");
    const std::string setPref = "PSltCtr.Slt('PlayerPrefsCtr', true):SetData('kept', 'yes') ";
    struct Case {
        std::string script;
        int signal;
    } cases[] = {
        {setPref + "print('ready') while true do end", SIGINT},
        {setPref +
             "coroutine.yield() print('ready') while true do pcall(function() while true do end end) end",
         SIGTERM},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string script = dir / ("hang" + std::to_string(n) + ".lua");
        const std::string data = dir / ("data" + std::to_string(n++));
        test::WriteFile(script, c.script);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        std::fflush(stdout);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(pipeFds[1], 1);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 2);
            player::Options o;
            o.content = dir / "content";
            o.data = data;
            o.fixedDt = 0.02;
            o.lua = script;
            ::_exit(player::Run(o));
        }
        ::close(pipeFds[1]);
        std::string out;
        char buf[64];
        for (ssize_t got;
             out.find("ready\n") == std::string::npos && (got = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<std::size_t>(got));
        ::close(pipeFds[0]);
        ASSERT_EQ(out, "ready\n") << c.script;
        ::kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << c.script << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.script;
        EXPECT_NE(test::ReadFile(data + "/prefs.json").find("kept"), std::string::npos) << c.script;
    }
}

}  // namespace
