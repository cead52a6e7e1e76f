/*
 * Finds displays by index or desktop point; an unknown index gives the first display, or the
 * engine's screen while the list is empty.
 */
#include "engine/ui/Displays.h"

#include "engine/object/Engine.h"

namespace engine {

Displays& Displays::Current() {
    return Engine::Current().Service<Displays>();
}

Display Displays::Get(int index) const {
    if (index >= 0 && index < static_cast<int>(displays_.size()))
        return displays_[static_cast<std::size_t>(index)];
    if (!displays_.empty()) return displays_.front();
    const ScreenInfo& s = engine_.Screen();
    return Display{Int2(s.width, s.height), Int2(s.width, s.height), Vector2::zero};
}

Vector3 Displays::RelativePosition(Vector2 p) const {
    for (std::size_t i = 0; i < displays_.size(); ++i) {
        const Display& d = displays_[i];
        const Rect area(d.origin, Vector2(d.systemSize));
        // With a second display at origin (1920, 0), the point (2000, 50) gives (80, 50, 1). Where
        // areas overlap, the earlier display wins.
        if (area.Contains(p)) return Vector3(p.x - d.origin.x, p.y - d.origin.y, static_cast<float>(i));
    }
    return Vector3(p.x, p.y, 0);
}

}  // namespace engine
