/*
 * Computes the scale, size and position that stretch a rectangle over the screen, from the margins
 * and ratios PScreenCtr works out. Awake stores the authored values and then runs AdjustAlignment,
 * which can be called again after a screen change because it starts from those stored values.
 * SelectedInsets masks the safe area and also serves PScreenAttach.
 */
#include "scene/screen/PScreenAlignment.h"

#include <cmath>
#include <tuple>

#include "core/PSltCtr.h"
#include "engine/object/Node.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

namespace {

bool Finite(engine::Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float Pick(int flags, int flag, float inset) {
    return (flags & flag) != 0 && std::isfinite(inset) ? inset : 0.0f;
}

}  // namespace

engine::Vector4 SelectedInsets(int flags, engine::Vector4 s) {
    if (flags == 0) return {0, 0, 0, 0};
    return {Pick(flags, 1, s.x), Pick(flags, 2, s.y), Pick(flags, 4, s.z), Pick(flags, 8, s.w)};
}

void PScreenAlignment::Awake() {
    rect = GetComponent<engine::RectTransform>();
    if (engine::RectTransform* r = rect.Get()) {
        originPos = r->GetAnchoredPosition();
        originSize = r->GetSizeDelta();
    }
    if (engine::Node* n = GetNode()) originScale = n->GetLocalScale();
    AdjustAlignment();
}

void PScreenAlignment::AdjustAlignment() {
    auto screen = PSltCtr::Slt<PScreenCtr>(true);
    engine::RectTransform* r = rect.Get();
    engine::Node* node = GetNode();
    if (!screen || !r || !node) return;
    const int type = static_cast<int>(alignmentType);
    if (type == -1) {
        if (customScreenSize) {
            const float s = screen->GetScreenRatioAndMargin(-1, originSize.x, originSize.y).first;
            // An authored size without area has no scale that fits it: the node stays as it is.
            if (std::isfinite(s)) node->SetLocalScale({s, s, originScale.z});
            return;
        }
        r->SetSizeDelta(originSize);
        node->SetLocalScale(originScale);
        r->SetAnchoredPosition(originPos);
        return;
    }
    if (type < 0 || type > 2) return;
    // Auto becomes -1, which leaves the choice to PScreenCtr: its current match mode, or the
    // better fit for the authored shape when customScreenSize is set.
    const int mode = type == 2 ? -1 : type;
    float s;
    engine::Vector4 m;
    if (customScreenSize) {
        std::tie(s, m) = screen->GetScreenRatioAndMargin(mode, originSize.x, originSize.y);
    } else {
        m = screen->GetScreenEdge(mode);
        s = screen->GetScreenRatio(mode);
    }
    const int flags = static_cast<int>(safeArea);
    const engine::Vector4 in = SelectedInsets(flags, screen->GetSafeArea());
    const float l = in.x, t = in.y, rr = in.z, b = in.w;
    engine::Vector2 size, pos;
    if (flags != 0) {
        // Left and bottom insets are normally positive, right and top ones negative. With l = 40
        // and rr = -20 the width shrinks by 60 and x becomes 10; originPos is not used here.
        size = {m.z - m.x + originSize.x + rr - l, m.y - m.w + originSize.y + t - b};
        pos = {(l + rr) / 2, (t + b) / 2};
    } else {
        size = {m.z - m.x + originSize.x, m.y - m.w + originSize.y};
        pos = originPos;
    }
    // An authored width or height of 0 can divide to a non-finite value, so all three results are
    // checked before the first is applied.
    if (!std::isfinite(s) || !Finite(size) || !Finite(pos)) return;
    node->SetLocalScale({s, s, originScale.z});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
}

}  // namespace PModule
