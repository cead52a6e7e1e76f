/*
 * Writes lines to a replaceable sink or to standard error, turns colour tags into terminal codes
 * or strips them, and passes log messages to registered receivers. The sink's mutex stays held
 * while the sink runs, whereas the receivers have a lock of their own that is released before one
 * is called. Printing and posting are separate paths: PostLog prints nothing itself, and Write
 * reaches no receiver.
 */
#include "engine/device/Console.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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
// `count` mirrors the size of `list` so that HasLogReceivers can answer without the lock; whoever
// changes the list must update it under `mu`. The shared pointers let the copy taken by PostLog
// keep a handler alive after its removal. Ids start at 1, because 0 is the answer for a refused
// empty receiver.
struct Receivers {
    std::mutex mu;
    std::uint32_t nextId = 1;
    std::vector<std::pair<std::uint32_t, std::shared_ptr<Console::LogReceiver>>> list;
    std::atomic<std::size_t> count{0};
};
Receivers& LogReceivers() {
    static Receivers r;
    return r;
}
// The terminal's code of a colour name or "#rrggbb[aa]"; empty when it has none.
std::string ColourCode(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            const std::string hex(v.substr(1 + static_cast<std::size_t>(i) * 2, 2));
            // Checked first because stoi would throw on "zz" and read "1z" as 1.
            if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                !std::isxdigit(static_cast<unsigned char>(hex[1])))
                return {};
            rgb[i] = std::stoi(hex, nullptr, 16);
        }
        // "#ff8800" becomes "38;2;255;136;0"; the alpha digits of the longer form are not used.
        return "38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
    }
    static const std::pair<const char*, const char*> names[] = {
        {"black", "30"},   {"red", "31"},          {"green", "32"}, {"yellow", "33"}, {"blue", "34"},
        {"magenta", "35"}, {"purple", "35"},       {"cyan", "36"},  {"white", "37"},  {"grey", "90"},
        {"gray", "90"},    {"orange", "38;5;208"}, {"lime", "92"},  {"aqua", "96"},   {"brown", "38;5;130"},
    };
    std::string lower;
    for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, code] : names)
        if (lower == name) return code;
    return {};
}

}  // namespace

std::string Console::RenderColours(std::string_view line, bool terminal) {
    static constexpr std::string_view kOpen = "<color=", kClose = "</color>";
    std::string out;
    out.reserve(line.size());
    std::vector<std::string> open;  // the codes in force, innermost last
    std::size_t i = 0;
    while (i < line.size()) {
        if (line.compare(i, kOpen.size(), kOpen) == 0) {
            const std::size_t end = line.find('>', i + kOpen.size());
            // Without a closing bracket the tag is unfinished, and its characters are copied as
            // plain text.
            if (end != std::string_view::npos) {
                const std::string code = ColourCode(line.substr(i + kOpen.size(), end - i - kOpen.size()));
                // An unknown colour is pushed as an empty code, so that its closing tag removes
                // this entry and not the colour around it.
                open.push_back(code);
                if (terminal && !code.empty()) out += "\x1b[" + code + "m";
                i = end + 1;
                continue;
            }
        }
        if (line.compare(i, kClose.size(), kClose) == 0) {
            if (!open.empty()) open.pop_back();
            if (terminal) {
                // The reset ends all colours at once, so the outer ones are set again: closing
                // blue inside red emits the reset and then code 31.
                out += "\x1b[0m";
                for (const auto& c : open)
                    if (!c.empty()) out += "\x1b[" + c + "m";
            }
            i += kClose.size();
            continue;
        }
        out += line[i++];
    }
    // Colours left open must not run on into the terminal's next line.
    if (terminal && !open.empty()) out += "\x1b[0m";
    return out;
}

void Console::Write(std::string_view line) {
    // Held for the whole call, so the sink cannot be replaced while it runs and a line stays
    // together with its line break.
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

std::uint32_t Console::AddLogReceiver(LogReceiver receiver) {
    if (!receiver) return 0;
    Receivers& r = LogReceivers();
    std::lock_guard lock(r.mu);
    const std::uint32_t id = r.nextId++;
    r.list.emplace_back(id, std::make_shared<LogReceiver>(std::move(receiver)));
    r.count = r.list.size();
    return id;
}

void Console::RemoveLogReceiver(std::uint32_t id) {
    Receivers& r = LogReceivers();
    std::lock_guard lock(r.mu);
    std::erase_if(r.list, [id](const auto& e) { return e.first == id; });
    r.count = r.list.size();
}

bool Console::HasLogReceivers() {
    return LogReceivers().count.load() > 0;
}

void Console::PostLog(std::string_view message, std::string_view trace, LogKind kind) {
    // A receiver that logs would otherwise hear itself without end.
    thread_local bool inside = false;
    if (inside || !HasLogReceivers()) return;
    Receivers& r = LogReceivers();
    std::vector<std::pair<std::uint32_t, std::shared_ptr<LogReceiver>>> now;
    {
        // The copy lets receivers run unlocked and add or remove receivers themselves; one added
        // meanwhile hears only later messages.
        std::lock_guard lock(r.mu);
        now = r.list;
    }
    inside = true;
    // Clears the flag even when a receiver throws; otherwise this thread could never post again.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inside};
    for (const auto& entry : now) {
        {
            // One removed by an earlier receiver of this message hears no more.
            std::lock_guard lock(r.mu);
            const std::uint32_t id = entry.first;
            if (std::none_of(r.list.begin(), r.list.end(), [id](const auto& e) { return e.first == id; }))
                continue;
        }
        (*entry.second)(message, trace, kind);
    }
}

}  // namespace engine
