/*
 * Checks the packing of images into one shared texture down to exact rectangles. Each test writes
 * small PNG files, asks the atlas for sprites by name, and compares the free list, the packed
 * items and the pixels with figures worked out by hand. The atlas gets its images through a static
 * source callback, which the fixture points at its temporary folder and uses to count loads. The
 * registry is restarted before and after each test, so the atlas size, its texture and its free
 * list do not carry over.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "res/atlas/PDynAtlasCtr.h"
#include "support/World.h"

namespace {

using engine::PixelRect;
using engine::Rgba8;
using PModule::PDynAtlasCtr;
using PModule::PDynAtlasRect;

// Drops the minimum sizes and keeps the order. The order counts, because placement takes the first
// free rectangle that fits.
std::vector<PixelRect> Rects(const std::vector<PDynAtlasRect>& list) {
    std::vector<PixelRect> out;
    for (const auto& r : list) out.push_back(r.rect);
    return out;
}

// Image files in a temporary folder, loaded by name as the resource manager would: each image
// is filled with one colour and has a pivot of its own.
struct AtlasFixture : ::testing::Test {
    test::World w;
    test::TempDir dir;
    // Keyed by name plus suffix; an image without an entry gets a centred pivot.
    std::map<std::string, engine::Vector2> pivots;
    // Counts each call of the source, including those that find no file.
    int loads = 0;
    std::shared_ptr<PDynAtlasCtr> atlas;

    AtlasFixture() {
        PModule::PSltCtr::RegisterTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::RegisterAtlasTypes();
        // The callback is stored statically and captures this fixture, so it must be removed
        // before the fixture goes.
        PDynAtlasCtr::SetSpriteSource([this](const std::string& name, const std::string& suffix) {
            ++loads;
            std::ifstream in(dir / (name + suffix + ".png"), std::ios::binary);
            if (!in) return engine::SpritePtr();
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
            auto tex = engine::Texture2D::Decode(bytes);
            if (!tex) return engine::SpritePtr();
            auto it = pivots.find(name + suffix);
            return engine::Sprite::Create(tex, {0, 0, float(tex->Width()), float(tex->Height())},
                                          it == pivots.end() ? engine::Vector2(0.5f, 0.5f) : it->second);
        });
        atlas = PModule::PSltCtr::Slt<PDynAtlasCtr>(true);
    }
    ~AtlasFixture() override {
        // Cleared first, since the stored callback would otherwise point to a destroyed fixture.
        PDynAtlasCtr::SetSpriteSource(nullptr);
        PModule::PSltCtr::RunOnStart();
    }

    void Image(const std::string& name, int w, int h, Rgba8 c = Rgba8(200, 100, 50, 255)) {
        engine::Texture2D t(w, h);
        for (auto& p : t.MutablePixels()) p = c;
        const auto png = t.EncodePng();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the atlas asks for it.
        std::ofstream(dir / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
};

TEST_F(AtlasFixture, PlacementSplitsFreeRectanglesExactlyAsComputed) {
    // Nothing is allocated up front: size and texture appear with the first sprite asked for.
    EXPECT_EQ(atlas->atlasSize, 0);
    EXPECT_FALSE(atlas->atlasTexture);
    Image("wide", 100, 50);
    Image("small", 30, 30);
    auto s = atlas->GetSprite("wide");
    ASSERT_TRUE(s);
    EXPECT_EQ(atlas->atlasSize, 512);
    EXPECT_EQ(atlas->atlasTexture->GetName(), "_DynAtlas");
    EXPECT_EQ(s->GetRect(), engine::Rect(0, 0, 100, 50));
    // Free rectangles may overlap. With 100 x 50 taken at the origin, the area above is 512 wide
    // and 512 - 50 = 462 high, and the area to the right is 512 - 100 = 412 wide and full height.
    EXPECT_EQ(Rects(atlas->freeRects), (std::vector<PixelRect>{{0, 50, 512, 462}, {100, 0, 412, 512}}));
    EXPECT_EQ(atlas->GetSprite("small")->GetRect(), engine::Rect(0, 50, 30, 30));
    // The small image takes the corner of the first rectangle, which splits at y = 50 + 30 = 80
    // and at x = 30. The rectangle starting at x = 100 is not touched and stays whole.
    EXPECT_EQ(Rects(atlas->freeRects),
              (std::vector<PixelRect>{{0, 80, 512, 432}, {30, 50, 482, 462}, {100, 0, 412, 512}}));

    // Freeing the first image merges it back over what it touches.
    EXPECT_TRUE(atlas->RemoveSprite("wide"));
    // The freed 100 x 50 joins the 412 beside it to span all 512. Its height stays 50 because the
    // small image begins there.
    EXPECT_EQ(atlas->freeRects.front().rect, PixelRect(0, 0, 512, 50))
        << "grew to the right, under the small one";
    EXPECT_FALSE(atlas->RemoveSprite("wide")) << "nothing packed under the key any more";
    EXPECT_EQ(atlas->GetSprite("small")->GetRect(), engine::Rect(0, 50, 30, 30)) << "still packed";
}

TEST_F(AtlasFixture, PaddingAndTheSmallestPieceShapeTheFreeList) {
    Image("wide", 100, 50);
    atlas->ResetAtlas(true);
    atlas->SetPadding(2);
    atlas->GetSprite("wide");
    // The padding moves both cuts outwards by 2, to y = 52 and x = 102, so the remainders shrink
    // to 460 and 410.
    EXPECT_EQ(Rects(atlas->freeRects), (std::vector<PixelRect>{{0, 52, 512, 460}, {102, 0, 410, 512}}));

    PDynAtlasRect f({0, 0, 100, 100}, 5, 0);
    std::vector<PDynAtlasRect> pieces;
    // The used area covers y from 5 to 95 and leaves a strip 5 high at each end. Just the lower
    // one is kept, so the two ends are not treated alike at this height.
    ASSERT_TRUE(f.CheckSplit({0, 5, 100, 90}, pieces));
    EXPECT_EQ(Rects(pieces), (std::vector<PixelRect>{{0, 0, 100, 5}})) << "the 5-high top strip is dropped";
    EXPECT_FALSE(f.CheckSplit({100, 0, 10, 10}, pieces)) << "touching is not overlapping";

    // A fresh atlas: pack and free one image, and the whole atlas is one free rectangle again.
    atlas->ResetAtlas(false);
    atlas->SetPadding(0);
    atlas->GetSprite("wide");
    atlas->RemoveSprite("wide");
    // The freed area grows over both neighbours, and the rectangles it then covers disappear from
    // the list.
    EXPECT_EQ(Rects(atlas->freeRects), (std::vector<PixelRect>{{0, 0, 512, 512}}));

    // The new minimum also reaches rectangles already in the free list, not just later ones.
    atlas->SetAtlasMinDis(9);
    EXPECT_EQ(atlas->freeRects.front().hmin, 9);
    EXPECT_EQ(atlas->freeRects.front().wmin, 9);
}

TEST_F(AtlasFixture, AFreedAreaComesFirstForTheNextImage) {
    Image("a", 100, 100);
    Image("b", 100, 100);
    Image("c", 60, 60);
    atlas->GetSprite("a");
    atlas->GetSprite("b");
    // After "a" the list holds the area above it and then the area to its right; "b" fits the
    // first.
    EXPECT_EQ(atlas->items.at("b").rect, PixelRect(0, 100, 100, 100)) << "first fit: above the first";
    atlas->RemoveSprite("a");
    // The freed 100 x 100 joins the free area to its right and goes to the front of the list,
    // which is why "c" lands at the origin.
    EXPECT_EQ(atlas->freeRects.front().rect, PixelRect(0, 0, 512, 100));
    EXPECT_EQ(atlas->GetSprite("c")->GetRect(), engine::Rect(0, 0, 60, 60))
        << "not above b, where it fitted too";
}

TEST_F(AtlasFixture, PackedSpritesCopyPixelsKeepThePivotAndShareTheTexture) {
    Image("hero", 40, 20, Rgba8(10, 20, 30, 255));
    // The low alpha shows that pixels are copied as they are and not blended: the same four values
    // are read back below.
    Image("shade", 8, 8, Rgba8(1, 2, 3, 4));
    pivots["hero"] = {0.25f, 0.5f};
    atlas->GetSprite("shade");  // at (0, 0); hero goes beside it
    auto a = atlas->GetSprite("hero");
    auto b = atlas->GetSprite("hero");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "every call makes a new sprite";
    EXPECT_EQ(a->Texture(), b->Texture());
    EXPECT_EQ(a->GetRect(), b->GetRect());
    // One load for "shade" and one for "hero"; the second "hero" is answered from the packed item.
    EXPECT_EQ(loads, 2) << "the packed image is not loaded again";
    // 0.25 of 40 and 0.5 of 20 both give 10.
    EXPECT_EQ(a->Pivot(), engine::Vector2(10, 10)) << "the source's pivot in pixels";
    EXPECT_FLOAT_EQ(a->PixelsPerUnit(), 1);
    const auto r = a->GetRect();
    EXPECT_EQ(atlas->atlasTexture->GetPixel(int(r.x), int(r.y)), Rgba8(10, 20, 30, 255));
    // Offset (39, 19) is the last pixel of a 40 x 20 image, and x offset 40 the first one outside
    // it.
    EXPECT_EQ(atlas->atlasTexture->GetPixel(int(r.x + 39), int(r.y + 19)), Rgba8(10, 20, 30, 255));
    EXPECT_EQ(atlas->atlasTexture->GetPixel(7, 7), Rgba8(1, 2, 3, 4));
    EXPECT_EQ(atlas->atlasTexture->GetPixel(int(r.x + 40), int(r.y)), Rgba8()) << "nothing beyond it";
    EXPECT_GE(atlas->atlasTexture->UploadCount(), 2u);

    // A suffix names another image; it is freed under the same name and suffix.
    Image("hero_b", 4, 4);
    ASSERT_TRUE(atlas->GetSprite("hero", "_b"));
    // Items are keyed by name and suffix joined, so "hero" with "_b" does not collide with plain
    // "hero".
    EXPECT_TRUE(atlas->items.count("hero_b"));
    EXPECT_TRUE(atlas->RemoveSprite("hero", "_b"));
    EXPECT_FALSE(atlas->GetSprite("nothing")) << "an image that does not load";
}

TEST_F(AtlasFixture, TheAtlasGrowsForImagesThatDoNotFitAndGivesUpAt4096) {
    test::ConsoleCapture console;
    Image("early", 16, 16, Rgba8(9, 9, 9, 255));
    Image("long", 600, 10);
    auto early = atlas->GetSprite("early");
    // Kept so that the texture from before the growth can still be compared and checked
    // afterwards.
    auto oldTexture = atlas->atlasTexture;
    auto s = atlas->GetSprite("long");
    ASSERT_TRUE(s);
    EXPECT_EQ(atlas->atlasSize, 1024);
    // The log says that the atlas is too small and grows to 1024. The text is matched literally,
    // so rewording the message breaks this test.
    EXPECT_NE(console.Text().find("图集尺寸过小,扩大图集到1024"), std::string::npos) << console.Text();
    EXPECT_EQ(s->Texture()->Width(), 1024);
    EXPECT_EQ(early->Texture(), oldTexture) << "earlier sprites keep the texture they were made over";
    EXPECT_TRUE(oldTexture->IsLive());
    EXPECT_EQ(atlas->atlasTexture->GetPixel(3, 3), Rgba8(9, 9, 9, 255)) << "old pixels copied over";
    for (const auto& f : atlas->freeRects) EXPECT_LE(f.rect.xMax(), 1024);

    console.Clear();
    Image("huge", 5000, 4);
    const int before = loads;
    auto unpacked = atlas->GetSprite("huge");
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(unpacked->Texture()->Width(), 5000) << "the source sprite itself";
    EXPECT_EQ(atlas->atlasSize, 4096);
    // The size goes from 1024 to 2048 to 4096: one load for the first try and one after each
    // growth.
    EXPECT_EQ(loads - before, 3) << "loaded again after each of the two growths";
    EXPECT_NE(console.Text().find("图集尺寸已最大"), std::string::npos);
    // An image that does not fit is not recorded, so a later request tries and logs anew.
    EXPECT_FALSE(atlas->items.count("huge"));
    console.Clear();
    atlas->GetSprite("huge");
    EXPECT_NE(console.Text().find("图集尺寸已最大"), std::string::npos) << "and again on the next request";
}

TEST_F(AtlasFixture, GrowingFreesTheNewStripsEvenWhenNoFreeRectangleTouchesTheEdge) {
    // The strips lie inside a free rectangle that grew with the atlas: nothing changes then.
    Image("long", 600, 10);
    EXPECT_EQ(atlas->GetSprite("long")->GetRect(), engine::Rect(0, 0, 600, 10));
    // The 600 wide image forces the growth to 1024, which leaves 1024 - 10 = 1014 above it and
    // 1024 - 600 = 424 beside it.
    EXPECT_EQ(Rects(atlas->freeRects), (std::vector<PixelRect>{{0, 10, 1024, 1014}, {600, 0, 424, 1024}}));

    // Tearing the atlas down brings the size back to 512 for the second half of the test.
    atlas->OnDestroySlt();
    Image("full", 512, 512);
    Image("next", 100, 100);
    atlas->GetSprite("full");
    // With no free rectangle left to extend, the growth itself has to add the new strips to the
    // list.
    EXPECT_TRUE(atlas->freeRects.empty());
    auto s = atlas->GetSprite("next");
    ASSERT_TRUE(s);
    EXPECT_EQ(atlas->atlasSize, 1024) << "one growth is enough";
    // The strip on the right, starting at x = 512, is used before the one above.
    EXPECT_EQ(s->GetRect(), engine::Rect(512, 0, 100, 100));
}

TEST_F(AtlasFixture, ResetsAndTeardownDestroyTheAtlasUnderItsSprites) {
    atlas->ResetAtlas(false);
    EXPECT_FALSE(atlas->atlasTexture) << "a reset without an atlas does nothing";
    Image("a", 10, 10);
    auto s = atlas->GetSprite("a");
    // Holding the old texture keeps its address from being reused, so the later inequality really
    // means a new object.
    auto tex = atlas->atlasTexture;
    atlas->ResetAtlas(true);
    EXPECT_EQ(atlas->atlasTexture, tex) << "an init reset keeps the atlas";

    PDynAtlasCtr::ClearMemory();
    EXPECT_NE(atlas->atlasTexture, tex);
    // A reference alone does not keep the texture alive in the engine: it is destroyed although
    // the test and the sprite still hold it.
    EXPECT_FALSE(tex->IsLive());
    EXPECT_FALSE(s->Texture()->IsReadable()) << "the sprite shows nothing any more";
    EXPECT_TRUE(atlas->items.empty());
    EXPECT_EQ(Rects(atlas->freeRects), (std::vector<PixelRect>{{0, 0, 512, 512}}));

    atlas->GetSprite("a");
    auto last = atlas->atlasTexture;
    atlas->OnDestroySlt();
    EXPECT_FALSE(atlas->atlasTexture);
    EXPECT_FALSE(last->IsLive());
    EXPECT_EQ(atlas->atlasSize, 512);
    // Teardown leaves no texture and an empty list, unlike a reset, which gives back one free
    // rectangle of the full size.
    EXPECT_TRUE(atlas->freeRects.empty());
    EXPECT_FALSE(atlas->RemoveSprite("a")) << "makes a fresh atlas, in which nothing is packed";
    EXPECT_TRUE(atlas->atlasTexture);
}

}  // namespace

namespace {

TEST_F(AtlasFixture, ASourceWhoseTextureWasDestroyedPacksAsAnEmptyArea) {
    Image("first", 8, 8, Rgba8(5, 5, 5, 255));
    atlas->GetSprite("first");
    atlas->RemoveSprite("first");  // its pixels stay where the next image goes
    auto tex = std::make_shared<engine::Texture2D>(8, 8);
    auto gone = engine::Sprite::Create(tex, {0, 0, 8, 8}, {0, 0});
    // The sprite stays valid as an object while the texture under it is dead.
    engine::DestroyImmediate(tex.get());
    PDynAtlasCtr::SetSpriteSource([gone](const std::string&, const std::string&) { return gone; });
    auto s = atlas->GetSprite("gone");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetRect(), engine::Rect(0, 0, 8, 8));
    // This pixel held the first image's colour. Skipping the copy for an unreadable source would
    // leave that colour showing, so the area has to be blanked.
    EXPECT_EQ(atlas->atlasTexture->GetPixel(3, 3), Rgba8());
}

}  // namespace
