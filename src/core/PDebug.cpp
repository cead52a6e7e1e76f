#include "core/PDebug.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Bind.h"
#include "base/Text.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"

namespace PModule::PDebuger {

std::atomic<int> PDebug::level_{static_cast<int>(DebugLevel::Log)};

namespace {

namespace fs = std::filesystem;

// The file state is shared by every thread that logs errors; one lock serialises it.
struct FileState {
    std::mutex mu;
    std::string dir;
    std::string name;
    FILE* file = nullptr;
    int errNum = 0;
};

FileState& State() {
    static FileState s;
    return s;
}

base::DateParts LocalNow() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    static engine::SystemWallClock systemClock;
    const engine::WallClock& wc = e ? e->GetWallClock() : static_cast<const engine::WallClock&>(systemClock);
    std::int64_t ms = wc.NowUnixMs();
    return base::DateFromUnixMs(ms, wc.LocalOffsetSeconds(ms));
}

std::string Line(const char* open, const std::string& stamp, const char* close, std::string_view msg) {
    std::string s;
    s.reserve(std::char_traits<char>::length(open) + stamp.size() + msg.size() + 16);
    s += open;
    s += stamp;
    s += close;
    s += msg;
    return s;
}

std::string Formatted(std::string line, std::span<const base::Value> args) {
    std::string out;
    if (!base::TryFormat(line, args, out))
        throw base::FormatError("The format does not match its arguments: " + line);
    return out;
}

std::string FrameName(const char* symbol) {
    std::string s = symbol;
    auto open = s.find('(');
    auto plus = s.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return "?";
    std::string name = s.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && dem ? std::string(dem.get()) : name;
}

// The frames of LogError's caller and above, as function names without files or lines (the
// executables export their symbols; functions of internal linkage stay "?").
std::string StackTrace() {
    void* frames[64];
    int n = backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> syms(backtrace_symbols(frames, n), std::free);
    std::string out;
    if (!syms) return out;
    std::vector<std::string> names;
    for (int i = 1; i < n; ++i) names.push_back(FrameName(syms.get()[i]));
    // Inlining decides how many frames of the logger there are: skip through LogError itself.
    std::size_t first = 0;
    for (std::size_t i = 0; i < names.size() && i < 8; ++i)
        if (names[i].find("PDebug::LogError") != std::string::npos) first = i + 1;
    for (std::size_t i = first; i < names.size(); ++i) out += "  at " + names[i] + "\n";
    return out;
}

void WriteErrorFile(const std::string& stamp, std::string_view msg) {
    FileState& st = State();
    std::lock_guard lock(st.mu);
    if (st.dir.empty()) return;
    if (!st.file) {
        std::string name = PDebug::GenLogFileName();
        std::string path = st.dir + "/" + name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        st.file = ::fdopen(fd, "a");
        if (!st.file) {
            ::close(fd);
            return;
        }
        st.name = name;
    }
    if (st.errNum > PDebug::logMaxNum) return;
    std::string entry = "\n" + stamp + std::string(msg) + "\n" + StackTrace();
    std::fwrite(entry.data(), 1, entry.size(), st.file);
    std::fflush(st.file);
    ++st.errNum;
}

std::mutex& ObserverMu() {
    static std::mutex mu;
    return mu;
}

PDebug::ErrorObserver& Observer() {
    static PDebug::ErrorObserver o;
    return o;
}

void NotifyError(std::string_view msg, std::span<const base::Value> args = {}) {
    PDebug::ErrorObserver o;
    {
        std::lock_guard lock(ObserverMu());
        o = Observer();
    }
    if (!o) return;
    std::string text;
    if (args.empty() || !base::TryFormat(msg, args, text)) text = std::string(msg);
    o(text);
}

// A line goes to the console, then to the log-message event; errors carry their calls there.
void Emit(const std::string& line, engine::Console::LogKind kind) {
    engine::Console::Write(line);
    if (!engine::Console::HasLogReceivers()) return;
    engine::Console::PostLog(line, kind == engine::Console::LogKind::Error ? StackTrace() : std::string(),
                             kind);
}

bool Enabled(DebugLevel need) {
    return static_cast<int>(PDebug::GetDebugLevel()) >= static_cast<int>(need);
}

// A log folder must be a dedicated folder inside the application's own folders, so that the
// wipe of a full folder can never reach other data.
bool InsideAppFolders(const fs::path& dir) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return false;
    for (const std::string& rootText : {e->Application().persistentDir, e->Application().cacheDir}) {
        if (rootText.empty()) continue;
        std::error_code ec;
        fs::path root = fs::weakly_canonical(fs::absolute(rootText, ec), ec);
        if (ec) continue;
        auto rel = dir.lexically_relative(root);
        if (rel.empty() || rel == "." || *rel.begin() == "..") continue;
        return true;
    }
    return false;
}

}  // namespace

void PDebug::Log(std::string_view msg) {
    if (!Enabled(DebugLevel::Log)) return;
    Emit(Line("", TimeStamp(), "", msg), engine::Console::LogKind::Log);
}

void PDebug::Log(std::string_view msg, std::span<const base::Value> args) {
    if (!Enabled(DebugLevel::Log)) return;
    Emit(Formatted(Line("", TimeStamp(), "", msg), args), engine::Console::LogKind::Log);
}

void PDebug::Log(std::string_view msg, const base::Args& args) {
    Log(msg, args ? std::span<const base::Value>(*args) : std::span<const base::Value>());
}

void PDebug::LogWarning(std::string_view msg) {
    if (!Enabled(DebugLevel::Warning)) return;
    Emit(Line("<color=yellow>", TimeStamp(), "</color>", msg), engine::Console::LogKind::Warning);
}

