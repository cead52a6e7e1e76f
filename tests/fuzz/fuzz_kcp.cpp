// Datagrams from a hostile peer into a KCP core that also sends: the input is a sequence of
// (length byte, datagram) pairs; after each, the core is ticked and drained.
#include "FuzzSupport.h"
#include "net/socket/KcpCore.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PModule::KcpCore::Settings settings;
    settings.conv = 1;
    settings.maxReceiveBytes = 64 * 1024;
    PModule::KcpCore core(settings, [](std::span<const std::uint8_t>) {});
    const std::vector<std::uint8_t> hello(3000, 7);
    core.Send(hello);
    std::uint32_t now = 0;
    std::vector<std::uint8_t> message;
    while (size > 0) {
        std::size_t n = std::min<std::size_t>(data[0], size - 1);
        core.Input({data + 1, n}, now);
        data += 1 + n;
        size -= 1 + n;
        now += 10;
        core.Update(now);
        while (core.Receive(message) == PModule::KcpCore::ReceiveResult::Message) {
        }
    }
    return 0;
}
