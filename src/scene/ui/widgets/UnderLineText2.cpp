/*
 * Edits a text's mesh as it is built, shifting and recolouring glyph triangles and appending flat
 * quads as underlines. EditMesh runs each pass: it fills info_, ppu_, chars_ and stream_, which
 * the line helpers read, so those helpers work only inside a pass. When tags are found the pass
 * ends early, and a routine sets the cleaned text once rebuilding is over; the ranges are then
 * drawn by a later pass. Click buttons are also made in a routine, from the rectangles that
 * DrawRanges leaves in rectBtns.
 */
#include "scene/ui/widgets/UnderLineText2.h"

#include <algorithm>
#include <string_view>

#include "base/Text.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphTextures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawing.h"

namespace PModule {

namespace {

constexpr std::string_view kOpen = "<u>", kClose = "</u>";
constexpr std::string_view kButtonName = "_underlineBtn";

// The size in pixels at which the glyph is looked up, never below 1: font size 14 at 1.5 pixels
// per unit gives 21.
int GlyphSize(engine::Text& text) {
    return std::max(
        1, engine::Scalar::RoundToInt(static_cast<float>(text.GetFontSize()) * text.PixelsPerUnit()));
}

}  // namespace

// Copies the text piece by piece and notes where each enclosed run lands in the output:
// "a<u>bc</u>d" becomes "abcd" with the range {1, 2}.
std::string UnderLineText2::StripTags(std::string_view text, std::vector<std::array<int, 2>>& ranges) {
    ranges.clear();
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = text.find(kOpen, at);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos) {
            // An unmatched opening is dropped; the rest stays as it is.
            out.append(text.substr(at, open - at));
            at = open + kOpen.size();
            break;
        }
        out.append(text.substr(at, open - at));
        const std::string_view inner = text.substr(open + kOpen.size(), close - open - kOpen.size());
        // Measured before the run is appended, so it is the index of the run's first character.
        // Units are UTF-16, where a character outside the basic plane counts as two.
        const auto first = static_cast<int>(base::Utf16Length(out));
        out.append(inner);
        const auto length = static_cast<int>(base::Utf16Length(inner));
        // An empty pair would give a reversed range that takes in its neighbours.
        if (length > 0) ranges.push_back({first, first + length - 1});
        at = close + kClose.size();
    }
    // substr throws when its start lies past the end; a start equal to the size gives an empty
    // tail.
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

// Returns true only when it has started a cleaning routine, which tells EditMesh to leave this
// mesh alone.
bool UnderLineText2::ParseTags() {
    engine::Text* text = targetText.Get();
    if (!text) return false;
    std::vector<std::array<int, 2>> ranges;
    const std::string cleaned = StripTags(text->GetText(), ranges);
    if (!ranges.empty()) {
        customLineIndexArray = std::move(ranges);
        // An earlier routine may still be waiting with older text, and would overwrite the newer
        // one if it were left running.
        tagRoutine.Stop();
        tagRoutine = StartRoutine(CleanText(cleaned));
        return true;
    }
    // The tagless text this component set keeps its ranges through every later rebuild (a
    // resize, a colour); any other text clears them.
    if (tagTextApplied && text->GetText() == appliedText_) return false;
    // This also drops ranges set by hand when the text has no tags, because useTag_u makes the
    // tags the source of the ranges.
    tagTextApplied = false;
    customLineIndexArray.clear();
    return false;
}

// Started from EditMesh, in the middle of a rebuild, so it waits until no graphics are being
// rebuilt before it changes the text.
engine::Routine UnderLineText2::CleanText(std::string text) {
    while (engine::UiDrawing::RebuildingGraphics()) co_await engine::NextFrame{};
    // The result is not needed here; the call is made for its lookup of the "*" glyph.
    SolidPoint();
    // The flag and the copy are set before SetText, so that a rebuild it causes already finds them
    // in ParseTags and keeps the ranges. The copy must also come before the text is moved away.
    tagTextApplied = true;
    appliedText_ = text;
    if (engine::Text* t = targetText.Get()) t->SetText(std::move(text));
}

