/*
 * Holds the process-wide table of CPU shader programs, the built-in grey and blur shaders, and the
 * blit that runs a material's program over a whole image. Blit looks the program up by the
 * material's shader name, then picks a numbered pass, the fragment function or a plain scaled
 * copy, in that order. The blur passes first bring the source to the target's size and then share
 * one routine for both directions. A mutex guards table look-ups and registrations, while the
 * programs themselves run outside it.
 */
#include "engine/render/Shaders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/render/Material.h"
#include "engine/render/SoftMaskShader.h"

namespace engine {

namespace {

void Grey(Fragment& f) {
    const float l = f.color.Luminance();
    f.color = {l, l, l, f.color.a};
}

constexpr int kTaps[7] = {1, 6, 15, 20, 15, 6, 1};  // sum 64

// One blur direction over a source of the target's size: taps `spacing` texels apart along x
// (horizontal) or y, edges clamped.
void BlurLine(const Texture& src, RenderTexture& dst, float spacing, bool horizontal) {
    // Sizes come from the target alone and index the source too, so both must have the same size;
    // AtTargetSize sees to that.
    const int w = dst.Width(), h = dst.Height();
    const Rgba8* in = src.Pixels().data();
    Rgba8* out = dst.MutablePixels().data();
    // One loop serves both directions: a line is a row or a column, `step` moves along it and
    // `lineStep` to the next one. For a 4 by 3 image, horizontal means 3 lines of 4 with steps 1
    // and 4; vertical means 4 lines of 3 with steps 4 and 1.
    const int len = horizontal ? w : h, lines = horizontal ? h : w;
    const std::ptrdiff_t step = horizontal ? 1 : w, lineStep = horizontal ? w : 1;
    // An infinite or NaN spacing counts as 0, which puts all taps on the same texel and leaves the
    // image unblurred.
    const float s = std::isfinite(spacing) ? spacing : 0.0f;
    const float whole = std::floor(s);
    // Whole spacings hit texels exactly and need only integer sums: a spacing of 2 gives the
    // offsets -6, -4, -2, 0, 2, 4, 6. Other spacings interpolate between neighbours below.
    const bool exact = s == whole && std::fabs(s) < 1e6f;
    int offset[7];
    for (int k = 0; k < 7; ++k) offset[k] = static_cast<int>(whole) * (k - 3);
    std::vector<Rgba8> line(static_cast<std::size_t>(len));
    for (int l = 0; l < lines; ++l) {
        const Rgba8* base = in + l * lineStep;
        Rgba8* o = out + l * lineStep;
        // Gathers the line into contiguous memory, so the taps index it without the stride, also
        // for columns.
        for (int i = 0; i < len; ++i) line[static_cast<std::size_t>(i)] = base[i * step];
        for (int i = 0; i < len; ++i) {
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            if (exact) {
                for (int k = 0; k < 7; ++k) {
                    const int at = std::clamp(i + offset[k], 0, len - 1);
                    const Rgba8 c = line[static_cast<std::size_t>(at)];
                    r += c.r * kTaps[k], g += c.g * kTaps[k], b += c.b * kTaps[k], a += c.a * kTaps[k];
                }
                // The weights sum to 64, so the shift by 6 divides by the sum and the 32 rounds to
                // nearest. A lone 255 under the middle tap gives 20 * 255 = 5100, and (5100 + 32)
                // >> 6 = 80. Seven taps of 255 give 255 again, so the result fits a byte.
                o[i * step] =
                    Rgba8(static_cast<std::uint8_t>((r + 32) >> 6), static_cast<std::uint8_t>((g + 32) >> 6),
                          static_cast<std::uint8_t>((b + 32) >> 6), static_cast<std::uint8_t>((a + 32) >> 6));
                continue;
            }
            float fr = 0, fg = 0, fb = 0, fa = 0;
            for (int k = 0; k < 7; ++k) {
                // The tap's position is clamped before it is split into texels. At i = 10 with
                // spacing 1.5, tap 4 lands on 11.5, halfway between texels 11 and 12.
                const float at = std::clamp(static_cast<float>(i) + s * static_cast<float>(k - 3), 0.0f,
                                            static_cast<float>(len - 1));
                const int i0 = static_cast<int>(at), i1 = std::min(i0 + 1, len - 1);
                const float t = at - static_cast<float>(i0);
                const Color c0(line[static_cast<std::size_t>(i0)]), c1(line[static_cast<std::size_t>(i1)]);
                const Color c = Color::LerpUnbounded(c0, c1, t);
                const float wk = static_cast<float>(kTaps[k]) / 64.0f;
                fr += c.r * wk, fg += c.g * wk, fb += c.b * wk, fa += c.a * wk;
            }
            o[i * step] = Rgba8(Color(fr, fg, fb, fa));
        }
    }
}

// The source at the target's size (the source itself when it already has it).
const Texture& AtTargetSize(const Texture& src, RenderTexture& dst, std::shared_ptr<RenderTexture>& scratch) {
    // A source that is the target itself is copied even at equal size, as the blur would otherwise
    // read texels it has already overwritten. The result may refer to `scratch`, so the caller has
    // to keep that alive while using it.
    if (src.Width() == dst.Width() && src.Height() == dst.Height() && &src != &dst) return src;
    scratch = std::make_shared<RenderTexture>(dst.Width(), dst.Height());
    Blit(&src, scratch.get());
    return *scratch;
}

void BlurHorizontal(const Texture& src, RenderTexture& dst, const Material& m) {
    std::shared_ptr<RenderTexture> scratch;
    const Texture& s = AtTargetSize(src, dst, scratch);
    // The spacing is 1 texel when the material has no value for it.
    BlurLine(s, dst, m.HasFloat(ShaderLibrary::kBlurSize) ? m.GetFloat(ShaderLibrary::kBlurSize) : 1.0f,
             true);
}

void BlurVertical(const Texture& src, RenderTexture& dst, const Material& m) {
    std::shared_ptr<RenderTexture> scratch;
    const Texture& s = AtTargetSize(src, dst, scratch);
    BlurLine(s, dst, m.HasFloat(ShaderLibrary::kBlurSize) ? m.GetFloat(ShaderLibrary::kBlurSize) : 1.0f,
             false);
}

struct Library {
    std::mutex mutex;
    // The transparent comparison lets Find search with a string_view without building a string.
    std::map<std::string, ShaderProgram, std::less<>> programs;
    Library() {
        programs[ShaderLibrary::kGrey] = {Grey, {}};
        programs[ShaderLibrary::kBlur] = {nullptr, {BlurHorizontal, BlurVertical}};
        programs[SoftMaskShader::kName] = {SoftMaskShader::Shade, {}};
    }
};

Library& Programs() {
    // Built on first use, so programs can be registered during static initialisation of other
    // code.
    static Library lib;
    return lib;
}

}  // namespace

void ShaderLibrary::Register(std::string name, ShaderProgram program) {
    auto& lib = Programs();
    std::lock_guard lock(lib.mutex);
    // Registering a name again overwrites its entry in place, so pointers that Find gave out
    // earlier then show the new program.
    lib.programs[std::move(name)] = std::move(program);
}

const ShaderProgram* ShaderLibrary::Find(std::string_view name) {
    auto& lib = Programs();
    std::lock_guard lock(lib.mutex);
    auto it = lib.programs.find(name);
    // Entries are never removed, so the address stays valid.
    return it == lib.programs.end() ? nullptr : &it->second;
}

bool Blit(const Texture* source, RenderTexture* target, const Material& material, int pass) {
    if (!source || !target || !source->IsLive() || !target->IsLive() || source->Width() == 0 ||
        source->Height() == 0 || target->Width() == 0 || target->Height() == 0)
        return false;
    const ShaderProgram* program = ShaderLibrary::Find(material.Shader());
    // An unknown shader name or a program with nothing in it falls back to the plain scaled copy,
    // without the material's colour.
    if (!program || (program->passes.empty() && !program->fragment)) return Blit(source, target);
    if (!program->passes.empty()) {
        const std::size_t p = pass < 0 ? 0 : static_cast<std::size_t>(pass);
        // A number past the last pass falls through to the fragment function, or to a plain copy
        // without one: pass 5 of the blur shader just copies.
        if (p < program->passes.size()) {
            if (source == target) {
                // A pass reads what it writes: it reads a copy.
                RenderTexture copy(source->Width(), source->Height());
                Blit(source, &copy);
                program->passes[p](copy, *target, material);
            } else {
                program->passes[p](*source, *target, material);
            }
            return true;
        }
        if (!program->fragment) return Blit(source, target);
    }
    // The fragment function over every target pixel, replacing what was there.
    RenderTexture copy(source->Width(), source->Height());
    // Shading samples this copy, so the source may be the target.
    Blit(source, &copy);
    const int w = target->Width(), h = target->Height();
    const Color tint = material.HasColor(Material::kMainColor) ? material.GetMainColor() : Color::white;
    auto& out = target->MutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Fragment f;
            // Samples at pixel centres: in a target 4 wide, x = 0 gives 0.125 and x = 3 gives
            // 0.875.
            f.uv = {(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                    (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
            f.texel = copy.GetPixelBilinear(f.uv.x, f.uv.y);
            f.vertexColor = tint;
            // The colour is filled in beforehand, so a fragment function that changes nothing
            // yields texel times tint.
            f.color = f.texel * tint;
            f.pixel = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            f.material = &material;
            program->fragment(f);
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                Rgba8(f.color);
        }
    return true;
}

}  // namespace engine
