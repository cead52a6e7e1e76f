#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "core/CoreTypes.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "net/NetTypes.h"
#include "net/socket/DatagramSocket.h"
#include "support/World.h"

namespace test {

// A world on the manual clock with the dispatcher running and the net types registered.
struct NetFixture : ::testing::Test {
    World w;
    NetFixture() {
        PModule::RegisterCoreTypes();
        PModule::RegisterNetTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
        Drain();
    }
    ~NetFixture() override { PModule::PSltCtr::RunOnStart(); }

    template <class P>
    bool StepUntil(P done) {
        return w.StepUntil(done);
    }
    // Waits for a worker's post to the main thread, without running it.
    static bool WaitPosted(std::size_t count = 1) {
        for (long i = 0; i < 50000000 && PModule::PMTDispatcher::Pending() < count; ++i)
            std::this_thread::yield();
        return PModule::PMTDispatcher::Pending() >= count;
    }
    void Drain() {
        StepUntil([] { return PModule::PMTDispatcher::Pending() == 0; });
    }
    void SetSettings(base::Dict d) { w.Engine().SetSettings(std::make_shared<base::Dict>(std::move(d))); }
};

// A plain UDP socket on 127.0.0.1 standing in for a peer.
class UdpPeer {
public:
    struct Datagram {
        std::vector<std::uint8_t> bytes;
        PModule::SocketAddress from;
    };

    UdpPeer() : socket_(PModule::DatagramSocket::Open(false)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        EXPECT_EQ(::bind(socket_.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::getsockname(socket_.Fd(), reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    std::uint16_t Port() const { return port_; }
    void Close() { socket_.Close(); }

    // The next datagram, waiting at most `timeoutMs`.
    std::optional<Datagram> Receive(int timeoutMs = 10000) {
        pollfd p{socket_.Fd(), POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
        std::vector<std::uint8_t> buf(65536);
        sockaddr_storage from{};
        socklen_t len = sizeof from;
        ssize_t n =
            ::recvfrom(socket_.Fd(), buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) return std::nullopt;
        buf.resize(static_cast<std::size_t>(n));
        return Datagram{buf, *PModule::SocketAddress::From(reinterpret_cast<sockaddr*>(&from), len)};
    }
    void SendTo(std::span<const std::uint8_t> bytes, const PModule::SocketAddress& to) {
        ASSERT_GE(::sendto(socket_.Fd(), bytes.data(), bytes.size(), 0, to.Get(), to.length), 0);
    }
    void SendTo(std::span<const std::uint8_t> bytes, int port) {
        SendTo(bytes, *PModule::SocketAddress::Parse("127.0.0.1", port));
    }

private:
    PModule::DatagramSocket socket_;
    std::uint16_t port_ = 0;
};

}  // namespace test
