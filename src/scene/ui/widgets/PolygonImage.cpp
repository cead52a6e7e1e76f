/*
 * Builds a polygon's mesh from a corner count, a centre, a radius, a fade width, a turn and
 * optional per-corner lists. The setters bring a value into range and mark the mesh dirty;
 * PopulateMesh reads the stored fields and builds the vertices anew. Values written straight to
 * the fields skip the setters, so Awake clamps them before the base class wakes. The limits lean
 * on each other: the radius bounds the fade, and the rectangle's width bounds the radius in its
 * setter.
 */
#include "scene/ui/widgets/PolygonImage.h"

#include <algorithm>
#include <cmath>

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {

using engine::Color;
using engine::MeshVertex;
using engine::Rgba8;
using engine::Vector2;
using engine::Vector3;

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// Not a number counts as 0, then clamped.
float Clamp(float v, float lo, float hi) {
    // Both comparisons below are false for not a number, so it would otherwise pass through
    // unchanged.
    if (std::isnan(v)) v = 0;
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

void PolygonImage::SetCount(int v) {
    m_Count = std::clamp(v, 3, 32);
    MarkMeshDirty();
}

void PolygonImage::SetCenter(Vector2 v) {
    m_Center = {Clamp(v.x, -1, 1), Clamp(v.y, -1, 1)};
    MarkMeshDirty();
}

void PolygonImage::SetRadius(float v) {
    const engine::RectTransform* rt = GetRectTransform();
    const float width = rt ? rt->GetSizeDelta().x : 0;
    // A stretched rectangle can have a negative size delta; the inner max keeps the upper limit
    // from falling below the lower one. With no rectangle the radius becomes 0.
    m_Radius = Clamp(v, 0, std::max(0.0f, width));
    MarkMeshDirty();
}

void PolygonImage::SetFadeOut(float v) {
    // The radius has to be set first: a fade of 20 asked for while the radius is 10 is stored as
    // 10.
    m_FadeOut = Clamp(v, 0, std::max(0.0f, m_Radius));
    MarkMeshDirty();
}

void PolygonImage::SetAngle(float v) {
    m_Angle = Clamp(v, 0, 120);
    MarkMeshDirty();
}

void PolygonImage::Awake() {
    // Template values never went through the setters: fewer than 3 corners would name a vertex
    // that is not there. The radius keeps its value even past the width: a stretched rectangle
    // has no width of its own until it is laid out.
    m_Count = std::clamp(m_Count, 3, 32);
    m_Center = {Clamp(m_Center.x, -1, 1), Clamp(m_Center.y, -1, 1)};
    // Settled before the fade, which uses it as its upper limit. An infinite radius becomes 0 too.
    m_Radius = std::isfinite(m_Radius) ? std::max(0.0f, m_Radius) : 0.0f;
    m_FadeOut = Clamp(m_FadeOut, 0, m_Radius);
    m_Angle = Clamp(m_Angle, 0, 120);
    Image::Awake();
}

// On a node 200 wide, direction (1, 0) at radius 50 puts the corner 50 units right of the centre
// and adds 0.25 to its u.
void PolygonImage::AddPolygonCorner(engine::VertexList& mesh, Vector2 direction, float r, Rgba8 color,
                                    const MeshVertex& centre, Vector2 size) {
    const Vector2 d(direction.x * r, direction.y * r);
    // A side of no size adds nothing to the texture coordinate rather than dividing by zero.
    const Vector2 du(size.x != 0 ? d.x / size.x : 0, size.y != 0 ? d.y / size.y : 0);
    mesh.AddVertex(Vector3(centre.position.x + d.x, centre.position.y + d.y, 0), color,
                   Vector2(centre.uv0.x + du.x, centre.uv0.y + du.y));
}

void PolygonImage::PopulateMesh(engine::VertexList& mesh) {
    mesh.Clear();
    const engine::RectTransform* rt = GetRectTransform();
    const Vector2 size = rt ? rt->GetSizeDelta() : Vector2();
    // Clamped again because the field is public and the arrays below hold 32 corners.
    const int n = std::clamp(m_Count, 3, 32);
    const Rgba8 graphic(GetColor());
    // Vertex 0 is the centre, 1 to n the inner ring, n + 1 to 2n the rim. The fan takes n
    // triangles and the rim 2n, hence 9n indices.
    mesh.Reserve(static_cast<std::size_t>(1 + 2 * n), static_cast<std::size_t>(9 * n));
    const MeshVertex centre{Vector3(size.x * m_Center.x, size.y * m_Center.y, 0), graphic,
                            Vector2(m_Center.x + 0.5f, m_Center.y + 0.5f)};
    mesh.AddVertex(centre);

    // Each corner's direction (its modifier point added) and colour, worked out once for both
    // rings.
    Vector2 dirs[32];
    Rgba8 colors[32];
    const float turn = m_Angle / 180.0f * kPi;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Sine goes to x and cosine to y, so corner 0 points up and the rest follow clockwise:
        // with 4 corners and no turn they are up, right, down, left.
        const float theta = kTwoPi / static_cast<float>(n) * static_cast<float>(i) + turn;
        // Added before the radius is applied, so the shift grows with it: 0.1 moves a corner 10
        // units at radius 100.
        const Vector2 m = at < m_ModifierPoints.size() ? m_ModifierPoints[at] : Vector2();
        dirs[i] = {m.x + std::sin(theta), m.y + std::cos(theta)};
        // A listed colour replaces the graphic's colour at that corner; the centre keeps the
        // graphic's.
        colors[i] = at < m_ModifierColors.size() ? Rgba8(m_ModifierColors[at]) : graphic;
    }
    auto radiusOf = [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        return at < m_ModifierRadius.size() ? m_ModifierRadius[at] : 0.0f;
    };
    for (int i = 0; i < n; ++i)
        AddPolygonCorner(mesh, dirs[i], m_Radius - m_FadeOut + radiusOf(i), colors[i], centre, size);
    for (int k = 1; k <= n - 1; ++k) mesh.AddTriangle(0, k, k + 1);
    mesh.AddTriangle(0, n, 1);
    // A fade of half a unit or less gets no rim, and the inner ring is then the outline.
    if (!(m_FadeOut > 0.5f)) return;
    for (int i = 0; i < n; ++i) {
        Rgba8 c = colors[i];
        c.a = 0;
        AddPolygonCorner(mesh, dirs[i], m_Radius + radiusOf(i), c, centre, size);
    }
    // Each pair of triangles fills the strip between inner corners k and k + 1 and their rim
    // partners n + k and n + k + 1.
    for (int k = 1; k <= n - 1; ++k) {
        mesh.AddTriangle(k, n + k, k + 1);
        mesh.AddTriangle(k + 1, n + k, n + k + 1);
    }
    // Closes the strip from the last corner back to the first, where k + 1 would run past the
    // ring.
    mesh.AddTriangle(n, n + 1, 1);
    mesh.AddTriangle(n, 2 * n, n + 1);
}

void RegisterPolygonImageType() {
    using S = PolygonImage;
    engine::ComponentClass<S>("PModule.PolygonImage")
        .Base<engine::Image>()
        .Property("Count", &S::GetCount, &S::SetCount)
        .Property("Center", &S::GetCenter, &S::SetCenter)
        .Property("Radius", &S::GetRadius, &S::SetRadius)
        .Property("FadeOut", &S::GetFadeOut, &S::SetFadeOut)
        .Property("Angle", &S::GetAngle, &S::SetAngle)
        .Field("m_Count", &S::m_Count)
        .Field("m_Center", &S::m_Center)
        .Field("m_Radius", &S::m_Radius)
        .Field("m_FadeOut", &S::m_FadeOut)
        .Field("m_Angle", &S::m_Angle)
        .Field("m_ModifierRadius", &S::m_ModifierRadius)
        .Field("m_ModifierColors", &S::m_ModifierColors)
        .Field("m_ModifierPoints", &S::m_ModifierPoints);
}

}  // namespace PModule
