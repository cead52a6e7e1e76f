#include "servers/UdpServer.h"

namespace servers {

UdpServer::UdpServer() {
    Start();
}

UdpServer::~UdpServer() {
    Stop();
}

void UdpServer::OnDatagram(std::span<const std::uint8_t> datagram, const PModule::DatagramAddress& from,
                           std::uint32_t) {
    if (datagram.size() < 4) return;
    std::size_t length = std::size_t(datagram[0]) << 24 | std::size_t(datagram[1]) << 16 |
                         std::size_t(datagram[2]) << 8 | datagram[3];
    if (length != datagram.size() - 4) return;
    SendTo(datagram.subspan(4), from);
}

}  // namespace servers
