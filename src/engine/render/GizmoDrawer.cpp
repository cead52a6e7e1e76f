/*
 * Breaks debug shapes into line segments and hands them to ImmediateLines. LineGizmoDrawer gathers
 * point pairs of one colour and submits them as one batch when the colour changes.
 * DebugLines::Draw passes a line to the sink if one is set; otherwise it stores it with the
 * current engine, where one hook replays the list for each camera and another empties it before
 * the next update.
 */
#include "engine/render/GizmoDrawer.h"

#include <cmath>
#include <memory>

#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateLines.h"

namespace engine {

namespace {

// Caches one material per 8-bit colour, so colours that convert to the same bytes share the first
// one's material. The bytes (255, 0, 0, 255) give the key 0xFF0000FF.
MaterialPtr LineMaterial(Color c) {
    static std::map<std::uint32_t, MaterialPtr> byColour;
    const Rgba8 key(c);
    const std::uint32_t k =
        (std::uint32_t{key.r} << 24) | (std::uint32_t{key.g} << 16) | (std::uint32_t{key.b} << 8) | key.a;
    auto& m = byColour[k];
    if (!m) {
        m = std::make_shared<Material>();
        m->SetMainColor(c);
    }
    return m;
}

// Borrowed, not owned: whoever sets a sink keeps it alive until it is replaced.
GizmoDrawer* g_sink = nullptr;

// The lines of the current frame and the hooks that forget and draw them.
struct FrameLines {
    explicit FrameLines(Engine& e) : engine(e) {
        clearHook = e.AddFrameHook(FramePhase::BeforeUpdate, [this] { lines.clear(); });
        cameraHook = ImmediateLines::AddCameraHook([this](Camera&) {
            if (lines.empty() || !GizmosEnabled()) return;
            // Leaving the hook destroys this drawer, which submits the last colour's lines.
            LineGizmoDrawer d;
            for (const auto& l : lines) {
                d.SetColor(l.c);
                d.Line(l.a, l.b);
            }
        });
    }
    // Both hooks capture this object, so they have to go before its members do.
    ~FrameLines() {
        engine.RemoveFrameHook(clearHook);
        ImmediateLines::RemoveCameraHook(cameraHook);
    }
    struct Item {
        Vector3 a, b;
        Color c;
    };
    Engine& engine;
    std::vector<Item> lines;
    std::uint32_t clearHook = 0, cameraHook = 0;
};

}  // namespace

void LineGizmoDrawer::SetColor(Color c) {
    // Points already gathered belong to the old colour and must be submitted before it changes.
    if (!(c == color_)) Flush();
    color_ = c;
}

void LineGizmoDrawer::Line(Vector3 a, Vector3 b) {
    points_.push_back(a);
    points_.push_back(b);
}

void LineGizmoDrawer::WireBox(Vector3 centre, Vector3 size) {
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 choose the positive side in x, y and z: corner 5 lies at +x, -y, +z.
    auto corner = [&](int i) {
        return Vector3(centre.x + (i & 1 ? h.x : -h.x), centre.y + (i & 2 ? h.y : -h.y),
                       centre.z + (i & 4 ? h.z : -h.z));
    };
    // The twelve edges join corners that differ in one axis bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Line(corner(i), corner(i | bit));
}

void LineGizmoDrawer::WireSphere(Vector3 centre, float radius) {
    constexpr float kStep = 6.283185307179586f / kCircleSegments;
    for (int axis = 0; axis < 3; ++axis)
        for (int s = 0; s < kCircleSegments; ++s) {
            auto at = [&](int k) {
                const float u = std::cos(kStep * static_cast<float>(k)) * radius;
                const float v = std::sin(kStep * static_cast<float>(k)) * radius;
                if (axis == 0) return centre + Vector3(0, u, v);
                if (axis == 1) return centre + Vector3(u, 0, v);
                return centre + Vector3(u, v, 0);
            };
            // Steps are 15 degrees, and the last segment ends at k = 24, a full turn, which closes
            // the circle. The three circles make 72 lines.
            Line(at(s), at(s + 1));
        }
}

void LineGizmoDrawer::Flush() {
    if (points_.empty()) return;
    ImmediateLines::PushMatrix();
    // The material must be set before End, which stores the current one in the batch.
    ImmediateLines::SetPass(LineMaterial(color_), 0);
    ImmediateLines::BeginLines();
    for (const Vector3& p : points_) ImmediateLines::Vertex(p);
    ImmediateLines::End();
    ImmediateLines::PopMatrix();
    points_.clear();
}

bool GizmosEnabled() {
    Engine* e = Engine::CurrentOrNull();
    if (!e || !e->Settings()) return false;
    const base::Value* v = e->Settings()->Find("drawGizmos");
    return v && v->AsBool(false);
}

void DebugLines::Draw(Vector3 a, Vector3 b, Color c) {
    if (g_sink) {
        g_sink->SetColor(c);
        g_sink->Line(a, b);
        return;
    }
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    e->Service<FrameLines>().lines.push_back({a, b, c});
}

GizmoDrawer* DebugLines::SetSink(GizmoDrawer* sink) {
    GizmoDrawer* previous = g_sink;
    g_sink = sink;
    return previous;
}

}  // namespace engine
