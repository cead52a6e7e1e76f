#include "servers/UdpServer.h"

#include "net/socket/SocketFrame.h"

namespace servers {

UdpServer::UdpServer() {
    Start();
}

UdpServer::~UdpServer() {
    Stop();
}

void UdpServer::OnDatagram(std::span<const std::uint8_t> datagram, const PModule::SocketAddress& from,
                           std::uint32_t) {
    if (!IsWholeFrame(datagram)) return;
    SendTo(datagram.subspan(PModule::SocketFrame::kLengthSize), from);
}

}  // namespace servers
