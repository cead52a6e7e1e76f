/*
 * Drives the flowing immediate interface through whole frames and checks what it drew, clicked,
 * typed and scrolled. Each test gives Panel a body; events are posted through Screen, and the next
 * Step runs the body between Begin and End and handles them. Results are read from the recorded
 * calls, from screen pixels or from variables the body captures, because switch values, text and
 * scroll positions belong to the caller. Focus and a held button last from one pass to the next in
 * Panel's GuiFlow, so tests over several cases build a new Screen for each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/GuiFlow.h"
#include "support/World.h"

namespace {

using engine::Color;
using engine::GuiCall;
using engine::GuiEvent;
using engine::GuiFit;
using engine::GuiFlow;
using engine::GuiPass;
using engine::Rect;
using engine::Rgba8;
using engine::Vector2;

// A drawer whose pass is a function of the test.
struct Panel : engine::GuiDrawer {
    GuiFlow gui;
    std::function<void(GuiFlow&, GuiPass&)> body;
    // With this, a single Step is enough to size a control by what comes after it in the row, as
    // the first test below expects.
    bool MeasuresFirst() const override { return true; }
    void DrawGui(GuiPass& pass) override {
        gui.Begin(pass);
        if (body) body(gui, pass);
        gui.End();
    }
};

struct Screen {
    test::World w;
    std::shared_ptr<Panel> panel;
    Screen(int width = 200, int height = 100) {
        w.Engine().Screen().width = width;
        w.Engine().Screen().height = height;
        panel = engine::Node::Create("gui")->AddComponent<Panel>();
    }
    engine::ImmediateGui& Gui() { return w.Engine().Service<engine::ImmediateGui>(); }
    void Click(Vector2 at) {
        // Both events reach the same pass, and nothing happens until the next Step.
        Gui().PostPointer(GuiEvent::Kind::PointerDown, at);
        Gui().PostPointer(GuiEvent::Kind::PointerUp, at);
    }
    // The rectangle of the first recorded call with this text.
    Rect TextRect(const std::string& text) {
        for (const GuiCall& c : Gui().Calls())
            if (c.kind == GuiCall::Kind::Text && c.text == text) return c.rect;
        ADD_FAILURE() << "nothing drew \"" << text << "\"";
        return {};
    }
    Rgba8 At(int x, int yFromTop) {
        auto& r = w.Engine().Service<engine::Renderer>();
        // Events and layout count from the top, but the pixels are stored bottom first: in a
        // screen 100 high, 0 from the top is row 99.
        const int y = r.Screen().Height() - 1 - yFromTop;
        return r.Screen().Pixels()[static_cast<std::size_t>(y * r.Screen().Width() + x)];
    }
};

void ExpectRect(Rect got, Rect want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

TEST(GuiFlowTest, ExpandingControlsShareWhatFixedOnesLeave) {
    Screen s;
    s.panel->body = [](GuiFlow& g, GuiPass&) {
        engine::GuiLook plain;
        g.OpenBox({10, 5, 180, 90});
        g.OpenRow();
        g.Button("a", plain, {30, 10});
        g.Gap(4);
        // Zero width with the expand flag takes a share of what is left: 180 - 30 - 4 = 146, so 73
        // each, starting at 10 + 34 = 44 and at 117.
        g.Button("b", plain, {0, 10, true});
        g.Button("c", plain, {0, 6, true});
        g.CloseRow();
        g.OpenRow();
        g.OpenScroller({}, {50});
        g.Caption("left", plain);
        g.CloseScroller();
        g.Gap(20);
        g.OpenScroller({});
        g.Caption("right", plain);
        g.CloseScroller();
        g.CloseRow();
        // Outside a row the gap runs down, inside one across. It leaves the second row 90 - 10 -
        // 30 = 50 of height.
        g.Gap(30);
        g.CloseBox();
        g.OpenRow();
        g.Gap(100);
        g.Button("bar", plain, {20, 8});
        g.CloseRow();
    };
    s.w.Step();
    ExpectRect(s.TextRect("a"), {10, 5, 30, 10}, "fixed");
    ExpectRect(s.TextRect("b"), {44, 5, 73, 10}, "half of 180 - 34");
    ExpectRect(s.TextRect("c"), {117, 5, 73, 6}, "the other half");
    // The second row takes the height left by the first (10) and the space after it (30).
    const Rect left = s.TextRect("left"), right = s.TextRect("right");
    EXPECT_FLOAT_EQ(left.x, 10);
    EXPECT_FLOAT_EQ(left.y, 15);
    EXPECT_FLOAT_EQ(left.width, 50);
    EXPECT_FLOAT_EQ(right.x, 80);
    EXPECT_FLOAT_EQ(right.width, 110);
    ExpectRect(s.TextRect("bar"), {100, 0, 20, 8}, "outside the area, from the screen's corner");
    bool clipped = false;
    for (const GuiCall& c : s.Gui().Calls())
        if (c.text == "right") {
            ExpectRect(c.clip, {80, 15, 110, 50}, "the view clips its content");
            clipped = true;
        }
    // Without the flag the loop would pass in silence if nothing drew that text.
    EXPECT_TRUE(clipped);
}

TEST(GuiFlowTest, AButtonClicksWhenPressedAndReleasedOnIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<GuiEvent::Kind, Vector2>> first, second;
        int clicks;
    };
    const auto down = GuiEvent::Kind::PointerDown, up = GuiEvent::Kind::PointerUp;
    const Case cases[] = {
        {"press and release on it", {{down, {5, 5}}, {up, {6, 6}}}, {}, 1},
        {"released a pass later", {{down, {5, 5}}}, {{up, {5, 5}}}, 1},
        {"released beside it", {{down, {5, 5}}, {up, {50, 5}}}, {}, 0},
        {"pressed beside it", {{down, {50, 5}}, {up, {5, 5}}}, {}, 0},
        {"pressed on the other one", {{down, {25, 5}}, {up, {5, 5}}}, {}, 0},
    };
    for (const Case& c : cases) {
        Screen s;
        int clicks = 0, others = 0;
        // The first button covers x from 0 to 20 and the second from 20 to 40, so x = 25 is on the
        // second and x = 50 on neither.
        s.panel->body = [&](GuiFlow& g, GuiPass&) {
            g.OpenRow();
            clicks += g.Button("one", g.theme.button, {20, 20});
            others += g.Button("two", g.theme.button, {20, 20});
            g.CloseRow();
        };
        for (auto& [kind, at] : c.first) s.Gui().PostPointer(kind, at);
        s.w.Step();
        for (auto& [kind, at] : c.second) s.Gui().PostPointer(kind, at);
        // Runs even when the second list is empty, which shows that a click is reported once and
        // not again in the next pass.
        s.w.Step();
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(others, 0) << c.what;
    }
}

TEST(GuiFlowTest, ControlsShowTheHoverColourWhileThePointerIsOnThem) {
    const Color normal{1, 1, 1, 1}, hover{1, 1, 0, 1}, held{1, 0, 0, 1};
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<GuiEvent::Kind, Vector2>>> passes;
        Color one, two;
    };
    const auto down = GuiEvent::Kind::PointerDown, up = GuiEvent::Kind::PointerUp,
               move = GuiEvent::Kind::PointerMove;
    const Case cases[] = {
        {"no pointer yet", {{}}, normal, normal},
        {"moved onto the first", {{{move, {5, 5}}}}, hover, normal},
        {"the last move counts", {{{move, {5, 5}}, {move, {25, 5}}}}, normal, hover},
        {"it stays where it went", {{{move, {25, 5}}}, {}}, normal, hover},
        {"moved off", {{{move, {5, 5}}}, {{move, {100, 50}}}}, normal, normal},
        {"held wins", {{{down, {5, 5}}, {move, {6, 6}}}}, held, normal},
        {"held while dragged off", {{{down, {5, 5}}, {move, {25, 5}}}}, held, hover},
        {"released on it", {{{down, {5, 5}}, {up, {5, 5}}}}, hover, normal},
    };
    for (const Case& c : cases) {
        Screen s;
        int clicks = 0;
        s.panel->body = [&](GuiFlow& g, GuiPass&) {
            engine::GuiLook look = g.theme.button;
            look.textColor = normal;
            look.hoverColor = hover;
            look.heldColor = held;
            g.OpenRow();
            clicks += g.Button("one", look, {20, 20});
            g.Switch(false, "two", look, {20, 20});
            g.CloseRow();
        };
        // Each inner list is posted before one Step, so an empty list is a pass without new input.
        for (const auto& pass : c.passes) {
            for (auto& [kind, at] : pass) s.Gui().PostPointer(kind, at);
            s.w.Step();
        }
        auto colour = [&](const std::string& text) {
            for (const GuiCall& call : s.Gui().Calls())
                if (call.kind == GuiCall::Kind::Text && call.text == text) return call.color;
            // No expected colour is fully transparent, so a control that drew no text fails the
            // comparison.
            return Color::clear;
        };
        EXPECT_TRUE(colour("one").EqualsExact(c.one)) << c.what;
        EXPECT_TRUE(colour("two").EqualsExact(c.two)) << c.what;
        // The expected click hangs on the label of the case; renaming that row means changing this
        // string too.
        EXPECT_EQ(clicks, std::string(c.what) == "released on it" ? 1 : 0) << c.what;
    }
}

TEST(GuiFlowTest, ASwitchFlipsOnAClick) {
    Screen s;
    bool on = false;
    // The switch keeps no value: it takes the current one and returns the new one, which the body
    // stores for the next pass.
    s.panel->body = [&](GuiFlow& g, GuiPass&) { on = g.Switch(on, "opt", g.theme.switcher, {60, 20}); };
    s.w.Step();
    s.Click({30, 10});
    s.w.Step();
    EXPECT_TRUE(on);
    s.Click({100, 50});
    s.w.Step();
    EXPECT_TRUE(on) << "a click elsewhere";
    s.Click({5, 5});
    s.w.Step();
    EXPECT_FALSE(on);
}

TEST(GuiFlowTest, TypedTextGoesToTheFocusedArea) {
    Screen s;
    std::string text;
    s.panel->body = [&](GuiFlow& g, GuiPass&) {
        g.OpenBox({0, 0, 200, 100});
        g.EditBox("field", text, 6, g.theme.editBox, {0, 30});
        g.CloseBox();
    };
    // Text posted without a focus is dropped, not kept: it does not turn up later in front of
    // "ab".
    s.Gui().PostText("lost");
    s.w.Step();
    EXPECT_EQ(text, "") << "nothing has the focus";
    s.Click({10, 10});
    s.Gui().PostText("ab");
    s.w.Step();
    EXPECT_EQ(s.panel->gui.Focused(), "field");
    EXPECT_EQ(text, "ab");
    // At most 6 UTF-16 units: "é" is one, the emoji two.
    s.Gui().PostText("é\xF0\x9F\x98\x80x");
    s.w.Step();
    // The units are 2 for "ab", then 1, 2 and 1, exactly 6, so the last character still fits.
    EXPECT_EQ(text, "abé\xF0\x9F\x98\x80x");
    s.Gui().PostText("y");
    s.w.Step();
    EXPECT_EQ(text, "abé\xF0\x9F\x98\x80x") << "full";
    // Each backspace removes one whole character: first the x, then the emoji with all four of its
    // bytes.
    s.Gui().PostText("\b\b");
    s.w.Step();
    EXPECT_EQ(text, "abé") << "back over whole characters";
    s.Click({10, 80});
    s.Gui().PostText("z");
    s.w.Step();
    EXPECT_EQ(text, "abé") << "a press elsewhere takes the focus away";
    EXPECT_EQ(s.panel->gui.Focused(), "");
}

TEST(GuiFlowTest, AScrollViewClipsItsContentAndKeepsItsPositionInside) {
    Screen s(100, 60);
    Vector2 position;
    s.panel->body = [&](GuiFlow& g, GuiPass& pass) {
        g.OpenBox({10, 10, 40, 40});
        position = g.OpenScroller(position);
        for (int i = 0; i < 5; ++i) {
            g.OpenRow({0, 20, true});
            // Right after OpenRow the last placed rectangle is the row itself, which this paints
            // to make it visible.
            pass.FillRect(g.LastPlaced(), i % 2 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1});
            g.CloseRow();
        }
        g.CloseScroller();
        g.CloseBox();
    };
    s.w.Steps(2);  // the second pass knows how tall the content is
    EXPECT_EQ(s.At(12, 12), Rgba8(255, 0, 0, 255)) << "the first row at the top";
    EXPECT_EQ(s.At(12, 35), Rgba8(0, 0, 255, 255)) << "the second below it";
    EXPECT_EQ(s.At(12, 52), s.At(90, 55)) << "nothing below the view";
    EXPECT_NE(s.At(45, 12), Rgba8(255, 0, 0, 255)) << "the bar takes the right edge";
    s.Gui().PostScroll({20, 20}, {0, 25});
    s.w.Step();
    EXPECT_FLOAT_EQ(position.y, 25);
    // The view starts at 10, so pixel 12 shows content at 12 - 10 + 25 = 27, in the second row,
    // which spans 20 to 40.
    EXPECT_EQ(s.At(12, 12), Rgba8(0, 0, 255, 255)) << "the second row at the top";
    s.Gui().PostScroll({20, 20}, {0, 1000});
    s.w.Step();
    // Five rows of 20 make 100, and the view shows 40 of them: 100 - 40 = 60.
    EXPECT_FLOAT_EQ(position.y, 60) << "no further than the content's end";
    // The body passes this value in, so a position outside the content is brought back inside by
    // the next pass.
    position = {-5, -5};
    s.w.Step();
    EXPECT_FLOAT_EQ(position.x, 0);
    EXPECT_FLOAT_EQ(position.y, 0);
}

}  // namespace
