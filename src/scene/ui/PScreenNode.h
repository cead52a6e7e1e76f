#pragma once

#include <vector>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

// On the main canvas node: when the canvas changes size it has the screen controller recompute
// its screen model, re-runs the screen alignments and attachments on the active nodes below it
// (all alignments first, in tree order), then tells its size listeners the adapted canvas size
// and posts "ui_screennode_sizechanged".
class PScreenNode : public engine::Component, public engine::RectSizeObserver {
public:
    // Listeners of OnSizeChangedEvent, called with the size as a 2D vector; the same function
    // added twice is called twice and removed once per removal.
    void AddSizeListener(const base::FunctionPtr& callback);
    bool RemoveSizeListener(const base::FunctionPtr& callback);
    const std::vector<base::FunctionPtr>& SizeListeners() const { return listeners_; }

    // The size-change sequence.
    void OnScreenSizeChanged();

    // The alignments, then the attachments, of the active nodes below the canvas.
    void AdjustLayouts();

    void OnRectSizeChanged() override { OnScreenSizeChanged(); }
    void OnDestroy() override { listeners_.clear(); }

private:
    std::vector<base::FunctionPtr> listeners_;
};

}  // namespace PModule
