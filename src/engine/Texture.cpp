#include "engine/Texture.h"

#include <cstring>
#include <limits>

#include "base/Limits.h"

#include <stb_image.h>

namespace engine {

Texture2D::Texture2D(int width, int height) {
    Reset(width, height);
}

bool Texture2D::SizeAllowed(std::int64_t width, std::int64_t height) {
    const auto& l = base::GetLimits();
    return width >= 0 && height >= 0 && width <= l.imageSide && height <= l.imageSide &&
           width * height <= l.imagePixels;
}

bool Texture2D::Reset(int width, int height) {
    if (!SizeAllowed(width, height)) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
    return true;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

namespace {
// The decoder knows many formats; textures come only as PNG or JPEG.
bool IsPngOrJpeg(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= sizeof png && std::memcmp(b.data(), png, sizeof png) == 0) return true;
    return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<Texture2D> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("no image bytes");
    if (!IsPngOrJpeg(bytes)) return fail("not a PNG or JPEG image");
    const auto len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp))
        return fail(std::string("image header does not decode: ") + stbi_failure_reason());
    if (!SizeAllowed(w, h))
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) +
                    " pixels is larger than allowed");
    stbi_set_flip_vertically_on_load_thread(1);  // row 0 at the bottom
    unsigned char* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
    if (!data) return fail(std::string("image does not decode: ") + stbi_failure_reason());
    auto tex = std::make_shared<Texture2D>();
    tex->width_ = w;
    tex->height_ = h;
    tex->pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::memcpy(tex->pixels_.data(), data, tex->pixels_.size() * 4);
    stbi_image_free(data);
    return tex;
}

}  // namespace engine
