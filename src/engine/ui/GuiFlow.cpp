/*
 * Lays out controls in nested rows and columns and draws them in two runs over the same calls. The
 * measuring run adds up children's sizes per group in measures_, and closing a row passes its
 * totals to the group around it; no input is handled. The drawing run numbers groups and controls
 * again from the start, looks each measure up by number, moves a cursor along the innermost frame
 * and reacts to events. Both runs must therefore make the same calls in the same order. Scroll
 * content sizes, the pressed control and the focus outlive a run.
 */
#include "engine/ui/GuiFlow.h"

#include <algorithm>

#include "base/Text.h"

namespace engine {

namespace {

TextLayoutSettings SettingsOf(const GuiLook& style) {
    TextLayoutSettings s;
    s.font = style.font;
    s.fontSize = style.fontSize;
    s.verticalOverflow = VerticalFit::Overflow;
    return s;
}

bool Visible(Color c) {
    return c.a > 0;
}

// The UTF-8 length of the character that starts at `i`.
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // A stray continuation byte (0x80 to 0xBF) counts as one, so a loop over damaged text still
    // advances. The min keeps a cut-off sequence inside the string: 0xE2 as the last byte gives 1,
    // not 3. `i` must be below s.size().
    std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

// Where the last character of `s` starts.
std::size_t LastCharStart(std::string_view s) {
    // Steps back over continuation bytes, whose top bits are 10. For C3 A9 it passes A9 and stops
    // at C3, so erasing from there removes both bytes. An empty string gives 0.
    std::size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}

}  // namespace

Vector2 GuiLook::TextSize(std::string_view text) const {
    TextLayoutSettings s = SettingsOf(*this);
    s.horizontalOverflow = HorizontalFit::Overflow;
    // An empty text is measured as "A" to keep the height of a line, so an empty edit box does not
    // collapse; its width is still 0.
    const std::string_view measured = text.empty() ? std::string_view("A") : text;
    const float height = TextLayout::PreferredHeight(measured, s);
    return {text.empty() ? 0.0f : TextLayout::PreferredWidth(text, s), height};
}

float GuiLook::WrappedHeight(std::string_view text, float width) const {
    TextLayoutSettings s = SettingsOf(*this);
    s.horizontalOverflow = wrap ? HorizontalFit::Wrap : HorizontalFit::Overflow;
    s.generationExtents = {std::max(width, 1.0f), 0};
    return TextLayout::PreferredHeight(text.empty() ? std::string_view("A") : text, s);
}

GuiTheme::GuiTheme() {
    button.textColor = button.hoverColor = {0.9f, 0.9f, 0.9f, 1};
    button.fill = {0.25f, 0.25f, 0.25f, 0.9f};
    button.heldFill = {0.45f, 0.45f, 0.45f, 0.9f};
    button.align = TextAlign::Center;
    switcher.textColor = switcher.hoverColor = {0.9f, 0.9f, 0.9f, 1};
    switcher.fill = {0.25f, 0.25f, 0.25f, 0.9f};
    switcher.align = TextAlign::Left;
    caption.wrap = true;
    editBox.fill = {0.1f, 0.1f, 0.1f, 0.9f};
    editBox.wrap = true;
    // These thicknesses also steer the layout: OpenGroup takes them off a view to make room for
    // its bars.
    barV.boxWidth = barH.boxHeight = 15;
    thumbV.boxWidth = thumbH.boxHeight = 15;
    barV.fill = barH.fill = {0.15f, 0.15f, 0.15f, 0.8f};
    thumbV.fill = thumbH.fill = {0.55f, 0.55f, 0.55f, 0.9f};
}

void GuiFlow::Begin(GuiPass& pass) {
    pass_ = &pass;
    frames_.clear();
    // Counting restarts in both runs so that the nth group meets its own measure. Control ids
    // begin at 1, which leaves 0 in pressed_ for none.
    groups_ = scrolls_ = control_ = 0;
    if (pass.Measuring()) {
        measures_.clear();
        measuring_.clear();
        measuringOptions_.clear();
        measuringScrolls_ = 0;
    }
    // The root column covers the screen and CloseGroup never pops it, so frames_.back() is valid
    // even with no group open.
    Frame root;
    root.rect = {0, 0, pass.ScreenSize().x, pass.ScreenSize().y};
    frames_.push_back(root);
}

void GuiFlow::End() {
    if (!pass_) return;
    if (!pass_->Measuring()) {
        // A release still unused here was claimed by no control, perhaps because the pressed one
        // is gone. Without the reset its id would go on looking held.
        for (const GuiEvent& e : pass_->Events())
            if (e.kind == GuiEvent::Kind::PointerUp && !e.used) pressed_ = 0;
        // Groups left open still close their clips.
        while (frames_.size() > 1) CloseGroup();
    }
    pass_ = nullptr;
}

// Adds one child to the innermost open group. A child that expands along the axis is counted in
// expanders and its size left out of fixedMain: in a row, children of 100 and 50 plus one expander
// give fixedMain 150 and expanders 1.
void GuiFlow::Measured(float width, float height, bool fillWidth, bool fillHeight) {
    if (measuring_.empty()) return;
    Measure& m = measures_[static_cast<std::size_t>(measuring_.back())];
    const bool row = m.axis == Axis::Row;
    const float main = row ? width : height, cross = row ? height : width;
    if (row ? fillWidth : fillHeight)
        ++m.expanders;
    else
        m.fixedMain += main;
    m.crossMax = std::max(m.crossMax, cross);
    m.expandsCross = m.expandsCross || (row ? fillHeight : fillWidth);
}

// Gives a child its rectangle at the cursor and moves the cursor past it. Expansion only enlarges:
// a child asking for 80 with a share of 50 keeps 80.
Rect GuiFlow::Place(float width, float height, bool fillWidth, bool fillHeight) {
    if (pass_->Measuring()) {
        Measured(width, height, fillWidth, fillHeight);
        return last_ = {0, 0, width, height};
    }
    Frame& f = frames_.back();
    Rect r;
    if (f.axis == Axis::Column) {
        const float w = fillWidth ? std::max(width, f.rect.width) : width;
        // A scrolled column has no fixed height to share out, so a filling child keeps its own
        // height there.
        const float h = fillHeight && !f.scroll ? std::max(height, f.share) : height;
        r = {f.rect.x, f.rect.y + f.cursor, w, h};
        f.cursor += h;
    } else {
        const float w = fillWidth ? std::max(width, f.share) : width;
        const float h = fillHeight ? std::max(height, f.rect.height) : height;
        r = {f.rect.x + f.cursor, f.rect.y, w, h};
        f.cursor += w;
    }
    // Controls stretched to the view's width do not make the content wider.
    if (f.scroll) f.extent = std::max(f.extent, r.x - f.rect.x + width);
    return last_ = r;
}

void GuiFlow::OpenGroup(Axis axis, GuiFit options, bool scroll) {
    const int index = groups_++;
    if (pass_->Measuring()) {
        Measure m;
        m.axis = axis;
        m.scroll = scroll;
        if (scroll) {
            // A view's size never follows its content.
            m.width = options.width;
            m.height = options.height;
            m.fillWidth = options.fillWidth || options.width <= 0;
            m.fillHeight = options.fillHeight || options.height <= 0;
            // Reported before the view itself is pushed, so it reaches the parent. A row has to
            // wait for CloseGroup, when its children are known.
            Measured(m.width, m.height, m.fillWidth, m.fillHeight);
            ++measuringScrolls_;
        }
        measures_.push_back(m);
        measuring_.push_back(index);
        measuringOptions_.push_back(options);
        return;
    }
    Measure m;
    m.axis = axis;
    // If the two runs made different calls, the measure may be absent or of another axis; the
    // empty defaults then stand in for it.
    if (index < static_cast<int>(measures_.size()) && measures_[static_cast<std::size_t>(index)].axis == axis)
        m = measures_[static_cast<std::size_t>(index)];
    Frame f;
    f.axis = axis;
    f.measure = index;
    if (scroll) {
        f.scroll = true;
        f.scrollIndex = scrolls_++;
        // The content's size is known only after its controls are placed, so the bars go by the
        // last drawing run. A view seen for the first time starts with zero content.
        const Vector2 content = f.scrollIndex < static_cast<int>(scrollContent_.size())
                                    ? scrollContent_[static_cast<std::size_t>(f.scrollIndex)]
                                    : Vector2{0, 0};
        f.view = Place(options.width > 0 ? options.width : 0, options.height > 0 ? options.height : 0,
                       options.fillWidth || options.width <= 0, options.fillHeight || options.height <= 0);
        const float barWidth = theme.barV.boxWidth, barHeight = theme.barH.boxHeight;
        // Each bar takes room from the other direction, hence the second look at the vertical one.
        // With a 200 by 100 view, 15 pixel bars and content of 210 by 90, the horizontal bar
        // leaves 85 pixels of height, less than 90, so the vertical bar appears as well.
        f.verticalBar = content.y > f.view.height;
        f.horizontalBar = content.x > f.view.width - (f.verticalBar ? barWidth : 0);
        if (f.horizontalBar && !f.verticalBar) f.verticalBar = content.y > f.view.height - barHeight;
        const Rect inner{f.view.x, f.view.y, f.view.width - (f.verticalBar ? barWidth : 0),
                         f.view.height - (f.horizontalBar ? barHeight : 0)};
        for (GuiEvent& e : pass_->Events())
            if (e.kind == GuiEvent::Kind::Scroll && !e.used && f.view.Contains(e.position)) {
                // For now position holds just the distance scrolled; OpenScroller adds the
                // caller's position and clamps the sum.
                f.position = f.position + e.delta;
                e.used = true;
            }
        // The height stays 0 because the column grows with its content; CloseGroup takes the
        // height from the cursor.
        f.rect = {inner.x, inner.y, std::max(0.0f, inner.width), 0};
        f.cursor = 0;
        frames_.push_back(f);
        pass_->PushClip(inner);
        return;
    }
    // Place must run while the parent is still the innermost frame, so that the row takes its room
    // there.
    f.rect = Place(m.width, m.height, m.fillWidth, m.fillHeight);
    const float main = axis == Axis::Row ? f.rect.width : f.rect.height;
    // In a row 300 wide with 100 of fixed sizes and two expanders, each gets 100. Fixed sizes
    // beyond the room give a share of 0, and the inner max avoids dividing by zero when nothing
    // expands.
    f.share = std::max(0.0f, main - m.fixedMain) / static_cast<float>(std::max(1, m.expanders));
    frames_.push_back(f);
}

// Closes the innermost group of any kind. While measuring, the stacks are popped before Measured
// is called so that a row's totals go to its parent. A box reports nothing, since its rectangle is
// given, and a scroll view has reported already.
void GuiFlow::CloseGroup() {
    if (pass_->Measuring()) {
        if (measuring_.empty()) return;
        const std::size_t index = static_cast<std::size_t>(measuring_.back());
        const GuiFit options = measuringOptions_.back();
        measuring_.pop_back();
        measuringOptions_.pop_back();
        Measure& m = measures_[index];
        if (m.axis == Axis::Row) {
            m.width = options.width > 0 ? options.width : m.fixedMain;
            m.height = options.height > 0 ? options.height : m.crossMax;
            // A row with no asked width expands when a child in it does, so the child's wish for
            // room reaches the outer group.
            m.fillWidth = options.fillWidth || (options.width <= 0 && m.expanders > 0);
            m.fillHeight = options.fillHeight || (options.height <= 0 && m.expandsCross);
            Measured(m.width, m.height, m.fillWidth, m.fillHeight);
        } else if (m.scroll) {
            --measuringScrolls_;
        }
        return;
    }
    if (frames_.size() <= 1) return;
    Frame f = frames_.back();
    frames_.pop_back();
    if (!f.scroll) {
        if (f.clips) pass_->PopClip();
        return;
    }
    // The bars lie outside the inner clip, so it has to go before they are drawn.
    pass_->PopClip();
    const Vector2 content{f.extent, f.cursor};
    if (static_cast<std::size_t>(f.scrollIndex) >= scrollContent_.size())
        scrollContent_.resize(static_cast<std::size_t>(f.scrollIndex) + 1);
    scrollContent_[static_cast<std::size_t>(f.scrollIndex)] = content;
    // The theme's bar sizes must be the same as when the view opened, or the tracks no longer
    // border on the clipped area.
    const float barWidth = theme.barV.boxWidth, barHeight = theme.barH.boxHeight;
    const Rect inner{f.view.x, f.view.y, f.view.width - (f.verticalBar ? barWidth : 0),
                     f.view.height - (f.horizontalBar ? barHeight : 0)};
    if (f.verticalBar) {
        const Rect track{inner.xMax(), f.view.y, barWidth, inner.height};
        pass_->FillRect(track, theme.barV.fill);
        // The thumb is to the track what the view is to the content, but at least 20 pixels. For
        // 100 visible pixels out of 400 it is 25 long, and at position 150 of a possible 300 it
        // starts 37.5 below the track's top.
        const float length =
            std::max(20.0f, track.height * std::min(1.0f, inner.height / std::max(1.0f, content.y)));
        const float room = std::max(1.0f, content.y - inner.height);
        const float y = track.y + (track.height - length) * std::clamp(f.position.y / room, 0.0f, 1.0f);
        const float w = theme.thumbV.boxWidth > 0 ? theme.thumbV.boxWidth : barWidth;
        pass_->FillRect({track.x, y, w, length}, theme.thumbV.fill);
    }
    if (f.horizontalBar) {
        const Rect track{f.view.x, inner.yMax(), inner.width, barHeight};
        pass_->FillRect(track, theme.barH.fill);
        const float length =
            std::max(20.0f, track.width * std::min(1.0f, inner.width / std::max(1.0f, content.x)));
        // The bar was chosen from the last run's content, so this run's may already fit; room is
        // held at 1 or more to keep the division valid.
        const float room = std::max(1.0f, content.x - inner.width);
        const float x = track.x + (track.width - length) * std::clamp(f.position.x / room, 0.0f, 1.0f);
        const float h = theme.thumbH.boxHeight > 0 ? theme.thumbH.boxHeight : barHeight;
        pass_->FillRect({x, track.y, length, h}, theme.thumbH.fill);
    }
}

// Opens a column at a rectangle of its own. Nothing goes through Place, so the surrounding group
// neither moves its cursor nor counts the box.
void GuiFlow::OpenBox(Rect rect) {
    const int index = groups_++;
    if (pass_->Measuring()) {
        Measure m;
        measures_.push_back(m);
        measuring_.push_back(index);
        // Keeps this stack level with measuring_, as CloseGroup pops both.
        measuringOptions_.push_back({rect.width, rect.height, false, false});
        return;
    }
    Measure m;
    if (index < static_cast<int>(measures_.size()) &&
        measures_[static_cast<std::size_t>(index)].axis == Axis::Column)
        m = measures_[static_cast<std::size_t>(index)];
    Frame f;
    f.rect = rect;
    f.measure = index;
    f.share = std::max(0.0f, rect.height - m.fixedMain) / static_cast<float>(std::max(1, m.expanders));
    f.clips = true;
    frames_.push_back(f);
    pass_->PushClip(rect);
}

void GuiFlow::CloseBox() {
    CloseGroup();
}

void GuiFlow::OpenRow(GuiFit options) {
    OpenGroup(Axis::Row, options, false);
}

void GuiFlow::CloseRow() {
    CloseGroup();
}

// Counts as a fixed size while measuring; if it were left out, expanders would get too much and
// push the last controls past the end.
void GuiFlow::Gap(float pixels) {
    if (pass_->Measuring()) {
        if (measuring_.empty()) return;
        const bool row = measures_[static_cast<std::size_t>(measuring_.back())].axis == Axis::Row;
        Measured(row ? pixels : 0, row ? 0 : pixels, false, false);
        return;
    }
    frames_.back().cursor += pixels;
}

// Picks each dimension on its own: the asked size, then the style's, then the content's. With no
// asked width, a boxWidth of 80 wins over content 50 wide.
Vector2 GuiFlow::Natural(const GuiLook& style, GuiFit options, Vector2 content) const {
    return {options.width > 0    ? options.width
            : style.boxWidth > 0 ? style.boxWidth
                                 : content.x,
            options.height > 0    ? options.height
            : style.boxHeight > 0 ? style.boxHeight
                                  : content.y};
}

Color GuiFlow::TextColour(const GuiLook& style, int id, Rect rect) const {
    if (pressed_ == id) return style.heldColor;
    Vector2 at;
    return pass_->PointerAt(at) && rect.Contains(at) ? style.hoverColor : style.textColor;
}

// Walks the events in order, so a press and a release in the same pass make a click. The press
// leaves the id in pressed_, which lets the release come in a later pass, provided the control
// still gets the same number. A release elsewhere ends the hold and is used up without a click.
bool GuiFlow::Clicked(int id, Rect rect) {
    bool clicked = false;
    for (GuiEvent& e : pass_->Events()) {
        if (e.used) continue;
        if (e.kind == GuiEvent::Kind::PointerDown && rect.Contains(e.position)) {
            pressed_ = id;
            e.used = true;
        } else if (e.kind == GuiEvent::Kind::PointerUp && pressed_ == id) {
            pressed_ = 0;
            e.used = true;
            clicked = clicked || rect.Contains(e.position);
        }
    }
    return clicked;
}

void GuiFlow::Caption(std::string_view text, const GuiLook& style, GuiFit options) {
    options.fillWidth = options.fillWidth || (options.width <= 0 && style.boxWidth <= 0);
    if (pass_->Measuring()) {
        // What a scroll view holds changes nothing outside it.
        const Vector2 content = measuringScrolls_ > 0 ? Vector2{0, 0} : style.TextSize(text);
        const Vector2 n = Natural(style, options, content);
        Place(n.x, n.y, options.fillWidth, options.fillHeight);
        return;
    }
    Vector2 content = style.TextSize(text);
    const Frame& f = frames_.back();
    // A column's width is known before placing, so the wrapped height can be worked out for it. In
    // a row the height from TextSize is kept, the same one the measuring run counted.
    if (style.wrap && f.axis == Axis::Column) {
        content.x = options.width > 0 ? options.width : f.rect.width;
        content.y = style.WrappedHeight(text, content.x);
    }
    const Vector2 n = Natural(style, options, content);
    const Rect r = Place(n.x, n.y, options.fillWidth, options.fillHeight);
    if (Visible(style.fill)) pass_->FillRect(r, style.fill);
    pass_->DrawText(r, std::string(text), style.fontSize, style.textColor, style.align, style.font,
                    style.wrap);
}

bool GuiFlow::Button(std::string_view text, const GuiLook& style, GuiFit options) {
    const int id = NextControl();
    // With both dimensions fixed the text's size cannot matter, so measuring it is skipped.
    const bool sized =
        (options.width > 0 || style.boxWidth > 0) && (options.height > 0 || style.boxHeight > 0);
    const Vector2 n = Natural(style, options, sized ? Vector2{0, 0} : style.TextSize(text));
    const Rect r = Place(n.x, n.y, options.fillWidth, options.fillHeight);
    if (pass_->Measuring()) return false;
    // Events come before drawing so that the fill and text colour show a press in the same pass.
    const bool clicked = Clicked(id, r);
    const Color back = pressed_ == id ? style.heldFill : style.fill;
    if (Visible(back)) pass_->FillRect(r, back);
    pass_->DrawText(r, std::string(text), style.fontSize, TextColour(style, id, r), style.align, style.font,
                    style.wrap);
    return clicked;
}

bool GuiFlow::Switch(bool on, std::string_view text, const GuiLook& style, GuiFit options) {
    const int id = NextControl();
    // The square is as large as the font: at size 14 the text starts 18 pixels from the left and
    // the mark inside is 8 wide.
    const float box = static_cast<float>(style.fontSize);
    const Vector2 content = style.TextSize(text);
    const Vector2 n = Natural(style, options, {box + 4 + content.x, std::max(box, content.y)});
    const Rect r = Place(n.x, n.y, options.fillWidth, options.fillHeight);
    if (pass_->Measuring()) return on;
    if (Clicked(id, r)) on = !on;
    const Rect square{r.x, r.y + (r.height - box) * 0.5f, box, box};
    pass_->FillRect(square, Visible(style.fill) ? style.fill : Color{0.25f, 0.25f, 0.25f, 0.9f});
    if (on) pass_->FillRect({square.x + 3, square.y + 3, box - 6, box - 6}, style.textColor);
    pass_->DrawText({r.x + box + 4, r.y, std::max(0.0f, r.width - box - 4), r.height}, std::string(text),
                    style.fontSize, TextColour(style, id, r), style.align, style.font, style.wrap);
    return on;
}

bool GuiFlow::EditBox(std::string_view name, std::string& text, int maxLength, const GuiLook& style,
                      GuiFit options) {
    const int id = NextControl();
    options.fillWidth = options.fillWidth || (options.width <= 0 && style.boxWidth <= 0);
    // Sized by the text as it stood before this pass's typing; the text drawn below already
    // includes it.
    const Vector2 n = Natural(style, options, style.TextSize(text));
    const Rect r = Place(n.x, n.y, options.fillWidth, options.fillHeight);
    if (pass_->Measuring()) return false;
    bool changed = false;
    for (GuiEvent& e : pass_->Events()) {
        if (e.kind == GuiEvent::Kind::PointerDown) {
            if (!e.used && r.Contains(e.position)) {
                focused_ = std::string(name);
                pressed_ = id;
                e.used = true;
            } else if (focused_ == name) {
                // A press that did not land here takes the focus away, even if another control
                // used it. If another edit box already took the focus, its name is stored by now
                // and stays.
                focused_.clear();
            }
        } else if (e.kind == GuiEvent::Kind::PointerUp && !e.used && pressed_ == id) {
            pressed_ = 0;
            e.used = true;
        } else if (e.kind == GuiEvent::Kind::Text && !e.used && focused_ == name) {
            e.used = true;
            const std::string_view typed = e.text;
            std::size_t units = base::Utf16Length(text);
            for (std::size_t i = 0; i < typed.size();) {
                const std::size_t len = CharLength(typed, i);
                const std::string_view ch = typed.substr(i, len);
                i += len;
                // Backspace arrives as a character among the typed ones, so "ab\b" ends up adding
                // just "a".
                if (ch == "\b") {
                    if (text.empty()) continue;
                    text.erase(LastCharStart(text));
                    units = base::Utf16Length(text);
                    changed = true;
                    continue;
                }
                const std::size_t add = base::Utf16Length(ch);
                // A character over the limit is skipped, and later ones still get their chance: at
                // 4 of 5 units, one that needs two is dropped but a following "a" fits. A
                // maxLength of 0 or less sets no limit.
                if (maxLength > 0 && units + add > static_cast<std::size_t>(maxLength)) continue;
                text += ch;
                units += add;
                changed = true;
            }
        }
    }
    if (Visible(style.fill)) pass_->FillRect(r, style.fill);
    pass_->DrawText(r, text, style.fontSize, style.textColor, style.align, style.font, style.wrap);
    return changed;
}

Vector2 GuiFlow::OpenScroller(Vector2 position, GuiFit options) {
    OpenGroup(Axis::Column, options, true);
    if (pass_->Measuring()) return position;
    Frame& f = frames_.back();
    const Vector2 content = f.scrollIndex < static_cast<int>(scrollContent_.size())
                                ? scrollContent_[static_cast<std::size_t>(f.scrollIndex)]
                                : Vector2{0, 0};
    position = position + f.position;  // the scrolls heard over it
    // Held between 0 and the content's excess over the visible part: 500 pixels in a visible 100
    // allow 0 to 400. Until a drawing run has recorded the content, the excess and the result are
    // 0.
    position.x = std::clamp(position.x, 0.0f, std::max(0.0f, content.x - f.rect.width));
    // The frame's rect has no height in a scrolled column, so the visible height comes from the
    // view.
    const float innerHeight = f.view.height - (f.horizontalBar ? theme.barH.boxHeight : 0);
    position.y = std::clamp(position.y, 0.0f, std::max(0.0f, content.y - innerHeight));
    f.position = position;
    // Moving the frame's origin shifts the controls placed from now on, while the clip pushed by
    // OpenGroup stays put.
    f.rect.x -= position.x;
    f.rect.y -= position.y;
    return position;
}

void GuiFlow::CloseScroller() {
    CloseGroup();
}

}  // namespace engine
