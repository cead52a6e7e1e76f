#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Demo.h"
#include "HttpServer.h"
#include "Player.h"
#include "engine/render/Texture.h"
#include "support/HttpFixture.h"
#include "support/TheoraClips.h"
#include "support/World.h"

namespace {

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
        {{"--content", "x", "--log", "loud"}, "--log needs none, error, warning or log"},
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
    player::Options levels;
    ASSERT_TRUE(player::ParseOptions({"--content", "c", "--log", "Warning", "--strict"}, levels, err));
    EXPECT_EQ(levels.logLevel, 2);
    EXPECT_TRUE(levels.strict);
    ASSERT_TRUE(player::ParseOptions({"--content", "c", "--log", "0"}, levels, err));
    EXPECT_EQ(levels.logLevel, 0);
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

TEST(Player, BadContentExitsWithStatusTwoBeforeAnyDataFolderIsMade) {
    test::TempDir dir;
    const std::string scene =
        R"({"name": "GameLogin", "nodes": [{"name": "Root", "children": [{"name": "Box", )";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* error;
    } cases[] = {
        {"missing", {}, "content folder"},
        {"broken",
         {{"scenes/GameLogin.json", R"({"name": "GameLogin", "nodes": [ {"nam": 1} ]})"}},
         "\"name\""},
        {"noscene", {{"scenes/Other.json", R"({"name": "Other", "nodes": []})"}}, "no scene 'GameLogin'"},
        {"badsettings", {{"settings.json", "[1,2]"}}, "not a JSON object"},
        {"settingsjson",
         {{"settings.json", "{\n  \"version\": \"1\",\n  \"firstScene\" \"A\"\n}"}},
         "line 3, column 18"},
        {"scenejson",
         {{"scenes/GameLogin.json", "{\"name\": \"GameLogin\",\n \"nodes\": [}"}},
         "line 2, column 12"},
        {"component",
         {{"scenes/GameLogin.json", scene + R"("components": [{"type": "NoSuchPart"}]}]}]})"}},
         "GameLogin/Root/Box: unknown component type 'NoSuchPart'"},
        {"property",
         {{"scenes/GameLogin.json",
           scene + R"("components": [{"type": "engine.BoxCollider", "properties": {"sise": 1}}]}]}]})"}},
         "'engine.BoxCollider' has no property 'sise'"},
        {"catalog",
         {{"settings.json", R"({"catalog": "catalog/catalg.json"})"}},
         "'catalog/catalg.json' does not exist"},
    };
    for (const auto& c : cases) {
        for (const auto& [path, text] : c.files)
            test::WriteFile(dir / (std::string(c.name) + "/" + path), text);
        player::Options o;
        o.frames = 1;
        o.fixedDt = 0.02;
        o.content = dir / c.name;
        o.data = dir / (std::string(c.name) + "-data");
        Captured r = Capture(dir, [&] { return player::Run(o); });
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(o.data)) << c.name << ": a refused run makes no data folder";
    }
}

