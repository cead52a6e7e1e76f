#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace PModule {

// A mesh effect beside a plain text: a four-corner gradient on every glyph, extra letter and line
// spacing, lines under (or through) every text line or chosen character ranges, and invisible
// click buttons over the underlined ranges that report which range was clicked (1 for the
// first). Ranges may be written in the text as "<u>"..."</u>" pairs.
class UnderLineText2 : public engine::Component, public engine::MeshEffect {
public:
    using ClickCb = std::function<void(int)>;

    bool useGradientColor = false;
    engine::Rgba8 gradientColor1{255, 255, 255, 255};
    engine::Rgba8 gradientColor2{255, 255, 255, 255};
    engine::Rgba8 gradientColor3{255, 255, 255, 255};
    engine::Rgba8 gradientColor4{255, 255, 255, 255};
    bool useAlign = false;
    float wordSpace = 0;
    float lineSpace = 0;
    bool useUnderline = false;
    bool ignoreBreakSign = true;
    float _lineHeight = 1.5f;
    bool lineHeightJustify = true;
    float lineOffset = 0;
    engine::Rgba8 lineColor{255, 255, 255, 255};
    bool lineAlignToMiddle = false;
    bool useCustomLineIndexArray = false;
    bool useTag_u = false;
    bool useRectBtns = false;
    // Character ranges (first, last), in either order.
    std::vector<std::array<int, 2>> customLineIndexArray;

    float halfLineHeight = 0.75f;
    ClickCb onUnderlineClick;
    engine::Ref<engine::Text> targetText;

    float GetLineHeight() const { return _lineHeight; }
    void SetLineHeight(float v) {
        _lineHeight = v;
        halfLineHeight = v * 0.5f;
    }
    void BindBtnCallback(ClickCb callback) { onUnderlineClick = std::move(callback); }
    // Reports a click on the underlined range `n` (1 for the first) to the callback.
    void ClickRange(int n);
    bool IsInit() const;

    void Awake() override;
    void OnDestroy() override;
    void EditMesh(engine::VertexList& mesh) override;

    // The click rectangles of the ranges last drawn, one list per range, from the node's
    // bottom-left corner.
    const std::vector<std::vector<engine::Rect>>& RectBtns() const { return rectBtns; }
    // Strips "<u>"..."</u>" pairs from `text`: the cleaned text, and the ranges of UTF-16 indices
    // (first, last) of the enclosed runs in it. A "<u>" without a later "</u>" is dropped, an
    // empty pair gives no range, and pairs do not nest.
    static std::string StripTags(std::string_view text, std::vector<std::array<int, 2>>& ranges);

    static void RegisterTypes();

private:
    bool ParseTags();
    // The line of character j, -1 when none.
    int LineOf(int j) const;
    float CharX(int j, float shift) const;
    float LineY(int line) const;
    float ClickHeight(int line) const;
    void DrawLine(int a, int b, float shift, float y, std::vector<engine::Rect>* rects, float clickHeight);
    void DrawEveryLine();
    void DrawRanges();
    engine::Vector2 SolidPoint();
    engine::Routine CleanText(std::string text);
    engine::Routine MakeButtons();

    std::vector<std::vector<engine::Rect>> rectBtns;
    bool tagTextApplied = false;
    std::string appliedText_;  // the cleaned text set by the clean-text routine
    engine::RoutineHandle tagRoutine;
    std::uint32_t materialListener_ = 0;

    // What one pass reads and writes.
    const engine::TextLayoutResult* info_ = nullptr;
    std::u16string chars_;
    float ppu_ = 1;
    engine::Vector2 solid_;
    std::vector<engine::MeshVertex> stream_;
};

}  // namespace PModule
