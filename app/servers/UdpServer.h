#pragma once

#include "servers/DatagramServer.h"

namespace servers {

// The game server's plain UDP side: each datagram is one whole frame (length, message id,
// flags, payload); the answer is its body (the frame without the length) to the sender. A
// datagram whose length field does not match its size gets no answer.
class UdpServer : public DatagramServer {
public:
    UdpServer();
    ~UdpServer() override;

protected:
    void OnDatagram(std::span<const std::uint8_t> datagram, const PModule::SocketAddress& from,
                    std::uint32_t now) override;
    int OnIdle(std::uint32_t) override { return -1; }
};

}  // namespace servers
