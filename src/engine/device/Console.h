#pragma once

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
};

}  // namespace engine
