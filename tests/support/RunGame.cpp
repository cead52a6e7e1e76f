// run_game PMODULE PMPACK GAME WORK RUNS [EXPECTED...]: runs a game of the Lua guide as a game
// team would. The game folder is copied to WORK/content; a catalog description
// (catalog-src/pack.json) is packed into WORK/content/catalog with pmpack; a game whose settings
// name "URL_ResServerSetting" gets a loopback server there (its "/board" fails twice, then
// answers JSON). Then `pmodule --lua main.lua --strict` runs RUNS times over the same data
// folder; each run must end with status 0, and the last run's output must hold every EXPECTED
// text. Exit status 0 when all holds.

#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HttpServer.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a command; its exit status, its standard output and error in `output`.
int Run(const std::string& command, std::string& output) {
    output.clear();
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Fail(const std::string& why, const std::string& output = "") {
    std::fprintf(stderr, "run_game: %s\n%s", why.c_str(), output.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: run_game PMODULE PMPACK GAME WORK RUNS [EXPECTED...]\n");
        return 2;
    }
    const std::string pmodule = argv[1], pmpack = argv[2], game = argv[3], work = argv[4];
    const int runs = std::atoi(argv[5]);
    const std::string content = work + "/content", data = work + "/data";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    fs::copy(game, content, fs::copy_options::recursive, ec);
    if (ec) return Fail("cannot copy " + game + ": " + ec.message());

    std::string output;
    if (fs::exists(content + "/catalog-src/pack.json")) {
        const int s = Run(Quote(pmpack) + " " + Quote(content + "/catalog-src/pack.json") + " " +
                              Quote(content + "/catalog"),
                          output);
        if (s != 0) return Fail("pmpack ended with status " + std::to_string(s), output);
    }

    servers::HttpServer server;
    std::ifstream settingsIn(content + "/settings.json");
    nlohmann::json settings = nlohmann::json::parse(settingsIn, nullptr, false);
    if (settings.is_discarded()) return Fail("settings.json is not JSON");
    if (settings.contains("URL_ResServerSetting")) {
        static std::atomic<int> asked{0};
        server.Routes().Get("/board", [](const httplib::Request&, httplib::Response& res) {
            if (++asked <= 2) {
                res.status = 503;
                res.set_content("busy", "text/plain");
                return;
            }
            res.set_content(R"({"best": {"name": "ann", "score": 42}, "players": 3})", "application/json");
        });
        if (!server.Start()) return Fail("the loopback server did not start");
        settings["URL_ResServerSetting"] = {server.BaseUrl()};
        std::ofstream(content + "/settings.json") << settings.dump(2);
    }

    for (int i = 1; i <= runs; ++i) {
        const int s = Run("cd " + Quote(content) + " && " + Quote(pmodule) + " --content . --data " +
                              Quote(data) + " --fixed-dt 0.02 --strict --lua main.lua",
                          output);
        std::printf("== run %d of %s, status %d\n%s", i, game.c_str(), s, output.c_str());
        if (s != 0) return Fail("run " + std::to_string(i) + " ended with status " + std::to_string(s));
    }
    for (int i = 6; i < argc; ++i)
        if (output.find(argv[i]) == std::string::npos)
            return Fail(std::string("the output lacks \"") + argv[i] + "\"");
    return 0;
}
