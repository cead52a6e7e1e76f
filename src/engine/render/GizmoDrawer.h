#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Engine;

// Where debug shapes go: wire boxes, wire spheres and lines in world space, each in the colour
// set last.
class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void SetColor(Color c) = 0;
    virtual void WireBox(Vector3 centre, Vector3 size) = 0;
    virtual void WireSphere(Vector3 centre, float radius) = 0;
    virtual void Line(Vector3 a, Vector3 b) = 0;
};

// Puts the shapes into the image of the camera being drawn, as immediate lines (use it inside a
// camera hook): one run of lines per colour, ended by Flush or the destructor.
class LineGizmoDrawer : public GizmoDrawer {
public:
    ~LineGizmoDrawer() override { Flush(); }
    void SetColor(Color c) override;
    void WireBox(Vector3 centre, Vector3 size) override;
    void WireSphere(Vector3 centre, float radius) override;
    void Line(Vector3 a, Vector3 b) override;
    void Flush();

    static constexpr int kCircleSegments = 24;

private:
    Color color_ = Color::white;
    std::vector<Vector3> points_;
};

// Whether the deployment's setting "drawGizmos" is on (off without settings).
bool GizmosEnabled();

// Lines asked for while a frame runs, drawn into every camera's image of that frame while gizmos
// are on, and forgotten at the start of the next frame. A sink set by a test receives them at
// once instead. Main thread only.
class DebugLines {
public:
    static void Draw(Vector3 a, Vector3 b, Color c);
    // Replaces where lines go; null restores the frame's list. Returns the previous sink.
    static GizmoDrawer* SetSink(GizmoDrawer* sink);
};

}  // namespace engine
