#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;
class ParameterBlock;

// A triangle corner in target pixels (origin at the bottom left, like texture rows).
struct RasterVertex {
    float x = 0;
    float y = 0;
    // 1 / depth, for perspective-correct texture coordinates and colours; equal corners (1 for
    // flat drawing) interpolate linearly.
    float w = 1;
    Rgba8 color{255, 255, 255, 255};
    Vector2 uv;
    // Where the corner lies in the space its source draws in (a UI element's canvas); handed,
    // interpolated, to fragment functions only.
    Vector2 space{};
};

// What the fragment function of a shader sees for one pixel: `color` holds the texel times the
// vertex colour on entry and what is blended into the target on return.
struct Fragment {
    Color color;
    Color texel;
    Color vertexColor;
    Vector2 uv;
    Vector2 pixel;  // the pixel's centre in the target
    Vector2 space;  // the pixel's centre in the source's drawing space (see RasterVertex)
    const Material* material = nullptr;
    const ParameterBlock* parameters = nullptr;  // the drawing renderer's own values, if any
};
using FragmentFunction = void (*)(Fragment&);

// Stencil use of a draw: test draws where the stencil holds `stencilRef`; write raises
// `stencilRef - 1` to `stencilRef` where the drawn fragment is not fully transparent; erase puts
// `stencilRef` back to `stencilRef - 1` there.
enum class StencilOp : std::uint8_t { Off, Test, Write, Erase };

struct RasterState {
    const Texture* texture = nullptr;     // sampled bilinearly; white when null
    FragmentFunction fragment = nullptr;  // null: texel times vertex colour
    const Material* material = nullptr;   // handed to the fragment function
    const ParameterBlock* parameters = nullptr;
    Color tint = Color::white;               // multiplies every fragment (group alpha, material colour)
    PixelRect clip{0, 0, 1 << 30, 1 << 30};  // the only pixels that may change
    StencilOp stencil = StencilOp::Off;
    std::uint8_t stencilRef = 0;
    bool writeColor = true;
};

// Draws triangles into the pixels of a texture (the screen's frame or a render texture) with a
// stencil buffer of the same size. A pixel is covered when its centre lies inside a triangle or
// on a left or bottom edge, so triangles that share an edge cover each of its pixels once and a
// rectangle from (x0, y0) to (x1, y1) covers the pixels whose centres have x0 <= x < x1 and
// y0 <= y < y1. Colours blend source over destination: rgb = s * sa + d * (1 - sa),
// a = sa + da * (1 - sa), in 8-bit steps rounded to the nearest. Triangles with corners that
// are not numbers, or farther than 4 million pixels out, are left out.
class RasterTarget {
public:
    explicit RasterTarget(Texture& texture) : texture_(texture) {}
    int Width() const { return texture_.Width(); }
    int Height() const { return texture_.Height(); }
    Texture& Pixels() { return texture_; }

    void Clear(Rgba8 c, PixelRect area);
    void ClearStencil(PixelRect area);
    // Triangles of three indices each; triangles with an index outside `vertices` are skipped.
    void DrawTriangles(const RasterState& state, std::span<const RasterVertex> vertices,
                       std::span<const int> indices);
    std::uint8_t StencilAt(int x, int y) const;

private:
    struct Setup;
    void DrawTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b,
                      const RasterVertex& c);
    PixelRect Bounds(const RasterState& state) const;

    Texture& texture_;
    std::vector<std::uint8_t> stencil_;
};

}  // namespace engine
