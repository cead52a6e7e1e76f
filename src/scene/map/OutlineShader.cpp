/*
 * Turns a filled silhouette into a soft-edged outline by passing pixel coordinates from texture to
 * texture. JumpFloodInit writes a silhouette pixel's own position into it, the flood passes spread
 * those positions through the shared Flood helper, Outline turns the distance to the stored
 * position into alpha, and BlitToTarget blends the result over the picture. The passes keep no
 * state of their own, so they rely on the caller to run them in that order and to set the
 * material's step before a flood pass. PassOf ties them to pass numbers, which Register uses to
 * build the program.
 */
#include "scene/map/OutlineShader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Shaders.h"

namespace PModule {

using engine::Color;
using engine::Rgba8;

namespace {

// The passes index both images with one offset, so a mismatch or an empty image makes them return
// with the target unchanged.
bool SameSize(const engine::Texture& a, const engine::Texture& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Width() > 0 && a.Height() > 0 &&
           a.Pixels().size() == b.Pixels().size();
}

// The negated test also catches NaN, and the cap keeps the cast to int in range. The fraction is
// dropped: 4.5 gives 4, and anything below 1 gives 1 so that a neighbour is never the pixel
// itself.
int StepOf(float width) {
    if (!(width >= 1)) return 1;
    return static_cast<int>(std::min(width, 65535.0f));
}

// One flood step over the given neighbour offsets (in steps).
template <std::size_t N>
void Flood(const engine::Texture& source, engine::RenderTexture& target, int stepX, int stepY,
           const int (&offsets)[N][2]) {
    if (!SameSize(source, target)) return;
    const int w = source.Width(), h = source.Height();
    std::vector<Rgba8> copy;
    // When flooding in place, reads must come from a snapshot; otherwise pixels already written in
    // this step would feed later ones.
    if (&source == &target) copy = source.Pixels();
    const auto& in = &source == &target ? copy : source.Pixels();
    auto& out = target.MutablePixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba8 best = in[static_cast<std::size_t>(y) * w + x];
            // A pixel without a point starts at the largest distance, so the first point found
            // wins. Squares need 64 bits: 65534 squared is about 4.29 billion, past the range of
            // int.
            std::int64_t bestD = std::numeric_limits<std::int64_t>::max();
            int sx = 0, sy = 0;
            if (OutlineShader::Decode(best, sx, sy))
                bestD = std::int64_t{sx - x} * (sx - x) + std::int64_t{sy - y} * (sy - y);
            for (const auto& o : offsets) {
                const std::int64_t qx = x + std::int64_t{o[0]} * stepX, qy = y + std::int64_t{o[1]} * stepY;
                if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
                const Rgba8 c = in[static_cast<std::size_t>(qy) * w + static_cast<std::size_t>(qx)];
                if (!OutlineShader::Decode(c, sx, sy)) continue;
                // The distance runs from this pixel to the stored point, not to the neighbour
                // holding it: at x = 10, a neighbour at 14 that stores x = 13 on the same row
                // gives 9.
                const std::int64_t d = std::int64_t{sx - x} * (sx - x) + std::int64_t{sy - y} * (sy - y);
                // On a tie the pixel keeps its own point, or else the earlier offset's.
                if (d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
            out[static_cast<std::size_t>(y) * w + x] = best;
        }
    }
}

// The sRGB curve, from linear light to display values.
float LinearToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

constexpr int kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
// Both components are set because JumpFloodSingleAxis passes a zero step for the unused axis:
// steps (4, 0) give (-4, 0) and (4, 0).
constexpr int kAxis[2][2] = {{-1, -1}, {1, 1}};

}  // namespace

void OutlineShader::JumpFloodInit(const engine::Texture& silhouette, engine::RenderTexture& target,
                                  const engine::Material&) {
    if (!SameSize(silhouette, target)) return;
    const int w = silhouette.Width(), h = silhouette.Height();
    // An x of kNone marks a pixel without a point, so coordinates have to stay below it.
    if (w >= kNone || h >= kNone) return;
    const auto& in = silhouette.Pixels();
    auto& out = target.MutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            out[i] = in[i].r >= 128 ? Encode(x, y) : Rgba8{0xFF, 0xFF, 0xFF, 0xFF};
        }
}

