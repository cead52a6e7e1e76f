/*
 * Fades a fragment by a mask: Shade multiplies its alpha by what MaskAt finds at its position in
 * drawing space, using the mask settings of its material.
 */
#include "engine/render/SoftMaskShader.h"

#include <cmath>
#include <string>

#include "engine/render/Material.h"

namespace engine {

namespace {

// Material look-ups take strings; these are made once.
struct Names {
    std::string mask = SoftMaskShader::kAlphaMask, cutOff = SoftMaskShader::kCutOff,
                hard = SoftMaskShader::kHardBlend, flip = SoftMaskShader::kFlipAlphaMask,
                repeat = SoftMaskShader::kNoOuterClip;
};
const Names& N() {
    static const Names names;
    return names;
}

}  // namespace

float SoftMaskShader::MaskAt(const Material& m, Vector2 p) {
    const Names& n = N();
    const Vector2 scale = m.GetTextureScale(n.mask);
    const Vector2 offset = m.GetTextureOffset(n.mask);
    // A zero scale hides everything.
    if (scale.x == 0 || scale.y == 0) return 0;
    float u = p.x * scale.x + offset.x;
    float v = p.y * scale.y + offset.y;
    if (!std::isfinite(u) || !std::isfinite(v)) return 0;
    const bool repeat = m.GetInt(n.repeat) != 0;
    if (repeat) {
        // Wraps into the range from 0 up to 1, so -0.25 becomes 0.75.
        u -= std::floor(u);
        v -= std::floor(v);
    } else if (u < 0 || u > 1 || v < 0 || v > 1) {
        return 0;
    }
    // Without a usable texture the mask is fully opaque, and flipping then hides everything.
    float a = 1;
    const AnyTexturePtr tex = m.GetTexture(n.mask);
    if (tex && tex->Width() > 0 && tex->Height() > 0 && !tex->Pixels().empty())
        a = tex->SampleBilinear(u, v).a;
    if (m.GetInt(n.flip) != 0) a = 1 - a;
    // An alpha equal to the cut-off is hidden too, as is NaN. The test follows the flip, so it
    // applies to the flipped value.
    if (!(a > m.GetFloat(n.cutOff))) return 0;
    if (m.GetFloat(n.hard) != 0) return 1;
    return a;
}

void SoftMaskShader::Shade(Fragment& f) {
    if (!f.material) return;
    f.color.a *= MaskAt(*f.material, f.space);
}

}  // namespace engine
