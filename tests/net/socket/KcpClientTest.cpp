#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "net/NetFixture.h"
#include "net/socket/KcpClient.h"
#include "net/socket/KcpWire.h"
#include "servers/KcpServer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using PModule::KcpClient;
using PModule::KcpCore;
using PModule::KcpError;

const Bytes kFrame = {0x00, 0x00, 0x00, 0x05, 0x00, 0x07, 0x00, 0x41, 0x42};
const Bytes kBody = {0x00, 0x07, 0x00, 0x41, 0x42};

struct KcpClientTest : test::NetFixture {
    std::vector<std::string> events;
    std::vector<Bytes> messages;
    std::shared_ptr<KcpClient> client;
    std::uint32_t nowMs = 5000;  // the client's clock, in whole milliseconds

    void Make(KcpClient::Options options = KcpClient::Options::Standard()) {
        options.clock = [this] { return nowMs; };
        events.clear();
        messages.clear();
        KcpClient::Handlers h;
        h.connected = [this] { events.push_back("connected"); };
        h.data = [this](std::span<const std::uint8_t> m, PModule::KcpChannel c) {
            messages.emplace_back(m.begin(), m.end());
            events.push_back(std::string("data ") + PModule::KcpChannelName(c));
        };
        h.disconnected = [this] { events.push_back("disconnected"); };
        h.error = [this](KcpError e, const std::string&) { events.push_back(PModule::KcpErrorName(e)); };
        client = std::make_shared<KcpClient>(options, h);
    }
    // One frame of `ms` milliseconds on the manual clock, then a tick.
    void Frame(int ms = 16) {
        nowMs += static_cast<std::uint32_t>(ms);
        w.Step(ms / 1000.0);
        client->Tick();
    }
    // Frames paced by the peer: after each, wait for its next datagram to be waiting, until
    // `done` holds. Real waits are bounded; simulated time moves only by the frames.
    template <class P>
    bool FramesUntil(P done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frame();
            if (!done()) client->WaitForDatagram(200);
        }
        return done();
    }
    // Ticks without moving the clock while the resolver works; the deadline only guards a hang.
    void TickWhileResolving() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (client->Connecting() && !client->Core() && events.empty() &&
               std::chrono::steady_clock::now() < deadline) {
            client->Tick();
            std::this_thread::yield();
        }
    }
    bool Connect(std::uint16_t port) {
        EXPECT_TRUE(client->Connect("127.0.0.1", port));
        return FramesUntil([&] { return client->Connected(); });
    }
};

TEST_F(KcpClientTest, ConnectsOnTheServersFirstAnswerAndEchoesAFrame) {
    servers::KcpServer server;
    Make();
    ASSERT_TRUE(client->Connect("127.0.0.1", server.Port()));
    EXPECT_TRUE(events.empty()) << "events arise only in the tick";
    EXPECT_FALSE(client->Connect("127.0.0.1", server.Port())) << "already connecting";
    ASSERT_TRUE(FramesUntil([&] { return client->Connected(); }));
    EXPECT_EQ(events, std::vector<std::string>{"connected"});
    EXPECT_FALSE(client->Connect("127.0.0.1", server.Port())) << "already connected";

    EXPECT_EQ(client->Send(kFrame, PModule::KcpChannel::Unreliable), KcpClient::SendResult::Sent);
    ASSERT_TRUE(FramesUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<Bytes>{kBody});
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "data Reliable"}));
    EXPECT_EQ(server.Sessions(), 1u);

    client->Disconnect();
    client->Disconnect();
    EXPECT_EQ(events.back(), "disconnected");
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(client->Send(kFrame, PModule::KcpChannel::Reliable), KcpClient::SendResult::NotConnected);

    // The ended client connects again.
    ASSERT_TRUE(Connect(server.Port()));
    EXPECT_EQ(events.back(), "connected");
}

TEST_F(KcpClientTest, NamesResolveOffTheMainThreadAndAFailureIsDnsResolve) {
    servers::KcpServer server;
    Make();
    ASSERT_TRUE(client->Connect("localhost", server.Port()));
    EXPECT_TRUE(client->Connecting());
    EXPECT_EQ(client->Core(), nullptr) << "no socket before the name is resolved";
    TickWhileResolving();
    ASSERT_TRUE(FramesUntil([&] { return client->Connected(); }));
    EXPECT_EQ(events, std::vector<std::string>{"connected"});

    // A malformed name fails in the resolver without asking any name server.
    Make();
    ASSERT_TRUE(client->Connect("bad..name", server.Port()));
    TickWhileResolving();
    EXPECT_EQ(events, std::vector<std::string>{"DnsResolve"});
    EXPECT_FALSE(client->Connecting());
}

