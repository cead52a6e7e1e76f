#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// Turns the layout of rectangles around, keeping each where its new anchors put it.
class RectFlip {
public:
    // Swaps the horizontal and vertical layout: anchors, pivot, anchored position and size
    // delta trade their x and y. With `children`, every rectangle below as well.
    static void SwapAxes(RectTransform& rect, bool children);
    // Mirrors the layout on one axis (0 horizontal, 1 vertical): anchors and pivot become one
    // minus themselves (the two anchors trading places) and the anchored position changes sign.
    static void Mirror(RectTransform& rect, int axis, bool children);
};

}  // namespace engine
