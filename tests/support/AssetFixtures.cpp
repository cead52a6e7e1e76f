/*
 * Builds small media files as byte strings and packs entries into a catalog. PNG bytes come from
 * stb, WAV bytes are written field by field, and Ogg bytes come from libsndfile, which writes
 * through callbacks into a SoundOut held in memory. The callbacks share that object's bytes and
 * position, so together they act as one open file. No state outlives a call.
 */
#include "support/AssetFixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include <stb_image_write.h>

namespace test {

std::string PngBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Four bytes per pixel, so 2 x 3 pixels take 24 bytes. The factors are widened before
    // multiplying, which keeps the product out of int range limits.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    std::string out;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the string
    // through ctx. The last argument is the row stride in bytes.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

std::string WavBytes(int channels, int rate, int frames) {
    std::string out;
    // Shifting the bytes out lowest first gives little-endian fields on any host: 436 becomes B4
    // 01 00 00.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&out](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    // Two bytes per sample: 100 stereo frames give 400 data bytes and a RIFF size of 436, which
    // leaves out the first 8 bytes of the file.
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(data);
    out.append(data, '\0');
    return out;
}

namespace {

struct SoundOut {
    std::string bytes;
    sf_count_t pos = 0;
};

sf_count_t OutLength(void* ud) {
    return static_cast<sf_count_t>(static_cast<SoundOut*>(ud)->bytes.size());
}
// A whence other than SEEK_CUR or SEEK_END counts from the start. A target before byte 0 returns
// -1 and leaves the position alone; one past the end is accepted.
sf_count_t OutSeek(sf_count_t offset, int whence, void* ud) {
    auto* o = static_cast<SoundOut*>(ud);
    const sf_count_t base = whence == SEEK_CUR ? o->pos : whence == SEEK_END ? OutLength(ud) : 0;
    if (base + offset < 0) return -1;
    o->pos = base + offset;
    return o->pos;
}
sf_count_t OutRead(void* ptr, sf_count_t count, void* ud) {
    auto* o = static_cast<SoundOut*>(ud);
    // With 100 bytes, position 90 and count 20, this reads 10. Past the end the difference is
    // negative and clamps to 0.
    const sf_count_t n = std::clamp<sf_count_t>(OutLength(ud) - o->pos, 0, count);
    std::memcpy(ptr, o->bytes.data() + o->pos, static_cast<std::size_t>(n));
    o->pos += n;
    return n;
}
sf_count_t OutWrite(const void* ptr, sf_count_t count, void* ud) {
    auto* o = static_cast<SoundOut*>(ud);
    const auto end = static_cast<std::size_t>(o->pos + count);
    // Grows only when the write passes the end, so rewriting earlier bytes keeps what follows. A
    // gap left by a seek is filled with zeros.
    if (o->bytes.size() < end) o->bytes.resize(end);
    std::memcpy(o->bytes.data() + o->pos, ptr, static_cast<std::size_t>(count));
    o->pos += count;
    return count;
}
sf_count_t OutTell(void* ud) {
    return static_cast<SoundOut*>(ud)->pos;
}

}  // namespace

std::string OggBytes(int channels, int rate, int frames) {
    SoundOut out;
    SF_VIRTUAL_IO io{&OutLength, &OutSeek, &OutRead, &OutWrite, &OutTell};
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &out);
    if (!f) return {};
    // Samples are interleaved, and the tone runs over the sample index, so neighbouring channels
    // are one step apart in phase.
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    sf_writef_float(f, samples.data(), frames);
    // Closing writes out what the encoder still holds, so the bytes are complete only after this
    // call.
    sf_close(f);
    return out.bytes;
}

engine::PackEntry Entry(std::string address, std::string data, std::vector<std::string> labels,
                        std::string type) {
    engine::PackEntry e;
    e.address = std::move(address);
    e.data = std::move(data);
    e.labels = std::move(labels);
    e.type = std::move(type);
    return e;
}

std::string PackInto(const std::string& dir, const engine::PackSpec& spec) {
    std::string error;
    bool ok = engine::Pack(spec, dir, error);
    // EXPECT rather than ASSERT, because ASSERT needs a void function; the path is returned even
    // after a failure.
    EXPECT_TRUE(ok) << error;
    return dir + "/catalog.json";
}

}  // namespace test
