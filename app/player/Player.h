#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace player {

struct Options {
    std::string content;
    std::string data;
    long frames = -1;    // -1: run until asked to quit
    double fixedDt = 0;  // 0: real time
    bool demo = false;
    std::string lua;         // a script to run in place of the first scene
    std::string screenshot;  // a PNG of the last frame is written here at the end
    int logLevel = -1;       // the logger's level (0 to 3); -1: the default (3, the demo 2)
    bool strict = false;     // the first error logged ends the run with status 1
    bool help = false;       // print the usage and exit 0
};

// The exit status of a --lua run whose --frames ran out before the script ended.
inline constexpr int kLuaUnfinished = 124;
// The exit status of a run ended by SIGINT or SIGTERM.
inline constexpr int kInterrupted = 130;

// The usage text of --help, one line per option.
const char* Usage();

// Parses the command line. False with a one-line message on a bad option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The top-level keys of settings.json that the framework reads.
const std::vector<std::string>& KnownSettings();

// How a demo stands: the step running, whether the last one has ended and how.
struct DemoOutcome {
    int status = 1;  // 0 once the last step has ended and every step showed what it should
    bool done = false;
    std::string step;
};

// Starts the demo's steps once the first scene runs (the demo player has one; the game player
// has none and hands --demo runs to the demo player beside it).
using DemoStart = void (*)(engine::Engine& engine, const std::string& content, const std::string& data,
                           DemoOutcome& outcome);

// The file name of the demo player, beside the game player.
inline constexpr const char* kDemoPlayer = "pmodule-demo";

// Runs the player: settings, scenes, the first scene, frames, a clean quit. Returns the exit
// status: 0 on success, 2 on bad input (message on standard error, no data folder made), 1 when
// --strict stopped the run at an error. With a Lua script, no scene is loaded: the status is the
// script's (its returned integer, 0 for nothing or true, 1 for false or an error), 0 when the
// game quit before the script ended, or kLuaUnfinished when --frames ran out first.
int Run(const Options& options, DemoStart demo = nullptr);
int Main(int argc, char** argv, DemoStart demo = nullptr);

}  // namespace player
