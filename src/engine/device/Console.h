#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The platform console: one information-level line sink that accepts lines from any thread.
// Lines go to standard error unless a sink is set (tests capture them).
class Console {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Write(std::string_view line);
    // Replaces the sink; an empty sink restores standard error. Returns the previous one.
    static Sink SetSink(Sink sink);

    // Lines carry rich-text colour tags ("<color=red>", "<color=#ff8800>", "</color>"): for a
    // terminal they become its colour codes, for anything else they are taken out. Other text,
    // other tags included, is left as it is.
    static std::string RenderColours(std::string_view line, bool terminal);

    // The log-message event: every message the game logs, with its kind and, for errors, the
    // calls that led to it. Receivers run on the thread that logged, outside any lock of the
    // console; a message logged from inside a receiver reaches no receiver.
    enum class LogKind : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    using LogReceiver = std::function<void(std::string_view message, std::string_view trace, LogKind kind)>;
    static std::uint32_t AddLogReceiver(LogReceiver receiver);
    static void RemoveLogReceiver(std::uint32_t id);
    static bool HasLogReceivers();
    static void PostLog(std::string_view message, std::string_view trace, LogKind kind);
};

}  // namespace engine
