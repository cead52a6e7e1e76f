// A socket byte stream cut into frame bodies, each decoded, with and without compression support.
// The first byte picks the mode and the receive sizes, so frames split at every place.
#include "FuzzSupport.h"
#include "net/socket/FrameReassembler.h"
#include "net/socket/SocketFrame.h"
#include "res/codec/CodecError.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    if (size < 1) return 0;
    const bool zipSupport = data[0] & 1;
    const std::size_t step = 1 + (data[0] >> 1);
    ++data;
    --size;
    PModule::FrameReassembler reassembler(nullptr, 1 << 16);
    auto sink = [zipSupport](base::BytesPtr body) {
        std::uint16_t id = 0;
        try {
            PModule::SocketFrame::DecodeOwned(std::move(body), zipSupport, id);
        } catch (const PModule::CodecError&) {
        }
    };
    while (size > 0) {
        auto window = reassembler.ReceiveWindow();
        const std::size_t n = std::min({step, size, window.size()});
        std::memcpy(window.data(), data, n);
        if (!reassembler.Received(static_cast<int>(n), sink)) break;
        data += n;
        size -= n;
    }
    return 0;
}
