/*
 * Decodes generated sound files and plays them against a world whose frames have chosen lengths.
 * The decoding half checks length, rate and refusal with a reason; the playing half carries one
 * source through play, pause, pitch, loop and clamping, so each expected position builds on the
 * steps before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "engine/anim/AudioClip.h"
#include "engine/anim/SoundSource.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace {

engine::AudioClipPtr Decode(const std::string& bytes, std::string* error = nullptr) {
    return engine::AudioClip::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0,
        error);
}

TEST(SoundSource, ClipsCarryTheFilesLengthAndBadFilesAreRefused) {
    auto wav = Decode(test::WavBytes(2, 8000, 4000));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Channels(), 2);
    EXPECT_EQ(wav->Frequency(), 8000);
    EXPECT_DOUBLE_EQ(wav->Length(), 0.5);
    const std::string ogg = test::OggBytes(1, 22050, 22050);
    ASSERT_FALSE(ogg.empty());
    auto vorbis = Decode(ogg);
    ASSERT_TRUE(vorbis);
    EXPECT_EQ(vorbis->Frequency(), 22050);
    EXPECT_NEAR(vorbis->Length(), 1.0, 1e-3);

    // A header that promises more than the file holds gives what is there.
    std::string liar = test::WavBytes(1, 8000, 8000);
    // Keeps the 44 header bytes and 2000 samples of 2 bytes; 2000 / 8000 gives 0.25 s, not the
    // promised 1 s.
    liar.resize(44 + 2 * 2000);
    auto shortClip = Decode(liar);
    ASSERT_TRUE(shortClip);
    EXPECT_DOUBLE_EQ(shortClip->Length(), 0.25);
    std::string error;
    EXPECT_FALSE(Decode(ogg.substr(0, 40), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Decode("RIFF....WAVEfmt ", &error));
}

TEST(SoundSource, ThePositionFollowsTheFrameClockAndPitch) {
    test::World w;
    auto node = engine::Node::Create("Speaker");
    auto src = node->AddComponent<engine::SoundSource>();
    src->Play();
    EXPECT_FALSE(src->IsPlaying()) << "nothing plays without a clip";
    src->SetClip(Decode(test::WavBytes(1, 8000, 8000)));  // 1 s
    src->SetTime(0.25f);
    src->Play();
    w.Step(0.25);
    EXPECT_FLOAT_EQ(src->GetTime(), 0.5f);
    src->SetPitch(2);
    src->Pause();
    w.Step(0.25);
    EXPECT_FLOAT_EQ(src->GetTime(), 0.5f) << "paused";
    EXPECT_TRUE(src->IsPaused());
    src->Resume();
    // Pitch scales the step: 0.5 + 0.125 x 2 = 0.75.
    w.Step(0.125);
    EXPECT_FLOAT_EQ(src->GetTime(), 0.75f);
    // 0.75 + 0.25 x 2 = 1.25 passes the 1 s end, which stops the source and rewinds it to 0.
    w.Step(0.25);
    EXPECT_FALSE(src->IsPlaying()) << "the end of a clip without a loop stops it";
    EXPECT_EQ(src->GetTime(), 0);
    src->loop = true;
    src->SetPitch(1);
    src->SetTime(0.75f);
    src->Play();
    // With the loop on, 0.75 + 0.5 = 1.25 wraps to 0.25.
    w.Step(0.5);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->GetTime(), 0.25f);

    // Values that are not numbers, and times outside the clip.
    src->SetVolume(std::nanf(""));
    EXPECT_EQ(src->GetVolume(), 0);
    src->SetVolume(3);
    EXPECT_EQ(src->GetVolume(), 1);
    src->SetTime(-2);
    EXPECT_EQ(src->GetTime(), 0);
    // A time past the end is held at the clip's length.
    src->SetTime(9);
    EXPECT_EQ(src->GetTime(), 1);
    src->PlayOnce(src->GetClip(), 0.5f);
    ASSERT_EQ(src->OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(src->OneShots()[0].volume, 0.5f);
}

}  // namespace
