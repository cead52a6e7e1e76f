#pragma once

namespace engine {

// Two-dimensional Perlin noise of about 0 to 1 (0.5 on whole-number points), repeating every 256
// along each axis. Coordinates that are not finite read as 0.
float PerlinNoise(float x, float y);

}  // namespace engine
