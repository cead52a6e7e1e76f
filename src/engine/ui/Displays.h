#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Engine;

// One screen the player draws on: the size it renders at and the size the system gives it, and
// where it sits among the others (the displays side by side on one desktop).
struct Display {
    Int2 renderingSize;
    Int2 systemSize;
    Vector2 origin;
};

// The displays of the machine (an engine service). With none set there is one, the main
// display, the size of the screen at both sizes.
class Displays {
public:
    explicit Displays(Engine& engine) : engine_(engine) {}
    static Displays& Current();

    // Replaces the list; the first is the main display. Empty: back to the screen alone.
    void Set(std::vector<Display> displays) { displays_ = std::move(displays); }
    int Count() const { return displays_.empty() ? 1 : static_cast<int>(displays_.size()); }
    // The display of that index, or the main one.
    Display Get(int index) const;
    bool fullScreen = true;

    // Where a desktop point lies: x and y on its display and, as z, the display's index. A point
    // on no display is taken as a point of the main one.
    Vector3 RelativePosition(Vector2 point) const;

private:
    Engine& engine_;
    std::vector<Display> displays_;
};

}  // namespace engine
