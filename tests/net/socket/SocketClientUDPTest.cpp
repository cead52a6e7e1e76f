#include <gtest/gtest.h>

#include <thread>

#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "net/NetFixture.h"
#include "net/socket/SocketClientUDP.h"
#include "servers/UdpServer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using PModule::SocketAsyncClient::SocketClientUDP;

struct UdpClientTest : test::NetFixture {
    std::vector<Bytes> got;
    std::vector<std::thread::id> threads;

    std::shared_ptr<SocketClientUDP> Client() {
        auto c = std::make_shared<SocketClientUDP>();
        c->SetReceiver([this](const base::BytesPtr& d) {
            got.push_back(*d);
            threads.push_back(std::this_thread::get_id());
        });
        return c;
    }
    // Frames run until `count` datagrams in all have reached the receiver.
    void Deliver(std::size_t count) {
        ASSERT_TRUE(StepUntil([&] { return got.size() >= count; }));
    }
};

TEST_F(UdpClientTest, EachSendIsOneDatagramOfExactlyItsBytesAndAnswersComeBackWhole) {
    auto client = Client();
    test::UdpPeer peer;
    EXPECT_EQ(client->LocalPort(), 0) << "bound before its first send";

    const Bytes frame = {0x00, 0x00, 0x00, 0x05, 0x00, 0x07, 0x00, 0x41, 0x42};
    client->Send("127.0.0.1", peer.Port(), std::make_shared<Bytes>(frame));
    auto d = peer.Receive();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bytes, frame);
    EXPECT_EQ(d->from.Port(), client->LocalPort());

    // An answer of 5 bytes arrives as those 5 bytes, on the main thread, in the next frame; an
    // empty datagram is no message.
    peer.SendTo(Bytes{}, d->from);
    peer.SendTo(Bytes{0x00, 0x07, 0x00, 0x41, 0x42}, d->from);
    Deliver(1);
    EXPECT_EQ(got, (std::vector<Bytes>{{0x00, 0x07, 0x00, 0x41, 0x42}}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});

    // The game server's UDP side answers a frame with its body.
    servers::UdpServer server;
    client->Send("127.0.0.1", server.Port(), std::make_shared<Bytes>(frame));
    Deliver(2);
    EXPECT_EQ(got.back(), (Bytes{0x00, 0x07, 0x00, 0x41, 0x42}));
    client->Dispose();
}

TEST_F(UdpClientTest, DatagramsAreTakenOnlyFromWhereTheClientSent) {
    struct Case {
        bool anyPort;
        bool strangerPortTaken;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.anyPort);
        SetSettings({{"udpAnyPort", base::Value(c.anyPort)}});
        got.clear();
        auto client = Client();
        test::UdpPeer server, stranger;
        client->Send("127.0.0.1", server.Port(), std::make_shared<Bytes>(Bytes{1}));
        auto d = server.Receive();
        ASSERT_TRUE(d);
        stranger.SendTo(Bytes{0xEE}, d->from);  // same address, a port never sent to
        server.SendTo(Bytes{0x01}, d->from);
        Deliver(c.strangerPortTaken ? 2 : 1);
        const std::vector<Bytes> expected =
            c.strangerPortTaken ? std::vector<Bytes>{{0xEE}, {0x01}} : std::vector<Bytes>{{0x01}};
        EXPECT_EQ(got, expected);
        client->Dispose();
    }
}

TEST_F(UdpClientTest, TextsThatAreNoAddressThrowAndDisposalClosesOnce) {
    test::ConsoleCapture console;
    auto client = Client();
    for (const char* ip : {"localhost", "1.2.3", "", "::1::2"})
        EXPECT_THROW(client->Send(ip, 7000, std::make_shared<Bytes>(Bytes{1})), PModule::SocketError) << ip;
    EXPECT_THROW(client->Send("127.0.0.1", 70000, std::make_shared<Bytes>(Bytes{1})), PModule::SocketError);

    test::UdpPeer peer;
    client->Send("127.0.0.1", peer.Port(), std::make_shared<Bytes>(Bytes{1}));
    auto d = peer.Receive();
    ASSERT_TRUE(d);
    peer.SendTo(Bytes{2}, d->from);
    ASSERT_TRUE(WaitPosted());
    client->Dispose();
    client->Dispose();
    Drain();
    EXPECT_TRUE(got.empty()) << "a datagram posted before disposal is not delivered after it";
    EXPECT_TRUE(client->IsDisposed());
    EXPECT_EQ(console.Lines(),
              (std::vector<std::string>{"SocketClientUDP Dispose", "SocketClientUDP Dispose"}));
    EXPECT_THROW(client->Send("127.0.0.1", peer.Port(), std::make_shared<Bytes>(Bytes{1})),
                 PModule::SocketError);
}

TEST_F(UdpClientTest, AStalledMainThreadKeepsTheNewestDatagramsInOneActionAndCountsTheDropped) {
    test::ScopedLimits limits({{"udpPendingDatagrams", std::int64_t{4}}});
    PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
    test::ConsoleCapture console;
    auto client = Client();
    test::UdpPeer peer;
    client->Send("127.0.0.1", peer.Port(), std::make_shared<Bytes>(Bytes{1}));
    auto d = peer.Receive();
    ASSERT_TRUE(d);
    for (std::uint8_t i = 0; i < 10; ++i) peer.SendTo(Bytes{i}, d->from);
    // No frame runs while the worker takes them all.
    for (long i = 0; i < 50000000 && client->Dropped() < 6; ++i) std::this_thread::yield();
    EXPECT_EQ(client->Dropped(), 6u);
    EXPECT_EQ(client->Pending(), 4u);
    EXPECT_EQ(PModule::PMTDispatcher::Pending(), 1u) << "one action for the whole batch";
    Deliver(4);
    EXPECT_EQ(got, (std::vector<Bytes>{{6}, {7}, {8}, {9}}));
    EXPECT_NE(console.Text().find("SocketClientUDP dropped 6 datagrams"), std::string::npos);
    client->Dispose();
}

}  // namespace
