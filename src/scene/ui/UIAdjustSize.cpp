/*
 * Scales a node down so that its rectangle stays within a maximum width and height, and stops text
 * from shrinking below a minimum font size. Awake gathers the components and the original scale,
 * then size changes lead to a new fit. When the minimum is reached, the content fitter is switched
 * off and the rectangle gets a fixed width instead.
 */
#include "scene/ui/UIAdjustSize.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Node.h"
#include "engine/ui/Text.h"

namespace PModule {

void UIAdjustSize::Awake() {
    rect = GetComponent<engine::RectTransform>();
    // Taken before the first fit, because every later scale is computed from it.
    if (engine::Node* n = GetNode()) originScale = n->GetLocalScale();
    fitter = GetComponent<engine::SizeToContent>();
    if (engine::SizeToContent* f = fitter.Get()) {
        if (m_MaxWidth > 0) f->SetWidthFit(engine::SizeFit::Preferred);
        if (m_MaxHeight > 0) f->SetHeightFit(engine::SizeFit::Preferred);
    }
    ResetFontSizeMin();
}

void UIAdjustSize::SetFontSizeMin(float s) {
    m_FontSizeMin = s;
    ResetFontSizeMin();
}

void UIAdjustSize::ResetFontSizeMin() {
    auto text = GetComponent<engine::Text>();
    if (m_FontSizeMin > 0 && text && text->GetFontSize() > 0) {
        minFontScale = m_FontSizeMin / static_cast<float>(text->GetFontSize());
        // With a minimum of 10, a font size of 20 and a maximum width of 200, the scale is 0.5 and
        // the width 400, which shows as 200 once scaled.
        widthAtMinFont = m_MaxWidth / minFontScale;
    } else {
        minFontScale = -1;
    }
    HandleSizeChange();
}

void UIAdjustSize::OnRectSizeChanged() {
    // The width written in HandleSizeChange must not start another fit.
    if (writing_) return;
    HandleSizeChange();
}

void UIAdjustSize::ApplyFactor(float factor) {
    engine::Node* n = GetNode();
    if (!n || !std::isfinite(factor)) return;
    // Starting from the original scale keeps repeated fits from compounding, and a factor of 1
    // restores it.
    n->SetLocalScale({originScale.x * factor, originScale.y * factor, originScale.z * factor});
}

void UIAdjustSize::FitBoth() {
    engine::RectTransform* r = rect.Get();
    if (!r) return;
    const float w = r->GetSizeDelta().x * originScale.x, h = r->GetSizeDelta().y * originScale.y;
    const bool overW = w > m_MaxWidth, overH = h > m_MaxHeight;
    // The smaller ratio wins so that both limits hold: 400 by 100 within 200 by 80 gives 0.5 and
    // 0.8, so 0.5 is used.
    float factor = 1;
    if (overW && overH)
        factor = std::min(m_MaxWidth / w, m_MaxHeight / h);
    else if (overW)
        factor = m_MaxWidth / w;
    else if (overH)
        factor = m_MaxHeight / h;
    ApplyFactor(factor);
}

void UIAdjustSize::FitWidth() {
    engine::RectTransform* r = rect.Get();
    if (!r) return;
    const float w = r->GetSizeDelta().x * originScale.x;
    ApplyFactor(w > m_MaxWidth ? m_MaxWidth / w : 1.0f);
}

void UIAdjustSize::FitHeight() {
    engine::RectTransform* r = rect.Get();
    if (!r) return;
    const float h = r->GetSizeDelta().y * originScale.y;
    ApplyFactor(h > m_MaxHeight ? m_MaxHeight / h : 1.0f);
}

void UIAdjustSize::Fit() {
    if (m_MaxWidth > 0 && m_MaxHeight > 0)
        FitBoth();
    else if (m_MaxWidth > 0)
        FitWidth();
    else if (m_MaxHeight > 0)
        FitHeight();
}

void UIAdjustSize::HandleSizeChange() {
    // No usable minimum font size: plain scaling is enough and no fitter is needed.
    if (minFontScale <= 0) {
        Fit();
        return;
    }
    engine::SizeToContent* f = fitter.Get();
    engine::Node* n = GetNode();
    if (!f || !n) return;
    if (!f->GetEnabled()) {
        // It sets the preferred size again, which comes back here as a size change.
        f->SetEnabled(true);
        return;
    }
    Fit();
    if (n->GetLocalScale().x >= minFontScale) return;
    // Switched off before the width is set, so that the preferred size does not replace it. The
    // next size change switches it on again and measures afresh.
    f->SetEnabled(false);
    n->SetLocalScale({minFontScale, minFontScale, minFontScale});
    // Without a width limit the text keeps the width it has.
    engine::RectTransform* r = rect.Get();
    if (!r || m_MaxWidth <= 0 || !std::isfinite(widthAtMinFont)) return;
    writing_ = true;
    r->SetSizeDelta({widthAtMinFont, r->GetSizeDelta().y});
    writing_ = false;
}

}  // namespace PModule
