#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// A CPU texture of RGBA8 pixels. Row 0 is the bottom row, so pixel coordinates and texture
// rectangles share one origin at the bottom-left corner.
class Texture2D : public Object {
public:
    Texture2D() = default;
    Texture2D(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A texture that is not readable keeps its size but refuses pixel reads and writes.
    bool IsReadable() const { return readable_; }
    void SetReadable(bool readable) { readable_ = readable; }

    // Resizes to width × height transparent black pixels; false for a size the limits refuse.
    bool Reset(int width, int height);
    Color32 GetPixel(int x, int y) const;  // outside the texture: transparent black
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& Pixels() const { return pixels_; }
    std::vector<Color32>& MutablePixels() { return pixels_; }

    // Decodes PNG or JPEG bytes (the dimensions are checked against the limits before any pixel
    // is decoded). Null with a reason on failure.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes,
                                             std::string* error = nullptr);
    // Whether a width and height fit the limits on decoded images.
    static bool SizeAllowed(std::int64_t width, std::int64_t height);

private:
    int width_ = 0;
    int height_ = 0;
    bool readable_ = true;
    std::vector<Color32> pixels_;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
