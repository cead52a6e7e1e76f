#include <gtest/gtest.h>

#include "engine/device/Console.h"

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

}  // namespace
