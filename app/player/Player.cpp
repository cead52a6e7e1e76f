#include "Player.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "boot/Boot.h"
#include "core/NotifyKey.h"
#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/assets/AssetSystem.h"
#include "engine/device/Console.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Renderer.h"
#include "hotfix/AddressableHelp.h"
#include "hotfix/PHotFixCtr.h"
#include "lua/LuaEnv.h"
#include "lua/LuaScript.h"
#include "native/PAppCtr.h"
#include "native/PhoneNative.h"
#include "net/http/PHttpCtr.h"
#include "res/codec/PEncode.h"
#include "res/manager/TMP_ResCtr.h"

namespace player {

namespace {

using PModule::PDebuger::DebugLevel;
using PModule::PDebuger::PDebug;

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

bool ParseLevel(std::string v, int& out) {
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, int> names[] = {{"0", 0}, {"none", 0},    {"1", 1}, {"error", 1},
                                                        {"2", 2}, {"warning", 2}, {"3", 3}, {"log", 3}};
    for (const auto& [name, level] : names)
        if (v == name) {
            out = level;
            return true;
        }
    return false;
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

// Errors of the run: the logger's error lines (from any thread) and the exceptions the engine
// caught in callbacks. The first one is kept for --strict. The counts live apart from the watch,
// so a worker that logs while the run ends never reaches a watch that is gone.
class ErrorWatch {
public:
    ErrorWatch() {
        previous_ = PDebug::SetErrorObserver([s = state_](std::string_view msg) { s->Add(msg); });
    }
    // The engine's errors too.
    void Attach(engine::Engine& eng) {
        eng.SetErrorHandler([s = state_](std::string_view where, std::string_view what) {
            std::string line = "Exception in " + std::string(where) + ": " + std::string(what);
            engine::Console::Write(line);
            s->Add(line);
        });
    }
    ~ErrorWatch() { PDebug::SetErrorObserver(std::move(previous_)); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    long Count() const { return state_->count.load(); }
    std::string First() const {
        std::lock_guard lock(state_->mu);
        return state_->first;
    }

private:
    struct State {
        std::atomic<long> count{0};
        std::mutex mu;
        std::string first;
        void Add(std::string_view msg) {
            std::lock_guard lock(mu);
            if (count.load() == 0) first = msg;
            count.fetch_add(1);
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    PDebug::ErrorObserver previous_;
};

// Console lines go to standard error, their colour tags shown as colours on a terminal and
// taken out otherwise. The demo keeps them under its steps on standard output.
class ConsoleOutput {
public:
    explicit ConsoleOutput(bool demo) {
        FILE* to = demo ? stdout : stderr;
        const bool terminal = ::isatty(::fileno(to));
        previous_ = engine::Console::SetSink([to, terminal, demo](std::string_view line) {
            const std::string text = engine::Console::RenderColours(line, terminal);
            if (demo) std::fputs("  console: ", to);
            std::fwrite(text.data(), 1, text.size(), to);
            std::fputc('\n', to);
            if (demo) std::fflush(to);
        });
    }
    ~ConsoleOutput() { engine::Console::SetSink(std::move(previous_)); }
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

private:
    engine::Console::Sink previous_;
};

enum class Ended { Done, Quit, Frames, Interrupted, Error };

constexpr const char* kLoginPanel = "LoginLayerInner";

// The demo starts from the login panel that start-up opens: each time the first scene loads (at
// launch and after each restart), it listens on the new run's bus and runs `onLogin` once the
// panel is fully open (state 2).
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

// Steps frames until `done` says so, the game quits, --strict meets an error or --frames runs out.
Ended RunFrames(const Options& options, engine::Engine& eng, engine::ManualClock* manual,
                const ErrorWatch& errors, const std::function<bool()>& done, long& frame) {
    const double frameTime = 1.0 / std::max(1, eng.Application().frameRate);
    double last = eng.GetClock().Now();
    for (frame = 0;; ++frame) {
        if (done && done()) return Ended::Done;
        if (options.strict && errors.Count() > 0) return Ended::Error;
        if (g_stop) return Ended::Interrupted;
        if (eng.QuitRequested()) return Ended::Quit;
        if (options.frames >= 0 && frame >= options.frames) return Ended::Frames;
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
}

// How a run that did not end as it should reports it; the status it gives.
int Report(Ended ended, const ErrorWatch& errors) {
    switch (ended) {
        case Ended::Error:
            std::fprintf(stderr, "pmodule: --strict: stopped at the first error: %s\n",
                         errors.First().c_str());
            return 1;
        case Ended::Interrupted:
            std::fprintf(stderr, "pmodule: interrupted\n");
            return kInterrupted;
        default:
            return 0;
    }
}

void CountErrors(const ErrorWatch& errors) {
    if (const long n = errors.Count(); n > 0)
        std::fprintf(stderr, "pmodule: %ld error%s logged\n", n, n == 1 ? "" : "s");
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
int RunLua(const Options& options, engine::Engine& eng, engine::ManualClock* manual,
           const ErrorWatch& errors) {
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
        long frames = 0;
        const Ended ended = RunFrames(
            options, eng, manual, errors, [&] { return script.Finished(); }, frames);
        if (script.Finished()) {
            if (!script.Error().empty()) std::fprintf(stderr, "%s\n", script.Error().c_str());
            status = script.ExitCode();
        } else if (ended == Ended::Quit) {
            status = 0;  // the game asked to quit
        } else if (ended == Ended::Frames) {
            std::fprintf(stderr, "pmodule: %s did not finish within %ld frames\n", options.lua.c_str(),
                         frames);
            status = kLuaUnfinished;
        } else {
            status = Report(ended, errors);
        }
        if (options.strict && errors.Count() > 0 && status == 0) status = Report(Ended::Error, errors);
    }
    // A signal ends the run as one, also when it stopped a script that hung inside a frame.
    if (g_stop && status != kInterrupted) status = Report(Ended::Interrupted, errors);
    if (!SaveScreenshot(options, eng) && status == 0) status = 1;
    QuitInOrder(eng);
    if (!options.strict) CountErrors(errors);
    return status;
}

// The content and data folders in full; the data folder is made only once every check has passed.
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
    return true;
}

// `<content>/settings.json`, or no settings when there is none. A syntax error names its line and
// column; a key the framework does not read is reported.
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
    nlohmann::json j;
    if (!engine::ParseJsonBounded(text, j, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    settings = engine::JsonToValue(j).AsDict();
    for (const auto& [key, value] : *settings) {
        const auto& known = KnownSettings();
        if (std::find(known.begin(), known.end(), key) == known.end())
            std::fprintf(stderr, "pmodule: %s: unknown key \"%s\" ignored\n", path.c_str(), key.c_str());
    }
    return true;
}

// The facts, the native host and the asset stores the settings and folders give. A catalog the
// settings name must be there; the default one may be missing.
bool SetUpEngine(engine::Engine& eng, const std::string& content, const std::string& data,
                 const base::DictPtr& settings, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto& app = eng.Application();
    app.contentDir = content;
    app.persistentDir = data + "/persistent";
    app.cacheDir = data + "/cache";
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
    const base::Value& named = settings->Get("catalog");
    if (!named.IsNull() && !named.IsString()) {
        error = "settings.json: \"catalog\" must be a path";
        return false;
    }
    const std::string catalog =
        content + "/" + (named.IsString() ? named.AsString() : "catalog/catalog.json");
    if (fs::exists(catalog, ec)) {
        assets.AddCatalogFile(catalog);
    } else if (named.IsString()) {
        error = "settings.json: the catalog '" + named.AsString() + "' does not exist in " + content;
        return false;
    }
    return true;
}

// The scenes registered, each checked to build (bad content is found before the run starts), and
// the first scene's name.
bool CheckScenes(engine::Engine& eng, const std::string& content, const base::DictPtr& settings,
                 std::string& first, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!eng.RegisterScenesFromFolder(content + "/scenes", error)) return false;
    first = settings->Get("firstScene").IsString() ? settings->Get("firstScene").AsString() : "GameLogin";
    if (!eng.HasScene(first)) {
        error = "content has no scene '" + first + "'";
        return false;
    }
    for (const auto& entry : fs::directory_iterator(content + "/scenes", ec)) {
        if (entry.path().extension() != ".json") continue;
        engine::NodeTemplate t;
        if (!engine::LoadNodeTemplateFile(entry.path().string(), t, error)) return false;
        const auto problems = engine::CheckNodeTemplate(t);
        if (!problems.empty()) {
            error = entry.path().filename().string() + ": " + problems.front() +
                    (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "");
            return false;
        }
    }
    return true;
}

// Every check has passed: the data folders and the preferences in them.
bool MakeDataFolders(engine::Engine& eng, const std::string& data, std::string& error) {
    std::error_code ec;
    const auto& app = eng.Application();
    for (const std::string& dir : {data, app.persistentDir, app.cacheDir}) {
        if (std::filesystem::create_directories(dir, ec); ec) {
            error = "cannot create data folder '" + dir + "'";
            return false;
        }
    }
    eng.Prefs().SetPath(data + "/prefs.json");
    eng.Prefs().Load();
    return true;
}

// The first scene and the frames after it (with the demo's steps when asked for).
int PlayScenes(const Options& options, DemoStart demo, engine::Engine& eng, engine::ManualClock* manual,
               const ErrorWatch& errors, const std::string& content, const std::string& data,
               const std::string& first) {
    // The first scene's entry node starts the framework, and the login panel's flow takes the game
    // from there to its scripts. Once the login panel is open, the demo player runs its steps (once).
    DemoOutcome outcome;
    std::function<void()> onLogin;
    if (options.demo && demo) {
        auto started = std::make_shared<bool>(false);
        onLogin = [&eng, &content, &data, &outcome, demo, started] {
            if (*started) return;
            *started = true;
            demo(eng, content, data, outcome);
        };
    }
    const std::uint32_t watch = onLogin ? WatchLogin(eng, first, std::move(onLogin)) : 0;
    std::printf("pmodule: %s, scene %s, data in %s\n", eng.Application().productName.c_str(), first.c_str(),
                data.c_str());
    std::fflush(stdout);
    if (!eng.LoadScene(first)) return Fail("cannot load scene '" + first + "'");
    long frames = 0;
    const Ended ended = RunFrames(options, eng, manual, errors, {}, frames);
    if (watch) eng.SceneLoaded().Remove(watch);
    if (options.demo && !outcome.done && ended == Ended::Frames)
        std::printf("demo: stopped by the frame cap (--frames %ld) during the step \"%s\"\n", options.frames,
                    outcome.step.c_str());
    const bool shot = SaveScreenshot(options, eng);
    QuitInOrder(eng);
    std::printf("pmodule: quit after %ld frames\n", frames);
    int status = Report(ended, errors);
    if (status == 0 && options.demo) status = outcome.status;
    if (status == 0 && !shot) status = 1;
    if (!options.strict) CountErrors(errors);
    return status;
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
           "               [--log LEVEL] [--strict] [--screenshot FILE]\n"
           "  --content DIR  the content folder: settings.json, scenes/*.json, packaged resources\n"
           "  --data DIR     persistent data, caches and preferences (default ./pmodule-data)\n"
           "  --frames N     stop after N frames (default: until the game quits or Ctrl-C)\n"
           "  --fixed-dt S   every frame advances the game's time by S seconds instead of the wall\n"
           "                 clock; HTTP, sockets and downloads keep the wall clock\n"
           "  --demo         play the bundled demo (content/demo unless --content is given)\n"
           "  --lua FILE     run the Lua script FILE instead of the first scene; its result is the\n"
           "                 exit status (0 when the game quits, 124 when --frames runs out first)\n"
           "  --log LEVEL    what the framework logs: none, error, warning or log (0 to 3; default\n"
           "                 log, the demo warning)\n"
           "  --strict       the first error logged (a Lua error in a callback, a framework error\n"
           "                 line) ends the run with status 1\n"
           "  --screenshot FILE  write the last frame as a PNG file at the end\n"
           "  --help         print this text and exit\n";
}

const std::vector<std::string>& KnownSettings() {
    using namespace PModule;
    static const std::vector<std::string> keys = {
        "productName",
        "version",
        "firstScene",
        "catalog",
        "supportsAstc",
        "native",
        "limits",
        PEncode::kScrambleKeySetting,
        PEncode::kAesKeySetting,
        PEncode::kAesIVSetting,
        PHttpCtr::kSaltSetting,
        "URL_ResServerSetting",
        "APP_LINK",
        "HFURL_ROOT",
        PSys::kIpEchoSetting,
        PSys::kIpLocationSetting,
        "tlsCAFile",
        "kcpConv",
        "udpAnyPort",
        PHotFixCtr::kStoreUrlSetting,
        PHotFixCtr::kBaseUrlSetting,
        PHotFixCtr::kPublicKeySetting,
        "hotFixCrashAt",
        AddressableHelp::kAllowedHostsSetting,
        AddressableHelp::kInsecureSetting,
        "privacyPolicyUrl",
        "termsOfServiceUrl",
        "debugConsole",
    };
    return keys;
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
        } else if (a == "--log") {
            if (!value(v)) return false;
            if (!ParseLevel(v, out.logLevel)) {
                error = "--log needs none, error, warning or log (0 to 3), not '" + v + "'";
                return false;
            }
        } else if (a == "--strict") {
            out.strict = true;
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
    std::error_code ec;
    if (!options.lua.empty() && !std::filesystem::is_regular_file(options.lua, ec))
        return Fail("cannot read the script '" + options.lua + "'");

    PModule::RegisterAllTypes();
    // A fresh singleton registry for this run (an earlier run in the process closed it).
    PModule::PSltCtr::RunOnStart();
    PDebug::SetDebugLevel(options.logLevel >= 0 ? static_cast<DebugLevel>(options.logLevel)
                          : options.demo        ? DebugLevel::Warning
                                                : DebugLevel::Log);

    std::shared_ptr<engine::ManualClock> manual;
    engine::EngineOptions eo;
    if (options.fixedDt > 0) {
        // The game's time follows the frames; what waits on the outside world keeps the wall clock.
        manual = std::make_shared<engine::ManualClock>();
        eo.clock = manual;
        eo.ioClock = std::make_shared<engine::SystemClock>();
    }
    ConsoleOutput console(options.demo);
    ErrorWatch errors;
    engine::Engine eng(eo);
    errors.Attach(eng);
    std::string first;
    if (!SetUpEngine(eng, content, data, settings, error) ||
        (options.lua.empty() && !CheckScenes(eng, content, settings, first, error)) ||
        !MakeDataFolders(eng, data, error))
        return Fail(error);

    if (options.lua.empty())
        return PlayScenes(options, demo, eng, manual.get(), errors, content, data, first);
    StartServices();
    return RunLua(options, eng, manual.get(), errors);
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
