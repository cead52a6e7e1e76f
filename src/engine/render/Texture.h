#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

class RenderTexture;
class Texture;
// Draws `source` into `target`, scaled bilinearly when the sizes differ. Unreadable textures are
// drawn too: this is how their pixels become readable.
bool Blit(const Texture* source, RenderTexture* target);

// What a texture is made of. Only plain two-dimensional textures take part in image files.
enum class TextureKind { Plain2D, RenderTarget };

// A CPU image of RGBA8 pixels. Row 0 is the bottom row, so pixel coordinates and texture
// rectangles share one origin at the bottom-left corner. Destroying a texture frees its pixels;
// references to it (sprites made over it, say) keep an empty, unreadable texture.
class Texture : public Object {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual TextureKind Kind() const = 0;
    // A texture that is not readable keeps its size but refuses pixel reads and writes.
    bool IsReadable() const { return readable_ && IsLive(); }
    void SetReadable(bool readable) { readable_ = readable; }

    // Resizes to width × height transparent black pixels; false for a size the limits refuse.
    bool Reset(int width, int height);
    Rgba8 GetPixel(int x, int y) const;  // outside the texture: transparent black
    void SetPixel(int x, int y, Rgba8 c);
    // The pixels of a rectangle, rows from the bottom; empty when the rectangle leaves the
    // texture or the texture is not readable.
    std::vector<Rgba8> GetPixels(int x, int y, int width, int height) const;
    // Writes width × height pixels (rows from the bottom) at (x, y); false, with nothing
    // written, when the rectangle leaves the texture or `pixels` holds too few.
    bool SetPixels(int x, int y, int width, int height, std::span<const Rgba8> pixels);
    // Bilinear sample at normalised (u, v), coordinates clamped to the edge pixels.
    Color GetPixelBilinear(float u, float v) const;
    // The same whether the texture is readable or not (for the renderer's shaders).
    Color SampleBilinear(float u, float v) const;

    const std::vector<Rgba8>& Pixels() const { return pixels_; }
    std::vector<Rgba8>& MutablePixels() { return pixels_; }

    // Whether a width and height fit the limits on decoded images.
    static bool SizeAllowed(std::int64_t width, std::int64_t height);

protected:
    friend bool Blit(const Texture* source, RenderTexture* target);
    Texture() = default;
    Texture(int width, int height) { Reset(width, height); }
    void OnDestroyed() override;
    bool Inside(int x, int y, int width, int height) const;

    int width_ = 0;
    int height_ = 0;
    bool readable_ = true;
    std::vector<Rgba8> pixels_;
};

// A texture made from pixels or image bytes. "Uploading" (Apply) has nothing to send on the
// CPU; it is counted so callers can see how often they would upload.
class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height) : Texture(width, height) {}
    TextureKind Kind() const override { return TextureKind::Plain2D; }

    // Decodes PNG or JPEG bytes (the dimensions are checked against the limits before any pixel
    // is decoded). Null with a reason on failure.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes,
                                             std::string* error = nullptr);
    // Decodes into this texture, which takes the image's size and pixels. On failure the
    // texture is left as it was.
    bool DecodeInPlace(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // Image files of the pixels; empty for a texture that is destroyed, unreadable or empty.
    std::vector<std::uint8_t> EncodePng() const;
    // `quality` 1..100.
    std::vector<std::uint8_t> EncodeJpeg(int quality = kDefaultJpegQuality) const;
    std::vector<std::uint8_t> EncodeTga() const;
    static constexpr int kDefaultJpegQuality = 75;

    // Copies a rectangle of the active render target (the screen's last frame when none is
    // active; see Renderer) into this texture at (destX, destY); false, with nothing copied,
    // when a rectangle leaves a texture.
    bool ReadPixels(PixelRect source, int destX, int destY);

    void Apply() { ++uploads_; }
    std::uint64_t UploadCount() const { return uploads_; }

private:
    std::uint64_t uploads_ = 0;
};

using TexturePtr = std::shared_ptr<Texture2D>;
using AnyTexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
