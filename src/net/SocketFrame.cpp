#include "net/SocketFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Limits.h"
#include "res/GZipCompress.h"

namespace PModule {

void SocketFrame::Write(std::uint16_t protoId, std::span<const std::uint8_t> payload, bool zipSupport,
                        std::span<std::uint8_t> out) {
    const std::size_t header = kIdSize + (zipSupport ? kFlagsSize : 0);
    std::uint8_t* p = out.data();
    WriteLength(p, static_cast<std::uint32_t>(header + payload.size()));
    p[4] = static_cast<std::uint8_t>(protoId >> 8);
    p[5] = static_cast<std::uint8_t>(protoId);
    if (zipSupport) p[6] = 0;
    if (!payload.empty()) std::memcpy(p + kLengthSize + header, payload.data(), payload.size());
}

base::BytesPtr SocketFrame::Build(std::uint16_t protoId, std::span<const std::uint8_t> payload,
                                  bool zipSupport) {
    auto frame = std::make_shared<base::Bytes>(FrameSize(payload.size(), zipSupport));
    Write(protoId, payload, zipSupport, *frame);
    return frame;
}

base::BytesPtr SocketFrame::Decode(std::span<const std::uint8_t> body, bool zipSupport,
                                   std::uint16_t& protoId) {
    const std::size_t header = kIdSize + (zipSupport ? kFlagsSize : 0);
    if (body.size() < header)
        throw CodecError("A socket frame body of " + std::to_string(body.size()) +
                         " bytes is shorter than its header of " + std::to_string(header));
    protoId = static_cast<std::uint16_t>((body[0] << 8) | body[1]);
    std::span<const std::uint8_t> payload = body.subspan(header);
    if (zipSupport && (body[2] & kGzipFlag)) {
        const auto& limits = base::GetLimits();
        const auto cap = static_cast<std::size_t>(
            std::max<std::int64_t>(0, std::min(limits.socketPayloadSize, limits.decompressedSize)));
        return GZipCompress::Decompress(payload, cap);
    }
    return std::make_shared<base::Bytes>(payload.begin(), payload.end());
}

}  // namespace PModule
