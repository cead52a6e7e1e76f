#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Material;

// A whole-image pass of a shader: draws `source` into `target` (of any size) with the
// material's values.
using BlitPass = void (*)(const Texture& source, RenderTexture& target, const Material& material);

// A shader on the CPU: a fragment function for meshes (and for blits without passes of their
// own) and the passes that Blit runs by number. Either may be absent: a program without a
// fragment function draws texel times vertex colour.
struct ShaderProgram {
    FragmentFunction fragment = nullptr;
    std::vector<BlitPass> passes;
};

// Shader programs by name, one table for the process. The built-in shaders draw texel times
// vertex colour; "grey" draws the luminance of that colour with its alpha; "blur" has two passes
// that blur horizontally (0) and vertically (1) with a seven-tap binomial kernel
// (1 6 15 20 15 6 1) / 64 whose taps lie "_BlurSize" texels apart; "UI/Default/SoftMask"
// masks UI graphics (SoftMaskShader.h). Later subsystems register their own programs.
class ShaderLibrary {
public:
    static void Register(std::string name, ShaderProgram program);
    // The program of a shader name; null for names without one (they draw texel times colour).
    static const ShaderProgram* Find(std::string_view name);
    static constexpr const char* kGrey = "grey";
    static constexpr const char* kBlur = "blur";
    static constexpr const char* kBlurSize = "_BlurSize";
};

// Draws `source` into `target` through pass `pass` of the material's shader program: a pass the
// program has runs as it is; otherwise its fragment function (when it has one) shades every
// target pixel from the source sampled bilinearly, and without either the source is copied,
// scaled bilinearly. A pass below 0 means the program's first pass. False when a texture is
// missing, destroyed or empty.
bool Blit(const Texture* source, RenderTexture* target, const Material& material, int pass = -1);

}  // namespace engine