engine::Routine UnderLineText2::MakeButtons() {
    while (engine::UiDrawing::RebuildingGraphics()) co_await engine::NextFrame{};
    engine::Node* node = GetNode();
    if (!node) co_return;
    // No list of earlier buttons is kept, so they are found by name; a child whose name starts
    // with the prefix is destroyed, whoever made it.
    auto children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->GetName().starts_with(kButtonName)) engine::DestroyImmediate(it->get());
    int count = 0;
    for (std::size_t range = 0; range < rectBtns.size(); ++range) {
        // A range that wraps has one rectangle per line, and all its buttons report the same
        // number. If range 1 covers two lines, buttons 0 and 1 both report 1, and button 2 reports
        // 2.
        const int n = static_cast<int>(range) + 1;
        for (const engine::Rect& r : rectBtns[range]) {
            auto btn = engine::Node::Create(std::string(kButtonName) + std::to_string(count++));
            auto image = btn->AddComponent<engine::Image>();
            btn->SetParent(node, false);
            auto rt = btn->GetComponent<engine::RectTransform>();
            // Pivot and anchors sit at the parent's bottom-left corner, the origin DrawLine uses
            // for the rectangles.
            rt->SetPivot({0, 0});
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 0});
            rt->SetSizeDelta({r.width, r.height});
            rt->SetAnchoredPosition({r.x, r.y});
            image->SetColor({1, 1, 1, 0});
            auto button = btn->AddComponent<engine::Button>();
            // A weak pointer keeps the button's handler from holding the component alive; a click
            // after its end does nothing.
            std::weak_ptr<UnderLineText2> self = SharedAs<UnderLineText2>();
            button->OnClick().Add([self, n] {
                if (auto s = self.lock()) s->ClickRange(n);
            });
        }
    }
}

// Finds the middle of the "*" glyph in the font's texture, so a quad with this one coordinate at
// every corner is filled evenly. A glyph area from (0.2, 0.4) to (0.3, 0.6) gives (0.25, 0.5). On
// failure it logs and returns (0, 0), and the caller still draws.
engine::Vector2 UnderLineText2::SolidPoint() {
    engine::Text* text = targetText.Get();
    const engine::GlyphImage* image = nullptr;
    if (text && text->GetFont()) image = &text->GetFont()->Textures().Find(U'*', GlyphSize(*text));
    if (!image || !image->page) {
        engine::Console::Write("GetCharacterInfo failed");
        return {0, 0};
    }
    return {(image->uv.x + image->uv.z) * 0.5f, (image->uv.y + image->uv.w) * 0.5f};
}

int UnderLineText2::LineOf(int j) const {
    const auto& lines = info_->lines;
    const int count = static_cast<int>(lines.size());
    if (count == 0) return -1;
    for (int i = 0; i + 1 < count; ++i)
        if (lines[static_cast<std::size_t>(i)].startCharIdx <= j &&
            j < lines[static_cast<std::size_t>(i) + 1].startCharIdx)
            return i;
    if (j < lines.back().startCharIdx || j >= static_cast<int>(info_->characters.size())) return -1;
    return count - 1;
}

// `shift` is wordSpace times the first index of the line, so spacing starts afresh on each line:
// character 12 of a line starting at 10, with a wordSpace of 3, moves by 36 - 30 = 6. EditMesh
// moves the glyphs by the same amount.
float UnderLineText2::CharX(int j, float shift) const {
    float x = info_->characters[static_cast<std::size_t>(j)].cursorPos.x / ppu_;
    if (useAlign) x += wordSpace * static_cast<float>(j) - shift;
    return x;
}

