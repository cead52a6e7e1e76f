/*
 * Checks textures from encoded bytes to pixels and back: decoding, pixel rectangles, sampling,
 * encoding, sprites and copies through render targets. The thread through it all is row order,
 * since image files are written top row first while a texture's row 0 is the bottom one. EncodePng
 * builds input files independently of the engine's own encoder, and Numbered makes textures whose
 * pixels tell where they came from, so a flipped or shifted copy shows at once. Tests that use
 * render targets or destroy objects create a world first.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "support/World.h"

namespace {

std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<std::uint8_t>& rgbaTopDown) {
    std::vector<std::uint8_t> out;
    // The writer hands its output to the callback, which appends to the vector passed as context,
    // so the result is right however many pieces it comes in. The last argument is the row stride
    // in bytes, four per pixel.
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
    EXPECT_EQ(tex->GetPixel(0, 0), (engine::Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(tex->GetPixel(1, 1), (engine::Rgba8{255, 0, 0, 255}));
    // x 2 is one past the width; reading outside gives a default pixel.
    EXPECT_EQ(tex->GetPixel(2, 0), engine::Rgba8{});
}

TEST(TextureTest, RefusesForeignAndOversizedImagesBeforeDecoding) {
    std::string error;
    std::vector<std::uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(engine::Texture2D::Decode(junk, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);

    // A PNG header claiming 10000 × 10000 pixels, with no pixel data behind it.
    auto png = EncodePng(1, 1, {0, 0, 0, 255});
    // 0x2710 is 10000, high byte first as PNG stores numbers. The 8-byte signature and the header
    // chunk's length and type take 16 bytes, so the width starts at byte 16 and the height at byte
    // 20.
    const std::uint8_t big[4] = {0x00, 0x00, 0x27, 0x10};
    std::memcpy(&png[16], big, 4);
    std::memcpy(&png[20], big, 4);
    EXPECT_FALSE(engine::Texture2D::Decode(png, &error));
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;

    // 256 bytes are 8 × 8 pixels of four channels.
    auto truncated = EncodePng(8, 8, std::vector<std::uint8_t>(256, 7));
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(engine::Texture2D::Decode(truncated, &error));
}

TEST(TextureTest, SpriteKeepsItsTextureAndReportsThePivotInPixels) {
    auto tex = std::make_shared<engine::Texture2D>(64, 32);
    auto sprite = engine::Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f});
    ASSERT_TRUE(sprite);
    // Only the sprite's own reference keeps the texture from here on.
    tex.reset();
    EXPECT_EQ(sprite->Texture()->Width(), 64);
    // The pivot goes in as a fraction of the rectangle and comes out in pixels: 0.5 of 64 is 32,
    // 0.5 of 32 is 16.
    EXPECT_FLOAT_EQ(sprite->Pivot().x, 32);
    EXPECT_FLOAT_EQ(sprite->Pivot().y, 16);
    // 40 + 32 is 72, past the width of 64.
    EXPECT_FALSE(engine::Sprite::Create(sprite->Texture(), {40, 0, 32, 32}, {0, 0}));
}

}  // namespace

namespace {

using engine::Color;
using engine::RenderTexture;
using engine::Rgba8;
using engine::Texture2D;

// A texture whose pixel (x, y) encodes its own coordinates.
std::shared_ptr<Texture2D> Numbered(int w, int h) {
    // Coordinates are stored in one byte each, so they identify a pixel only up to 255.
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Rgba8(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255));
    return t;
}

TEST(TextureTest, PixelRectanglesAreReadAndWrittenRowsFromTheBottom) {
    auto t = Numbered(8, 6);
    // The block holds row after row from the bottom: index 2 is the end of row 1, at x 2 + 2, and
    // index 3 starts row 2.
    auto block = t->GetPixels(2, 1, 3, 2);
    ASSERT_EQ(block.size(), 6u);
    EXPECT_EQ(block[0], Rgba8(2, 1, 7, 255));
    EXPECT_EQ(block[2], Rgba8(4, 1, 7, 255));
    EXPECT_EQ(block[3], Rgba8(2, 2, 7, 255));

    // The target touches both far edges exactly, 5 + 3 = 8 and 4 + 2 = 6, which is still allowed.
    ASSERT_TRUE(t->SetPixels(5, 4, 3, 2, block));
    EXPECT_EQ(t->GetPixel(5, 4), Rgba8(2, 1, 7, 255));
    EXPECT_EQ(t->GetPixel(7, 5), Rgba8(4, 2, 7, 255));

    struct Bad {
        int x, y, w, h;
    };
    // In turn: past the right edge (6 + 3 > 8), a negative x, past the top (5 + 2 > 6) and a
    // negative width. The write gets 64 pixels, so a lack of data is not what refuses it.
    for (Bad b : {Bad{6, 0, 3, 1}, Bad{-1, 0, 2, 2}, Bad{0, 5, 1, 2}, Bad{0, 0, -1, 1}}) {
        EXPECT_TRUE(t->GetPixels(b.x, b.y, b.w, b.h).empty()) << b.x << "," << b.y;
        EXPECT_FALSE(t->SetPixels(b.x, b.y, b.w, b.h, std::vector<Rgba8>(64)));
    }
    // Nine pixels are needed and the block has six.
    EXPECT_FALSE(t->SetPixels(0, 0, 3, 3, block)) << "too few pixels";
    EXPECT_EQ(t->GetPixel(0, 0), Rgba8(0, 0, 7, 255)) << "a refused write changes nothing";
}

TEST(TextureTest, BilinearSamplingBlendsTheFourNearestPixelCentres) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Rgba8(0, 0, 0, 255));
    t.SetPixel(1, 0, Rgba8(255, 0, 0, 255));
    t.SetPixel(0, 1, Rgba8(0, 255, 0, 255));
    t.SetPixel(1, 1, Rgba8(255, 255, 0, 255));
    // Pixel centres of a 2 × 2 texture lie at 0.25 and 0.75, so the middle weighs all four equally
    // and two of the four have full red. At (0.75, 0.25) the sample falls on pixel (1, 0) alone.
    const Color centre = t.GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(centre.r, 0.5f, 1e-5);
    EXPECT_NEAR(centre.g, 0.5f, 1e-5);
    const Color onPixel = t.GetPixelBilinear(0.75f, 0.25f);
    EXPECT_NEAR(onPixel.r, 1.0f, 1e-5);
    EXPECT_NEAR(onPixel.g, 0.0f, 1e-5);
    const Color outside = t.GetPixelBilinear(-3.0f, 9.0f);
    EXPECT_NEAR(outside.g, 1.0f, 1e-5) << "clamped to the top-left pixel";
    // Not a number cannot be clamped to an edge, so it gives a default colour.
    EXPECT_EQ(t.GetPixelBilinear(std::nanf(""), 0.5f), Color());
}

TEST(TextureTest, EncodingsKeepTheBottomRowAtTheBottom) {
    auto t = Numbered(16, 8);
    const auto png = t->EncodePng();
    auto back = Texture2D::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Pixels(), t->Pixels()) << "PNG is lossless";

    // A flat top half and bottom half survive JPEG closely enough to tell them apart.
    Texture2D halves(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            halves.SetPixel(x, y, y < 8 ? Rgba8(0, 0, 255, 255) : Rgba8(255, 0, 0, 255));
    auto jpg = Texture2D::Decode(halves.EncodeJpeg());
    ASSERT_TRUE(jpg);
    // JPEG loses detail, so the rows are taken well away from the border at row 8 and the bounds
    // are loose.
    EXPECT_GT(jpg->GetPixel(3, 2).b, 200);
    EXPECT_GT(jpg->GetPixel(3, 13).r, 200);

    // The textures do not read TGA, so the image library checks it.
    const auto tga = t->EncodeTga();
    int w = 0, h = 0, comp = 0;
    // The 4 asks for four channels whatever the file holds, which is why pixel 3 starts at byte 3
    // * 4. The buffer belongs to the caller and is freed below; the assertion can leave early only
    // when there is none.
    unsigned char* px = stbi_load_from_memory(tga.data(), static_cast<int>(tga.size()), &w, &h, &comp, 4);
    ASSERT_TRUE(px);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    // The file's first row is the top: pixel (3, 7).
    EXPECT_EQ(px[3 * 4], 3);
    EXPECT_EQ(px[3 * 4 + 1], 7);
    stbi_image_free(px);

    Texture2D empty;
    EXPECT_TRUE(empty.EncodePng().empty());
    // Encoding needs readable pixels; an unreadable texture gives no bytes, just like the empty
    // one.
    t->SetReadable(false);
    EXPECT_TRUE(t->EncodePng().empty());
    EXPECT_TRUE(t->EncodeTga().empty());
}

TEST(TextureTest, LoadImageTakesTheImageSizeOrKeepsTheTexture) {
    Texture2D t(1, 1);
    t.SetPixel(0, 0, Rgba8(9, 9, 9, 9));
    // Begins like a PNG but breaks off within the signature. A failed load must leave both size
    // and pixels as they were.
    const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(t.DecodeInPlace(junk));
    EXPECT_EQ(t.Width(), 1);
    EXPECT_EQ(t.GetPixel(0, 0), Rgba8(9, 9, 9, 9));
    EXPECT_TRUE(t.DecodeInPlace(Numbered(5, 3)->EncodePng()));
    EXPECT_EQ(t.Width(), 5);
    EXPECT_EQ(t.GetPixel(4, 2), Rgba8(4, 2, 7, 255));
}

TEST(TextureTest, RenderTargetsMakeUnreadableTexturesReadable) {
    test::World w;
    auto src = Numbered(8, 8);
    src->SetReadable(false);
    EXPECT_TRUE(src->GetPixels(0, 0, 2, 2).empty());

    auto rt = RenderTexture::AcquirePooled(8, 8);
    ASSERT_TRUE(rt);
    // The blit accepts a source whose pixels cannot be read directly; the copy is then read back
    // through the active target.
    ASSERT_TRUE(engine::Blit(src.get(), rt.get()));
    // The active target is shared state, so the old one is kept and put back before the target
    // goes to the pool.
    auto previous = RenderTexture::ActivePtr();
    RenderTexture::SetActive(rt);
    Texture2D copy(3, 2);
    ASSERT_TRUE(copy.ReadPixels({4, 5, 3, 2}, 0, 0));
    EXPECT_EQ(copy.GetPixel(0, 0), Rgba8(4, 5, 7, 255));
    // Source (4, 5) plus (2, 1) is (6, 6).
    EXPECT_EQ(copy.GetPixel(2, 1), Rgba8(6, 6, 7, 255));
    // 6 + 3 is 9, past the target's width of 8.
    EXPECT_FALSE(copy.ReadPixels({6, 6, 3, 2}, 0, 0)) << "the source rectangle leaves the target";
    RenderTexture::SetActive(previous);
    RenderTexture::ReleasePooled(rt);
    EXPECT_EQ(RenderTexture::AcquirePooled(8, 8), rt) << "a released target is reused";
    RenderTexture::ReleasePooled(rt);

    ASSERT_TRUE(copy.ReadPixels({0, 0, 1, 1}, 0, 0)) << "without an active target the screen is read";
    EXPECT_EQ(copy.GetPixel(0, 0), Rgba8(0, 0, 0, 255)) << "a screen that no camera draws is black";
    EXPECT_FALSE(RenderTexture::AcquirePooled(1 << 20, 2));

    // A blit into a target of another size scales.
    auto small = RenderTexture::AcquirePooled(4, 4);
    ASSERT_TRUE(engine::Blit(src.get(), small.get()));
    // Each target pixel stands for 2 × 2 source pixels, here with red 0 and 1; the tolerance
    // accepts either value or their rounded mean.
    EXPECT_NEAR(small->GetPixel(0, 0).r, 0.5 * (0 + 1), 1.0);
    RenderTexture::ReleasePooled(small);
}

TEST(TextureTest, ADestroyedTextureLeavesItsSpritesAnEmptyTexture) {
    test::World w;
    auto tex = Numbered(32, 32);
    auto sprite = engine::Sprite::Create(tex, {0, 0, 16, 16}, {0, 0});
    ASSERT_TRUE(sprite);
    // Destroying does not free the object, because `tex` and the sprite still share it. The
    // sprite's pointer therefore stays usable and leads to a texture without pixels that can be
    // neither reset nor given to a new sprite.
    engine::DestroyImmediate(tex.get());
    EXPECT_FALSE(sprite->Texture()->IsLive());
    EXPECT_FALSE(sprite->Texture()->IsReadable());
    EXPECT_TRUE(sprite->Texture()->Pixels().empty()) << "its memory is given back";
    EXPECT_TRUE(sprite->Texture()->EncodePng().empty());
    EXPECT_FALSE(sprite->Texture()->Reset(4, 4));
    EXPECT_FALSE(engine::Sprite::Create(tex, {0, 0, 1, 1}, {0, 0}));
}

}  // namespace