// Asked for keep-alive answers, the server keeps an idle link up; silent, it lets it end with
// Timeout 10000 ms after its last datagram, to the millisecond.
TEST_F(KcpClientTest, AnIdleLinkLivesOnKeepAlivesAndDiesTenSecondsAfterTheServerFallsSilent) {
    servers::KcpServer server;
    Make();
    ASSERT_TRUE(Connect(server.Port()));
    // Frames of 100 ms; whenever the client has sent, the next frame sees the answer.
    std::uint64_t sent = client->SentDatagrams();
    int asks = 0;
    auto frame = [&] {
        Frame(100);
        if (client->SentDatagrams() == sent) return false;
        sent = client->SentDatagrams();
        ++asks;
        EXPECT_TRUE(client->WaitForDatagram(10000)) << "the server answers a keep-alive";
        return true;
    };
    for (int i = 0; i < 300; ++i) frame();  // 30 s
    EXPECT_NEAR(asks, 30, 1);
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(events, std::vector<std::string>{"connected"});

    // From the frame that reads an answer, 10 s of silence.
    for (int i = 0; i < 20 && !frame(); ++i) {
    }
    Frame(100);
    server.SetSilent(true);
    const std::uint32_t lastHeard = nowMs;
    while (client->Connected() && nowMs - lastHeard < 20000) {
        EXPECT_LT(nowMs - lastHeard, 10000u);
        Frame(100);
    }
    EXPECT_EQ(nowMs - lastHeard, 10000u);
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "Timeout"}));
}

// A hand-driven peer: whatever it sends, the client drops what is malformed, ends on fragments
// that cannot end, and refuses what is too large to send without ending.
TEST_F(KcpClientTest, BadDatagramsAreDroppedAndBrokenMessagesEndWithInvalidReceive) {
    test::UdpPeer peer;
    Make();
    ASSERT_TRUE(client->Connect("127.0.0.1", peer.Port()));
    auto ask = peer.Receive();
    ASSERT_TRUE(ask);
    auto segs = test::DecodeStrict(ask->bytes);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].cmd, KcpCore::WindowAsk);
    EXPECT_EQ(segs[0].conv, 1u) << "the conversation id of the settings";

    auto seg = [](std::uint8_t cmd, std::uint32_t sn, std::uint8_t frg, Bytes data = {},
                  std::uint32_t conv = 1) {
        test::WireSegment s{.conv = conv,
                            .cmd = cmd,
                            .frg = frg,
                            .wnd = 128,
                            .ts = 0,
                            .sn = sn,
                            .una = 0,
                            .len = static_cast<std::uint32_t>(data.size()),
                            .data = data};
        return test::WireEncode(s);
    };
    peer.SendTo(Bytes(10, 0), ask->from);                           // short
    peer.SendTo(seg(KcpCore::WindowTell, 0, 0, {}, 2), ask->from);  // another conversation
    peer.SendTo(seg(KcpCore::WindowTell, 0, 0), ask->from);         // the first valid one
    ASSERT_TRUE(FramesUntil([&] { return client->Connected(); }));
    EXPECT_EQ(client->DroppedDatagrams(), 2u);

    EXPECT_EQ(client->Send(Bytes(200000, 1), PModule::KcpChannel::Reliable), KcpClient::SendResult::TooLarge);
    EXPECT_TRUE(client->Connected());

    peer.SendTo(seg(KcpCore::Push, 0, 0, kBody), ask->from);
    peer.SendTo(seg(KcpCore::Push, 1, 2, {1}), ask->from);
    peer.SendTo(seg(KcpCore::Push, 2, 0, {2}), ask->from);  // says last where one more was due
    ASSERT_TRUE(FramesUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(messages, std::vector<Bytes>{kBody}) << "what came before is delivered";
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "data Reliable", "InvalidReceive"}));
    EXPECT_FALSE(client->Connected());
}

TEST_F(KcpClientTest, ASendQueueOverItsBoundEndsWithCongestion) {
    test::UdpPeer peer;  // answers the handshake, then never acknowledges
    KcpClient::Options options = KcpClient::Options::Standard();
    options.kcp.maxSendSegments = 8;
    Make(options);
    ASSERT_TRUE(client->Connect("127.0.0.1", peer.Port()));
    auto ask = peer.Receive();
    ASSERT_TRUE(ask);
    peer.SendTo(test::WireEncode({.conv = 1, .cmd = KcpCore::WindowTell, .wnd = 128}), ask->from);
    ASSERT_TRUE(FramesUntil([&] { return client->Connected(); }));
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(client->Send(kFrame, PModule::KcpChannel::Reliable), KcpClient::SendResult::Sent);
    EXPECT_EQ(client->Send(kFrame, PModule::KcpChannel::Reliable), KcpClient::SendResult::Congestion);
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "Congestion"}));
    EXPECT_FALSE(client->Connected());
}

TEST_F(KcpClientTest, AClosedServerPortEndsWithConnectionClosed) {
    std::uint16_t port;
    {
        test::UdpPeer gone;
        port = gone.Port();
    }
    Make();
    ASSERT_TRUE(client->Connect("127.0.0.1", port));
    ASSERT_TRUE(FramesUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"ConnectionClosed"});
}

}  // namespace
