/*
 * Turns encoded sound bytes in memory into one vector of interleaved float samples by way of
 * libsndfile. Decode checks the code, wraps the bytes in a cursor that the callbacks share, opens
 * the stream, compares its real format with the code, then reads chunks until the stream ends.
 * Each refusal goes through one helper that fills the optional error text and gives null, so a
 * partly decoded clip is not returned.
 */
#include "engine/anim/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "base/Limits.h"

namespace engine {

namespace {

// Platform audio format codes with a decoder here.
constexpr int kAny = 0, kAiff = 2, kMpeg = 13, kOgg = 14, kWav = 20;

// The user pointer libsndfile hands back to the callbacks. It borrows the bytes, so they must
// outlive the decoding; Seek and Read keep pos within 0 to size.
struct Memory {
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t MemLength(void* ud) {
    return static_cast<Memory*>(ud)->size;
}

sf_count_t Seek(sf_count_t offset, int whence, void* ud) {
    auto* m = static_cast<Memory*>(ud);
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    sf_count_t to = base + offset;
    if (to < 0 || to > m->size) return -1;
    m->pos = to;
    return m->pos;
}

sf_count_t Read(void* ptr, sf_count_t count, void* ud) {
    auto* m = static_cast<Memory*>(ud);
    // A request past the end is cut short: with size 100 and pos 90, asking for 16 copies 10, and
    // the next call returns 0.
    sf_count_t n = std::clamp<sf_count_t>(count, 0, m->size - m->pos);
    if (n > 0) std::memcpy(ptr, m->data + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* ud) {
    return static_cast<Memory*>(ud)->pos;
}

bool FormatMatches(int audioType, int major) {
    switch (audioType) {
        case kAny:
            return true;
        case kAiff:
            return major == SF_FORMAT_AIFF;
        case kMpeg:
            return major == SF_FORMAT_MPEG;
        case kOgg:
            return major == SF_FORMAT_OGG;
        case kWav:
            // libsndfile reports extended and 64-bit WAV files under major formats of their own,
            // so one code has to take all three.
            return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
        default:
            return false;
    }
}

}  // namespace

bool AudioClip::CanDecode(int audioType) {
    return audioType == kAny || audioType == kAiff || audioType == kMpeg || audioType == kOgg ||
           audioType == kWav;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, int audioType,
                                             std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!CanDecode(audioType)) return fail("no decoder for audio type " + std::to_string(audioType));
    if (bytes.empty()) return fail("no sound bytes");
    Memory mem{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_VIRTUAL_IO io{&MemLength, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!f) return fail("sound does not decode");
    // Closes the handle on each return below, after the return value is built, so the sf_strerror
    // text is copied while the handle is still open.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{f};
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (!FormatMatches(audioType, major))
        return fail("sound is not of audio type " + std::to_string(audioType));
    if (info.channels <= 0 || info.samplerate <= 0) return fail("sound has no channels or no rate");
    const std::int64_t cap = base::GetLimits().audioSamples;
    // The frame count in a header is only a claim; the samples read are counted as well.
    std::vector<float> samples;
    // Dividing the cap avoids an overflow when a header claims a huge frame count; such a claim
    // just reserves nothing.
    if (info.frames > 0 && info.frames <= cap / info.channels)
        samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
    // Reads are counted in frames, so stereo needs 4096 * 2 = 8192 floats.
    std::vector<float> chunk(static_cast<std::size_t>(4096 * info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(f, chunk.data(), 4096);
        if (got <= 0) break;
        const std::size_t n = static_cast<std::size_t>(got * info.channels);
        if (static_cast<std::int64_t>(samples.size() + n) > cap)
            return fail("sound exceeds the limit of " + std::to_string(cap) + " samples");
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // The loop ends alike at the end of the sound and on an error; the error state tells them
    // apart.
    if (sf_error(f) != SF_ERR_NO_ERROR) return fail(std::string("sound does not decode: ") + sf_strerror(f));
    return std::make_shared<AudioClip>(info.channels, info.samplerate, std::move(samples));
}

}  // namespace engine
