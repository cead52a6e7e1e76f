#pragma once

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace PModule {

// Keeps a text that grows to its preferred size inside a largest width and height by scaling its
// node down uniformly, down to a smallest font size; past that the text keeps that size and gets
// a fixed width instead (the node's size-to-content is switched off until the next size change
// from outside).
class UIAdjustSize : public engine::Component, public engine::RectSizeObserver {
public:
    float m_MaxWidth = 0;
    float m_MaxHeight = 0;
    float m_FontSizeMin = -1;
    engine::Vector3 originScale{1, 1, 1};
    engine::Ref<engine::RectTransform> rect;
    float widthAtMinFont = 0;
    engine::Ref<engine::SizeToContent> fitter;
    float minFontScale = -1;

    void SetFontSizeMin(float s);
    void ResetFontSizeMin();
    // Scales the node to the limits from its authored scale.
    void FitBoth();
    void FitWidth();
    void FitHeight();

    void Awake() override;
    void OnRectSizeChanged() override;

private:
    void Fit();
    void ApplyFactor(float factor);
    void HandleSizeChange();

    // Set while the component writes the rectangle's width itself, whose size change it ignores.
    bool writing_ = false;
};

}  // namespace PModule
