/*
 * Rewrites the layout values of one rectangle, or of it and the rectangles below it, by reading
 * the old values, turning them and handing the whole set to Write.
 */
#include "engine/ui/RectFlip.h"

#include <utility>

#include "engine/object/Node.h"

namespace engine {

namespace {

Vector2 Swapped(Vector2 v) {
    return Vector2(v.y, v.x);
}

template <class F>
void Apply(RectTransform& rect, bool children, F f) {
    Node* n = rect.GetNode();
    if (!children || !n) {
        f(rect);
        return;
    }
    // The starting node may lack a rectangle and the walk still goes on; any other node without
    // one answers false.
    n->Walk([&](Node* x) {
        auto rt = x->GetComponent<RectTransform>();
        if (!rt) return x == n;
        f(*rt);
        return true;
    });
}

// Anchors and pivot first (they keep the local position), then the size, then the place.
void Write(RectTransform& r, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 anchored, Vector2 size) {
    r.SetAnchorMin(aMin);
    r.SetAnchorMax(aMax);
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(anchored);
}

}  // namespace

void RectFlip::SwapAxes(RectTransform& rect, bool children) {
    // All five values are read before Write sets the first.
    Apply(rect, children, [](RectTransform& r) {
        Write(r, Swapped(r.GetAnchorMin()), Swapped(r.GetAnchorMax()), Swapped(r.GetPivot()),
              Swapped(r.GetAnchoredPosition()), Swapped(r.GetSizeDelta()));
    });
}

void RectFlip::Mirror(RectTransform& rect, int axis, bool children) {
    // Any other axis would index outside the vectors.
    if (axis != 0 && axis != 1) return;
    Apply(rect, children, [axis](RectTransform& r) {
        Vector2 aMin = r.GetAnchorMin(), aMax = r.GetAnchorMax(), pivot = r.GetPivot();
        Vector2 anchored = r.GetAnchoredPosition();
        // Kept because the next line overwrites it: anchors 0.2 and 0.5 become 0.5 and 0.8, so min
        // stays below max.
        const float lo = aMin[axis];
        aMin[axis] = 1 - aMax[axis];
        aMax[axis] = 1 - lo;
        pivot[axis] = 1 - pivot[axis];
        anchored[axis] = -anchored[axis];
        Write(r, aMin, aMax, pivot, anchored, r.GetSizeDelta());
    });
}

}  // namespace engine
