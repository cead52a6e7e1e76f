/*
 * Holds the pixel storage of textures and moves pixels in and out of it: single pixels,
 * rectangles, bilinear samples, image files and screen reads. Everything works on one row-major
 * array whose row 0 is the bottom, so the decoder and the encoders turn the rows over on the way.
 * Pixel access passes through IsReadable and Inside before it touches the array, while
 * SampleBilinear skips the readable flag for the renderer. Decoding goes into local buffers first
 * and reaches the texture's members once it has succeeded.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/Limits.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

// The arguments are 64-bit and the sides are tested before the product, so the multiplication
// works on values that are already bounded. A size of 0 is allowed.
bool Texture::SizeAllowed(std::int64_t width, std::int64_t height) {
    const auto& l = base::GetLimits();
    return width >= 0 && height >= 0 && width <= l.imageSide && height <= l.imageSide &&
           width * height <= l.imagePixels;
}

bool Texture::Reset(int width, int height) {
    if (!SizeAllowed(width, height) || !IsLive()) return false;
    width_ = width;
    height_ = height;
    // The old pixels are not kept, even when the size stays the same. The readable flag is neither
    // checked nor changed.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba8{});
    return true;
}

void Texture::OnDestroyed() {
    // Swapping with an empty vector gives the memory back, which clear() need not do. The width
    // and height stay as they were, so code that indexes pixels_ must not rely on the size alone.
    std::vector<Rgba8>().swap(pixels_);
}

bool Texture::Inside(int x, int y, int width, int height) const {
    // Subtracting on the right avoids the overflow that x + width could hit with large arguments.
    // For a texture 8 wide and a rectangle 3 wide, x may be 0 to 5.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x <= width_ - width && y <= height_ - height;
}

Rgba8 Texture::GetPixel(int x, int y) const {
    if (!IsReadable() || !Inside(x, y, 1, 1)) return {};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Rgba8 c) {
    if (!IsReadable() || !Inside(x, y, 1, 1)) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

std::vector<Rgba8> Texture::GetPixels(int x, int y, int width, int height) const {
    std::vector<Rgba8> out;
    // An empty result has two meanings: a refused read, or a rectangle without area. Callers that
    // must tell them apart have to look at the size, as ReadPixels does.
    if (!IsReadable() || !Inside(x, y, width, height)) return out;
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows of the rectangle lie width_ pixels apart in the texture but are packed tightly in the
    // result, hence one copy per row.
    for (int row = 0; row < height; ++row)
        std::memcpy(&out[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
                    &pixels_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x)],
                    static_cast<std::size_t>(width) * sizeof(Rgba8));
    return out;
}

bool Texture::SetPixels(int x, int y, int width, int height, std::span<const Rgba8> pixels) {
    if (!IsReadable() || !Inside(x, y, width, height)) return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // More pixels than needed are accepted and the surplus is ignored. The test comes before the
    // first copy, so a refusal leaves the texture unchanged.
    if (pixels.size() < n) return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x)],
                    &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
                    static_cast<std::size_t>(width) * sizeof(Rgba8));
    return true;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (!IsReadable()) return {};
    return SampleBilinear(u, v);
}

Color Texture::SampleBilinear(float u, float v) const {
    // A destroyed texture still has its size but no pixels, which is why pixels_ is tested as
    // well. Coordinates that are not finite are refused here because a NaN would reach the
    // conversion to int below.
    if (width_ == 0 || height_ == 0 || pixels_.empty() || !std::isfinite(u) || !std::isfinite(v)) return {};
    // Pixel centres sit at half-integer coordinates.
    const float fx =
        Scalar::Clamp(u * static_cast<float>(width_) - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    const float fy =
        Scalar::Clamp(v * static_cast<float>(height_) - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    // For a width of 4, u = 0.5 gives fx = 1.5: columns 1 and 2, half of each. At u = 1, fx is
    // clamped from 3.5 to 3 and x1 is held at 3, so the last column is blended with itself.
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        return Color(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x)]);
    };
    const Color bottom = Color::LerpUnbounded(at(x0, y0), at(x1, y0), tx);
    const Color top = Color::LerpUnbounded(at(x0, y1), at(x1, y1), tx);
    return Color::LerpUnbounded(bottom, top, ty);
}

namespace {

// The decoder knows many formats; textures come only as PNG or JPEG.
bool IsPngOrJpeg(std::span<const std::uint8_t> b) {
    // Only the leading signature is compared, 8 bytes for PNG and 3 for JPEG. The length is
    // checked first, so short input is not read past its end.
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= sizeof png && std::memcmp(b.data(), png, sizeof png) == 0) return true;
    return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

// Decodes into `out` (rows from the bottom); false with a reason.
bool DecodeImage(std::span<const std::uint8_t> bytes, int& w, int& h, std::vector<Rgba8>& out,
                 std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The decoder takes the length as an int, so a longer buffer has to be refused before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("no image bytes");
    if (!IsPngOrJpeg(bytes)) return fail("not a PNG or JPEG image");
    const auto len = static_cast<int>(bytes.size());
    int comp = 0;
    // This reads the header alone. The size can then be refused before the decoder allocates
    // memory for the pixels.
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp))
        return fail(std::string("image header does not decode: ") + stbi_failure_reason());
    if (!Texture::SizeAllowed(w, h))
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) +
                    " pixels is larger than allowed");
    // The final 4 asks for RGBA whatever the file holds, so the row size below fits every image;
    // comp receives the file's own channel count and is not used further.
    unsigned char* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
    if (!data) return fail(std::string("image does not decode: ") + stbi_failure_reason());
    // Files store the top row first; copying the rows in reverse puts row 0 at the bottom.
    const std::size_t row = static_cast<std::size_t>(w) * sizeof(Rgba8);
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<std::size_t>(h - 1 - y) * row, data + static_cast<std::size_t>(y) * row,
                    row);
    // The decoder's buffer belongs to this function and is released once its rows are copied.
    stbi_image_free(data);
    return true;
}

// Write callback for the encoders: ctx is the output vector. It appends, so an encoder may deliver
// its file in several pieces.
void AppendBytes(void* ctx, void* data, int size) {
    auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
    const auto* p = static_cast<const std::uint8_t*>(data);
    o->insert(o->end(), p, p + size);
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto tex = std::make_shared<Texture2D>();
    if (!tex->DecodeInPlace(bytes, error)) return nullptr;
    return tex;
}

// Width, height and pixels are replaced together after the decode succeeded, so they always match
// each other. The readable flag plays no part: an unreadable texture can be decoded into and stays
// unreadable.
bool Texture2D::DecodeInPlace(std::span<const std::uint8_t> bytes, std::string* error) {
    if (!IsLive()) {
        if (error) *error = "the texture is destroyed";
        return false;
    }
    int w = 0, h = 0;
    std::vector<Rgba8> px;
    if (!DecodeImage(bytes, w, h, px, error)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(px);
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (!IsReadable() || width_ == 0 || height_ == 0) return out;
    // The encoder reads rows top first: start at the top row and step downwards.
    const int stride = width_ * 4;
    // For 2 × 3 pixels the stride is 8 bytes and the top row starts at byte 16; the negative
    // stride then leads to bytes 8 and 0. No flipped copy is needed.
    const auto* top = reinterpret_cast<const unsigned char*>(pixels_.data()) +
                      static_cast<std::size_t>(height_ - 1) * static_cast<std::size_t>(stride);
    if (!stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, top, -stride)) out.clear();
    return out;
}

namespace {
// The JPEG and TGA writers take no stride, so they need a copy with the rows reversed: of 3 rows,
// row 0 goes to 2 and row 1 stays.
std::vector<Rgba8> TopFirst(const std::vector<Rgba8>& px, int w, int h) {
    std::vector<Rgba8> out(px.size());
    for (int row = 0; row < h; ++row)
        std::memcpy(&out[static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w)],
                    &px[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)],
                    static_cast<std::size_t>(w) * sizeof(Rgba8));
    return out;
}
}  // namespace

std::vector<std::uint8_t> Texture2D::EncodeJpeg(int quality) const {
    std::vector<std::uint8_t> out;
    if (!IsReadable() || width_ == 0 || height_ == 0) return out;
    const auto top = TopFirst(pixels_, width_, height_);
    // A quality outside 1..100 is clamped rather than refused. JPEG has no alpha channel, so
    // transparency is lost. On failure the bytes gathered so far are thrown away, and the caller
    // sees an empty result instead of a partial file.
    if (!stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, top.data(),
                                Scalar::Clamp(quality, 1, 100)))
        out.clear();
    return out;
}

std::vector<std::uint8_t> Texture2D::EncodeTga() const {
    std::vector<std::uint8_t> out;
    if (!IsReadable() || width_ == 0 || height_ == 0) return out;
    const auto top = TopFirst(pixels_, width_, height_);
    if (!stbi_write_tga_to_func(AppendBytes, &out, width_, height_, 4, top.data())) out.clear();
    return out;
}

bool Texture2D::ReadPixels(PixelRect source, int destX, int destY) {
    // The destination is checked before anything is read. This also rules out negative sizes and
    // bounds the product below by the texture's own size.
    if (!Inside(destX, destY, source.width, source.height)) return false;
    std::vector<Rgba8> px;
    if (RenderTexture* rt = RenderTexture::Active()) {
        px = rt->GetPixels(source.x, source.y, source.width, source.height);
        // No pixels from a rectangle with an area means the read was refused; a rectangle without
        // area rightly yields none and goes on.
        if (px.empty() && source.width * source.height != 0) return false;
    } else {
        Engine* e = Engine::CurrentOrNull();
        if (!e || !e->Service<Renderer>().ReadScreenPixels(source, px)) return false;
    }
    // SetPixels also checks the readable flag, so an unreadable destination gives false here,
    // after the source was read.
    return SetPixels(destX, destY, source.width, source.height, px);
}

}  // namespace engine
