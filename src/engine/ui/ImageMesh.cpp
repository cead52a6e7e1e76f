/*
 * Builds the quads of an image into a vertex list: the sprite whole, cut into nine cells, with
 * repeated tiles, or partly filled. Each drawing function works out a position box and a texture
 * box side by side. Where a shape is cut, both boxes are cut by the same fractions, so a part
 * shows its own piece of the sprite and not a squeezed whole. No state is kept between calls.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace engine::ImageMesh {

namespace {

constexpr int kMaxTiles = Image::kMaxTiles;

struct Box {
    float x0, y0, x1, y1;
};

// Corners go bottom left, top left, top right, bottom right, with y pointing up.
void Quad(VertexList& mesh, Box p, Box u, Rgba8 c) {
    mesh.AddQuad({{p.x0, p.y0, 0}, c, {u.x0, u.y0}}, {{p.x0, p.y1, 0}, c, {u.x0, u.y1}},
                 {{p.x1, p.y1, 0}, c, {u.x1, u.y1}}, {{p.x1, p.y0, 0}, c, {u.x1, u.y0}});
}

Box UvOf(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}

// The rectangle shrunk to the sprite's proportions around the same pivot point.
Rect KeepAspect(Rect r, Vector2 size) {
    // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes.
    if (!(size.x > 0) || !(size.y > 0) || !(r.width > 0) || !(r.height > 0)) return r;
    const float aspect = size.x / size.y;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        // The pivot is the origin, so -x / width is its fraction of the width. A square sprite in
        // a rectangle from -100 to 100 and 100 high becomes 100 wide, and x moves to -50.
        const float pivot = r.width != 0 ? -r.x / r.width : 0.5f;
        out.x = r.x + (r.width - out.width) * pivot;
    } else {
        out.height = r.width / aspect;
        const float pivot = r.height != 0 ? -r.y / r.height : 0.5f;
        out.y = r.y + (r.height - out.height) * pivot;
    }
    return out;
}

// The part of the rectangle the sprite's kept pixels cover, and their texture coordinates.
void SimpleBox(const Sprite* s, Rect rect, bool preserveAspect, Box& pos, Box& uv) {
    if (!s) {
        pos = {rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax()};
        uv = {0, 0, 1, 1};
        return;
    }
    const Vector2 size = s->GetRect().size();
    Rect r = preserveAspect ? KeepAspect(rect, size) : rect;
    const Vector4 pad = s->Padding();
    const float w = size.x > 0 ? size.x : 1, h = size.y > 0 ? size.y : 1;
    // Padding is taken off left, bottom, right and top in the order x, y, z, w. With a sprite 100
    // wide, paddings of 10 and 20 and a rectangle 200 wide from 0, the box runs from 20 to 160.
    pos = {r.x + pad.x / w * r.width, r.y + pad.y / h * r.height, r.x + (w - pad.z) / w * r.width,
           r.y + (h - pad.w) / h * r.height};
    uv = UvOf(s->OuterUv());
}

// Borders in rectangle units, shrunk together on an axis that is too small for them.
Vector4 FittedBorder(const Sprite& s, Rect rect, float ppu) {
    // ppu must be above 0; Sliced and Tiled replace other values with 1 first.
    Vector4 b = s.Border() / ppu;
    const float sx = b.x + b.z, sy = b.y + b.w;
    if (sx > rect.width && sx > 0) {
        // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, so the two sides meet but
        // do not cross. A negative width shrinks them to 0.
        const float k = std::max(0.0f, rect.width) / sx;
        b.x *= k, b.z *= k;
    }
    if (sy > rect.height && sy > 0) {
        const float k = std::max(0.0f, rect.height) / sy;
        b.y *= k, b.w *= k;
    }
    return b;
}

// Tiles of `tw` × `th` from the corner (x0, y0), the last ones cut with their texture; at most
// kMaxTiles along each side.
void TileRegion(VertexList& mesh, Box p, float tw, float th, Box u, Rgba8 c) {
    if (!(p.x1 > p.x0) || !(p.y1 > p.y0)) return;
    const float w = p.x1 - p.x0, h = p.y1 - p.y0;
    // A size of 0 asks for one tile over the whole side. A size that would need more than
    // kMaxTiles is enlarged until that number covers the side.
    if (!(tw > 0) || w / tw > kMaxTiles) tw = tw > 0 ? w / kMaxTiles : w;
    if (!(th > 0) || h / th > kMaxTiles) th = th > 0 ? h / kMaxTiles : h;
    const int nx = std::max(1, static_cast<int>(std::ceil(w / tw))),
              ny = std::max(1, static_cast<int>(std::ceil(h / th)));
    for (int j = 0; j < ny; ++j) {
        const float y = p.y0 + th * static_cast<float>(j), y1 = std::min(y + th, p.y1);
        // Rounding in the division before ceil can yield a last tile of no size.
        if (!(y1 > y)) continue;
        const float v1 = u.y0 + (u.y1 - u.y0) * (y1 - y) / th;
        for (int i = 0; i < nx; ++i) {
            const float x = p.x0 + tw * static_cast<float>(i), x1 = std::min(x + tw, p.x1);
            if (!(x1 > x)) continue;
            // The last tile shows as much texture as fits: a width of 25 with tiles of 10 gives
            // three, the third 5 wide with half the u range.
            const float u1 = u.x0 + (u.x1 - u.x0) * (x1 - x) / tw;
            Quad(mesh, {x, y, x1, y1}, {u.x0, u.y0, u1, v1}, c);
        }
    }
}

// A cell filled `f` of a quarter turn around one of its corners (0 bottom left, 1 top left,
// 2 top right, 3 bottom right), in the cell's own proportions.
void Sector(VertexList& mesh, Box p, Box u, int corner, bool clockwise, float f, Rgba8 c) {
    if (!(f > 0)) return;
    if (f >= 1) {
        Quad(mesh, p, u, c);
        return;
    }
    static constexpr float kCorner[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Clockwise sweeps start along: up from the bottom left, right from the top left, ...
    static constexpr float kStart[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    float sx = kStart[corner][0], sy = kStart[corner][1];
    // The end direction is the start turned a quarter clockwise, so up becomes right. Sweeping the
    // other way swaps the two.
    float ex = sy, ey = -sx;
    if (!clockwise) std::swap(sx, ex), std::swap(sy, ey);
    const float px = kCorner[corner][0], py = kCorner[corner][1];
    const float phi = f * 1.57079637f;
    const float cs = std::cos(phi), sn = std::sin(phi);
    // How far the ray at angle phi gets along the start and end directions before it meets the
    // cell's side; the longer is 1. At f = 1/3, or 30 degrees, a is 1 and b about 0.58. Dividing
    // by the larger of cosine and sine keeps the divisor away from 0.
    const float a = cs >= sn ? 1.0f : cs / sn, b = cs >= sn ? sn / cs : 1.0f;
    auto vertex = [&](float s, float t) {
        const Vector3 pos{p.x0 + (p.x1 - p.x0) * s, p.y0 + (p.y1 - p.y0) * t, 0};
        return MeshVertex{pos, c, {u.x0 + (u.x1 - u.x0) * s, u.y0 + (u.y1 - u.y0) * t}};
    };
    const MeshVertex pivot = vertex(px, py);
    const MeshVertex along = vertex(px + sx, py + sy);
    const MeshVertex hit = vertex(px + a * sx + b * ex, py + a * sy + b * ey);
    // Up to half of the quarter turn the swept shape is a triangle, passed as a quad with its last
    // vertex repeated. Beyond that it also takes in the corner opposite the pivot.
    if (cs >= sn)
        mesh.AddQuad(pivot, along, hit, hit);
    else
        mesh.AddQuad(pivot, along, vertex(px + sx + ex, py + sy + ey), hit);
}

Box Part(Box b, float s0, float t0, float s1, float t1) {
    return {b.x0 + (b.x1 - b.x0) * s0, b.y0 + (b.y1 - b.y0) * t0, b.x0 + (b.x1 - b.x0) * s1,
            b.y0 + (b.y1 - b.y0) * t1};
}

}  // namespace

void Simple(VertexList& mesh, const Sprite* sprite, Rect rect, Rgba8 color, bool preserveAspect) {
    Box pos, uv;
    SimpleBox(sprite, rect, preserveAspect, pos, uv);
    Quad(mesh, pos, uv, color);
}

void Sliced(VertexList& mesh, const Sprite& s, Rect rect, Rgba8 color, float ppu, bool fillCenter) {
    if (!(ppu > 0)) ppu = 1;
    const Vector4 b = FittedBorder(s, rect, ppu);
    const Vector4 pad = s.Padding() / ppu;
    // Borders are counted from the sprite's full edge, so the inner lines ignore the padding,
    // while the outer ones move in by it to leave out the trimmed margin.
    const float xs[4] = {rect.xMin() + pad.x, rect.xMin() + b.x, rect.xMax() - b.z, rect.xMax() - pad.z};
    const float ys[4] = {rect.yMin() + pad.y, rect.yMin() + b.y, rect.yMax() - b.w, rect.yMax() - pad.w};
    const Vector4 outer = s.OuterUv(), inner = s.InnerUv();
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter && x == 1 && y == 1) continue;
            // A cell vanishes where its lines meet or cross, for instance with no border on that
            // side or with padding larger than the border.
            if (!(xs[x + 1] > xs[x]) || !(ys[y + 1] > ys[y])) continue;
            Quad(mesh, {xs[x], ys[y], xs[x + 1], ys[y + 1]}, {us[x], vs[y], us[x + 1], vs[y + 1]}, color);
        }
}

void Tiled(VertexList& mesh, const Sprite& s, Rect rect, Rgba8 color, float ppu, bool fillCenter) {
    if (!(ppu > 0)) ppu = 1;
    const Vector4 b = FittedBorder(s, rect, ppu);
    const Vector4 outer = s.OuterUv(), inner = s.InnerUv();
    const Rect tr = s.TextureRect();
    const Vector4 raw = s.Border();
    // The tile is the middle of the texture rectangle. A border includes the padding, which is not
    // in that rectangle, so just the rest is removed: width 60 with borders 20 and 10 and a left
    // padding of 4 leaves 60 - 16 - 10 = 34, then divided by ppu.
    float tw =
        (tr.width - std::max(0.0f, raw.x - s.Padding().x) - std::max(0.0f, raw.z - s.Padding().z)) / ppu;
    float th =
        (tr.height - std::max(0.0f, raw.y - s.Padding().y) - std::max(0.0f, raw.w - s.Padding().w)) / ppu;
    const float xs[4] = {rect.xMin(), rect.xMin() + b.x, rect.xMax() - b.z, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + b.y, rect.yMax() - b.w, rect.yMax()};
    const float cw = xs[2] - xs[1], ch = ys[2] - ys[1];
    // Bound the tile count: beyond it the tiles grow.
    if (tw > 0 && th > 0 && cw > 0 && ch > 0) {
        // The centre's tiles plus those of the two horizontal and two vertical edges.
        const double n =
            std::ceil(cw / tw) * std::ceil(ch / th) + 2.0 * std::ceil(cw / tw) + 2.0 * std::ceil(ch / th);
        if (n > kMaxTiles) {
            // Growing both sides by k divides the centre's count by about k squared, hence the
            // root; 1.01 adds a little for rounding up. Four times the limit gives k = 2.02.
            const float k = static_cast<float>(std::sqrt(n / kMaxTiles)) * 1.01f;
            tw *= k, th *= k;
        }
    }
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter && x == 1 && y == 1) continue;
            const Box p{xs[x], ys[y], xs[x + 1], ys[y + 1]};
            const Box u{us[x], vs[y], us[x + 1], vs[y + 1]};
            // The middle column and row repeat along their length; corners are single.
            TileRegion(mesh, p, x == 1 ? tw : 0, y == 1 ? th : 0, u, color);
        }
}

void Filled(VertexList& mesh, const Sprite* sprite, Rect rect, Rgba8 color, FillShape method, int origin,
            bool clockwise, float amount, bool preserveAspect) {
    // NaN also ends here, as a comparison with it is false.
    if (!(amount >= 0.001f)) return;
    amount = std::min(amount, 1.0f);
    Box p, u;
    SimpleBox(sprite, rect, preserveAspect, p, u);
    // Brings negative and large origins into 0 to 3, since they index the tables below: -1 becomes
    // 3 and 5 becomes 1.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case FillShape::Horizontal:
            // Even origins fill from the left, odd ones from the right: 0.3 from the right covers
            // 0.7 to 1 of both boxes.
            if (origin % 2 == 0)
                Quad(mesh, Part(p, 0, 0, amount, 1), Part(u, 0, 0, amount, 1), color);
            else
                Quad(mesh, Part(p, 1 - amount, 0, 1, 1), Part(u, 1 - amount, 0, 1, 1), color);
            return;
        case FillShape::Vertical:
            if (origin % 2 == 0)
                Quad(mesh, Part(p, 0, 0, 1, amount), Part(u, 0, 0, 1, amount), color);
            else
                Quad(mesh, Part(p, 0, 1 - amount, 1, 1), Part(u, 0, 1 - amount, 1, 1), color);
            return;
        case FillShape::AroundCorner:
            Sector(mesh, p, u, origin, clockwise, amount, color);
            return;
        case FillShape::AroundEdge:
        case FillShape::AroundCentre: {
            struct Cell {
                float s0, t0, s1, t1;
                int corner;
            };
            // Cells in clockwise order from each origin, each swept around its corner at the
            // pivot of the whole fill.
            static constexpr Cell kHalves[4][2] = {
                {{0, 0, 0.5f, 1, 3}, {0.5f, 0, 1, 1, 0}},   // from the bottom's middle
                {{0, 0.5f, 1, 1, 0}, {0, 0, 1, 0.5f, 1}},   // from the left's middle
                {{0.5f, 0, 1, 1, 1}, {0, 0, 0.5f, 1, 2}},   // from the top's middle
                {{0, 0, 1, 0.5f, 2}, {0, 0.5f, 1, 1, 3}}};  // from the right's middle
            static constexpr Cell kQuarters[4] = {
                {0, 0, 0.5f, 0.5f, 2}, {0, 0.5f, 0.5f, 1, 3}, {0.5f, 0.5f, 1, 1, 0}, {0.5f, 0, 1, 0.5f, 1}};
            static constexpr int kFrom[4] = {0, 3, 2, 1};  // first quarter below, right, above, left
            Cell cells[4];
            int n = 0;
            if (method == FillShape::AroundEdge) {
                for (const Cell& c : kHalves[origin]) cells[n++] = c;
            } else {
                // Takes the quarter kFrom names first, then the others clockwise, wrapping past
                // the end of the table.
                for (int i = 0; i < 4; ++i) cells[n++] = kQuarters[(kFrom[origin] + i) % 4];
            }
            // Counterclockwise runs the same cells backwards, so both directions start at the same
            // line from the pivot.
            if (!clockwise) std::reverse(cells, cells + n);
            for (int i = 0; i < n; ++i) {
                const Cell& c = cells[i];
                // Cells fill one after another: 0.6 of four quarters is 2.4, so the first two are
                // whole, the third gets 0.4 and the last 0, which Sector skips.
                const float f =
                    std::clamp(amount * static_cast<float>(n) - static_cast<float>(i), 0.0f, 1.0f);
                Sector(mesh, Part(p, c.s0, c.t0, c.s1, c.t1), Part(u, c.s0, c.t0, c.s1, c.t1), c.corner,
                       clockwise, f, color);
            }
            return;
        }
    }
}

}  // namespace engine::ImageMesh
