/*
 * Drives the on-screen debug console through scripts, bus events and pointer clicks, then checks
 * its text buffers and the calls of the last GUI pass. Posted input takes effect in the next
 * world.Step, and a changed state may show only in the pass after that, so many tests step once
 * more before reading what was drawn. Font size and maximum length belong to the class, not the
 * object, so the fixture resets them around each test. The second fixture runs the same console
 * with its setting off.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/Text.h"
#include "core/PNotifyCtr.h"
#include "engine/device/Console.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ImmediateGui.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PTipCtr.h"

namespace {

using engine::GuiCall;
using engine::GuiEvent;
using engine::Vector2;
using PModule::PDebug;
using PModule::PSltCtr;
using PModule::PTipCtr;

// A 1080 × 800 screen; the console allowed unless a test says otherwise, made by the scripts.
struct TipFixture : scenetest::SceneFixture {
    // The setting and the screen size are in place before Tip() makes the object, because the
    // tests create it only in their bodies.
    explicit TipFixture(bool allowed = true) {
        world.Engine().Screen().width = 1080;
        world.Engine().Screen().height = 800;
        world.Engine().SetSettings(base::MakeDict({{PTipCtr::kSetting, allowed}}));
        PTipCtr::ResetClass();
    }
    // Tests lower the maximum to 8 or 40 and change the font size; without this reset those values
    // would outlive the test.
    ~TipFixture() override { PTipCtr::ResetClass(); }

    // The script makes the object and leaves it in the Lua global `tip`, which later Run calls use
    // by that name. The returned pointer is for the C++ checks.
    std::shared_ptr<PTipCtr> Tip() {
        Run("tip = PSltCtr.Slt('PTipCtr')");
        auto t = PSltCtr::Slt<PTipCtr>(false);
        EXPECT_TRUE(t);
        return t;
    }
    // The extra frame lets the console start up. Tests that need no frame yet, such as the frame
    // rate one, call Tip() instead.
    std::shared_ptr<PTipCtr> Started() {
        auto t = Tip();
        world.Step();
        return t;
    }
    engine::ImmediateGui& Gui() { return world.Engine().Service<engine::ImmediateGui>(); }
    // Down and up are posted together, so one step handles the whole click. Coordinates count from
    // the top left corner.
    void Click(Vector2 at) {
        Gui().PostPointer(GuiEvent::Kind::PointerDown, at);
        Gui().PostPointer(GuiEvent::Kind::PointerUp, at);
        world.Step();
    }
    // The click opens it during a pass; the next one draws it open.
    void Open() {
        // The same button opens and closes the console, so calling Open() on an open console would
        // close it.
        Click({675, 50});
        world.Step();
    }
    // What the last pass drew as text, one line per call.
    std::string Drawn() {
        std::string out;
        for (const GuiCall& c : Gui().Calls())
            if (c.kind == GuiCall::Kind::Text) out += c.text + "\n";
        return out;
    }
    // Matches any part of the drawn text, colour tags included; TextCall needs the whole text of
    // one call.
    bool Shows(const std::string& part) { return Drawn().find(part) != std::string::npos; }
    // The pointer leads into the list of the last pass, so use it before the next step. Null means
    // no call drew exactly this text.
    const GuiCall* TextCall(const std::string& text) {
        for (const GuiCall& c : Gui().Calls())
            if (c.kind == GuiCall::Kind::Text && c.text == text) return &c;
        return nullptr;
    }
};

struct OffFixture : TipFixture {
    OffFixture() : TipFixture(false) {}
};

TEST_F(TipFixture, TextsAppendInTheirColoursAndTrimToHalfTheMaximum) {
    auto tip = Tip();
    struct Case {
        int type;
        std::string added;
    };
    // Types 1 to 3 pick a colour; 0 and values outside the range, here 5 and -1, add the text
    // without tags.
    const Case cases[] = {
        {3, "<color=red>m</color>\r\n"},
        {2, "<color=yellow>m</color>\r\n"},
        {1, "<color=green>m</color>\r\n"},
        {0, "m\r\n"},
        {5, "m\r\n"},
        {-1, "m\r\n"},
    };
    for (const Case& c : cases) {
        tip->consoleText.clear();
        Run("tip:SetTipsConsole('m', " + std::to_string(c.type) + ")");
        EXPECT_EQ(tip->consoleText, c.added) << c.type;
    }
    tip->consoleText.clear();
    // Leaving the type out gives the same result as type 0.
    Run("tip:SetTipsConsole('plain')");
    EXPECT_EQ(tip->consoleText, "plain\r\n");
    Run("tip:SetTips('a') tip:SetTips('b')");
    EXPECT_EQ(tip->tipsText, "a\r\nb\r\n");

    // 99999 characters and a line that brings them to 100010: the last 50000 remain.
    tip->tipsText = std::string(99999, 'x');
    tip->SetTips("123456789");
    // The cut takes from the front, so the size is exactly half of 100000 and the newest line is
    // still whole at the end.
    EXPECT_EQ(tip->tipsText.size(), 50000u);
    EXPECT_EQ(tip->tipsText.substr(tip->tipsText.size() - 11), "123456789\r\n");

    // Lengths count UTF-16 units and the cut never splits a character.
    // Of "你好😀😀世\r\n" (9 units) at most 8, the last 4 would begin inside the second emoji,
    // which goes whole.
    PTipCtr::maxTextLength = 8;
    tip->tipsText.clear();
    // The last four units are the second emoji's low half, 世, CR and LF. Dropping the half leaves
    // three, so a trimmed text can be shorter than half the maximum.
    tip->SetTips("\xE4\xBD\xA0\xE5\xA5\xBD\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xE4\xB8\x96");
    EXPECT_TRUE(base::IsValidUtf8(tip->tipsText));
    EXPECT_EQ(tip->tipsText, "\xE4\xB8\x96\r\n");
}

TEST_F(TipFixture, BusEventsWriteToTheConsoleAndConfigureIt) {
    auto tip = Started();
    // The arguments are pasted in as Lua source, so callers pass a table or nil as text. No step
    // follows, so the handler has to run within SendNotify itself.
    auto send = [&](const std::string& name, const std::string& args) {
        Run("PSltCtr.Slt('PNotifyCtr'):SendNotify('" + name + "', " + args + ")");
    };
    send(PTipCtr::kConsoleInput, "{'hi', 3}");
    send(PTipCtr::kConsoleInput, "{'as text', '1'}");
    send(PTipCtr::kConsoleInput, "{'alone'}");
    send(PTipCtr::kConsoleInput, "nil");
    // A type given as the string '1' still colours green, a missing one leaves the text plain, and
    // nil arguments add no line.
    EXPECT_EQ(tip->consoleText, "<color=red>hi</color>\r\n<color=green>as text</color>\r\nalone\r\n");

    send(PTipCtr::kConsoleCfg, "{'m_txt_size', 0}");
    send(PTipCtr::kConsoleCfg, "{'m_txt_size', 'big'}");
    send(PTipCtr::kConsoleCfg, "{'m_tips_maxlength', -4}");
    // Zero, a word and a negative number are all refused: the defaults stay and no preference is
    // saved.
    EXPECT_EQ(PTipCtr::textFontSize, 25);
    EXPECT_EQ(PTipCtr::maxTextLength, 100000);
    EXPECT_FALSE(PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData(PTipCtr::kFontSizePref));

    send(PTipCtr::kConsoleCfg, "{'m_tips_maxlength', 40}");
    send(PTipCtr::kConsoleCfg, "{'m_txt_size', 30}");
    EXPECT_EQ(PTipCtr::maxTextLength, 40);
    EXPECT_EQ(PTipCtr::textFontSize, 30);
    EXPECT_EQ(PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData(PTipCtr::kFontSizePref), "30");
    Open();
    tip->SetTipsConsole("sized");
    world.Step();
    // Looked up by the buffer as it stands, so the check holds even if the low maximum of 40 has
    // shortened the text.
    const GuiCall* label = TextCall(tip->consoleText);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fontSize, 30) << "at once";

    // A new run of the application keeps the size; a saved value that is no number leaves 25.
    PSltCtr::DestroySlt<PTipCtr>();
    // Destroying the object and resetting the class leave the saved preference as the only source
    // for the size.
    PTipCtr::ResetClass();
    Started();
    EXPECT_EQ(PTipCtr::textFontSize, 30);
    PSltCtr::DestroySlt<PTipCtr>();
    PTipCtr::ResetClass();
    PSltCtr::Slt<PModule::PlayerPrefsCtr>()->SetData(PTipCtr::kFontSizePref, "large");
    Started();
    EXPECT_EQ(PTipCtr::textFontSize, 25);
}

TEST_F(TipFixture, TheBarOpensTheConsoleWhichCapturesLogLines) {
    auto tip = Started();
    EXPECT_TRUE(Shows("<size=30><color=green>调试开</color></size>"));
    EXPECT_FALSE(Shows("调试关"));
    PDebug::Log("before opening");
    EXPECT_EQ(tip->tipsText, "") << "closed: nothing captured";

    Open();
    ASSERT_TRUE(tip->isOpen);
    for (const char* label :
         {"<size=30><color=green>调试关</color></size>", "<size=30><color=green>清除log</color></size>",
          "<size=25><color=green>GM清屏</color></size>", "<size=25><color=green>隐藏GM</color></size>",
          "log已开启"})
        EXPECT_TRUE(Shows(label)) << label;
    EXPECT_FALSE(Shows("GM发送")) << "nothing typed";
    PDebug::Log("plain line");
    PDebug::LogWarning("a warning");
    PDebug::LogError("broken");
    // A reference, so the later searches see the buffer as it is at that moment.
    const std::string& t = tip->tipsText;
    EXPECT_NE(t.find("] plain line\r\n\r\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("a warning"), std::string::npos);
    const auto at = t.find("</color>broken\r\n\r\n");
    ASSERT_NE(at, std::string::npos);
    // Searching backwards from the message finds a call line in front of it. The colour tag closes
    // right before "broken", so the message itself is uncoloured.
    EXPECT_NE(t.rfind("  at ", at), std::string::npos) << "the calls come before the message";

    // The toggle stops the capture; "清除log" empties the tips.
    Click({940, 15});
    EXPECT_FALSE(tip->logCapture);
    world.Step();
    EXPECT_TRUE(Shows("log已关闭"));
    PDebug::Log("while off");
    EXPECT_EQ(t.find("while off"), std::string::npos);
    Click({825, 50});
    EXPECT_EQ(tip->tipsText, "");

    // Closed again: lines go to the native log, not to the tips.
    Click({940, 15});
    // The click before switched the capture on again, so closing the console is the only thing
    // that can keep the next line out.
    Click({675, 50});
    EXPECT_FALSE(tip->isOpen);
    PDebug::Log("after closing");
    EXPECT_EQ(tip->tipsText, "");
}

TEST_F(TipFixture, TheModeButtonCyclesWhatTheViewsShow) {
    auto tip = Started();
    Open();
    tip->SetTips("TIPS-TEXT");
    tip->SetTipsConsole("CONSOLE-TEXT");
    struct Step {
        int mode;
        const char* button;
        bool console, tips;
    };
    // Opening starts in mode 2 and each click moves on: 2, 0, 1 and back to 2. The repeated last
    // row proves the wrap.
    const Step steps[] = {
        {2, "<size=25><color=green>隐藏GM</color></size>", true, false},
        {0, "<size=25><color=green>半屏GM</color></size>", false, true},
        {1, "<size=25><color=green>全屏GM</color></size>", true, true},
        {2, "<size=25><color=green>隐藏GM</color></size>", true, false},
    };
    for (const Step& s : steps) {
        world.Step();
        EXPECT_EQ(tip->consoleMode, s.mode);
        EXPECT_TRUE(Shows(s.button)) << s.mode;
        EXPECT_EQ(Shows("CONSOLE-TEXT"), s.console) << s.mode;
        EXPECT_EQ(Shows("TIPS-TEXT"), s.tips) << s.mode;
        // The clear button goes away with the console view: mode 0 shows the tips alone.
        EXPECT_EQ(Shows("GM清屏"), s.mode != 0) << s.mode;
        if (s.mode == 1) {
            const GuiCall* console = TextCall(tip->consoleText);
            const GuiCall* tips = TextCall(tip->tipsText);
            ASSERT_TRUE(console && tips);
            // With 100 free on both sides the area is 1080 - 200 = 880 wide; less the gap of 20,
            // each half gets 430.
            EXPECT_FLOAT_EQ(console->clip.width, 430) << "half of the area's width less the gap";
            EXPECT_FLOAT_EQ(tips->clip.x, 100 + 430 + 20);
        }
        Click({905, 135});
    }
}

TEST_F(TipFixture, SendPostsTheTypedLineAndClearPostsAnEmptyOne) {
    // The listener uses the global `tip` before it exists; Lua looks it up when the listener runs,
    // after Started() has set it. The brackets make an empty line visible as "[]".
    Run(R"(said = {}
      PSltCtr.Slt('PNotifyCtr'):AddNotify('sys_tipctr_consoleoutput', function(name, id, args)
        table.insert(said, '[' .. args[1] .. ']')
        if args[1] ~= '' then tip:SetTipsConsole('> ' .. args[1], 1) end
      end))");
    auto tip = Started();
    Open();
    // The click puts the focus into the input field; the posted text then goes there.
    Click({300, 120});
    Gui().PostText("help");
    world.Step();
    EXPECT_EQ(tip->inputText, "help");
    // The send button is drawn only when something is typed, so it needs a pass after the one that
    // took the text.
    world.Step();
    EXPECT_TRUE(Shows("<size=25><color=green>GM发送</color></size>"));
    Click({325, 50});
    EXPECT_EQ(Eval("table.concat(said, ',')").AsString(), "[help]");
    EXPECT_EQ(tip->inputText, "");
    EXPECT_EQ(tip->consoleText, "<color=green>> help</color>\r\n");
    Click({175, 50});
    EXPECT_EQ(Eval("table.concat(said, ',')").AsString(), "[help],[]");
    // The listener echoes nothing for an empty line, so the console stays empty after the clear.
    EXPECT_EQ(tip->consoleText, "");
}

TEST_F(TipFixture, TheFrameRateIsSampledEveryHalfSecond) {
    auto tip = Tip();
    // Steps of 0.125 and 0.25 are exact in binary, so they add up to the half second without
    // rounding.
    world.Step(0.125);
    EXPECT_FALSE(tip->fpsText);
    world.Steps(4, 0.125);
    // 10.00 is five frames over 0.5 s; four frames alone would give 8.00. The next sample is 2 /
    // 0.5 = 4.00.
    EXPECT_EQ(tip->fpsText, "FPS:10.00");
    world.Steps(2, 0.25);
    EXPECT_EQ(tip->fpsText, "FPS:4.00");
    world.Step();
    EXPECT_TRUE(Shows("FPS:4.00"));
}

TEST_F(TipFixture, TheViewsFollowTheirGrowingText) {
    auto tip = Started();
    Open();
    Click({905, 135});  // tips only
    for (int i = 0; i < 60; ++i) tip->SetTips("line " + std::to_string(i));
    // Several passes let the scroll position catch up with the height of the new text.
    world.Steps(3);
    EXPECT_GT(tip->tipsScroll.y, 0);
    const GuiCall* label = TextCall(tip->tipsText);
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->rect.yMax(), label->clip.yMax(), 1) << "the last line at the view's bottom";
    EXPECT_NEAR(label->clip.yMax(), 800 - 100, 51) << "above the space at the area's bottom";
}

TEST_F(TipFixture, LinesFromOtherThreadsArriveAtTheNextFrameAndDestroyingStopsTheCapture) {
    auto tip = Started();
    Open();
    std::thread([] { PDebug::Log("from a worker"); }).join();
    // The worker has finished by now, so the line is missing because it waits for the frame, not
    // because of timing.
    EXPECT_EQ(tip->tipsText.find("from a worker"), std::string::npos);
    world.Step();
    EXPECT_NE(tip->tipsText.find("from a worker"), std::string::npos);
    EXPECT_TRUE(engine::Console::HasLogReceivers());
    PSltCtr::DestroySlt<PTipCtr>();
    EXPECT_FALSE(engine::Console::HasLogReceivers());
    // The test still holds the object, so what must be gone is its registrations: neither a log
    // line, an event nor a frame may reach it.
    PDebug::Log("after the console");
    Run("PSltCtr.Slt('PNotifyCtr'):SendNotify('sys_tipctr_consoleinput', {'x'})");
    world.Step();
}

TEST_F(TipFixture, TheConsoleIsDrawnOverTheScreen) {
    auto tip = Started();
    auto& renderer = world.Engine().Service<engine::Renderer>();
    auto pixel = [&](int x, int yFromTop) {
        std::vector<engine::Rgba8> one;
        // The renderer counts rows from the bottom: 90 from the top on a screen of 800 is row 709.
        EXPECT_TRUE(renderer.ReadScreenPixels({x, 800 - 1 - yFromTop, 1, 1}, one));
        return one.empty() ? engine::Rgba8() : one[0];
    };
    // Taken while closed, at a point the input column covers later, so it serves as the background
    // colour for the first check.
    const engine::Rgba8 empty = pixel(300, 650);
    EXPECT_NE(pixel(610, 90), empty) << "the open button";
    Open();
    EXPECT_EQ(pixel(300, 650), engine::Rgba8(engine::Color{0.3f, 0.4f, 0.4f, 1})) << "the input column";
}

TEST_F(OffFixture, WithoutTheSettingNothingIsDrawnOrHeard) {
    // The object is still made; it only stays silent. Neither the event nor the click on the
    // button's place changes it.
    auto tip = Started();
    EXPECT_TRUE(Logged("debug console is off"));
    EXPECT_EQ(Drawn(), "");
    Run("PSltCtr.Slt('PNotifyCtr'):SendNotify('sys_tipctr_consoleinput', {'x', 1})");
    EXPECT_EQ(tip->consoleText, "");
    Open();
    EXPECT_FALSE(tip->isOpen);
}

}  // namespace
