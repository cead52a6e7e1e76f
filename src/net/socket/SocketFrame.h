#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/Value.h"

namespace PModule {

// A received body in two parts: its first bytes (the message id and the flags byte, as many as
// the body has) apart, and the rest in an array of its own, which then becomes the payload
// where it is. The array has room for the head in front of it as well.
struct FrameBody {
    static constexpr int kHeadMax = 3;
    base::BytesPtr rest;
    std::array<std::uint8_t, kHeadMax> head{};
    std::uint8_t headSize = 0;

    std::size_t Size() const { return headSize + (rest ? rest->size() : 0); }
    // The whole body in the array.
    base::BytesPtr Join() &&;
};

// The socket frame shared by every transport: a 32-bit big-endian length counting the bytes
// after it, a 16-bit big-endian message id, a flags byte while compression support is on (bit
// 0: the payload is gzip), then the payload. A body is a frame without its length field.
class SocketFrame {
public:
    SocketFrame() = delete;

    static constexpr int kLengthSize = 4;
    static constexpr int kIdSize = 2;
    static constexpr int kFlagsSize = 1;
    static constexpr std::uint8_t kGzipFlag = 0x01;

    // The whole outgoing frame; the client never sets a flag. A null payload is an empty one.
    static base::BytesPtr Build(std::uint16_t protoId, std::span<const std::uint8_t> payload,
                                bool zipSupport);
    // Writes the same frame into `out` (which must hold FrameSize bytes).
    static void Write(std::uint16_t protoId, std::span<const std::uint8_t> payload, bool zipSupport,
                      std::span<std::uint8_t> out);
    static std::size_t FrameSize(std::size_t payloadSize, bool zipSupport) {
        return kLengthSize + kIdSize + (zipSupport ? kFlagsSize : 0) + payloadSize;
    }

    // Decodes one body: the message id into `protoId`, the payload as the result, gunzipped
    // (up to the socketPayloadSize limit) when flagged. Raises CodecError for a body shorter
    // than its header and for a flagged payload that is not valid gzip or decompresses too far.
    static base::BytesPtr Decode(std::span<const std::uint8_t> body, bool zipSupport, std::uint16_t& protoId);
    // The same for a body nobody else holds: its header is cut off in place and the array
    // itself becomes the payload (unless it must be gunzipped).
    static base::BytesPtr DecodeOwned(base::BytesPtr body, bool zipSupport, std::uint16_t& protoId);
    // The same for a body in two parts: with the flags byte in the head, the rest is the payload
    // as it stands.
    static base::BytesPtr DecodeBody(FrameBody body, bool zipSupport, std::uint16_t& protoId);

    static std::uint32_t ReadLength(const std::uint8_t* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
               std::uint32_t{p[3]};
    }
    static void WriteLength(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
        p[3] = static_cast<std::uint8_t>(v);
    }
};

}  // namespace PModule
