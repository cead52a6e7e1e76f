#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace PModule {

// The outline shader's whole-image passes on the CPU, each drawing a source into a target of the
// same size with the values of a material: the flood start, the flood in one step or along one
// axis, the outline and the copy onto the camera's picture. Nearest points are stored in the
// four bytes of a pixel, x in red and green, y in blue and alpha (high byte first); a pixel
// without one holds all ones. A flood step of width s looks 2^i pixels away, the whole part of
// s (the half pixel only keeps a GPU's sample inside the pixel it aims at).
class OutlineShader {
public:
    static constexpr const char* kName = "PModule/OutlineJumpFlood";

    // Pass 2: every pixel of the silhouette (red at least one half) is its own nearest point.
    static void JumpFloodInit(const engine::Texture& silhouette, engine::RenderTexture& target,
                              const engine::Material& material);
    // Pass 3: the nearest of the points found at the pixel and its eight neighbours
    // "_JumpFloodStepWidth" pixels away.
    static void JumpFlood(const engine::Texture& source, engine::RenderTexture& target,
                          const engine::Material& material);
    // Pass 4: as pass 3 with the two neighbours along "_JumpFloodAxisWidth" (x or y).
    static void JumpFloodSingleAxis(const engine::Texture& source, engine::RenderTexture& target,
                                    const engine::Material& material);
    // Pass 5: "_OutlineColor" on pixels outside the silhouette, its alpha full up to
    // "_OutlineWidth" pixels from the nearest point and fading to nothing one pixel farther;
    // transparent elsewhere.
    static void Outline(const engine::Texture& nearest, engine::RenderTexture& target,
                        const engine::Material& material);
    // Pass 6: the outline blended over the target by its alpha, its linear colour turned back
    // to the target's display values.
    static void BlitToTarget(const engine::Texture& outline, engine::RenderTexture& target,
                             const engine::Material& material);

    using BlitPass = void (*)(const engine::Texture& source, engine::RenderTexture& target,
                              const engine::Material& material);
    // The whole-image pass of a number (2 to 6); null for the two mesh passes and the rest.
    static BlitPass PassOf(int pass);

    // The program under kName: the mesh passes fill the silhouette, the rest as above.
    static void Register();

    static constexpr std::uint16_t kNone = 0xFFFF;
    static engine::Rgba8 Encode(int x, int y) {
        return {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x & 0xFF),
                static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y & 0xFF)};
    }
    static bool Decode(engine::Rgba8 c, int& x, int& y) {
        x = (c.r << 8) | c.g;
        y = (c.b << 8) | c.a;
        return x != kNone;
    }
};

}  // namespace PModule
