#pragma once

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/Value.h"

namespace PModule {
namespace PDebuger {

enum class DebugLevel : int { None = 0, Error = 1, Warning = 2, Log = 3 };

// The one logger of the framework and of the scripts. Every line carries the local time of day
// "[HH:mm:ss:fff] "; warnings and errors colour the stamp with rich-text tags. The forms with
// arguments format the whole line (composite formatting) and throw base::FormatError when the
// placeholders do not match the arguments. The one-argument error form also appends to the
// error-log file of the run, when a log folder is set.
class PDebug {
public:
    static DebugLevel GetDebugLevel() {
        return static_cast<DebugLevel>(level_.load(std::memory_order_relaxed));
    }
    static void SetDebugLevel(DebugLevel l) { level_.store(static_cast<int>(l), std::memory_order_relaxed); }

    static void Log(std::string_view msg);
    static void Log(std::string_view msg, std::span<const base::Value> args);
    static void Log(std::string_view msg, const base::Args& args);
    static void LogWarning(std::string_view msg);
    static void LogWarning(std::string_view msg, std::span<const base::Value> args);
    static void LogWarning(std::string_view msg, const base::Args& args);
    static void LogError(std::string_view msg);
    static void LogError(std::string_view msg, std::span<const base::Value> args);
    static void LogError(std::string_view msg, const base::Args& args);

    template <class A0, class... A>
    static void Log(std::string_view msg, A0&& a0, A&&... a) {
        const base::Value args[] = {base::Value(std::forward<A0>(a0)), base::Value(std::forward<A>(a))...};
        Log(msg, std::span<const base::Value>(args));
    }
    template <class A0, class... A>
    static void LogWarning(std::string_view msg, A0&& a0, A&&... a) {
        const base::Value args[] = {base::Value(std::forward<A0>(a0)), base::Value(std::forward<A>(a))...};
        LogWarning(msg, std::span<const base::Value>(args));
    }
    template <class A0, class... A>
    static void LogError(std::string_view msg, A0&& a0, A&&... a) {
        const base::Value args[] = {base::Value(std::forward<A0>(a0)), base::Value(std::forward<A>(a))...};
        LogError(msg, std::span<const base::Value>(args));
    }

    // The error-log folder; empty means no file output.
    static std::string GetLogFileDir();
    // Prepares the folder and makes it the error-log folder: a folder holding more than
    // logFileMaxNum files is emptied first. Only a dedicated folder inside the application's
    // persistent or cache folder is accepted; anything else is refused with an error line and
    // nothing is touched. Returns whether the folder was taken.
    static bool SetLogFileDir(const std::string& dir);
    // "2026_12_25T15_39_31.log" from the local date and time.
    static std::string GenLogFileName();
    static int ErrNum();
    static std::string LogFileName();

    static constexpr int logMaxNum = 50;
    static constexpr int logFileMaxNum = 50;

    // "[HH:mm:ss:fff] " of the current local time.
    static std::string TimeStamp();

    // Hears every error the logger is given, at any level and from any thread, with its text
    // (formatted when it has arguments): a headless run counts them or stops at the first. An
    // empty observer removes it; the previous one is returned.
    using ErrorObserver = std::function<void(std::string_view msg)>;
    static ErrorObserver SetErrorObserver(ErrorObserver observer);

    // Back to the state of a new process (tests).
    static void Reset();

    // Registers PDebug and DebugLevel (module "PDebuger") with the type registry.
    static void RegisterTypes();

private:
    static std::atomic<int> level_;
};

}  // namespace PDebuger

using PDebuger::DebugLevel;
using PDebuger::PDebug;

}  // namespace PModule
