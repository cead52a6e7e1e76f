#include "engine/device/Console.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::recursive_mutex& Mu() {
    static std::recursive_mutex mu;
    return mu;
}
Console::Sink& CurrentSink() {
    static Console::Sink sink;
    return sink;
}
}  // namespace

void Console::Write(std::string_view line) {
    std::lock_guard lock(Mu());
    if (auto& s = CurrentSink()) {
        s(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

Console::Sink Console::SetSink(Sink sink) {
    std::lock_guard lock(Mu());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

}  // namespace engine