void PDebug::LogWarning(std::string_view msg, std::span<const base::Value> args) {
    if (!Enabled(DebugLevel::Warning)) return;
    Emit(Formatted(Line("<color=yellow>", TimeStamp(), "</color>", msg), args),
         engine::Console::LogKind::Warning);
}

void PDebug::LogWarning(std::string_view msg, const base::Args& args) {
    LogWarning(msg, args ? std::span<const base::Value>(*args) : std::span<const base::Value>());
}

void PDebug::LogError(std::string_view msg) {
    NotifyError(msg);
    if (!Enabled(DebugLevel::Error)) return;
    std::string stamp = TimeStamp();
    Emit(Line("<color=red>", stamp, "</color>", msg), engine::Console::LogKind::Error);
    WriteErrorFile(stamp, msg);
}

void PDebug::LogError(std::string_view msg, std::span<const base::Value> args) {
    NotifyError(msg, args);
    if (!Enabled(DebugLevel::Error)) return;
    Emit(Formatted(Line("<color=red>", TimeStamp(), "</color>", msg), args), engine::Console::LogKind::Error);
}

void PDebug::LogError(std::string_view msg, const base::Args& args) {
    LogError(msg, args ? std::span<const base::Value>(*args) : std::span<const base::Value>());
}

std::string PDebug::TimeStamp() {
    return base::FormatDate(LocalNow(), "[HH:mm:ss:fff] ");
}

std::string PDebug::GenLogFileName() {
    return base::FormatDate(LocalNow(), "yyyy_MM_ddTHH_mm_ss") + ".log";
}

std::string PDebug::GetLogFileDir() {
    std::lock_guard lock(State().mu);
    return State().dir;
}

int PDebug::ErrNum() {
    std::lock_guard lock(State().mu);
    return State().errNum;
}

std::string PDebug::LogFileName() {
    std::lock_guard lock(State().mu);
    return State().name;
}

bool PDebug::SetLogFileDir(const std::string& dirText) {
    std::error_code ec;
    if (dirText.empty()) {
        LogError("PDebug.logFileDir refused: empty folder");
        return false;
    }
    fs::path dir = fs::weakly_canonical(fs::absolute(dirText, ec), ec);
    if (ec || !InsideAppFolders(dir)) {
        LogError("PDebug.logFileDir refused, not a folder of the application: " + dirText);
        return false;
    }
    auto status = fs::symlink_status(dir, ec);
    if (fs::is_symlink(status)) {
        LogError("PDebug.logFileDir refused, the folder is a link: " + dirText);
        return false;
    }
    if (fs::is_directory(status)) {
        // Only files count, and only files go: a subfolder and what it holds are left alone.
        std::vector<fs::path> files;
        for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it)
            if (!it->is_directory() || it->is_symlink()) files.push_back(it->path());
        if (files.size() > static_cast<std::size_t>(logFileMaxNum))
            for (const fs::path& f : files) fs::remove(f);  // a link itself, never its target
    }
    if (!fs::exists(dir, ec)) {
        if (!fs::create_directories(dir, ec) || ec) return false;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    std::lock_guard lock(State().mu);
    State().dir = dir.string();
    return true;
}

PDebug::ErrorObserver PDebug::SetErrorObserver(ErrorObserver observer) {
    std::lock_guard lock(ObserverMu());
    ErrorObserver old = std::move(Observer());
    Observer() = std::move(observer);
    return old;
}

void PDebug::Reset() {
    SetDebugLevel(DebugLevel::Log);
    FileState& st = State();
    std::lock_guard lock(st.mu);
    if (st.file) std::fclose(st.file);
    st.file = nullptr;
    st.dir.clear();
    st.name.clear();
    st.errNum = 0;
}

}  // namespace PModule::PDebuger

namespace PModule::PDebuger {

namespace {
std::span<const base::Value> ArgsOf(const base::Args& args) {
    return args ? std::span<const base::Value>(*args) : std::span<const base::Value>();
}
}  // namespace

void PDebug::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<DebugLevel>("PDebuger.DebugLevel",
                                   {{"None", 0}, {"Error", 1}, {"Warning", 2}, {"Log", 3}}, "PDebuger");
    static const int maxNum = logMaxNum, fileMaxNum = logFileMaxNum;
    base::ClassBuilder<PDebug>("PDebuger.PDebug", base::TypeKind::Static, "PDebuger")
        .NoFactory()
        .Static("Log", [](std::string msg) { Log(msg); })
        .Params({"msg"})
        .Static("Log", [](std::string msg, base::Args args) { Log(msg, ArgsOf(args)); })
        .Params({"msg", "args"})
        .Static("LogWarning", [](std::string msg) { LogWarning(msg); })
        .Params({"msg"})
        .Static("LogWarning", [](std::string msg, base::Args args) { LogWarning(msg, ArgsOf(args)); })
        .Params({"msg", "args"})
        .Static("LogError", [](std::string msg) { LogError(msg); })
        .Params({"msg"})
        .Static("LogError", [](std::string msg, base::Args args) { LogError(msg, ArgsOf(args)); })
        .Params({"msg", "args"})
        .Static("GenLogFileName", &PDebug::GenLogFileName)
        .StaticProperty(
            "debugLevel", [] { return GetDebugLevel(); }, [](DebugLevel l) { SetDebugLevel(l); })
        .StaticProperty(
            "logFileDir", [] { return GetLogFileDir(); }, [](std::string dir) { SetLogFileDir(dir); })
        .StaticProperty("errNum", [] { return ErrNum(); })
        .StaticProperty("logFileName", [] { return LogFileName(); })
        .StaticField("logMaxNum", &maxNum)
        .StaticField("logFileMaxNum", &fileMaxNum);
}

}  // namespace PModule::PDebuger
