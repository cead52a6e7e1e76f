#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<std::uint8_t>& rgbaTopDown) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgbaTopDown.data(), w * 4);
    return out;
}

TEST(TextureTest, DecodedRowsStartAtTheBottom) {
    // Top row red, bottom row blue, as an image file stores them (top first).
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    auto tex = engine::Texture2D::Decode(EncodePng(2, 2, px));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 2);
    EXPECT_EQ(tex->GetPixel(0, 0), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(tex->GetPixel(1, 1), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(tex->GetPixel(2, 0), engine::Color32{});
}

TEST(TextureTest, RefusesForeignAndOversizedImagesBeforeDecoding) {
    std::string error;
    std::vector<std::uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(engine::Texture2D::Decode(junk, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);

    // A PNG header claiming 10000 × 10000 pixels, with no pixel data behind it.
    auto png = EncodePng(1, 1, {0, 0, 0, 255});
    const std::uint8_t big[4] = {0x00, 0x00, 0x27, 0x10};
    std::memcpy(&png[16], big, 4);
    std::memcpy(&png[20], big, 4);
    EXPECT_FALSE(engine::Texture2D::Decode(png, &error));
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;

    auto truncated = EncodePng(8, 8, std::vector<std::uint8_t>(256, 7));
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(engine::Texture2D::Decode(truncated, &error));
}

TEST(TextureTest, SpriteKeepsItsTextureAndReportsThePivotInPixels) {
    auto tex = std::make_shared<engine::Texture2D>(64, 32);
    auto sprite = engine::Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f});
    ASSERT_TRUE(sprite);
    tex.reset();
    EXPECT_EQ(sprite->Texture()->Width(), 64);
    EXPECT_FLOAT_EQ(sprite->Pivot().x, 32);
    EXPECT_FLOAT_EQ(sprite->Pivot().y, 16);
    EXPECT_FALSE(engine::Sprite::Create(sprite->Texture(), {40, 0, 32, 32}, {0, 0}));
}

}  // namespace
