#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/socket/KcpCore.h"
#include "servers/DatagramServer.h"

namespace servers {

// The game server's KCP side, with the client's settings: one session per client address and
// port, each message a whole frame answered with its body (the frame without the length). A
// window ask is answered at once, which is how a client learns it is connected; a session
// that hears nothing for its idle time is forgotten.
class KcpServer : public DatagramServer {
public:
    struct Options {
        std::uint32_t conv = 1;
        std::uint32_t idleMs = 10000;
    };

    KcpServer();
    explicit KcpServer(Options options);
    ~KcpServer() override;

    std::size_t Sessions() const;
    std::uint64_t MessagesAnswered() const;

protected:
    void OnDatagram(std::span<const std::uint8_t> datagram, const PModule::SocketAddress& from,
                    std::uint32_t now) override;
    int OnIdle(std::uint32_t now) override;

private:
    struct Session {
        PModule::SocketAddress peer;
        std::unique_ptr<PModule::KcpCore> core;
        std::uint32_t lastHeard = 0;
        bool heard = false;  // since the last flush
    };

    Options options_;
    std::map<std::string, Session> sessions_;  // server thread only
    std::atomic<std::size_t> sessionCount_{0};
    std::atomic<std::uint64_t> answered_{0};
};

}  // namespace servers
