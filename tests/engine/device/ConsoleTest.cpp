#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "support/World.h"

namespace {

using engine::Console;

// The logger's lines carry colour tags: a terminal shows colours, a file or a pipe plain text.
TEST(Console, ColourTagsBecomeTerminalColoursOrGo) {
    struct Case {
        const char* line;
        const char* terminal;
        const char* plain;
    } cases[] = {
        {"<color=yellow>[09:05:03:042] </color>slow", "\x1b[33m[09:05:03:042] \x1b[0mslow",
         "[09:05:03:042] slow"},
        {"<color=#ff8000>hot</color>", "\x1b[38;2;255;128;0mhot\x1b[0m", "hot"},
        // Nested tags restore the outer colour; an unknown colour is taken out without one.
        {"<color=red>a<color=green>b</color>c</color>", "\x1b[31ma\x1b[32mb\x1b[0m\x1b[31mc\x1b[0m", "abc"},
        {"<color=nosuch>x</color>", "x\x1b[0m", "x"},
        // Other markup and text that only looks like a tag stay as they are.
        {"<b>bold</b> a<color b", "<b>bold</b> a<color b", "<b>bold</b> a<color b"},
        {"<color=red>left open", "\x1b[31mleft open\x1b[0m", "left open"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Console::RenderColours(c.line, true), c.terminal) << c.line;
        EXPECT_EQ(Console::RenderColours(c.line, false), c.plain) << c.line;
    }
}

// Receivers hear each message once with its kind; one that logs does not hear itself, one removed
// by an earlier receiver hears no more, and the engine's caught errors come as exceptions.
TEST(Console, LogReceiversHearMessagesWithTheirKinds) {
    test::World w;
    std::vector<std::string> heard;
    std::uint32_t second = 0;
    const std::uint32_t first = Console::AddLogReceiver([&](std::string_view m, std::string_view t,
                                                            Console::LogKind k) {
        heard.push_back(std::to_string(static_cast<int>(k)) + ":" + std::string(m) + "|" + std::string(t));
        Console::PostLog("echo", "", Console::LogKind::Log);
        if (m == "drop") Console::RemoveLogReceiver(second);
    });
    second = Console::AddLogReceiver([&](std::string_view m, std::string_view, Console::LogKind) {
        heard.push_back("second:" + std::string(m));
    });
    EXPECT_EQ(Console::AddLogReceiver(nullptr), 0u);
    Console::PostLog("boom", "at f", Console::LogKind::Error);
    Console::PostLog("drop", "", Console::LogKind::Warning);
    Console::PostLog("after", "", Console::LogKind::Log);
    w.Engine().ReportError("Thing.Update", "bad");
    Console::RemoveLogReceiver(first);
    EXPECT_FALSE(Console::HasLogReceivers());
    Console::PostLog("unheard", "", Console::LogKind::Log);
    const std::vector<std::string> want = {
        "0:boom|at f", "second:boom", "2:drop|", "3:after|", "4:Exception in Thing.Update: bad|",
    };
    EXPECT_EQ(heard, want);
}

}  // namespace