TEST(Player, UnknownSettingsAreReportedAndTheRunGoesOn) {
    test::TempDir dir;
    test::WriteFile(dir / "content/settings.json", R"({"productName": "X", "frstScene": "Other"})");
    test::WriteFile(dir / "content/scenes/GameLogin.json", R"({"name": "GameLogin", "nodes": []})");
    player::Options o;
    o.content = dir / "content";
    o.data = dir / "data";
    o.frames = 2;
    o.fixedDt = 0.02;
    Captured r = Capture(dir, [&] { return player::Run(o); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("settings.json: unknown key \"frstScene\" ignored"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("productName"), std::string::npos);
}

// --log chooses what the framework shows; off a terminal its colour tags are taken out.
TEST(Player, TheLogLevelChoosesTheLinesAndColourTagsLeaveNoTrace) {
    test::TempDir dir;
    test::WriteFile(dir / "content/settings.json", "{}");
    test::WriteFile(dir / "log.lua",
                    "PDebug.Log('plain note') PDebug.LogWarning('<color=#ff0000>careful</color> now')");
    struct Case {
        int level;
        bool note, warning;
    } cases[] = {{-1, true, true}, {2, false, true}, {0, false, false}};
    for (const auto& c : cases) {
        player::Options o;
        o.content = dir / "content";
        o.data = dir / "data";
        o.fixedDt = 0.02;
        o.lua = dir / "log.lua";
        o.logLevel = c.level;
        Captured r = Capture(dir, [&] { return player::Run(o); });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("plain note") != std::string::npos, c.note) << c.level << ": " << r.err;
        EXPECT_EQ(r.err.find("careful now") != std::string::npos, c.warning) << c.level << ": " << r.err;
        EXPECT_EQ(r.err.find("color"), std::string::npos) << r.err;
    }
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

// The first scene's entry node starts the game and the login panel's flow takes it to the scripts.
// Without a server address in the settings the flow enters with the content it has, after its
// quick bar; a run without stored consent waits at the policy box.
TEST(Player, TheGameStartsFromTheEntryNodeAndTheLoginFlowStartsTheScripts) {
    test::TempDir dir;
    player::Options o;
    o.content =
        std::string(std::getenv("PM_SOURCE_DIR") ? std::getenv("PM_SOURCE_DIR") : ".") + "/content/demo";
    o.data = dir / "data";
    o.frames = 300;
    o.fixedDt = 0.02;
    test::WriteFile(dir / "data/prefs.json",
                    R"({"PlayerPrefs_AgreePolicy": "1", "PlayerPrefs_AgeRange": "2", "canOffline": "no"})");
    Captured r = Capture(dir, [&] { return player::Run(o); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("scene GameLogin"), std::string::npos) << r.out;
    const std::string prefs = test::ReadFile(dir / "data/prefs.json");
    EXPECT_NE(prefs.find("\"login_didwhitelist\""), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("\"canOffline\""), std::string::npos)
        << "deleted when the game is entered: " << prefs;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;

    test::TempDir fresh;
    o.data = fresh / "data";
    o.frames = 100;
    r = Capture(fresh, [&] { return player::Run(o); });
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string waiting = test::ReadFile(fresh / "data/prefs.json");
    EXPECT_EQ(waiting.find("PlayerPrefs_AgreePolicy"), std::string::npos) << "no consent without the box";
    EXPECT_NE(waiting.find("\"login_didwhitelist\""), std::string::npos) << waiting;
}

TEST(Player, ALuaScriptRunsInPlaceOfTheSceneAndGivesTheExitStatus) {
    test::TempDir dir;
    test::WriteFile(dir / "content/settings.json", "{}");
    const char* callbackError =
        "PSltCtr.Slt('PCoroutineCtr', true):ScheduleOnce(0, function() error('boom in a callback') end) "
        "for _ = 1, 5 do coroutine.yield() end return 0";
    struct Case {
        const char* script;
        bool strict;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"print('hi', 2) coroutine.yield() return 3", false, 3, "hi\t2\n", ""},
        {"return nil", false, 0, "", ""},
        {"return true", false, 0, "", ""},
        {"return false", false, 1, "", ""},
        {"coroutine.yield(0.1) error('script broke')", false, 1, "", "script broke\nstack traceback:"},
        {"return (", false, 1, "", "unexpected symbol"},
        {"while true do coroutine.yield() end", false, player::kLuaUnfinished, "",
         "did not finish within 50 frames"},
        // A quit the game asks for is an ordinary end, after the normal shutdown.
        {"PSltCtr.Slt('PlayerPrefsCtr', true):SetData('best', '42') PSys.Quit() "
         "while true do coroutine.yield() end",
         false, 0, "", ""},
        // An error in a callback: counted at the end, or with --strict the end of the run.
        {callbackError, false, 0, "", "boom in a callback\nstack traceback:"},
        {callbackError, true, 1, "", "--strict: stopped at the first error: Lua error"},
        {"coroutine.yield() os.exit(3)", false, 3, "", ""},
        {"os.exit(false)", false, 1, "", ""},
        {"pcall(os.exit, 4) while true do end", false, 4, "", ""},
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
        o.strict = c.strict;
        Captured r = Capture(dir, [&] { return player::Run(o); });
        EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.script;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.script << "\n" << r.err;
        EXPECT_EQ(r.err.find("1 error logged") != std::string::npos, c.script == callbackError && !c.strict)
            << r.err;
    }
    EXPECT_NE(test::ReadFile(dir / "data/prefs.json").find("\"best\""), std::string::npos)
        << "the quit saved the preferences";
    player::Options o;
    o.content = dir / "content";
    o.data = dir / "data";
    o.lua = dir / "missing.lua";
    EXPECT_EQ(player::Run(o), 2);
}

// With a fixed frame time the game's clock runs far ahead of the wall clock; what waits on the
// outside world keeps the wall clock, so a prompt answer is not lost to a time-out.
TEST(Player, AFixedFrameTimeLeavesTheOutsideWorldOnTheWallClock) {
    test::TempDir dir;
    test::HttpFixture server;
    server.Answer("/text", 200, "hello");
    test::WriteFile(dir / "content/settings.json", "{}");
    const std::string script = dir / "get.lua";
    test::WriteFile(script,
                    "local status, body\n"
                    "PSltCtr.Slt('PHttpCtr', true):Get('" +
                        server.Url("/text") +
                        "', function(s, b) status, body = s, b end, 2, 0)\n"
                        "local frames = 0\n"
                        "while status == nil do frames = frames + 1 coroutine.yield() end\n"
                        "assert(status == 1 and body == 'hello', 'the answer came: ' .. tostring(status))\n"
                        "return 0\n");
    player::Options o;
    o.content = dir / "content";
    o.data = dir / "data";
    o.fixedDt = 5;  // each frame is past the request's time-out on the game's clock
    o.frames = 100000000;
    o.lua = script;
    Captured r = Capture(dir, [&] { return player::Run(o); });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Player, ADemoStoppedByTheFrameCapNamesItsStep) {
    test::TempDir dir;
    player::Options o;
    o.demo = true;
    o.content =
        std::string(std::getenv("PM_SOURCE_DIR") ? std::getenv("PM_SOURCE_DIR") : ".") + "/content/demo";
    o.data = dir / "data";
    o.frames = 2;
    o.fixedDt = 0.02;
    Captured r = Capture(dir, [&] { return player::Run(o, &player::demo::Start); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("demo: stopped by the frame cap (--frames 2) during the step \"login:"),
              std::string::npos)
        << r.out;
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

// libogg and libtheoradec too are loaded by the game player when a clip first needs them.
TEST(Player, TheGamePlayerDecodesAVideoThroughItsOnDemandLibraries) {
    test::TempDir dir;
    test::WriteFile(dir / "content/settings.json", "{}");
    test::WriteFile(dir / "content/packaged/MResInner.txt", R"({"intro": "video/intro"})");
    test::WriteFile(dir / "content/packaged/video/intro.ogv", test::TheoraBytes(48, 32, 6, 12));
    const std::string script = dir / "video.lua";
    test::WriteFile(script,
                    "local clip = PSltCtr.Slt('PResCtr', true):LoadRes('VideoClip', 'intro', 2)\n"
                    "assert(clip, 'no clip')\n"
                    "print(clip.width, clip.height, clip.frameCount, clip.length)\n"
                    "return 0\n");
    const std::string out = dir / "out.txt";
    const std::string command = std::string(PM_PLAYER_PATH) + " --content " + (dir / "content") + " --data " +
                                (dir / "data") + " --frames 100 --lua " + script + " > " + out + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << test::ReadFile(out);
    EXPECT_EQ(test::ReadFile(out), "48\t32\t6\t0.5\n");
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
        // Waiting frame after frame, not hung: the same end.
        {setPref + "print('ready') while true do coroutine.yield() end", SIGINT},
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
        EXPECT_EQ(WEXITSTATUS(status), player::kInterrupted) << c.script;
        EXPECT_NE(test::ReadFile(data + "/prefs.json").find("kept"), std::string::npos) << c.script;
    }
}

}  // namespace
