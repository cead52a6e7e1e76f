/*
 * Builds the mesh of an image cut in from its sides, either as one quad with an optional faded
 * border or as three quads with rounded corners. Setters clamp and mark the mesh dirty;
 * PopulateMesh then works out the half sizes, texture window, scroll offset and draw colour and
 * hands over to PlainMesh or RoundedMesh. Both place their quads through AddMaskedQuad, which
 * reads that per-rebuild state from members, so it must be filled in first. Values loaded before
 * waking are stored without the setters' limits and brought into range together by ClampAll.
 */
#include "scene/ui/widgets/RectMaskImage.h"

#include <algorithm>
#include <cmath>

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {

using engine::MeshVertex;
using engine::Rgba8;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

constexpr float kHalfPi = 1.5707964f;

// Not a number counts as 0, then clamped.
float Clamp(float v, float lo, float hi) {
    // Not a number fails both comparisons below and would come out unchanged. The 0 is still
    // clamped, so a smoothness that is not a number ends up as 2.
    if (std::isnan(v)) v = 0;
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

void RectMaskImage::SetMaskTop(float v) {
    m_MaskTop = Clamp(v, 0, 1);
    MarkMeshDirty();
}
void RectMaskImage::SetMaskBottom(float v) {
    m_MaskBottom = Clamp(v, 0, 1);
    MarkMeshDirty();
}
void RectMaskImage::SetMaskLeft(float v) {
    m_MaskLeft = Clamp(v, 0, 1);
    MarkMeshDirty();
}
void RectMaskImage::SetMaskRight(float v) {
    m_MaskRight = Clamp(v, 0, 1);
    MarkMeshDirty();
}
void RectMaskImage::SetLeanHorizontal(float v) {
    m_LeanHorizontal = Clamp(v, -0.5f, 0.5f);
    MarkMeshDirty();
}
void RectMaskImage::SetLeanVertical(float v) {
    m_LeanVertical = Clamp(v, -0.5f, 0.5f);
    MarkMeshDirty();
}
void RectMaskImage::SetFadeOut(float v) {
    // While the radius is 0 this limit is 0 as well, so the radius has to be set before the fade.
    m_FadeOut = Clamp(v, 0, static_cast<float>(m_Radius));
    MarkMeshDirty();
}
void RectMaskImage::SetScrollX(float v) {
    m_ScrollX = Clamp(v, -1, 1);
    MarkMeshDirty();
}
void RectMaskImage::SetScrollY(float v) {
    m_ScrollY = Clamp(v, -1, 1);
    MarkMeshDirty();
}
void RectMaskImage::SetRadius(float v) {
    // Clamped before the cast, since converting a negative or too large float to an unsigned
    // integer is undefined. The fraction is dropped.
    m_Radius = static_cast<std::uint32_t>(Clamp(v, 0, 512));
    MarkMeshDirty();
}
void RectMaskImage::SetSmoothness(float v) {
    m_Smoothness = static_cast<std::uint32_t>(Clamp(v, 2, 128));
    MarkMeshDirty();
}

void RectMaskImage::Mask(Vector4 tblr) {
    m_MaskTop = Clamp(tblr.x, 0, 1);
    m_MaskBottom = Clamp(tblr.y, 0, 1);
    m_MaskLeft = Clamp(tblr.z, 0, 1);
    m_MaskRight = Clamp(tblr.w, 0, 1);
    MarkMeshDirty();
}

void RectMaskImage::Scroll(Vector2 xy) {
    m_ScrollX = Clamp(xy.x, -1, 1);
    m_ScrollY = Clamp(xy.y, -1, 1);
    MarkMeshDirty();
}

void RectMaskImage::SetSquareThumbnail(float side) {
    engine::RectTransform* rt = GetRectTransform();
    const Vector2 size = rt ? rt->GetSizeDelta() : Vector2();
    // The negated test also catches not a number, which would pass a plain side <= 0 check.
    if (!(side > 0) || !std::isfinite(side)) side = std::min(size.x, size.y);
    const engine::SpritePtr& s = ActiveSprite();
    const float w = s ? s->GetRect().width : 0, h = s ? s->GetRect().height : 0;
    float left = 0, top = 0;
    Vector2 to(side, side);
    // A sprite of no size is shown like no sprite.
    if (w > 0 && h > 0) {
        // Cuts the longer dimension equally at both ends and widens the rectangle to make up for
        // it. A 200 by 100 sprite with side 50 gives masks of 0.25 left and right and a size of
        // 100 by 50, of which the middle 50 by 50 is shown.
        if (w > h) {
            left = Clamp((w - h) * 0.5f / w, 0, 1);
            to = {side * w / h, side};
        } else if (w < h) {
            top = Clamp((h - w) * 0.5f / h, 0, 1);
            to = {side, side * h / w};
        }
    }
    // All four masks are set, so a cut left by an earlier call or by the defaults does not remain
    // on the other axis.
    SetMaskLeft(left);
    SetMaskRight(left);
    SetMaskTop(top);
    SetMaskBottom(top);
    if (rt) rt->SetSizeDelta(to);
}

void RectMaskImage::ClampAll() {
    m_MaskTop = Clamp(m_MaskTop, 0, 1);
    m_MaskBottom = Clamp(m_MaskBottom, 0, 1);
    m_MaskLeft = Clamp(m_MaskLeft, 0, 1);
    m_MaskRight = Clamp(m_MaskRight, 0, 1);
    m_LeanHorizontal = Clamp(m_LeanHorizontal, -0.5f, 0.5f);
    m_LeanVertical = Clamp(m_LeanVertical, -0.5f, 0.5f);
    m_ScrollX = Clamp(m_ScrollX, -1, 1);
    m_ScrollY = Clamp(m_ScrollY, -1, 1);
    // Limited before the fade on the next line, which is bounded by it.
    m_Radius = std::min<std::uint32_t>(m_Radius, 512);
    m_FadeOut = Clamp(m_FadeOut, 0, static_cast<float>(m_Radius));
    m_Smoothness = std::clamp<std::uint32_t>(m_Smoothness, 2, 128);
}

void RectMaskImage::Awake() {
    // Template values never went through the setters; a smoothness of 0 would divide by zero.
    ClampAll();
    Image::Awake();
}

// Adds four corners in the order bottom left, top left, top right, bottom right. Each m is the
// fraction cut from that side: 0.25 on a width of 100 puts the left edge at -25. Indices are
// computed from q, not from the mesh, so quads must be added to a cleared mesh in the order 0, 1,
// 2.
std::array<MeshVertex, 4> RectMaskImage::AddMaskedQuad(engine::VertexList& mesh, int q, bool triangles,
                                                       float mL, float mR, float mB, float mT,
                                                       const Window& w) const {
    const float lh = m_LeanHorizontal, lv = m_LeanVertical;
    const float a = a_, b = b_;
    const float uW = w.uMax - w.uMin, vH = w.vMax - w.vMin;
    const Rgba8 c(m_DrawColor);
    // A positive horizontal lean moves the top edge right and the bottom edge left; a positive
    // vertical one raises the right side and lowers the left. Texture coordinates move by the same
    // fractions, so the outline leans while the picture stays upright.
    const std::array<MeshVertex, 4> v = {
        MeshVertex{Vector3(-a * (1 - 2 * (mL - lh)), -b * (1 - 2 * (mB - lv)), 0), c,
                   Vector2(w.uMin + (mL - lh) * uW + w.ox, w.vMin + (mB - lv) * vH + w.oy)},
        MeshVertex{Vector3(-a * (1 - 2 * (mL + lh)), b * (1 - 2 * (mT + lv)), 0), c,
                   Vector2(w.uMin + (mL + lh) * uW + w.ox, w.vMax - (mT + lv) * vH + w.oy)},
        MeshVertex{Vector3(a * (1 - 2 * (mR - lh)), b * (1 - 2 * (mT - lv)), 0), c,
                   Vector2(w.uMax - (mR - lh) * uW + w.ox, w.vMax - (mT - lv) * vH + w.oy)},
        MeshVertex{Vector3(a * (1 - 2 * (mR + lh)), -b * (1 - 2 * (mB + lv)), 0), c,
                   Vector2(w.uMax - (mR + lh) * uW + w.ox, w.vMin + (mB + lv) * vH + w.oy)},
    };
    for (const MeshVertex& x : v) mesh.AddVertex(x);
    if (triangles) {
        mesh.AddTriangle(4 * q, 4 * q + 1, 4 * q + 2);
        mesh.AddTriangle(4 * q + 2, 4 * q + 3, 4 * q);
    }
    return v;
}

void RectMaskImage::PlainMesh(engine::VertexList& mesh, const Window& w) {
    // Here the fade is a fraction of the size, like the masks: 0.1 pulls the opaque quad in by a
    // further tenth on each side.
    const float f = m_FadeOut;
    AddMaskedQuad(mesh, 0, true, m_MaskLeft + f, m_MaskRight + f, m_MaskBottom + f, m_MaskTop + f, w);
    if (!(f >= 0.001f)) return;
    // Must follow the first quad, which needs the full alpha. PopulateMesh sets the colour anew on
    // each rebuild, so the change does not last.
    m_DrawColor.a = 0;
    AddMaskedQuad(mesh, 1, false, m_MaskLeft, m_MaskRight, m_MaskBottom, m_MaskTop, w);
    // Vertices 0 to 3 are the opaque quad and 4 to 7 the transparent one around it. The pairs of
    // triangles fill the bottom, right, top and left bands.
    static constexpr int kRing[8][3] = {{4, 0, 3}, {3, 7, 4}, {7, 3, 2}, {2, 6, 7},
                                        {6, 2, 1}, {1, 5, 6}, {5, 1, 0}, {0, 4, 5}};
    for (const auto& t : kRing) mesh.AddTriangle(t[0], t[1], t[2]);
}

// Covers the shape with a full-height middle column, a shorter strip on each side and a fan in
// each corner. It relies on PopulateMesh having checked that the rectangle exists with both sides
// above 0. The fade is not used here.
void RectMaskImage::RoundedMesh(engine::VertexList& mesh, const Window& w) {
    const engine::RectTransform* rt = GetRectTransform();
    const Vector2 size = rt->GetSizeDelta();
    const float r = static_cast<float>(m_Radius);
    const float rx = r / size.x, ry = r / size.y;
    AddMaskedQuad(mesh, 0, true, m_MaskLeft + rx, m_MaskRight + rx, m_MaskBottom, m_MaskTop, w);
    // The right mask is measured from the right edge, so 1 - (left + rx) ends the strip exactly
    // where the middle column begins.
    AddMaskedQuad(mesh, 1, true, m_MaskLeft, 1 - (m_MaskLeft + rx), m_MaskBottom + ry, m_MaskTop + ry, w);
    AddMaskedQuad(mesh, 2, true, 1 - (m_MaskRight + rx), m_MaskRight, m_MaskBottom + ry, m_MaskTop + ry, w);
    // The arcs' texture offsets follow the sprite's extent in the texture, as the quads do.
    const float urx = rx * (w.uMax - w.uMin), vry = ry * (w.vMax - w.vMin);
    // Number of points on each arc, both ends included; a larger smoothness means fewer. The
    // caller's test that the radius is at least twice the smoothness makes n at least 2, so n - 1
    // below is never 0.
    const int n = static_cast<int>(m_Radius / std::max<std::uint32_t>(m_Smoothness, 1));
    const Rgba8 c(m_DrawColor);
    // First arc point, last arc point and fan centre for each corner, going clockwise. The ends
    // and centres are existing quad vertices: 0 to 3 belong to the column, 4 to 7 to the left
    // strip, 8 to 11 to the right one.
    static constexpr int kCorners[4][3] = {{0, 4, 7}, {5, 1, 6}, {2, 10, 9}, {11, 3, 8}};
    for (int j = 0; j < 4; ++j) {
        const int first = kCorners[j][0], last = kCorners[j][1], centre = kCorners[j][2];
        const MeshVertex f = mesh.Vertex(first), l = mesh.Vertex(last);
        // Maps an arc point to its vertex index. New points start at 12, after the three quads,
        // with n - 2 per corner: radius 20 and smoothness 4 give n = 5, so corner 0 owns 12 to 14
        // and corner 1 starts at 15.
        auto entry = [&](int k) { return k == 0 ? first : (k == n - 1 ? last : 11 + k + j * (n - 2)); };
        for (int k = 1; k <= n - 2; ++k) {
            // Runs from the first end at 0 to the last at a quarter turn; with n = 5 the points
            // between lie at 22.5, 45 and 67.5 degrees.
            const float t = static_cast<float>(k) * kHalfPi / static_cast<float>(n - 1);
            const float s = std::sin(t), co = std::cos(t);
            Vector3 p;
            Vector2 uv;
            switch (j) {
                case 0:  // bottom left
                    // The circle's centre has the first point's x and the last point's y. In the
                    // next corner the first point lies on the vertical side, so the two swap
                    // roles, and sine and cosine with them.
                    p = {f.position.x - r * s, l.position.y - r * co, 0};
                    uv = {f.uv0.x - urx * s, l.uv0.y - vry * co};
                    break;
                case 1:  // top left
                    p = {l.position.x - r * co, f.position.y + r * s, 0};
                    uv = {l.uv0.x - urx * co, f.uv0.y + vry * s};
                    break;
                case 2:  // top right
                    p = {f.position.x + r * s, l.position.y + r * co, 0};
                    uv = {f.uv0.x + urx * s, l.uv0.y + vry * co};
                    break;
                default:  // bottom right
                    p = {l.position.x + r * co, f.position.y - r * s, 0};
                    uv = {l.uv0.x + urx * co, f.uv0.y - vry * s};
                    break;
            }
            mesh.AddVertex(p, c, uv);
        }
        // n points make n - 1 wedges. With n = 2 no points were added and a single triangle cuts
        // the corner straight.
        for (int k = 1; k <= n - 1; ++k) mesh.AddTriangle(entry(k - 1), entry(k), centre);
    }
}

void RectMaskImage::PopulateMesh(engine::VertexList& mesh) {
    mesh.Clear();
    const engine::RectTransform* rt = GetRectTransform();
    const Vector2 size = rt ? rt->GetSizeDelta() : Vector2();
    a_ = size.x * 0.5f;
    b_ = size.y * 0.5f;
    Window w;
    // Scrolling by ±1 moves the window across the margin cut away on that side, in the
    // sprite's part of its texture.
    const float ox = m_ScrollX > 0 ? m_ScrollX * m_MaskRight : (m_ScrollX < 0 ? m_ScrollX * m_MaskLeft : 0);
    // With all masks at 0.25, a horizontal scroll of 1 gives an offset of 0.25 and the window 0.25
    // to 0.75 becomes 0.5 to 1, ending at the sprite's edge.
    const float oy = m_ScrollY > 0 ? m_ScrollY * m_MaskTop : (m_ScrollY < 0 ? m_ScrollY * m_MaskBottom : 0);
    // With no active sprite the window stays all zero, and so do the texture coordinates.
    if (const engine::SpritePtr& s = ActiveSprite()) {
        const Vector4 inner = s->InnerUv();
        w.uMin = inner.x, w.vMin = inner.y, w.uMax = inner.z, w.vMax = inner.w;
    }
    w.ox = ox * (w.uMax - w.uMin);
    w.oy = oy * (w.vMax - w.vMin);
    // With neither a sprite nor permission to draw without one, the mesh is still built, but fully
    // transparent.
    m_DrawColor = GetSprite() || m_SupportNoneSprite ? GetColor() : engine::Color(0, 0, 0, 0);
    // The corner arcs assume upright sides, so a noticeable lean selects the plain mesh. So does a
    // radius below twice the smoothness: with the default smoothness of 4, rounding starts at
    // radius 8.
    const bool leans = std::fabs(m_LeanHorizontal) >= 0.01f || std::fabs(m_LeanVertical) >= 0.01f;
    // A rectangle of no size has no corners to round (and nothing to divide by).
    if (m_Radius >= 2 * m_Smoothness && !leans && size.x > 0 && size.y > 0)
        RoundedMesh(mesh, w);
    else
        PlainMesh(mesh, w);
}

void RegisterRectMaskImageType() {
    using S = RectMaskImage;
    // Builds a setter for the stored names. Before waking, the value is kept raw because limits
    // depend on other fields that may not be loaded yet: a fade arriving while the radius is still
    // 0 would be cut to 0. Once awake, the normal setter clamps and marks the mesh dirty.
    auto stored = [](float S::*field, void (S::*setter)(float)) {
        return [field, setter](S& s, float v) {
            if (s.IsAwake())
                (s.*setter)(v);
            else
                s.*field = v;
        };
    };
    engine::ComponentClass<S>("PModule.RectMaskImage")
        .Base<engine::Image>()
        .Property("MaskTop", &S::GetMaskTop, &S::SetMaskTop)
        .Property("MaskBottom", &S::GetMaskBottom, &S::SetMaskBottom)
        .Property("MaskLeft", &S::GetMaskLeft, &S::SetMaskLeft)
        .Property("MaskRight", &S::GetMaskRight, &S::SetMaskRight)
        .Property("LeanHorizontal", &S::GetLeanHorizontal, &S::SetLeanHorizontal)
        .Property("LeanVertical", &S::GetLeanVertical, &S::SetLeanVertical)
        .Property("FadeOut", &S::GetFadeOut, &S::SetFadeOut)
        .Property("ScrollX", &S::GetScrollX, &S::SetScrollX)
        .Property("ScrollY", &S::GetScrollY, &S::SetScrollY)
        .Property("Radius", &S::GetRadius, [](S& s, double v) { s.SetRadius(static_cast<float>(v)); })
        .Property("Smoothness", &S::GetSmoothness,
                  [](S& s, double v) { s.SetSmoothness(static_cast<float>(v)); })
        .Method("Mask", &S::Mask)
        .Params({"tblr"})
        .Method("Scroll", &S::Scroll)
        .Params({"xy"})
        .Method("SetSquareThumbnail", &S::SetSquareThumbnail)
        .Params({"sideLength"})
        .Property("m_MaskTop", &S::GetMaskTop, stored(&S::m_MaskTop, &S::SetMaskTop))
        .Property("m_MaskBottom", &S::GetMaskBottom, stored(&S::m_MaskBottom, &S::SetMaskBottom))
        .Property("m_MaskLeft", &S::GetMaskLeft, stored(&S::m_MaskLeft, &S::SetMaskLeft))
        .Property("m_MaskRight", &S::GetMaskRight, stored(&S::m_MaskRight, &S::SetMaskRight))
        .Property("m_LeanHorizontal", &S::GetLeanHorizontal,
                  stored(&S::m_LeanHorizontal, &S::SetLeanHorizontal))
        .Property("m_LeanVertical", &S::GetLeanVertical, stored(&S::m_LeanVertical, &S::SetLeanVertical))
        .Property("m_FadeOut", &S::GetFadeOut, stored(&S::m_FadeOut, &S::SetFadeOut))
        .Property("m_ScrollX", &S::GetScrollX, stored(&S::m_ScrollX, &S::SetScrollX))
        .Property("m_ScrollY", &S::GetScrollY, stored(&S::m_ScrollY, &S::SetScrollY))
        .Property("m_Radius", &S::GetRadius,
                  [](S& s, double v) {
                      // Before waking, only the conversion is guarded: the limit is the largest
                      // float below 2 to the 32nd, so the cast fits. Awake then lowers the radius
                      // to 512 at most.
                      if (s.IsAwake())
                          s.SetRadius(static_cast<float>(v));
                      else
                          s.m_Radius =
                              static_cast<std::uint32_t>(Clamp(static_cast<float>(v), 0, 4294967040.0f));
                  })
        .Property("m_Smoothness", &S::GetSmoothness,
                  [](S& s, double v) {
                      // A 0 may be stored here until Awake raises it to 2.
                      if (s.IsAwake())
                          s.SetSmoothness(static_cast<float>(v));
                      else
                          s.m_Smoothness =
                              static_cast<std::uint32_t>(Clamp(static_cast<float>(v), 0, 4294967040.0f));
                  })
        .Field("m_SupportNoneSprite", &S::m_SupportNoneSprite);
}

}  // namespace PModule