// A larger lineOffset lowers the line. With the top at 0, height 20, offset 2 and a ppu of 1 the
// result is -22, or -12 when aligned to the middle. The lineSpace term must match the shift
// EditMesh gives the glyphs.
float UnderLineText2::LineY(int line) const {
    const engine::TextLineInfo& l = info_->lines[static_cast<std::size_t>(line)];
    const float h = lineAlignToMiddle ? l.height * 0.5f : l.height;
    float y = (l.topY - h - lineOffset) / ppu_;
    if (useAlign) y += lineSpace * static_cast<float>(line);
    return y;
}

// Measured up from the underline's lower edge, the offset plus the line's height reaches to about
// the top of the text line.
float UnderLineText2::ClickHeight(int line) const {
    return (lineOffset + info_->lines[static_cast<std::size_t>(line)].height) / ppu_;
}

// Both ends are inclusive, so a equal to b underlines one character. Indices outside the layout
// draw nothing.
void UnderLineText2::DrawLine(int a, int b, float shift, float y, std::vector<engine::Rect>* rects,
                              float clickHeight) {
    const int count = static_cast<int>(info_->characters.size());
    if (a < 0 || b >= count) return;
    // A range can end on the line break itself, which has no ink to underline. If the break was
    // all there was, b falls below a and the next test returns.
    if (ignoreBreakSign && b >= 0 && static_cast<std::size_t>(b) < chars_.size() &&
        chars_[static_cast<std::size_t>(b)] == u'\n')
        --b;
    if (b < a) return;
    const float x0 = CharX(a, shift);
    const float x1 = CharX(b, shift) + info_->characters[static_cast<std::size_t>(b)].charWidth / ppu_;
    // When justified, the quad is centred on y: with a height of 1.5 and a half of 0.75 it runs
    // from y + 0.75 to y - 0.75.
    const float top = y + (lineHeightJustify ? halfLineHeight : 0.0f);
    const float bottom = top - _lineHeight;
    if (rects) {
        auto rt = GetNode()->GetComponent<engine::RectTransform>();
        const engine::Vector2 size = rt->GetSizeDelta(), pivot = rt->GetPivot();
        // Mesh positions count from the pivot, so size times pivot moves the origin to the
        // bottom-left corner: x -100 in a width of 200 with pivot 0.5 becomes 0.
        rects->push_back({x0 + size.x * pivot.x, bottom + size.y * pivot.y, x1 - x0, clickHeight});
    }
    auto v = [&](float x, float yy) { return engine::MeshVertex{{x, yy, 0}, lineColor, solid_}; };
    // Two triangles share the diagonal from top left to bottom right, six vertices in all, as the
    // stream holds no index list.
    for (const auto& p : {v(x0, top), v(x1, top), v(x1, bottom), v(x0, top), v(x1, bottom), v(x0, bottom)})
        stream_.push_back(p);
}

void UnderLineText2::DrawEveryLine() {
    const auto& lines = info_->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int first = lines[i].startCharIdx;
        // The last line has no successor, so the visible count closes it: starts 0 and 10 with 15
        // visible characters give 0 to 9 and 10 to 14.
        const int last = i + 1 < lines.size() ? lines[i + 1].startCharIdx - 1 : info_->visibleCharCount - 1;
        if (last < first) continue;
        DrawLine(first, last, wordSpace * static_cast<float>(first), LineY(static_cast<int>(i)), nullptr,
                 ClickHeight(static_cast<int>(i)));
    }
}

