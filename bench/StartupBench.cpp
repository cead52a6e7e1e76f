// Start-up of the game player running a script that returns at once, against the stand-alone
// Lua interpreter doing nothing, in the same run: whole processes, spawned and waited for.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
};

void BM_PlayerLuaReturn0(benchmark::State& state) {
    Folder f;
    const std::vector<std::string> args{PM_PLAYER_PATH,
                                        "--content",
                                        (f.dir / "content").string(),
                                        "--data",
                                        (f.dir / "data").string(),
                                        "--lua",
                                        (f.dir / "return0.lua").string()};
    for (auto _ : state)
        if (RunProcess(args) != 0) state.SkipWithError("the player failed");
}
BENCHMARK(BM_PlayerLuaReturn0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LuaInterpreterEmpty(benchmark::State& state) {
    for (auto _ : state)
        if (RunProcess({"lua5.4", "-e", ""}) != 0) state.SkipWithError("lua5.4 failed (is it installed?)");
}
BENCHMARK(BM_LuaInterpreterEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
