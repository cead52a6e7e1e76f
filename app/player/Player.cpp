#include "Player.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "boot/Boot.h"
#include "core/NotifyKey.h"
#include "core/PMTDispatcher.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Renderer.h"
#include "lua/LuaEnv.h"
#include "lua/LuaScript.h"
#include "lua/PLuaCtr.h"
#include "native/PAppCtr.h"
#include "native/PhoneNative.h"
#include "res/manager/PResCtr.h"
#include "res/manager/TMP_ResCtr.h"

namespace player {

namespace {

volatile std::sig_atomic_t g_stop = 0;

// The frame loop quits at its next turn; a script hanging the frame now is stopped by the Lua
// state's instruction hook.
void OnSignal(int) {
    g_stop = 1;
    PModule::LuaEnv::Interrupt();
}

// SIGINT and SIGTERM ask for the orderly quit from start-up on; the handlers before are back
// when the run ends.
class StopSignals {
public:
    StopSignals() {
        g_stop = 0;
        oldInt_ = std::signal(SIGINT, OnSignal);
        oldTerm_ = std::signal(SIGTERM, OnSignal);
    }
    ~StopSignals() {
        std::signal(SIGINT, oldInt_);
        std::signal(SIGTERM, oldTerm_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void (*oldInt_)(int);
    void (*oldTerm_)(int);
};

// The application hears first that it quits (its controller posts the quit event and destroys
// every singleton); singletons still there go next, before the engine whose objects they hold.
void QuitInOrder(engine::Engine& eng) {
    eng.NotifyQuit();
    PModule::PSltCtr::DestroySltAll();
    eng.Shutdown();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "pmodule: %s\n", message.c_str());
    return 2;
}

bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// A script run has no first scene and so no start-up: the singletons that must run from the
// first frame are made here. Work finishing on other threads (file and socket callbacks) lands
// through the dispatcher, the application controller hears the engine's notifications, and the
// font switch is rolled back at shut-down.
void StartServices() {
    PModule::PSltCtr::Slt<PModule::PMTDispatcher>(true);
    PModule::PSltCtr::Slt<PModule::PAppCtr>(true);
    PModule::PSltCtr::Slt<PModule::TMP_ResCtr>(true);
}

constexpr const char* kLoginPanel = "LoginLayerInner";
constexpr const char* kGameRun = "GameRun";

// Until the game's login flow takes over, the player goes on from the login panel that start-up
// opens: each time the first scene loads (at launch and after each restart), it listens on the
// new run's bus and runs `onLogin` once the panel is fully open (state 2).
std::uint32_t WatchLogin(engine::Engine& eng, const std::string& firstScene, std::function<void()> onLogin) {
    return eng.SceneLoaded().Add([firstScene, onLogin](engine::Scene* scene, engine::SceneLoadMode) {
        if (!scene || scene->GetName() != firstScene) return;
        auto bus = PModule::PSltCtr::Slt<PModule::PNotifyCtr>(true);
        if (!bus) return;
        bus->AddNotify(PModule::NotifyKey::ui_ppnlctr_panelon,
                       [onLogin](const std::string&, std::uint32_t, const base::Args& a) {
                           if (a && a->size() > 2 && (*a)[0].IsString() &&
                               (*a)[0].AsString() == kLoginPanel && (*a)[2].IsInt() && (*a)[2].AsInt() == 2)
                               onLogin();
                       });
    });
}

// Steps frames until `done` says so, the game quits or --frames runs out; the frames run.
long RunFrames(const Options& options, engine::Engine& eng, engine::ManualClock* manual,
               const std::function<bool()>& done) {
    const double frameTime = 1.0 / std::max(1, eng.Application().frameRate);
    double last = eng.GetClock().Now();
    long frame = 0;
    for (; options.frames < 0 || frame < options.frames; ++frame) {
        if (done && done()) break;
        if (g_stop) eng.RequestQuit();
        if (eng.QuitRequested()) break;
        double dt;
        if (manual) {
            dt = options.fixedDt;
            manual->Advance(dt);
        } else {
            double next = last + frameTime;
            double now = eng.GetClock().Now();
            if (now < next) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
            now = eng.GetClock().Now();
            dt = now - last;
            last = now;
        }
        eng.RunFrame(dt);
    }
    return frame;
}

// The last frame (drawn now if it was not) as a PNG; false with a message on standard error.
bool SaveScreenshot(const Options& options, engine::Engine& eng) {
    if (options.screenshot.empty()) return true;
    const engine::RenderTexture& screen = eng.Service<engine::Renderer>().Screen();
    engine::Texture2D copy(screen.Width(), screen.Height());
    copy.MutablePixels() = screen.Pixels();
    const auto png = copy.EncodePng();
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (png.empty() || !engine::WriteFileAtomic(options.screenshot, bytes)) {
        std::fprintf(stderr, "pmodule: cannot write the screenshot '%s'\n", options.screenshot.c_str());
        return false;
    }
    return true;
}

// The script in place of the first scene; its status is the player's.
int RunLua(const Options& options, engine::Engine& eng, engine::ManualClock* manual) {
    PModule::LuaScript script;
    std::string error;
    auto print = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    int status;
    if (!script.Start(options.lua, print, error)) {
        std::fprintf(stderr, "pmodule: %s\n", error.c_str());
        status = PModule::LuaScript::kFailed;
    } else {
        RunFrames(options, eng, manual, [&] { return script.Finished(); });
        if (!script.Finished()) {
            std::fprintf(stderr, "pmodule: %s did not finish\n", options.lua.c_str());
            status = kLuaUnfinished;
        } else {
            if (!script.Error().empty()) std::fprintf(stderr, "%s\n", script.Error().c_str());
            status = script.ExitCode();
        }
    }
    if (!SaveScreenshot(options, eng) && status == 0) status = 1;
    QuitInOrder(eng);
    return status;
}

// The content and data folders in full; the data folder is made when missing.
bool ResolveFolders(const Options& options, std::string& content, std::string& data, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(options.content, ec)) {
        error = "content folder '" + options.content + "' does not exist";
        return false;
    }
    content = fs::absolute(options.content, ec).lexically_normal().string();
    data = options.data.empty() ? (fs::current_path() / "pmodule-data").string() : options.data;
    data = fs::absolute(data, ec).lexically_normal().string();
    if (!fs::create_directories(data, ec) && ec) {
        error = "cannot create data folder '" + data + "'";
        return false;
    }
    return true;
}

// `<content>/settings.json`, or no settings when there is none.
bool ReadSettings(const std::string& content, base::DictPtr& settings, std::string& error) {
    settings = base::MakeDict();
    const std::string path = content + "/settings.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::string text;
    if (!engine::ReadWholeFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    settings = engine::JsonToValue(j).AsDict();
    return true;
}

// The facts, the native host, the asset stores and the preferences the settings and folders give.
void SetUpEngine(engine::Engine& eng, const std::string& content, const std::string& data,
                 const base::DictPtr& settings) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto& app = eng.Application();
    app.contentDir = content;
    app.persistentDir = data + "/persistent";
    app.cacheDir = data + "/cache";
    fs::create_directories(app.persistentDir, ec);
    fs::create_directories(app.cacheDir, ec);
    if (auto& p = settings->Get("productName"); p.IsString()) app.productName = p.AsString();
    if (auto& v = settings->Get("version"); v.IsString()) app.version = v.AsString();
    eng.SetSettings(settings);
    PModule::InstallPhoneNative(eng, settings);
    if (auto& astc = settings->Get("supportsAstc"); astc.IsBool()) {
        auto& dev = eng.Device();
        dev.supportsAstc4x4 = dev.supportsAstc6x6 = dev.supportsAstc8x8 = astc.AsBool();
    }
    // The packaged store, the build's scene list and the shipped catalog.
    auto& assets = eng.Assets();
    assets.SetPackagedRoot(content + "/packaged");
    assets.SetSceneListFile(content + "/scenes.txt");
    std::string catalog = content + "/" +
                          (settings->Get("catalog").IsString() ? settings->Get("catalog").AsString()
                                                               : std::string("catalog/catalog.json"));
    if (fs::exists(catalog, ec)) assets.AddCatalogFile(catalog);
    eng.Prefs().SetPath(data + "/prefs.json");
    eng.Prefs().Load();
}

// The first scene and the frames after it (with the demo's steps when asked for).
int PlayScenes(const Options& options, DemoStart demo, engine::Engine& eng, engine::ManualClock* manual,
               const std::string& content, const std::string& data, const base::DictPtr& settings) {
    std::string error;
    if (!eng.RegisterScenesFromFolder(content + "/scenes", error)) return Fail(error);
    std::string first =
        settings->Get("firstScene").IsString() ? settings->Get("firstScene").AsString() : "GameLogin";
    if (!eng.HasScene(first)) return Fail("content has no scene '" + first + "'");
    // The first scene's entry node starts the framework. Once the login panel is open, the demo
    // player runs its steps (once); the game starts the scripts' "Main" (on every run).
    int demoStatus = 0;
    std::function<void()> onLogin;
    if (options.demo && demo) {
        demoStatus = 1;
        auto started = std::make_shared<bool>(false);
        onLogin = [&eng, &content, &data, &demoStatus, demo, started] {
            if (*started) return;
            *started = true;
            demo(eng, content, data, demoStatus);
        };
    } else {
        onLogin = [] {
            // Start-up silenced the framework's log: the player says what happens itself.
            std::printf("pmodule: %s is open, the scripts start\n", kLoginPanel);
            std::fflush(stdout);
            auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
            if (!lua || !lua->InitPLuaCtr()) {
                std::fprintf(stderr, "pmodule: the scripts did not start\n");
                return;
            }
            // The content's run after the login panel, when it ships one.
            if (auto res = PModule::PSltCtr::Slt<PModule::PResCtr>(true);
                res && res->GetSrcByteArr(kGameRun + std::string(".lua.txt")))
                lua->Require(kGameRun, kGameRun);
        };
    }
    const std::uint32_t watch = WatchLogin(eng, first, std::move(onLogin));
    std::printf("pmodule: %s, scene %s, data in %s\n", eng.Application().productName.c_str(), first.c_str(),
                data.c_str());
    std::fflush(stdout);
    if (!eng.LoadScene(first)) return Fail("cannot load scene '" + first + "'");

    long frame = RunFrames(options, eng, manual, {});
    eng.SceneLoaded().Remove(watch);
    const bool shot = SaveScreenshot(options, eng);
    QuitInOrder(eng);
    std::printf("pmodule: quit after %ld frames\n", frame);
    if (!shot) return 1;
    return options.demo ? demoStatus : 0;
}

// The game player links none of the demo's servers: a --demo run becomes the demo player
// beside this executable, with the same arguments.
int RunDemoPlayer(char** argv) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const std::string path = (self.parent_path() / kDemoPlayer).string();
    std::vector<char*> args{const_cast<char*>(path.c_str())};
    for (char** a = argv + 1; *a; ++a) args.push_back(*a);
    args.push_back(nullptr);
    std::fflush(stdout);
    ::execv(path.c_str(), args.data());
    std::fprintf(stderr, "pmodule: cannot start the demo player %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 2;
}

}  // namespace

const char* Usage() {
    return "usage: pmodule --content DIR [--data DIR] [--frames N] [--fixed-dt S] [--demo] [--lua FILE]\n"
           "               [--screenshot FILE]\n"
           "  --content DIR  the content folder: settings.json, scenes/*.json, packaged resources\n"
           "  --data DIR     persistent data, caches and preferences (default ./pmodule-data)\n"
           "  --frames N     stop after N frames (default: until the game quits or Ctrl-C)\n"
           "  --fixed-dt S   every frame advances time by S seconds instead of the wall clock\n"
           "  --demo         play the bundled demo (content/demo unless --content is given)\n"
           "  --lua FILE     run the Lua script FILE instead of the first scene; its result is the\n"
           "                 exit status (124 when --frames runs out first)\n"
           "  --screenshot FILE  write the last frame as a PNG file at the end\n"
           "  --help         print this text and exit\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
            return true;
        }
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--content") {
            if (!value(out.content)) return false;
        } else if (a == "--data") {
            if (!value(out.data)) return false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            double n;
            if (!ParseNumber(v, n) || n < 0 || n != static_cast<long>(n)) {
                error = "--frames needs a whole number, not '" + v + "'";
                return false;
            }
            out.frames = static_cast<long>(n);
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.fixedDt) || out.fixedDt <= 0 || out.fixedDt > 10) {
                error = "--fixed-dt needs seconds above 0, not '" + v + "'";
                return false;
            }
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--lua") {
            if (!value(out.lua)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (out.content.empty()) {
        if (!out.demo) {
            error = "--content DIR is required";
            return false;
        }
        out.content = "content/demo";
    }
    return true;
}

int Run(const Options& options, DemoStart demo) {
    StopSignals signals;
    std::string content, data, error;
    base::DictPtr settings;
    if (!ResolveFolders(options, content, data, error) || !ReadSettings(content, settings, error))
        return Fail(error);

    PModule::RegisterAllTypes();
    // A fresh singleton registry for this run (an earlier run in the process closed it).
    PModule::PSltCtr::RunOnStart();

    std::shared_ptr<engine::ManualClock> manual;
    engine::EngineOptions eo;
    if (options.fixedDt > 0) {
        manual = std::make_shared<engine::ManualClock>();
        eo.clock = manual;
    }
    engine::Engine eng(eo);
    SetUpEngine(eng, content, data, settings);

    if (options.lua.empty()) return PlayScenes(options, demo, eng, manual.get(), content, data, settings);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options.lua, ec))
        return Fail("cannot read the script '" + options.lua + "'");
    StartServices();
    return RunLua(options, eng, manual.get());
}

int Main(int argc, char** argv, DemoStart demo) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        std::fprintf(stderr, "pmodule: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (options.demo && !demo) return RunDemoPlayer(argv);
    try {
        return Run(options, demo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pmodule: %s\n", e.what());
        return 1;
    }
}

}  // namespace player