void OutlineShader::JumpFlood(const engine::Texture& source, engine::RenderTexture& target,
                              const engine::Material& material) {
    const int step = StepOf(material.GetFloat("_JumpFloodStepWidth"));
    Flood(source, target, step, step, kRing);
}

void OutlineShader::JumpFloodSingleAxis(const engine::Texture& source, engine::RenderTexture& target,
                                        const engine::Material& material) {
    const engine::Vector4 axis = material.GetVector("_JumpFloodAxisWidth");
    // The axis with the width; x when neither has one.
    const bool alongY = axis.y > axis.x;
    const int step = StepOf(alongY ? axis.y : axis.x);
    Flood(source, target, alongY ? 0 : step, alongY ? step : 0, kAxis);
}

void OutlineShader::Outline(const engine::Texture& nearest, engine::RenderTexture& target,
                            const engine::Material& material) {
    if (!SameSize(nearest, target)) return;
    const Color color = material.GetColor("_OutlineColor");
    const float width = material.GetFloat("_OutlineWidth");
    const int w = nearest.Width(), h = nearest.Height();
    const auto& in = nearest.Pixels();
    auto& out = target.MutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            int sx = 0, sy = 0;
            // This write comes before in[i] is decoded, so nearest and target must be different
            // textures.
            out[i] = Rgba8{};
            // No point found, or the pixel is inside a mesh.
            if (!Decode(in[i], sx, sy) || (sx == x && sy == y)) continue;
            const float d = std::sqrt(static_cast<float>(sx - x) * static_cast<float>(sx - x) +
                                      static_cast<float>(sy - y) * static_cast<float>(sy - y));
            // With width 4, a distance of 4 gives 1, 4.5 gives 0.5 and 5 gives 0. Width 0 draws
            // nothing, since the closest outside pixel is already at distance 1.
            const float f = engine::Scalar::Clamp01(width + 1 - d);
            if (f <= 0) continue;
            out[i] = Rgba8(Color(color.r, color.g, color.b, color.a * f));
        }
}

void OutlineShader::BlitToTarget(const engine::Texture& outline, engine::RenderTexture& target,
                                 const engine::Material&) {
    if (!SameSize(outline, target)) return;
    const auto& in = outline.Pixels();
    auto& out = target.MutablePixels();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].a == 0) continue;
        const Color lin(in[i]);
        // Colour is converted before blending, so the mix happens in display values; alpha is
        // coverage and stays as it is.
        const Color src(LinearToGamma(lin.r), LinearToGamma(lin.g), LinearToGamma(lin.b), lin.a);
        const Color dst(out[i]);
        const float a = src.a;
        out[i] = Rgba8(Color(src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a),
                             src.b * a + dst.b * (1 - a), a + dst.a * (1 - a)));
    }
}

// The numbers must match the SHADER_PASS constants of OutlineMeshesInLayerFeature.
OutlineShader::BlitPass OutlineShader::PassOf(int pass) {
    switch (pass) {
        case 2:
            return &JumpFloodInit;
        case 3:
            return &JumpFlood;
        case 4:
            return &JumpFloodSingleAxis;
        case 5:
            return &Outline;
        case 6:
            return &BlitToTarget;
        default:
            return nullptr;
    }
}

namespace {

void Silhouette(engine::Fragment& f) {
    f.color = Color(1, 1, 1, 1);
}
void NoPass(const engine::Texture&, engine::RenderTexture&, const engine::Material&) {}

}  // namespace

void OutlineShader::Register() {
    engine::ShaderProgram p;
    p.fragment = &Silhouette;
    // The position in the list is the pass number, so passes 0 and 1 need the empty NoPass as
    // placeholders; without them the flood start would move from 2 to 0.
    for (int i = 0; i <= 6; ++i) p.passes.push_back(PassOf(i) ? PassOf(i) : &NoPass);
    engine::ShaderLibrary::Register(kName, std::move(p));
}

}  // namespace PModule
