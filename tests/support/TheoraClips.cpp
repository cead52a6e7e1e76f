/*
 * Generates small Theora clips whose pictures can be predicted from the frame number, and can
 * falsify the size in their header. TheoraBytes sends raw planes through the encoder, collects its
 * packets into Ogg pages and appends those to a string. TheoraWithClaimedSize then patches the
 * first page of such a string.
 */
#include "support/TheoraClips.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace test {

int LumaOf(int frame) {
    // Stays within 40..219, inside the video range: frame 0 gives 40, frame 1 gives 63, and frame
    // 8 wraps round to 44.
    return 40 + (frame * 23) % 180;
}

int GreyOf(int luma) {
    // Stretches video range 16..235 to 0..255, so 16 becomes 0, 40 becomes 28 and 235 becomes 255;
    // the clamp catches lumas outside it.
    return std::clamp(static_cast<int>(std::lround((luma - 16) * 255.0 / 219.0)), 0, 255);
}

namespace {

void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

}  // namespace

std::string TheoraBytes(int width, int height, int frames, int fpsNum, int fpsDen, int pixelFormat) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16-pixel blocks, so the frame is rounded up while the picture keeps the
    // real size: a width of 100 is coded as 112.
    info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    info.fps_numerator = static_cast<ogg_uint32_t>(fpsNum);
    info.fps_denominator = static_cast<ogg_uint32_t>(fpsDen);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = static_cast<th_pixel_fmt>(pixelFormat);
    info.quality = 63;
    th_enc_ctx* enc = th_encode_alloc(&info);
    if (!enc) {
        th_info_clear(&info);
        return {};
    }
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5eed);
    std::string out;
    ogg_page page;
    ogg_packet op;
    th_comment comment;
    th_comment_init(&comment);
    // The identification header alone on the first page, the other headers after it.
    bool first = true;
    while (th_encode_flushheader(enc, &comment, &op) > 0) {
        ogg_stream_packetin(&os, &op);
        if (first)
            while (ogg_stream_flush(&os, &page)) Append(out, page);
        first = false;
    }
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    const int fw = static_cast<int>(info.frame_width), fh = static_cast<int>(info.frame_height);
    // Shifts for the chroma planes: 4:2:0 halves both directions, 4:2:2 the width alone, 4:4:4
    // neither.
    const int xs = pixelFormat == TH_PF_444 ? 0 : 1, ys = pixelFormat == TH_PF_420 ? 1 : 0;
    std::vector<unsigned char> y(static_cast<std::size_t>(fw * fh)),
        cb(static_cast<std::size_t>((fw >> xs) * (fh >> ys)), 128), cr(cb.size(), 128);
    th_ycbcr_buffer buf;
    // These entries point into the vectors above, which must not be resized while the encoder
    // reads them.
    buf[0] = {fw, fh, fw, y.data()};
    buf[1] = {fw >> xs, fh >> ys, fw >> xs, cb.data()};
    buf[2] = {fw >> xs, fh >> ys, fw >> xs, cr.data()};
    for (int i = 0; i < frames; ++i) {
        // The split uses the picture's height, not the padded one: at height 100, rows 0 to 49 are
        // bright and 50 to 111 black.
        for (int row = 0; row < fh; ++row)
            std::memset(y.data() + static_cast<std::ptrdiff_t>(row) * fw, row < height / 2 ? LumaOf(i) : 16,
                        static_cast<std::size_t>(fw));
        th_encode_ycbcr_in(enc, buf);
        while (th_encode_packetout(enc, i == frames - 1 ? 1 : 0, &op) > 0) ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page)) Append(out, page);
    }
    while (ogg_stream_flush(&os, &page)) Append(out, page);
    ogg_stream_clear(&os);
    th_comment_clear(&comment);
    th_encode_free(enc);
    th_info_clear(&info);
    return out;
}

std::string TheoraWithClaimedSize(std::string file, int blocksWide, int blocksHigh, int picWidth,
                                  int picHeight) {
    if (file.size() < 27) return file;
    auto* bytes = reinterpret_cast<unsigned char*>(file.data());
    // An Ogg page header is 27 bytes plus a table of segment sizes, whose count is byte 26; the
    // sizes add up to the body length. One segment of 42 gives a header of 28 and a body of 42.
    const std::size_t headerLen = 27 + bytes[26];
    std::size_t bodyLen = 0;
    for (std::size_t i = 0; i < bytes[26]; ++i) bodyLen += bytes[27 + i];
    // The last byte patched is body[19], so a shorter body is returned unchanged.
    if (file.size() < headerLen + bodyLen || bodyLen < 20) return file;
    unsigned char* body = bytes + headerLen;
    body[10] = static_cast<unsigned char>(blocksWide >> 8);
    body[11] = static_cast<unsigned char>(blocksWide);
    body[12] = static_cast<unsigned char>(blocksHigh >> 8);
    body[13] = static_cast<unsigned char>(blocksHigh);
    // Picture sizes are 24-bit big-endian: 1000 is stored as 00 03 E8.
    for (int k = 0; k < 3; ++k) {
        body[14 + k] = static_cast<unsigned char>(picWidth >> (8 * (2 - k)));
        body[17 + k] = static_cast<unsigned char>(picHeight >> (8 * (2 - k)));
    }
    ogg_page page;
    // The page refers to the string's own bytes, so the new checksum lands in `file` itself. With
    // the old one, a reader would reject the page before seeing the claimed size.
    page.header = bytes;
    page.header_len = static_cast<long>(headerLen);
    page.body = body;
    page.body_len = static_cast<long>(bodyLen);
    ogg_page_checksum_set(&page);
    return file;
}

}  // namespace test
