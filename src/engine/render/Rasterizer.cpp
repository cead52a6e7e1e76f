/*
 * Turns indexed triangles into blended pixels of a texture, with an optional stencil mask.
 * DrawTriangles turns away unusable textures, sizes the stencil and hands on each valid triple;
 * DrawTriangle snaps the corners to a fixed-point grid, solves each row for its span of covered
 * pixels, and shades that span from planes set up once per triangle. Coverage is decided in
 * integers, while colours and coordinates use floating point. The stencil lasts from one draw to
 * the next, so draws that test a mask have to follow the one that writes it.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// 2^22 pixels of 256 steps are 2^30, so two corners differ by at most 2^31 steps and a product of
// two differences is at most 2^62. Raising either constant uses up that margin.
constexpr float kFarOut = 4194304.0f;  // 2^22 pixels: fixed-point edge products stay in 64 bits
constexpr int kSub = 256;              // sub-pixel steps of the edge functions

// a * b / 255, rounded to the nearest, for a and b in 0..255.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    // The second shift corrects for dividing by 256 instead of 255. For 255 * 255, x is 65153, x
    // >> 8 is 254, and (65153 + 254) >> 8 gives 255, so full times full stays full.
    const std::uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

inline void BlendOver(Rgba8& d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (a == 0) return;
    if (a >= 255) {
        d = Rgba8(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                  255);
        return;
    }
    // Example: red 200 at alpha 128 over red 100 gives Mul255(200, 128) = 100 plus Mul255(100,
    // 127) = 50, so 150.
    const std::uint32_t ia = 255 - a;
    d.r = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Mul255(r, a) + Mul255(d.r, ia)));
    d.g = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Mul255(g, a) + Mul255(d.g, ia)));
    d.b = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Mul255(b, a) + Mul255(d.b, ia)));
    // Needs no clamp: the second term is at most 255 - a, so the sum stays within 255.
    d.a = static_cast<std::uint8_t>(a + Mul255(d.a, ia));
}

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Integer division cuts toward zero, so a negative inexact quotient is one too high: -7 / 2
    // gives -3 and is lowered to -4. Pixel columns left of the target depend on this.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// Texel-space coordinates: (0, 0) is the centre of the bottom-left texel; edges clamp.
inline Rgba8 Sample(const Rgba8* px, int w, int h, float fx, float fy) {
    const float mx = static_cast<float>(w - 1), my = static_cast<float>(h - 1);
    // The comparisons are written so that a coordinate that is not a number fails the first one
    // and becomes 0, before the conversion to int.
    fx = fx > 0 ? (fx < mx ? fx : mx) : 0;
    fy = fy > 0 ? (fy < my ? fy : my) : 0;
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // The fraction is kept in 256ths. At 2.999 it rounds to 256, which is a whole texel, so the
    // code below carries it into the index: texel 3 with fraction 0. The clamp above leaves room
    // for that step.
    int tx = static_cast<int>((fx - static_cast<float>(x0)) * 256.0f + 0.5f);
    int ty = static_cast<int>((fy - static_cast<float>(y0)) * 256.0f + 0.5f);
    if (tx >= 256) tx = 0, ++x0;
    if (ty >= 256) ty = 0, ++y0;
    const Rgba8* row0 = px + static_cast<std::size_t>(y0) * static_cast<std::size_t>(w);
    if (tx == 0 && ty == 0) return row0[x0];
    // At the last column or row the neighbour is the texel itself, which keeps the reads inside
    // the texture.
    const int x1 = x0 + 1 < w ? x0 + 1 : x0;
    const Rgba8* row1 = y0 + 1 < h ? row0 + w : row0;
    // The four weights add up to 256 * 256 = 65536, so adding 32768 and shifting by 16 rounds the
    // mix to the nearest, and four equal texels come out unchanged.
    const std::uint32_t w00 = static_cast<std::uint32_t>((256 - tx) * (256 - ty));
    const std::uint32_t w10 = static_cast<std::uint32_t>(tx * (256 - ty));
    const std::uint32_t w01 = static_cast<std::uint32_t>((256 - tx) * ty);
    const std::uint32_t w11 = static_cast<std::uint32_t>(tx * ty);
    const Rgba8 a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
    auto mix = [&](std::uint8_t Rgba8::*ch) {
        return static_cast<std::uint8_t>((a.*ch * w00 + b.*ch * w10 + c.*ch * w01 + d.*ch * w11 + 32768) >>
                                         16);
    };
    return {mix(&Rgba8::r), mix(&Rgba8::g), mix(&Rgba8::b), mix(&Rgba8::a)};
}

// An attribute over the triangle: value = c + dx * x + dy * y in pixel coordinates.
struct AttrPlane {
    double c = 0, dx = 0, dy = 0;
};

// Solves for the plane through three corner values; det is twice the signed area, so the caller
// has to drop triangles of zero area first. For corners (0,0), (4,0), (0,4) with values 0, 8, 0,
// det is 16, dx is 8 * 4 / 16 = 2, and dy and c are 0.
AttrPlane MakePlane(const double (&x)[3], const double (&y)[3], double f0, double f1, double f2) {
    const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    AttrPlane p;
    p.dx = ((f1 - f0) * (y[2] - y[0]) - (f2 - f0) * (y[1] - y[0])) / det;
    p.dy = ((f2 - f0) * (x[1] - x[0]) - (f1 - f0) * (x[2] - x[0])) / det;
    p.c = f0 - p.dx * x[0] - p.dy * y[0];
    return p;
}

inline std::uint32_t ToByte(float v) {
    return v <= 0 ? 0u : (v >= 255.0f ? 255u : static_cast<std::uint32_t>(v + 0.5f));
}

}  // namespace

PixelRect RasterTarget::Bounds(const RasterState& st) const {
    // The far edge comes from the clip's own x, not the clamped one: x = -5 with width 20 ends at
    // 15, not 20. The sums use 64 bits so that a large offset plus a large width cannot wrap, and
    // a clip outside the target gives a size of 0.
    const std::int64_t x0 = std::max<std::int64_t>(0, st.clip.x), y0 = std::max<std::int64_t>(0, st.clip.y);
    const std::int64_t x1 =
        std::min<std::int64_t>(Width(), std::int64_t{st.clip.x} + std::max(0, st.clip.width));
    const std::int64_t y1 =
        std::min<std::int64_t>(Height(), std::int64_t{st.clip.y} + std::max(0, st.clip.height));
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max<std::int64_t>(0, x1 - x0)),
            static_cast<int>(std::max<std::int64_t>(0, y1 - y0))};
}

void RasterTarget::Clear(Rgba8 c, PixelRect area) {
    const int w = Width(), h = Height();
    const int x0 = std::clamp(area.x, 0, w), y0 = std::clamp(area.y, 0, h);
    // The far edge is clamped to no less than x0 or y0, so a negative size fills nothing instead
    // of giving a negative count.
    const int x1 = std::clamp(area.x + area.width, x0, w), y1 = std::clamp(area.y + area.height, y0, h);
    auto& px = texture_.MutablePixels();
    for (int y = y0; y < y1; ++y)
        std::fill_n(px.begin() + static_cast<std::ptrdiff_t>(y) * w + x0, x1 - x0, c);
}

void RasterTarget::ClearStencil(PixelRect area) {
    const int w = Width(), h = Height();
    // A stencil that is missing or of another size is rebuilt full of zeros, which clears the
    // wanted area along with the rest.
    if (stencil_.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        stencil_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        return;
    }
    const int x0 = std::clamp(area.x, 0, w), y0 = std::clamp(area.y, 0, h);
    const int x1 = std::clamp(area.x + area.width, x0, w), y1 = std::clamp(area.y + area.height, y0, h);
    for (int y = y0; y < y1; ++y)
        std::fill_n(stencil_.begin() + static_cast<std::ptrdiff_t>(y) * w + x0, x1 - x0, std::uint8_t{0});
}

std::uint8_t RasterTarget::StencilAt(int x, int y) const {
    // Before the first stencil use there is no buffer, and each pixel reads as 0, the value a new
    // buffer starts with.
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || stencil_.empty()) return 0;
    return stencil_[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) +
                    static_cast<std::size_t>(x)];
}

void RasterTarget::DrawTriangles(const RasterState& state, std::span<const RasterVertex> vertices,
                                 std::span<const int> indices) {
    if (Width() == 0 || Height() == 0 || texture_.MutablePixels().empty()) return;
    // A texture without pixels (destroyed, or empty) draws nothing rather than white.
    if (state.texture &&
        (state.texture->Width() == 0 || state.texture->Height() == 0 ||
         state.texture->Pixels().size() != static_cast<std::size_t>(state.texture->Width()) *
                                               static_cast<std::size_t>(state.texture->Height())))
        return;
    // Allocated on the first draw that uses it. DrawTriangle reads stencil rows without a null
    // check for such draws and relies on this. If the target's size has changed, the old mask is
    // lost.
    if (state.stencil != StencilOp::Off &&
        stencil_.size() != static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()))
        stencil_.assign(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()), 0);
    const auto n = static_cast<int>(vertices.size());
    // One or two indices left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        DrawTriangle(state, vertices[static_cast<std::size_t>(a)], vertices[static_cast<std::size_t>(b)],
                     vertices[static_cast<std::size_t>(c)]);
    }
}

void RasterTarget::DrawTriangle(const RasterState& st, const RasterVertex& va, const RasterVertex& vb,
                                const RasterVertex& vc) {
    const RasterVertex* v[3] = {&va, &vb, &vc};
    for (const RasterVertex* p : v) {
        // A corner with w of 0 or less has no usable depth, so the whole triangle is dropped;
        // nothing here cuts it at a near plane. Written as !(w > 0).
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->w) || !std::isfinite(p->uv.x) ||
            !std::isfinite(p->uv.y) || !(p->w > 0))
            return;
        if (std::fabs(p->x) > kFarOut || std::fabs(p->y) > kFarOut) return;
    }
    std::int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        // Corners snap to 1/256 pixel, so 10.5 becomes 2688. Triangles with the same corner get
        // the same integers, and their common edge therefore matches exactly.
        X[i] = std::llround(static_cast<double>(v[i]->x) * kSub);
        Y[i] = std::llround(static_cast<double>(v[i]->y) * kSub);
    }
    // Twice the signed area, in sub-pixel steps. Slivers that collapse when snapped end here too,
    // which keeps MakePlane from dividing by zero.
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {  // counter-clockwise from here on
        // Both windings are drawn. The vertices have to be swapped together with their snapped
        // positions, or colours and coordinates would land on the wrong corners.
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    const PixelRect bounds = Bounds(st);
    const auto minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const auto minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Rounded outward, with bx1 and by1 exclusive. An extra column or row does no harm, since the
    // edge tests below decide what is covered.
    const int bx0 = std::max<int>(bounds.x, static_cast<int>(FloorDiv(minX, kSub)));
    const int bx1 = std::min<int>(bounds.x + bounds.width, static_cast<int>(CeilDiv(maxX, kSub)) + 1);
    const int by0 = std::max<int>(bounds.y, static_cast<int>(FloorDiv(minY, kSub)));
    const int by1 = std::min<int>(bounds.y + bounds.height, static_cast<int>(CeilDiv(maxY, kSub)) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;

    // Edges a -> b: E(P) = (Xb - Xa)(Py - Ya) - (Yb - Ya)(Px - Xa), positive inside. Left edges
    // (going down) and bottom edges (going right) own the pixels their line passes through.
    struct Edge {
        // A pixel is inside when E >= threshold. E is an integer, so a threshold of 1 means
        // strictly inside and 0 also takes in pixels on the line.
        std::int64_t dx, dy, xa, ya, threshold;
    } edges[3];
    for (int e = 0; e < 3; ++e) {
        const int a = e, b = (e + 1) % 3;
        const std::int64_t dx = X[b] - X[a], dy = Y[b] - Y[a];
        // The triangle across a shared edge walks it the other way, so dx and dy change sign and
        // just one of the two owns the pixels on it.
        const bool owns = dy < 0 || (dy == 0 && dx > 0);
        edges[e] = {dx, dy, X[a], Y[a], owns ? 0 : 1};
    }

    // Attribute planes, in pixel coordinates.
    const double px[3] = {X[0] / double(kSub), X[1] / double(kSub), X[2] / double(kSub)};
    const double py[3] = {Y[0] / double(kSub), Y[1] / double(kSub), Y[2] / double(kSub)};
    // With equal w at all corners the division per pixel would change nothing, so it is left out
    // and the weights become 1. Otherwise attributes are multiplied by w (1 / depth), which makes
    // them linear on screen, and each pixel divides by its interpolated w.
    const bool perspective = v[0]->w != v[1]->w || v[0]->w != v[2]->w;
    const double w[3] = {perspective ? v[0]->w : 1.0, perspective ? v[1]->w : 1.0,
                         perspective ? v[2]->w : 1.0};
    const Rgba8* tex = nullptr;
    int tw = 0, th = 0;
    if (st.texture) {
        tex = st.texture->Pixels().data();
        tw = st.texture->Width();
        th = st.texture->Height();
    }
    // Without a texture a fragment function still gets the mesh's coordinates.
    const bool uvs = tex || st.fragment;
    // Scaling by the size and taking off half a texel puts whole numbers on texel centres, as
    // Sample expects: in a texture 4 wide, u = 0.125 becomes 0 and u = 1 becomes 3.5.
    const double su = tex ? tw : 1.0, sv = tex ? th : 1.0, half = tex ? 0.5 : 0.0;
    auto texel = [&](int i, bool vertical) {
        // Texel-space coordinate of a corner: (0, 0) at the centre of the first texel.
        return vertical ? v[i]->uv.y * sv - half : v[i]->uv.x * su - half;
    };
    // Planes that are not set up below stay zero, so the row code can evaluate them without asking
    // which are in use.
    AttrPlane pu, pv, pq, ps, pt;
    if (st.fragment) {
        ps = MakePlane(px, py, v[0]->space.x * w[0], v[1]->space.x * w[1], v[2]->space.x * w[2]);
        pt = MakePlane(px, py, v[0]->space.y * w[0], v[1]->space.y * w[1], v[2]->space.y * w[2]);
    }
    if (uvs) {
        pu = MakePlane(px, py, texel(0, false) * w[0], texel(1, false) * w[1], texel(2, false) * w[2]);
        pv = MakePlane(px, py, texel(0, true) * w[0], texel(1, true) * w[1], texel(2, true) * w[2]);
    }
    if (perspective) pq = MakePlane(px, py, w[0], w[1], w[2]);
    const float tint[4] = {st.tint.r, st.tint.g, st.tint.b, st.tint.a};
    // The tinted value is not clamped here: 200 with a tint of 2 enters the plane as 400, and
    // ToByte limits it at each pixel.
    auto channel = [&](int i, int c) {
        const Rgba8 col = v[i]->color;
        const std::uint8_t ch = c == 0 ? col.r : c == 1 ? col.g : c == 2 ? col.b : col.a;
        return static_cast<double>(ch) * tint[c];
    };
    const bool flatColor = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    std::uint32_t flat[4] = {0, 0, 0, 0};
    AttrPlane pc[4];
    for (int c = 0; c < 4; ++c) {
        if (flatColor)
            flat[c] = ToByte(static_cast<float>(channel(0, c)));
        else
            pc[c] = MakePlane(px, py, channel(0, c) * w[0], channel(1, c) * w[1], channel(2, c) * w[2]);
    }
    // Invisible flat triangles stop before any row is walked, so a fragment function is not called
    // for them either. Erase goes on, and its alpha test is made per pixel.
    if (flatColor && flat[3] == 0 && st.stencil != StencilOp::Erase) return;

    Rgba8* dst = texture_.MutablePixels().data();
    std::uint8_t* sten = stencil_.empty() ? nullptr : stencil_.data();
    const int W = Width();
    const bool plain = !st.fragment;
    // One texel per pixel along the row and none across: rows copy texels straight.
    const bool straight = tex && plain && !perspective && flatColor && st.stencil == StencilOp::Off &&
                          st.writeColor && std::fabs(pu.dx - 1.0) < 1e-7 && std::fabs(pv.dx) < 1e-9 &&
                          std::fabs(pu.dy) < 1e-9;

    for (int y = by0; y < by1; ++y) {
        // The row's centre in sub-pixel steps: row 2 gives 2 * 256 + 128 = 640.
        const std::int64_t PY = static_cast<std::int64_t>(y) * kSub + kSub / 2;
        // The span starts as the whole box, both ends inclusive, and each edge narrows it by
        // solving E >= threshold for x. A left edge at x = 2, going down 4 pixels, has s = 262144
        // and e0 = -393216, so lo = ceil(1.5) = 2. The matching right edge at x = 5 has threshold
        // 1 and e0 = 1179648, so hi = floor(4.49) = 4: pixels 2, 3 and 4.
        std::int64_t lo = bx0, hi = bx1 - 1;
        for (const Edge& e : edges) {
            // E at pixel x: e0 + s * x.
            const std::int64_t e0 = e.dx * (PY - e.ya) - e.dy * (kSub / 2 - e.xa);
            const std::int64_t s = -e.dy * kSub;
            if (s > 0)
                lo = std::max(lo, CeilDiv(e.threshold - e0, s));
            else if (s < 0)
                hi = std::min(hi, FloorDiv(e0 - e.threshold, -s));
            else if (e0 < e.threshold)
                hi = lo - 1;
        }
        // lo only grows and hi only shrinks, so a span emptied by one edge, such as a horizontal
        // one with the row outside it, stays empty.
        if (lo > hi) continue;
        // Attributes are evaluated afresh at the centre of the row's first pixel, in double
        // precision, so rounding errors do not build up from row to row.
        const double cy = y + 0.5, cx0 = static_cast<double>(lo) + 0.5;
        Rgba8* row = dst + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
        std::uint8_t* srow =
            sten ? sten + static_cast<std::size_t>(y) * static_cast<std::size_t>(W) : nullptr;
        const int count = static_cast<int>(hi - lo + 1);
        const int x0 = static_cast<int>(lo);

        if (straight) {
            const double fx0 = pu.c + pu.dx * cx0 + pu.dy * cy, fy = pv.c + pv.dx * cx0 + pv.dy * cy;
            const double rx = std::round(fx0), ry = std::round(fy);
            // The direct copy needs the row to start on a texel centre and to stay inside the
            // texture, because it reads without clamping. Rows that miss this fall through to the
            // sampled path below.
            if (std::fabs(fx0 - rx) < 1e-4 && std::fabs(fy - ry) < 1e-4 && rx >= 0 && ry >= 0 && ry < th &&
                rx + count <= tw) {
                const Rgba8* src = tex + static_cast<std::size_t>(ry) * static_cast<std::size_t>(tw) +
                                   static_cast<std::size_t>(rx);
                // Multiplying by 255 gives the texel back, so white skips four multiplications per
                // pixel with the same result.
                const bool white = flat[0] == 255 && flat[1] == 255 && flat[2] == 255 && flat[3] == 255;
                for (int k = 0; k < count; ++k) {
                    const Rgba8 t = src[k];
                    if (white)
                        BlendOver(row[x0 + k], t.r, t.g, t.b, t.a);
                    else
                        BlendOver(row[x0 + k], Mul255(t.r, flat[0]), Mul255(t.g, flat[1]),
                                  Mul255(t.b, flat[2]), Mul255(t.a, flat[3]));
                }
                continue;
            }
        }

        const float u0 = static_cast<float>(pu.c + pu.dx * cx0 + pu.dy * cy), du = static_cast<float>(pu.dx);
        const float v0 = static_cast<float>(pv.c + pv.dx * cx0 + pv.dy * cy), dv = static_cast<float>(pv.dx);
        const float q0 = static_cast<float>(pq.c + pq.dx * cx0 + pq.dy * cy), dq = static_cast<float>(pq.dx);
        const float s0 = static_cast<float>(ps.c + ps.dx * cx0 + ps.dy * cy), ds = static_cast<float>(ps.dx);
        const float t0 = static_cast<float>(pt.c + pt.dx * cx0 + pt.dy * cy), dt = static_cast<float>(pt.dx);
        float c0[4], dc[4];
        for (int c = 0; c < 4; ++c) {
            c0[c] = static_cast<float>(pc[c].c + pc[c].dx * cx0 + pc[c].dy * cy);
            dc[c] = static_cast<float>(pc[c].dx);
        }
        for (int k = 0; k < count; ++k) {
            const int x = x0 + k;
            // Tested before any shading, so a fragment function does not run for masked pixels.
            if (st.stencil == StencilOp::Test && srow[x] != st.stencilRef) continue;
            const float fk = static_cast<float>(k);
            // The interpolated 1 / depth, turned back into depth. The refusal of corners with w
            // not above 0 is what keeps this divisor positive.
            const float inv = perspective ? 1.0f / (q0 + dq * fk) : 1.0f;
            std::uint32_t vr, vg, vb, va;
            if (flatColor) {
                vr = flat[0], vg = flat[1], vb = flat[2], va = flat[3];
            } else {
                vr = ToByte((c0[0] + dc[0] * fk) * inv);
                vg = ToByte((c0[1] + dc[1] * fk) * inv);
                vb = ToByte((c0[2] + dc[2] * fk) * inv);
                va = ToByte((c0[3] + dc[3] * fk) * inv);
            }
            // Without a texture the texel stays white, and the product below is then the vertex
            // colour itself.
            Rgba8 t{255, 255, 255, 255};
            float fu = 0, fv = 0;
            if (uvs) {
                fu = (u0 + du * fk) * inv;
                fv = (v0 + dv * fk) * inv;
                if (tex) t = Sample(tex, tw, th, fu, fv);
            }
            std::uint32_t r = Mul255(t.r, vr), g = Mul255(t.g, vg), b = Mul255(t.b, vb), a = Mul255(t.a, va);
            if (!plain) {
                Fragment f;
                f.texel = Color(t);
                f.vertexColor = Color(Rgba8(static_cast<std::uint8_t>(vr), static_cast<std::uint8_t>(vg),
                                            static_cast<std::uint8_t>(vb), static_cast<std::uint8_t>(va)));
                f.color = f.texel * f.vertexColor;
                // Undoes the texel-space shift, so the function sees coordinates in the mesh's own
                // units: fu = 0 in a texture 4 wide gives 0.125 again.
                f.uv =
                    tex ? Vector2((fu + 0.5f) / static_cast<float>(tw), (fv + 0.5f) / static_cast<float>(th))
                        : Vector2(fu, fv);
                f.pixel = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                f.space = {(s0 + ds * fk) * inv, (t0 + dt * fk) * inv};
                f.material = st.material;
                f.parameters = st.parameters;
                st.fragment(f);
                // The function's result replaces r, g, b and a before the stencil step, so a pixel
                // it makes fully transparent does not enter the mask.
                const Rgba8 out(f.color);
                r = out.r, g = out.g, b = out.b, a = out.a;
            }
            if (st.stencil == StencilOp::Write) {
                // With stencilRef 2, a pixel holding 1 rises to 2, while one holding 0 lies
                // outside the enclosing mask and gets neither stencil nor colour. A pixel already
                // raised to 2 is skipped as well, so overlapping triangles of one mask colour it
                // once.
                if (srow[x] != static_cast<std::uint8_t>(st.stencilRef - 1) || a == 0) continue;
                srow[x] = st.stencilRef;
            } else if (st.stencil == StencilOp::Erase) {
                // Lowers the pixel to the enclosing mask's level, and the continue below means
                // that erasing never touches colour.
                if (srow[x] == st.stencilRef && a > 0) srow[x] = static_cast<std::uint8_t>(st.stencilRef - 1);
                continue;
            }
            if (st.writeColor) BlendOver(row[x], r, g, b, a);
        }
    }
}

}  // namespace engine
