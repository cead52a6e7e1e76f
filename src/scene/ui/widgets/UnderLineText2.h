#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/Text.h"

namespace PModule {

// The underline, spacing and gradient effect of a plain text, as far as the pop-ups use it: its
// switches and settings, the colour of its lines and the callback that hears which underlined
// range was clicked (1 for the first). Drawing its lines and click areas into the text's mesh
// comes with the mesh path.
class UnderLineText2 : public engine::Component {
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

    static void RegisterTypes();
};

}  // namespace PModule
