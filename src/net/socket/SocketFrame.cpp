/*
 * Builds outgoing frames and takes received bodies apart. Build sizes an array and lets Write fill
 * it. The three decoders share the same header rules and differ in ownership: Decode copies the
 * payload out of a borrowed body, while DecodeOwned and DecodeBody reuse the array they are given
 * unless the payload is gzip.
 */
#include "net/socket/SocketFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Limits.h"
#include "res/codec/GZipCompress.h"

namespace PModule {

void SocketFrame::Write(std::uint16_t protoId, std::span<const std::uint8_t> payload, bool zipSupport,
                        std::span<std::uint8_t> out) {
    // The length field does not count itself. With compression support and a 5-byte payload, the
    // header is 3, the length field holds 8 and the frame takes 12 bytes.
    const std::size_t header = kIdSize + (zipSupport ? kFlagsSize : 0);
    std::uint8_t* p = out.data();
    WriteLength(p, static_cast<std::uint32_t>(header + payload.size()));
    p[4] = static_cast<std::uint8_t>(protoId >> 8);
    p[5] = static_cast<std::uint8_t>(protoId);
    if (zipSupport) p[6] = 0;
    // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!payload.empty()) std::memcpy(p + kLengthSize + header, payload.data(), payload.size());
}

base::BytesPtr SocketFrame::Build(std::uint16_t protoId, std::span<const std::uint8_t> payload,
                                  bool zipSupport) {
    auto frame = std::make_shared<base::Bytes>(FrameSize(payload.size(), zipSupport));
    Write(protoId, payload, zipSupport, *frame);
    return frame;
}

namespace {

// The header's size; raises CodecError when the body is shorter. Reads the id.
std::size_t ReadHeader(std::span<const std::uint8_t> body, bool zipSupport, std::uint16_t& protoId) {
    const std::size_t header = SocketFrame::kIdSize + (zipSupport ? SocketFrame::kFlagsSize : 0);
    // This check must precede any access to the body: it makes the id bytes, and the flags byte
    // when in use, present.
    if (body.size() < header)
        throw CodecError("A socket frame body of " + std::to_string(body.size()) +
                         " bytes is shorter than its header of " + std::to_string(header));
    protoId = static_cast<std::uint16_t>((body[0] << 8) | body[1]);
    return header;
}

bool Zipped(std::span<const std::uint8_t> body, bool zipSupport) {
    // Call after ReadHeader, which has ensured that body[2] exists when zipSupport is on.
    return zipSupport && (body[2] & SocketFrame::kGzipFlag);
}

base::BytesPtr Gunzip(std::span<const std::uint8_t> payload) {
    const auto& limits = base::GetLimits();
    // The smaller of the two limits applies, and a negative one counts as 0.
    const auto cap = static_cast<std::size_t>(
        std::max<std::int64_t>(0, std::min(limits.socketPayloadSize, limits.decompressedSize)));
    return GZipCompress::Decompress(payload, cap);
}

}  // namespace

base::BytesPtr SocketFrame::Decode(std::span<const std::uint8_t> body, bool zipSupport,
                                   std::uint16_t& protoId) {
    const std::size_t header = ReadHeader(body, zipSupport, protoId);
    std::span<const std::uint8_t> payload = body.subspan(header);
    if (Zipped(body, zipSupport)) return Gunzip(payload);
    return std::make_shared<base::Bytes>(payload.begin(), payload.end());
}

base::BytesPtr FrameBody::Join() && {
    if (headSize > 0) rest->insert(rest->begin(), head.begin(), head.begin() + headSize);
    return std::move(rest);
}

base::BytesPtr SocketFrame::DecodeBody(FrameBody body, bool zipSupport, std::uint16_t& protoId) {
    // The id and flags can be read from the head alone only while it has room for exactly both.
    static_assert(FrameBody::kHeadMax == kIdSize + kFlagsSize);
    // A body shorter than the longest header is all head: decoded whole, it fails (or not) as
    // any body of its length does.
    if (body.headSize < FrameBody::kHeadMax) return DecodeOwned(std::move(body).Join(), zipSupport, protoId);
    protoId = static_cast<std::uint16_t>((body.head[0] << 8) | body.head[1]);
    // Without a flags byte the third head byte belongs to the payload: head 01 02 41 with rest 42
    // 43 gives id 0x0102 and payload 41 42 43.
    if (!zipSupport) {
        body.rest->insert(body.rest->begin(), body.head[2]);
        return std::move(body.rest);
    }
    if (body.head[2] & kGzipFlag) return Gunzip(*body.rest);
    return std::move(body.rest);
}

base::BytesPtr SocketFrame::DecodeOwned(base::BytesPtr body, bool zipSupport, std::uint16_t& protoId) {
    const std::size_t header = ReadHeader(*body, zipSupport, protoId);
    if (Zipped(*body, zipSupport)) return Gunzip(std::span<const std::uint8_t>(*body).subspan(header));
    // Shifts the payload to the front of the same array, so no second one is allocated.
    body->erase(body->begin(), body->begin() + static_cast<std::ptrdiff_t>(header));
    return body;
}

}  // namespace PModule
