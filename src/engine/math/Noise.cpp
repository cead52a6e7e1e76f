#include "engine/math/Noise.h"

#include <algorithm>
#include <cmath>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wmissing-prototypes"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// The noise repeats every 256 anyway; folding keeps the lattice index in range for any input.
float Fold(float v) {
    if (!std::isfinite(v)) return 0.0f;
    return std::fmod(v, 256.0f);
}

}  // namespace

float PerlinNoise(float x, float y) {
    const float n = stb_perlin_noise3(Fold(x), Fold(y), 0.0f, 0, 0, 0);
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
