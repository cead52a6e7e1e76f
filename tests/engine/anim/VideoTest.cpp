/*
 * Decodes small generated Theora clips and checks the pictures by their known grey levels, from
 * the bare decoder up to a camera's view. Each frame of a test clip has its own luma in the upper
 * half and black below, so one pixel tells which frame was decoded and another tells whether it is
 * the right way up. The player tests share a stage with a world, a node and a clip at four frames
 * a second, where a step of 0.25 s moves exactly one frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>

#include "engine/anim/Video.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "support/AssetFixtures.h"
#include "support/TheoraClips.h"
#include "support/World.h"

namespace {

engine::VideoClipPtr Load(const std::string& bytes, std::string* error = nullptr) {
    return engine::VideoClip::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        error);
}

// The picture of frame `frame` of a test clip: grey of the frame's luma above, black below.
void ExpectFrame(const engine::Texture& t, int frame, const std::string& what) {
    const int grey = test::GreyOf(test::LumaOf(frame));
    const engine::Rgba8 top = t.GetPixel(t.Width() / 2, t.Height() - 1);
    const engine::Rgba8 bottom = t.GetPixel(t.Width() / 2, 0);
    // Theora is lossy and the colours are converted from luma and chroma, so a level may be a few
    // steps off; alpha is not coded and must be exact.
    EXPECT_LE(std::abs(top.r - grey), 8) << what << ": top " << int(top.r) << " for " << grey;
    EXPECT_LE(std::abs(top.b - grey), 8) << what;
    EXPECT_EQ(top.a, 255) << what;
    EXPECT_LE(bottom.g, 8) << what << ": the lower half is black, row 0 at the bottom";
}

TEST(Video, LengthRateAndSizeComeFromTheStreamAndEveryFormatDecodes) {
    struct Case {
        int width, height, frames, fpsNum, fpsDen, format;
        double length;
    };
    const Case cases[] = {
        {32, 24, 12, 10, 1, 0, 1.2},  // 4:2:0, the frame padded to whole blocks
        {30, 18, 5, 25, 2, 2, 0.4},   // 4:2:2, a picture smaller than its frame, 12.5 frames a second
        {16, 16, 3, 4, 1, 3, 0.75},   // 4:4:4
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        auto clip = Load(test::TheoraBytes(c.width, c.height, c.frames, c.fpsNum, c.fpsDen, c.format));
        ASSERT_TRUE(clip) << what;
        EXPECT_EQ(clip->Width(), c.width) << what;
        EXPECT_EQ(clip->Height(), c.height) << what;
        EXPECT_EQ(clip->FrameCount(), c.frames) << what;
        EXPECT_DOUBLE_EQ(clip->FrameRate(), static_cast<double>(c.fpsNum) / c.fpsDen) << what;
        EXPECT_NEAR(clip->Length(), c.length, 1e-9) << what;
        engine::VideoFrames frames(clip);
        engine::Texture2D picture(c.width, c.height);
        // Starting with the last frame and then going back twice makes the decoder restart,
        // because a Theora frame may build on the ones before it.
        for (int i : {c.frames - 1, 1, 0}) {
            ASSERT_TRUE(frames.Decode(i, picture)) << what << " frame " << i;
            ExpectFrame(picture, i, what + " frame " + std::to_string(i));
        }
        // The bare decoder does not scale: a texture one pixel wider than the clip is refused.
        engine::Texture2D wrong(c.width + 1, c.height);
        std::string error;
        EXPECT_FALSE(frames.Decode(0, wrong, &error));
        EXPECT_FALSE(frames.Decode(c.frames, picture, &error)) << "past the last frame";
    }
}

TEST(Video, FilesThatAreNotWholeTheoraVideosAreRefused) {
    const std::string good = test::TheoraBytes(32, 24, 12);
    // The cuts below, at 30, at 200 and 40 bytes before the end, need a file long enough to keep
    // them apart.
    ASSERT_GT(good.size(), 400u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The claimed sizes give the frame in blocks of 16 pixels, then the picture in pixels: 1 x 1
    // is a frame of 16 x 16, too small for a 32 x 24 picture, and 4096 blocks make a side of
    // 65536.
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a video at all"},
        {"sound only", test::OggBytes(1, 8000, 800)},
        {"cut in the first page", good.substr(0, 30)},
        {"cut in the headers", good.substr(0, 200)},
        {"cut in the frames", good.substr(0, good.size() - 40)},
        {"a frame size past the image limit",
         test::TheoraWithClaimedSize(good, 4096, 4096, 65536 - 16, 65536 - 16)},
        {"a picture larger than its frame", test::TheoraWithClaimedSize(good, 1, 1, 32, 24)},
        {"no picture", test::TheoraWithClaimedSize(good, 2, 2, 0, 0)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    {
        // A limit of 16 lies below both sides of the 32 x 24 clip that loads without it.
        test::ScopedLimits limits({{"imageSide", std::int64_t{16}}});
        std::string error;
        EXPECT_FALSE(Load(good, &error)) << "the picture is checked against the limits";
        EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
    }
    // Headers that claim another size than the frames were coded for: refused with a reason, or
    // the frames decode to the claimed size or stop the player with a reason.
    test::World w;
    // 8 blocks are 128 pixels and 4 are 64, so those pictures fill the claimed frame; the last
    // entry keeps the true frame of 32 x 32 and claims a smaller picture in it.
    const int lies[][4] = {{8, 8, 128, 128}, {4, 4, 64, 64}, {2, 2, 30, 20}};
    for (const auto& lie : lies) {
        std::string error;
        auto liar = Load(test::TheoraWithClaimedSize(good, lie[0], lie[1], lie[2], lie[3]), &error);
        if (!liar) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(liar->Width(), lie[2]);
        auto node = engine::Node::Create("Screen");
        auto player = node->AddComponent<engine::VideoSource>();
        player->SetClip(liar);
        player->Play();
        w.Steps(20, 0.1);
        // Both outcomes are accepted, but an error must come with a stopped player, and no error
        // with a picture of the claimed width.
        if (!player->LastError().empty()) {
            EXPECT_FALSE(player->IsPlaying()) << "a frame that does not decode stops it";
        } else {
            ASSERT_NE(player->Picture(), nullptr);
            EXPECT_EQ(player->Picture()->Width(), lie[2]);
        }
    }
}

// Members are built in this order and destroyed in reverse: the player needs its node, and the
// world outlasts both.
struct Stage {
    test::World w;
    std::shared_ptr<engine::Node> node = engine::Node::Create("Video");
    std::shared_ptr<engine::VideoSource> player = node->AddComponent<engine::VideoSource>();
    engine::VideoClipPtr clip = Load(test::TheoraBytes(32, 24, 8, 4));  // 2 s
};

TEST(Video, ThePlayerDecodesTheFrameForItsTimeIntoItsTexture) {
    Stage s;
    ASSERT_TRUE(s.clip);
    auto target = std::make_shared<engine::RenderTexture>(32, 24);
    s.player->output = engine::VideoOutput::Texture;
    s.player->SetTargetTexture(target);
    s.player->Play();
    EXPECT_FALSE(s.player->IsPlaying()) << "nothing plays without a clip";
    s.player->SetClip(s.clip);
    int ends = 0;
    s.player->Ended().Add([&](engine::VideoSource& v) {
        ++ends;
        EXPECT_EQ(&v, s.player.get());
    });
    s.player->Play();
    // Play decodes the first frame itself, before the world has made a step.
    ExpectFrame(*target, 0, "on play");
    EXPECT_EQ(s.player->Picture(), nullptr) << "a target of the clip's size is written directly";

    s.w.Engine().GetTime().timeScale = 0;
    s.w.Steps(3, 0.25);
    EXPECT_DOUBLE_EQ(s.player->GetTime(), 0.75) << "video runs on unscaled time";
    // 0.75 s at 4 frames a second is frame 3.
    EXPECT_EQ(s.player->GetFrame(), 3);
    ExpectFrame(*target, 3, "at 0.75 s");
    s.player->Pause();
    s.w.Steps(2, 0.25);
    EXPECT_DOUBLE_EQ(s.player->GetTime(), 0.75);
    EXPECT_TRUE(s.player->IsPaused());
    s.player->Play();
    // 0.75 + 5 x 0.25 reaches 2.0 s, exactly the length, which already counts as the end.
    s.w.Steps(5, 0.25);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(s.player->IsPlaying()) << "the end without looping stops it";
    EXPECT_DOUBLE_EQ(s.player->GetTime(), 2.0);
    // 2.0 x 4 would be frame 8, one past the last, so the picture stays at 7.
    ExpectFrame(*target, 7, "the last frame stays");
    s.w.Steps(2, 0.25);
    EXPECT_EQ(ends, 1) << "announced once";

    // Back in time: decoding starts again from the first frame.
    s.player->SetTime(0.5);
    // The player is stopped here, so the seek itself must refresh the target: 0.5 x 4 is frame 2.
    ExpectFrame(*target, 2, "seek back");
    s.player->SetTime(std::nan(""));
    EXPECT_EQ(s.player->GetTime(), 0);
    s.player->SetTime(99);
    EXPECT_DOUBLE_EQ(s.player->GetTime(), 2.0);

    s.player->looping = true;
    s.player->Play();
    EXPECT_EQ(s.player->GetTime(), 0) << "play after the end starts over";
    // Nine steps make 2.25 s; the clip wraps at 2.0 and goes on at 0.25, frame 1. A loop announces
    // its end as well, hence the second call.
    s.w.Steps(9, 0.25);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(s.player->IsPlaying());
    EXPECT_DOUBLE_EQ(s.player->GetTime(), 0.25);
    ExpectFrame(*target, 1, "after the loop");
    s.player->Stop();
    EXPECT_EQ(s.player->GetTime(), 0);
    EXPECT_FALSE(s.player->IsPlaying());

    // A target of another size gets the picture scaled.
    auto big = std::make_shared<engine::RenderTexture>(64, 48);
    s.player->SetTargetTexture(big);
    s.player->SetTime(1.0);
    // The decoder writes the clip's own size, so a larger target needs this picture in between.
    ASSERT_NE(s.player->Picture(), nullptr);
    ExpectFrame(*big, 4, "scaled");
}

TEST(Video, CameraPlanesDrawBehindOrInFrontOfWhatTheCameraSees) {
    Stage s;
    s.w.Engine().Screen().width = 20;
    s.w.Engine().Screen().height = 20;
    auto camNode = engine::Node::Create("camera");
    camNode->SetPosition({0, 0, -10});
    auto cam = camNode->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // A half height of 10 on a screen of 20 pixels makes one world unit one pixel.
    cam->orthographicSize = 10;
    cam->clearMode = engine::CameraClear::Flat;
    cam->clearColor = {0, 0, 1, 1};
    // A red square in the middle of the view.
    auto red = std::make_shared<engine::Texture2D>(1, 1);
    red->SetPixel(0, 0, {255, 0, 0, 255});
    auto spriteNode = engine::Node::Create("sprite");
    auto sprite = spriteNode->AddComponent<engine::SpriteRenderer>();
    // One texture pixel at a quarter pixel per unit is 4 units wide, so the square covers the
    // middle of the view and leaves rows 1 and 18 free.
    sprite->sprite = engine::Sprite::Create(red, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f / 4);

    auto& renderer = s.w.Engine().Service<engine::Renderer>();
    // Row 0 is the bottom, as in the clip's pictures: row 18 meets the grey half and row 1 the
    // black one.
    auto at = [&](int x, int y) { return renderer.Screen().Pixels()[static_cast<std::size_t>(y * 20 + x)]; };
    s.player->SetClip(s.clip);
    s.player->Play();
    s.w.Step(0.25);
    EXPECT_EQ(at(10, 18).b, 255) << "without a target camera nothing is drawn";

    s.player->SetTargetCamera(cam.get());
    s.w.Step(0.25);
    // The step without a camera moved the video too, so after two steps it is at 0.5 s, frame 2.
    const int grey = test::GreyOf(test::LumaOf(2));
    EXPECT_LE(std::abs(at(10, 18).g - grey), 10) << "the far plane fills the view";
    EXPECT_LE(at(10, 1).g, 10);
    EXPECT_EQ(at(10, 10).r, 255) << "behind the sprite";

    s.player->output = engine::VideoOutput::NearPlane;
    s.w.Step(0.25);
    EXPECT_LE(std::abs(at(10, 18).g - test::GreyOf(test::LumaOf(3))), 10);
    EXPECT_NE(at(10, 10).r, 255) << "in front of the sprite";

    s.player->output = engine::VideoOutput::Texture;
    s.w.Step(0.25);
    EXPECT_EQ(at(10, 18).b, 255) << "a texture output draws nothing on the camera";
    // Back to an output that does draw, so the blue below can come from the inactive node alone.
    s.player->output = engine::VideoOutput::FarPlane;
    s.node->SetActive(false);
    s.w.Step(0.25);
    EXPECT_EQ(at(10, 18).b, 255) << "a disabled source draws nothing";
}

}  // namespace