void UnderLineText2::DrawRanges() {
    if (useRectBtns) rectBtns.clear();
    if (customLineIndexArray.empty()) return;
    const int visible = info_->visibleCharCount;
    const auto& lines = info_->lines;
    for (const auto& [x, y] : customLineIndexArray) {
        // Puts the ends in order and cuts them to the visible text: {8, 3} with 6 visible
        // characters becomes 3 to 5.
        const int first = std::max(0, std::min(x, y));
        if (first >= visible) continue;
        const int last = std::min(std::max(x, y), visible - 1);
        std::vector<engine::Rect>* rects = nullptr;
        // The pointer is good only until the next emplace_back, which may move the lists, so it is
        // taken again for each range.
        if (useRectBtns) rects = &rectBtns.emplace_back();
        const int a = LineOf(first), b = LineOf(last);
        if (a < 0 || b < 0) continue;
        // Each line gets its own quad and rectangle. With lines starting at 0, 10 and 20, the
        // range 5 to 23 is split into 5 to 9, 10 to 19 and 20 to 23.
        for (int g = a; g <= b; ++g) {
            const int from = g == a ? first : lines[static_cast<std::size_t>(g)].startCharIdx;
            const int to = g == b ? last : lines[static_cast<std::size_t>(g) + 1].startCharIdx - 1;
            DrawLine(from, to,
                     wordSpace * static_cast<float>(lines[static_cast<std::size_t>(g)].startCharIdx),
                     LineY(g), rects, ClickHeight(g));
        }
    }
    // Started after the loop, when the rectangles of every range are in place.
    if (useRectBtns) StartRoutine(MakeButtons());
}

void UnderLineText2::EditMesh(engine::VertexList& mesh) {
    if (!IsActiveAndEnabled()) return;
    if (!useUnderline && !useAlign && !useGradientColor) return;
    if (useCustomLineIndexArray && useTag_u && ParseTags()) return;
    engine::Text* text = targetText.Get();
    engine::Node* node = GetNode();
    auto rt = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    if (!text || !rt) return;
    const engine::Rect r = rt->GetRect();
    // Written as negated comparisons so that a NaN size is turned away too.
    if (!(r.width > 0) || !(r.height > 0)) return;

    // The layout is borrowed for this pass alone. Nothing returns between here and the reset at
    // the end, and a new early exit would have to clear the pointer as well.
    info_ = &text->Layout();
    ppu_ = text->PixelsPerUnit();
    if (!(ppu_ > 0)) ppu_ = 1;
    chars_ = useUnderline && ignoreBreakSign ? base::ToUtf16(text->GetText()) : std::u16string();
    mesh.ToTriangleStream(stream_);

    if (useAlign || useGradientColor) {
        // One colour for each of a quad's six stream vertices. Colours 1 and 4 appear twice
        // because their corners lie on the diagonal both triangles share.
        const engine::Rgba8 corners[6] = {gradientColor1, gradientColor2, gradientColor4,
                                          gradientColor4, gradientColor3, gradientColor1};
        // Quads carry the index of their character; spaces and line breaks have none.
        const std::size_t quads = std::min(stream_.size() / 6, info_->vertices.size() / 4);
        for (std::size_t q = 0; q < quads; ++q) {
            float dx = 0, dy = 0;
            if (useAlign) {
                // The quad number will not do as a character index: in "a b" the second quad
                // belongs to character 2, so a wordSpace of 3 moves it by 6.
                const int j = info_->vertices[q * 4].charIndex;
                const int line = LineOf(j);
                if (line >= 0) {
                    dx = wordSpace *
                         static_cast<float>(j - info_->lines[static_cast<std::size_t>(line)].startCharIdx);
                    dy = lineSpace * static_cast<float>(line);
                }
            }
            for (std::size_t k = 0; k < 6; ++k) {
                engine::MeshVertex& v = stream_[q * 6 + k];
                if (useGradientColor) v.color = corners[k];
                v.position.x += dx;
                v.position.y += dy;
            }
        }
    }
    // Lines are appended after the glyph loop, so the gradient does not recolour them; their
    // spacing comes from CharX and LineY instead.
    if (useUnderline) {
        solid_ = SolidPoint();
        if (useCustomLineIndexArray)
            DrawRanges();
        else
            DrawEveryLine();
    }
    mesh.SetTriangleStream(stream_);
    info_ = nullptr;
}

void UnderLineText2::ClickRange(int n) {
    // Calls a copy, so a callback that binds another one does not destroy the function while it is
    // running.
    if (ClickCb cb = onUnderlineClick) cb(n);
}

bool UnderLineText2::IsInit() const {
    const engine::Node* n = GetNode();
    return n && n->GetParent();
}

