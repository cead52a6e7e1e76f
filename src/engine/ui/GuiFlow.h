#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// How a control of the immediate-mode interface looks. Texts are laid out with markup read, so
// "<color=..>" and "<size=..>" in a text win over the style.
struct GuiLook {
    int fontSize = 14;
    Color textColor = Color::white;
    Color hoverColor = Color::white;
    Color heldColor = Color::white;  // while the control is held down
    Color fill = Color::clear;
    Color heldFill = Color::clear;
    float boxWidth = 0;  // 0: the content's own size
    float boxHeight = 0;
    TextAlign align = TextAlign::TopLeft;
    bool wrap = false;
    FontPtr font;  // the default font when null

    // The text's size on one line per line break.
    Vector2 TextSize(std::string_view text) const;
    // The text's height wrapped at `width` (at line breaks only without word wrap).
    float WrappedHeight(std::string_view text, float width) const;
};

// The default looks of the controls.
struct GuiTheme {
    GuiLook button, switcher, caption, editBox;
    GuiLook barV, thumbV, barH, thumbH;
    GuiTheme();
};

// Sizes asked of a control or group: fixed ones, or a share of what its group leaves over.
struct GuiFit {
    float width = 0;  // 0: the content's own (or the style's fixed) size
    float height = 0;
    bool fillWidth = false;
    bool fillHeight = false;
};

// Controls placed in rows and columns, drawn through a GuiPass. A drawer keeps one of these,
// says MeasuresFirst(), and calls Begin at the start of each DrawGui and End at its end: the
// measuring run records what each group holds, so that the drawing run can give expanding
// controls what the fixed ones leave. Coordinates are the pass's: pixels, top left, y down.
class GuiFlow {
public:
    GuiTheme theme;

    void Begin(GuiPass& pass);
    void End();

    // A column at a fixed rectangle; the groups and controls inside fill it from its top.
    void OpenBox(Rect rect);
    void CloseBox();
    // Controls side by side.
    void OpenRow(GuiFit options = {});
    void CloseRow();
    // Empty room along the group's direction.
    void Gap(float pixels);

    void Caption(std::string_view text, const GuiLook& style, GuiFit options = {});
    // Whether the control was clicked (pressed and released on it) in this pass.
    bool Button(std::string_view text, const GuiLook& style, GuiFit options = {});
    // The value after this pass: a click flips it.
    bool Switch(bool on, std::string_view text, const GuiLook& style, GuiFit options = {});
    // A text being edited: typed text goes to the focused one (a press on it focuses it), at most
    // `maxLength` UTF-16 units; whether it changed.
    bool EditBox(std::string_view name, std::string& text, int maxLength, const GuiLook& style,
                 GuiFit options = {});
    // A clipped view of what follows, up to CloseScroller, with bars in the theme's styles when the
    // content is larger; returns the position (pixels of the content at the view's top left) kept
    // inside the content, moved by scrolls over the view.
    Vector2 OpenScroller(Vector2 position, GuiFit options = {});
    void CloseScroller();

    // Where the last control went.
    Rect LastPlaced() const { return last_; }
    const std::string& Focused() const { return focused_; }
    void Focus(std::string name) { focused_ = std::move(name); }

private:
    enum class Axis { Column, Row };
    // What the measuring run found in one group, by the order the groups began.
    struct Measure {
        Axis axis = Axis::Column;
        float fixedMain = 0;  // fixed sizes and spaces along the axis
        float crossMax = 0;
        int expanders = 0;
        bool expandsCross = false;
        float width = 0, height = 0;  // the group's own size and expansion in its parent
        bool fillWidth = false, fillHeight = false;
        bool scroll = false;
    };
    struct Frame {
        Axis axis = Axis::Column;
        Rect rect;
        float cursor = 0;
        float share = 0;  // the size each expanding child gets along the axis
        int measure = -1;
        bool scroll = false;
        bool clips = false;
        int scrollIndex = -1;
        Rect view;         // scroll views: the whole view, bars included
        float extent = 0;  // scroll views: the content's widest control
        Vector2 position;
        bool verticalBar = false, horizontalBar = false;
    };

    Rect Place(float width, float height, bool fillWidth, bool fillHeight);
    void Measured(float width, float height, bool fillWidth, bool fillHeight);
    void OpenGroup(Axis axis, GuiFit options, bool scroll);
    void CloseGroup();
    int NextControl() { return ++control_; }
    // Whether a press and release landed on `rect` in this pass (the press possibly earlier).
    bool Clicked(int id, Rect rect);
    // Held while pressed, else hovered while the pointer is over `rect`.
    Color TextColour(const GuiLook& style, int id, Rect rect) const;
    Vector2 Natural(const GuiLook& style, GuiFit options, Vector2 content) const;

    GuiPass* pass_ = nullptr;
    std::vector<Measure> measures_;
    std::vector<int> measuring_;  // open groups of the measuring run
    std::vector<GuiFit> measuringOptions_;
    int measuringScrolls_ = 0;
    std::vector<Frame> frames_;
    int groups_ = 0;
    int scrolls_ = 0;
    std::vector<Vector2> scrollContent_;  // each scroll view's content size in the last drawing run
    int control_ = 0;
    int pressed_ = 0;  // the control a press landed on
    std::string focused_;
    Rect last_;
};

}  // namespace engine
