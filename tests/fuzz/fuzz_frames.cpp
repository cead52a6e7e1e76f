// A socket byte stream cut into frame bodies, each decoded, with and without compression support.
// The first byte picks the mode and the receive sizes, so frames split at every place. The
// batched form (runs of small frames, cut afterwards) must give the same bodies, and a body cut
// in two must decode as the whole body does.
#include "FuzzSupport.h"
#include "net/socket/FrameReassembler.h"
#include "net/socket/SocketFrame.h"
#include "res/codec/CodecError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string DecodeText(PModule::FrameBody body, bool zipSupport) {
    std::uint16_t id = 0;
    try {
        base::BytesPtr payload = PModule::SocketFrame::DecodeBody(std::move(body), zipSupport, id);
        return std::to_string(id) + ":" + std::string(payload->begin(), payload->end());
    } catch (const PModule::CodecError& e) {
        return std::string("error ") + e.what();
    }
}

std::string DecodeText(base::BytesPtr body, bool zipSupport) {
    std::uint16_t id = 0;
    try {
        base::BytesPtr payload = PModule::SocketFrame::DecodeOwned(std::move(body), zipSupport, id);
        return std::to_string(id) + ":" + std::string(payload->begin(), payload->end());
    } catch (const PModule::CodecError& e) {
        return std::string("error ") + e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    if (size < 1) return 0;
    const bool zipSupport = data[0] & 1;
    const std::size_t step = 1 + (data[0] >> 1);
    ++data;
    --size;

    PModule::FrameReassembler whole(nullptr, 1 << 16);
    std::vector<std::string> wholeBodies;
    auto sink = [&](base::BytesPtr body) { wholeBodies.push_back(DecodeText(std::move(body), zipSupport)); };
    bool wholeOk = true;
    for (std::size_t at = 0; at < size;) {
        auto window = whole.ReceiveWindow();
        const std::size_t n = std::min({step, size - at, window.size()});
        std::memcpy(window.data(), data + at, n);
        at += n;
        if (!whole.Received(static_cast<int>(n), sink)) {
            wholeOk = false;
            break;
        }
    }

    PModule::FrameReassembler batched(nullptr, 1 << 16);
    std::vector<PModule::FrameRun> runs;
    bool batchedOk = true;
    for (std::size_t at = 0; at < size && batchedOk;) {
        auto window = batched.ReceiveWindow();
        const std::size_t n = std::min({step, size - at, window.size()});
        std::memcpy(window.data(), data + at, n);
        at += n;
        batchedOk = batched.ReceivedRuns(static_cast<int>(n), runs);
    }
    batched.TakeRun(runs);
    std::vector<std::string> batchedBodies;
    auto add = [&](PModule::FrameBody&& body) {
        batchedBodies.push_back(DecodeText(std::move(body), zipSupport));
    };
    for (PModule::FrameRun& run : runs) {
        if (run.body.rest)
            add(std::move(run.body));
        else
            PModule::FrameReassembler::CutRun(run, add);
    }
    if (batchedOk != wholeOk || batchedBodies != wholeBodies) std::abort();
    return 0;
}