void UnderLineText2::Awake() {
    targetText = GetComponent<engine::Text>();
    // Lines sample the ink of "*": it is put into the glyph texture whenever the text's
    // material changes.
    if (engine::Text* text = targetText.Get()) {
        std::weak_ptr<UnderLineText2> self = SharedAs<UnderLineText2>();
        // The returned id is kept because OnDestroy needs it to remove the listener.
        materialListener_ = text->MaterialDirtied().Add([self] {
            if (auto s = self.lock()) s->SolidPoint();
        });
    }
}

void UnderLineText2::OnDestroy() {
    if (engine::Text* text = targetText.Get()) text->MaterialDirtied().Remove(materialListener_);
    // Stops a cleaning routine that may still be waiting to set the text.
    tagRoutine.Stop();
}

void UnderLineText2::RegisterTypes() {
    // Later calls return at once, so the type is registered a single time.
    static bool done = false;
    if (done) return;
    done = true;
    using U = UnderLineText2;
    // Colours of 8-bit channels cross as colours of 0 to 1.
    auto color = [](engine::Rgba8 U::*field) {
        return std::make_pair([field](U& u) { return engine::Color(u.*field); },
                              [field](U& u, engine::Color c) { u.*field = engine::Rgba8(c); });
    };
    auto [g1get, g1set] = color(&U::gradientColor1);
    auto [g2get, g2set] = color(&U::gradientColor2);
    auto [g3get, g3set] = color(&U::gradientColor3);
    auto [g4get, g4set] = color(&U::gradientColor4);
    auto [lineGet, lineSet] = color(&U::lineColor);
    // Writing lineHeight goes through SetLineHeight, which updates halfLineHeight too; writing
    // _lineHeight changes the thickness alone.
    engine::ComponentClass<U>("Velk.UI.UnderLineText2", "Velk")
        .Base<engine::Component>()
        .Field("useGradientColor", &U::useGradientColor)
        .Property("gradientColor1", g1get, g1set)
        .Property("gradientColor2", g2get, g2set)
        .Property("gradientColor3", g3get, g3set)
        .Property("gradientColor4", g4get, g4set)
        .Field("useAlign", &U::useAlign)
        .Field("wordSpace", &U::wordSpace)
        .Field("lineSpace", &U::lineSpace)
        .Field("useUnderline", &U::useUnderline)
        .Field("ignoreBreakSign", &U::ignoreBreakSign)
        .Field("_lineHeight", &U::_lineHeight)
        .Field("lineHeightJustify", &U::lineHeightJustify)
        .Field("lineOffset", &U::lineOffset)
        .Property("lineColor", lineGet, lineSet)
        .Field("lineAlignToMiddle", &U::lineAlignToMiddle)
        .Field("useCustomLineIndexArray", &U::useCustomLineIndexArray)
        .Field("useTag_u", &U::useTag_u)
        .Field("useRectBtns", &U::useRectBtns)
        .Property(
            "customLineIndexArray",
            [](U& u) {
                std::vector<std::vector<int>> out;
                for (const auto& r : u.customLineIndexArray) out.push_back({r[0], r[1]});
                return out;
            },
            [](U& u, std::vector<std::vector<int>> v) {
                // The new list replaces the old one. Entries with fewer than two numbers are
                // dropped and extra numbers ignored: {1, 4}, {7}, {9, 12, 3} leaves {1, 4} and {9,
                // 12}.
                u.customLineIndexArray.clear();
                for (const auto& r : v)
                    if (r.size() >= 2) u.customLineIndexArray.push_back({r[0], r[1]});
            })
        .Field("halfLineHeight", &U::halfLineHeight)
        .Field("onUnderlineClick", &U::onUnderlineClick)
        .Field("targetText", &U::targetText, false)
        .Property("lineHeight", &U::GetLineHeight, &U::SetLineHeight)
        .Method("BindBtnCallback", &U::BindBtnCallback)
        .Params({"callback"})
        .Method("IsInit", &U::IsInit);
}

}  // namespace PModule
