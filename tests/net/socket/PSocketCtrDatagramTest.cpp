/*
 * Checks the controller's UDP and KCP clients against peers on the loopback address. A send hands
 * a frame to the client, the peer answers, and stepping the world carries that answer to the
 * callbacks, which append to the fixture's vectors. Checks on received data therefore come after
 * StepUntil or FramesUntil, while the report of a disposal is checked with no step in between. The
 * second pair of vectors shows which of two registered callbacks is really in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PCoroutineCtr.h"
#include "net/NetFixture.h"
#include "net/socket/PSocketCtr.h"
#include "servers/KcpServer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using PModule::KcpChannel;
using PModule::PSocketCtr;

// One call of a receive callback; the defaulted comparison lets a test match a whole vector of
// calls, order included.
struct Received {
    int flag;
    Bytes payload;
    std::uint16_t id;
    bool operator==(const Received&) const = default;
};

struct DatagramCtrTest : test::NetFixture {
    std::shared_ptr<PSocketCtr> ctr = PModule::PSltCtr::Slt<PSocketCtr>();
    std::shared_ptr<PModule::PCoroutineCtr> co = PModule::PSltCtr::Slt<PModule::PCoroutineCtr>();
    std::vector<Received> got, got2;
    std::vector<int> conn, conn2;

    // The lambda keeps a reference, so the vector has to outlive the client; the fixture's members
    // do within a test. A null payload is recorded as an empty one, so these tests cannot tell the
    // two apart.
    PSocketCtr::ReceiveCallback Into(std::vector<Received>& into) {
        return [&into](int flag, base::BytesPtr payload, std::uint16_t id) {
            into.push_back({flag, payload ? *payload : Bytes{}, id});
        };
    }
    PSocketCtr::ConnectCallback Into(std::vector<int>& into) {
        return [&into](int state) { into.push_back(state); };
    }
    static base::BytesPtr B(Bytes b) { return std::make_shared<Bytes>(std::move(b)); }

    // Frames (the KCP tick runs after each frame's updates), paced by the server's answers.
    template <class P>
    bool FramesUntil(P done, int maxFrames = 400) {
        // Steps first and waits afterwards, so an answer that has already arrived costs no wait.
        // Without a KCP client there is nothing to wait on and the frames simply run through.
        for (int i = 0; i < maxFrames; ++i) {
            w.Step();
            if (done()) return true;
            if (ctr->serverKcp) ctr->serverKcp->WaitForDatagram(100);
        }
        return false;
    }
    // A nonzero id alone is not enough: the coroutine controller must also still hold the update
    // under that id.
    bool TickScheduled() { return ctr->kcpUpdateId != 0 && co->IsScheduleUpdate(ctr->kcpUpdateId, 2); }
};

TEST_F(DatagramCtrTest, SendUdpSendsTheFrameAndEachAnswerReachesTheReceiveCallback) {
    test::ConsoleCapture console;
    test::UdpPeer peer;
    ASSERT_TRUE(ctr->zipSupport);
    auto client = ctr->SendUdp("127.0.0.1", peer.Port(), 7, B({0x41, 0x42}), Into(got));
    EXPECT_EQ(client, ctr->serverUdp);
    auto d = peer.Receive();
    ASSERT_TRUE(d);
    // Length 5 counts what follows the 4-byte field: 2 bytes of id (7), 1 flags byte and 2 bytes
    // of payload. The flags byte is there because zipSupport is on, which is why the test asserts
    // it first.
    EXPECT_EQ(d->bytes, (Bytes{0x00, 0x00, 0x00, 0x05, 0x00, 0x07, 0x00, 0x41, 0x42}));

    // A body too short to decode is lost alone; the one after it arrives in the same frame.
    peer.SendTo(Bytes{0x00}, d->from);
    // Answers carry no length field: the datagram itself bounds the body, which starts with the
    // id.
    peer.SendTo(Bytes{0x00, 0x07, 0x00, 0x41, 0x42}, d->from);
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<Received>{{1, {0x41, 0x42}, 7}}));

    // One client for every call; a later callback replaces the receive callback, none keeps it.
    EXPECT_EQ(ctr->SendUdp("127.0.0.1", peer.Port(), 8, B({}), nullptr), client);
    // Takes the request off the peer's queue so that the next Receive sees the next request and
    // not this one.
    ASSERT_TRUE(peer.Receive());
    peer.SendTo(Bytes{0x00, 0x08, 0x00}, d->from);
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(ctr->SendUdp("127.0.0.1", peer.Port(), 9, B({}), Into(got2)), client);
    ASSERT_TRUE(peer.Receive());
    peer.SendTo(Bytes{0x00, 0x09, 0x00, 0x01}, d->from);
    ASSERT_TRUE(StepUntil([&] { return !got2.empty(); }));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(got2, (std::vector<Received>{{1, {0x01}, 9}}));

    EXPECT_THROW(ctr->SendUdp("game.example", 7000, 1, B({}), nullptr), PModule::SocketError);
    // Drops the earlier output, so the comparison below proves that two disposals write exactly
    // one line.
    console.Clear();
    ctr->DisposeUdp();
    ctr->DisposeUdp();
    EXPECT_EQ(ctr->serverUdp, nullptr);
    EXPECT_TRUE(client->IsDisposed());
    EXPECT_EQ(console.Lines(), std::vector<std::string>{"SocketClientUDP Dispose"});
}

TEST_F(DatagramCtrTest, KcpConnectsEchoesAFrameAndDisposalEndsTheConnection) {
    test::ConsoleCapture console;
    servers::KcpServer server;
    ctr->DisposeKcp();  // no client: nothing
    EXPECT_FALSE(ctr->SendKcp(7, B({0x41}), KcpChannel::Reliable));

    auto client = ctr->ConnectKcp("127.0.0.1", server.Port(), Into(conn), Into(got));
    EXPECT_EQ(client, ctr->serverKcp);
    EXPECT_TRUE(TickScheduled()) << "ticked from the start: connected is raised by a tick";
    EXPECT_FALSE(ctr->SendKcp(7, B({0x41}), KcpChannel::Reliable)) << "not connected yet";
    EXPECT_FALSE(ctr->IsConnectedKcp());
    ASSERT_TRUE(FramesUntil([&] { return !conn.empty(); }));
    EXPECT_EQ(conn, std::vector<int>{1});
    EXPECT_TRUE(ctr->IsConnectedKcp());

    EXPECT_TRUE(ctr->SendKcp(7, B({0x41, 0x42}), KcpChannel::Unreliable));
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<Received>{{1, {0x41, 0x42}, 7}}));
    EXPECT_NE(console.Text().find("KCP: OnClientDataReceived(00-07-00-41-42 @ Reliable)"), std::string::npos)
        << "the unreliable channel arrives as reliable";
    EXPECT_TRUE(TickScheduled());

    // A frame too large for one message is refused; the connection stays.
    EXPECT_FALSE(ctr->SendKcp(7, B(Bytes(200000, 1)), KcpChannel::Reliable));
    // The refusal is reported through the error line and the false result, not through the connect
    // callback.
    EXPECT_NE(console.Text().find("KCP: OnClientError(InvalidSend, "), std::string::npos);
    EXPECT_TRUE(ctr->IsConnectedKcp());

    ctr->Dispose();
    EXPECT_EQ(conn, (std::vector<int>{1, 0}));
    EXPECT_EQ(ctr->serverKcp, nullptr);
    EXPECT_EQ(ctr->kcpUpdateId, 0u);
    EXPECT_FALSE(client->Connected());
    // Further frames would bring out a second report if the disposed client were still being
    // ticked.
    w.Steps(3);
    EXPECT_EQ(conn, (std::vector<int>{1, 0}));
}

// Server silence ends the connection with Timeout: one report, the error line, the tick gone.
// Connecting the ended client again keeps the first call's handlers.
TEST_F(DatagramCtrTest, ASilentServerTimesTheConnectionOutAndASecondConnectReusesTheFirstHandlers) {
    test::ConsoleCapture console;
    servers::KcpServer server;
    auto client = ctr->ConnectKcp("127.0.0.1", server.Port(), Into(conn), Into(got));
    ASSERT_TRUE(FramesUntil([&] { return !conn.empty(); }));
    server.SetSilent(true);
    const double silentFrom = w.Clock().Now();
    // At most 200 steps of 0.125, or 25 on the world's clock, which is well past the expected 10.
    // The silent server sends nothing, so the loop doesn't pace itself by datagrams as FramesUntil
    // does.
    for (int i = 0; i < 200 && conn.size() < 2; ++i) w.Step(0.125);  // nothing to wait for
    const double waited = w.Clock().Now() - silentFrom;
    // Eighty steps make exactly 10; the upper bound allows two more steps for the tick that
    // notices the timeout.
    EXPECT_GE(waited, 9.9);
    EXPECT_LE(waited, 10.25);
    EXPECT_EQ(conn, (std::vector<int>{1, -1}));
    EXPECT_NE(console.Text().find("KCP: OnClientError(Timeout, "), std::string::npos);
    EXPECT_FALSE(TickScheduled());
    w.Steps(5);
    EXPECT_EQ(conn, (std::vector<int>{1, -1})) << "no further report for the ended connection";

    server.SetSilent(false);
    EXPECT_EQ(ctr->ConnectKcp("127.0.0.1", server.Port(), Into(conn2), Into(got2)), client);
    EXPECT_TRUE(TickScheduled());
    // The third report lands in conn although this call passed conn2, which shows that the first
    // handlers are still the ones in use.
    ASSERT_TRUE(FramesUntil([&] { return conn.size() == 3; }));
    EXPECT_EQ(conn, (std::vector<int>{1, -1, 1}));
    EXPECT_TRUE(ctr->SendKcp(3, B({0x05}), KcpChannel::Reliable));
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    EXPECT_TRUE(conn2.empty());
    EXPECT_TRUE(got2.empty());

    // Connecting a connected client changes nothing.
    EXPECT_EQ(ctr->ConnectKcp("127.0.0.1", server.Port(), Into(conn2), Into(got2)), client);
    w.Steps(3);
    EXPECT_EQ(conn, (std::vector<int>{1, -1, 1}));
    ctr->DisposeKcp();
    EXPECT_EQ(conn, (std::vector<int>{1, -1, 1, 0}));
}

}  // namespace
