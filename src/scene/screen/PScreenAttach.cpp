/*
 * Pins a rectangle to a screen edge by adding the edge, the selected safe-area inset and the
 * position stored in Awake, so repeated calls do not accumulate. PScreenCtr must have computed its
 * edges first.
 */
#include "scene/screen/PScreenAttach.h"

#include <cmath>

#include "core/PSltCtr.h"
#include "scene/screen/PScreenAlignment.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

void PScreenAttach::Awake() {
    rect = GetComponent<engine::RectTransform>();
    if (engine::RectTransform* r = rect.Get()) originPos = r->GetAnchoredPosition();
    AdjustAttach();
}

void PScreenAttach::AdjustAttach() {
    auto screen = PSltCtr::Slt<PScreenCtr>(true);
    engine::RectTransform* r = rect.Get();
    if (!screen || !r) return;
    const engine::Vector4 e = screen->GetScreenEdge(-1);
    const engine::Vector4 in = SelectedInsets(static_cast<int>(safeArea), screen->GetSafeArea());
    const int edges = static_cast<int>(attachType);
    const engine::Vector2 p = r->GetAnchoredPosition();
    float x = p.x, y = p.y;
    if (edges & 1)
        x = in.x + e.x + originPos.x;
    else if (edges & 4)
        x = in.z + e.z + originPos.x;
    // With a top edge at 240, an inset of -90 and originPos.y of -50, y becomes 100.
    if (edges & 2)
        y = in.y + e.y + originPos.y;
    else if (edges & 8)
        y = in.w + e.w + originPos.y;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    r->SetAnchoredPosition({x, y});
}

}  // namespace PModule
