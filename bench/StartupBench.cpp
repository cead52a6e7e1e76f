// Start-up of the game player running a script that returns at once, against the stand-alone
// Lua interpreter doing nothing, in the same run: whole processes, spawned and waited for.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The exit status, or -1 when the program could not be started.
int RunProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Folder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pm-startup-" + std::to_string(::getpid()));
    Folder() {
        std::filesystem::create_directories(dir / "content");
        std::ofstream(dir / "content/settings.json") << "{}";
        std::ofstream(dir / "return0.lua") << "return 0\n";
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The player running the script that returns at once.
    std::vector<std::string> PlayerArgs() const {
        return {PM_PLAYER_PATH,          "--content", (dir / "content").string(),    "--data",
                (dir / "data").string(), "--lua",     (dir / "return0.lua").string()};
    }
};

void BM_PlayerLuaReturn0(benchmark::State& state) {
    Folder f;
    const std::vector<std::string> args = f.PlayerArgs();
    for (auto _ : state)
        if (RunProcess(args) != 0) state.SkipWithError("the player failed");
}
BENCHMARK(BM_PlayerLuaReturn0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LuaInterpreterEmpty(benchmark::State& state) {
    for (auto _ : state)
        if (RunProcess({"lua5.4", "-e", ""}) != 0) state.SkipWithError("lua5.4 failed (is it installed?)");
}
BENCHMARK(BM_LuaInterpreterEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two in turn, as the other figures are taken: a player start, then an interpreter start, each
// timed on its own; the medians and their ratio are the counters. Back to back, each start runs on
// what the one before it left (pages, caches); in turn, the two programs start alike.
void BM_PlayerAndInterpreterInTurn(benchmark::State& state) {
    Folder f;
    const std::vector<std::string> player = f.PlayerArgs();
    const std::vector<std::string> lua{"lua5.4", "-e", ""};
    std::vector<double> playerMs, luaMs;
    auto timed = [](const std::vector<std::string>& args, std::vector<double>& into) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = RunProcess(args);
        into.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return rc == 0;
    };
    for (auto _ : state)
        if (!timed(player, playerMs) || !timed(lua, luaMs)) state.SkipWithError("a start failed");
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double p = median(playerMs), l = median(luaMs);
    state.counters["player_ms"] = p;
    state.counters["lua_ms"] = l;
    state.counters["ratio"] = l > 0 ? p / l : 0;
}
BENCHMARK(BM_PlayerAndInterpreterInTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
