/*
 * Tests the TCP client over real loopback sockets: connecting, framing in both directions, bounds
 * on what waits to be sent or delivered, closing, and the life of its threads. Frames go through
 * the controller or straight to the client, workers move the bytes, and received bodies and
 * connect answers reach the test as the world is stepped. A test therefore waits with StepUntil or
 * WaitFor before it looks at got or answers. Extra steps after a check give a wrong second answer
 * or body the chance to show up.
 */
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FramedGameServer.h"
#include "SocketTestSupport.h"
#include "base/Limits.h"
#include "net/socket/SocketClientTCP.h"
#include "net/socket/SocketError.h"
#include "res/codec/GZipCompress.h"

namespace {

using namespace nettest;
using PModule::SocketClientTCP;
using servers::FramedGameServer;

const std::string kLocal = "127.0.0.1";

// A peer that reads nothing, behind buffers small enough to fill.
test::SocketPeer::Options NotReading() {
    test::SocketPeer::Options o;
    // With a small receive buffer the kernel can't soak up much data for a peer that never reads,
    // so a large send stays unfinished.
    o.receiveBuffer = 4096;
    return o;
}

struct TcpClient : SocketFixture {};

TEST_F(TcpClient, FramesGoOutAndRepliesComeBackInBothCompressionModes) {
    struct Case {
        const char* name;
        bool zip;
        bool gzipReplies;
    } cases[] = {{"flags byte", true, false}, {"gzip replies", true, true}, {"no flags byte", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramedGameServer::Options options;
        options.zipSupport = c.zip;
        options.gzipReplies = c.gzipReplies;
        FramedGameServer server(options);
        // Has to match the server's option before the first frame is sent: the switch decides
        // whether a flags byte follows the id.
        ctr->SetZipSupport(c.zip);
        got.clear();
        auto client = Connect(kLocal, server.Port());
        // Each case adds one answer and the vector isn't cleared between cases, so only the last
        // one belongs to this connect.
        ASSERT_EQ(answers.back(), 1);
        EXPECT_EQ(ctr->GetConnStat(kLocal, server.Port()), 1);
        EXPECT_TRUE(Logged("OnConnect:Success"));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(ctr->SendTcp(kLocal, server.Port(), static_cast<std::uint16_t>(0xFF00 + i),
                                     TextPtr("hello " + std::to_string(i))));
        ASSERT_TRUE(WaitFor(3));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].flag, 1);
            // Ids from 0xFF00 up use both bytes and have the top bit set, so swapped bytes or a
            // signed reading would show.
            EXPECT_EQ(got[i].id, 0xFF00 + i);
            EXPECT_EQ(AsText(got[i].payload), "hello " + std::to_string(i));
        }
        // Ends this case's client while its server still exists, so none is left over for the next
        // case.
        ctr->DisposeTcp(kLocal, server.Port());
    }
}

TEST_F(TcpClient, ConnectAnswersAtOnceWhenConnectedOrAlreadyConnecting) {
    FramedGameServer server;
    auto client = ctr->ConnectTcp(kLocal, server.Port(), Answer(), Recorder());
    // No frame has been stepped yet, so the attempt is still under way: -3 means connecting.
    EXPECT_EQ(client->GetConnStat(), -3);
    EXPECT_TRUE(client->IsConnecting());
    // Calling the client directly during an attempt answers -3 at once and starts nothing. The
    // controller's ConnectTcp behaves differently: it drops the running attempt and begins a new
    // one, as the last test shows.
    client->Connect(Answer());
    EXPECT_EQ(answers, std::vector<int>{-3});
    ASSERT_TRUE(w.StepUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], 1);
    // Already connected, so the answer 1 comes within the call and the socket stays the same. The
    // single accepted connection below confirms that three connect calls opened one socket.
    client->Connect(Answer());
    EXPECT_EQ(answers, (std::vector<int>{-3, 1, 1}));
    ASSERT_TRUE(w.StepUntil([&] { return server.Accepted() == 1; }));
    w.Steps(3);
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(TcpClient, ARefusedConnectAnswersZeroAndLogsTheErrorName) {
    const int port = test::SocketPeer::RefusedPort();
    Connect(kLocal, port);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_TRUE(Logged("OnConnect:ConnectionRefused"));
    EXPECT_EQ(ctr->GetConnStat(kLocal, port), 0);
    // The controller refuses to send for a client that isn't connected.
    EXPECT_FALSE(ctr->SendTcp(kLocal, port, 1, TextPtr("x")));
}

TEST_F(TcpClient, AddressesAreResolvedAtConstruction) {
    FramedGameServer server;
    // A host name is found under its own key and connects to its IPv4 address.
    auto byName = Connect("localhost", server.Port());
    EXPECT_EQ(answers.back(), 1);
    EXPECT_EQ(byName->ServerIp(), kLocal);
    // The key keeps the name that was passed in, although the client itself holds the resolved
    // address.
    EXPECT_EQ(ctr->serverTcpList.count("localhost:" + std::to_string(server.Port())), 1u);
    EXPECT_EQ(ctr->GetConnStat("localhost", server.Port()), 1);

    // No address: the caller hears of it and the table gains nothing.
    for (const char* bad : {"999.1.2.3.4", "no-such-host.invalid", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ctr->ConnectTcp(bad, server.Port(), Answer(), Recorder()), PModule::SocketError);
    }
    // Only the localhost entry is left, so a failed construction leaves no half-made client
    // behind.
    EXPECT_EQ(ctr->serverTcpList.size(), 1u);
    ctr->DisposeTcpAll();
    EXPECT_TRUE(ctr->serverTcpList.empty());
    EXPECT_TRUE(byName->IsDisposed());
}

TEST_F(TcpClient, SplitAndCoalescedWritesArriveAsWholeBodiesInOrder) {
    test::SocketPeer peer;
    Connect(kLocal, peer.Port());
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    const Bytes big(5000, 0x5A);
    const Bytes stream = Cat({Frame(1, Text("a")), Frame(2, big), Frame(3, {}), Frame(4, Text("last"))});
    // The length field of the first frame, then the rest a few bytes at a time, then whole frames.
    ASSERT_TRUE(conn->Write(Bytes(stream.begin(), stream.begin() + 2)));
    // The first write held 2 bytes, half of a 4-byte length field. From there at runs 2, 5, 8 up
    // to 38, and the clamp to 40 leaves 2 bytes for the last write. Steps of 3 don't line up with
    // the fields, so lengths, ids and payloads are all cut in the middle.
    for (std::size_t at = 2; at < 40; at += 3)
        ASSERT_TRUE(
            conn->Write(Bytes(stream.begin() + at, stream.begin() + std::min<std::size_t>(at + 3, 40))));
    ASSERT_TRUE(conn->Write(Bytes(stream.begin() + 40, stream.end())));
    // Three whole frames in one write: one read may return them all, and each must still become a
    // body of its own.
    ASSERT_TRUE(conn->Write(Cat({Frame(5, Text("x")), Frame(6, Text("y")), Frame(7, Text("z"))})));
    ASSERT_TRUE(WaitFor(7));
    ASSERT_EQ(got.size(), 7u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].id, i + 1);
    EXPECT_EQ(got[1].payload, big);
    // A frame without payload is delivered like the others, with its id and nothing else.
    EXPECT_TRUE(got[2].payload.empty());
    EXPECT_EQ(AsText(got[3].payload), "last");
}

TEST_F(TcpClient, BodiesThatFailToDecodeAreLoggedAloneAndTheOthersArrive) {
    test::SocketPeer peer;
    Connect(kLocal, peer.Port());
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    // Length 5 covers the id 9, the flags byte 1 and two bytes of text. The flag announces
    // compressed data, which the text is not.
    const Bytes notGzip = Cat({Bytes{0, 0, 0, 5, 0, 9, 1}, Text("ab")});
    // One mebibyte of zeros compresses to very little, so the frame is small on the wire and only
    // its unpacked size breaks the limit of 4096 set below.
    const Bytes bomb = Cat({Bytes{0, 9, 1}, *PModule::GZipCompress::Compress(Bytes(1 << 20, 0))});
    Bytes bombFrame(4);
    PModule::SocketFrame::WriteLength(bombFrame.data(), static_cast<std::uint32_t>(bomb.size()));
    bombFrame.insert(bombFrame.end(), bomb.begin(), bomb.end());
    auto limits = base::MakeDict({{"socketPayloadSize", std::int64_t{4096}}});
    base::ApplyLimits(limits);
    ASSERT_TRUE(conn->Write(Cat({Frame(1, Text("first")), Bytes{0, 0, 0, 0},  // an empty body
                                 Bytes{0, 0, 0, 2, 0, 9},                     // shorter than its header
                                 notGzip, bombFrame, Frame(2, Text("second"))})));
    // The result is kept and the limits are put back before the assertion, because a failing
    // ASSERT returns from the test and would leave the small limit in force for later ones.
    const bool arrived = WaitFor(2);
    base::ApplyLimits(nullptr);
    ASSERT_TRUE(arrived);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(AsText(got[0].payload), "first");
    EXPECT_EQ(AsText(got[1].payload), "second");
    // One line each for the empty body, the two-byte body, the text posing as gzip and the
    // oversized one. Their lengths were valid, so the stream stays in step and the connection
    // remains up.
    EXPECT_EQ(CountLogged("PSocketCtr.ReceiveMessage error:"), 4);
    EXPECT_EQ(ctr->GetConnStat(kLocal, peer.Port()), 1);
}

TEST_F(TcpClient, AHostileLengthStopsReceivingAndClosesTheSocket) {
    struct Case {
        const char* name;
        Bytes length;
    } cases[] = {
        {"negative", {0xFF, 0xFF, 0xFF, 0xF0}},
        {"past the bound", {0x01, 0x00, 0x00, 0x01}},
    };
    // As a signed number 0xFFFFFFF0 is -16, and 0x01000001 is 16,777,217, one byte more than 16
    // MiB. After such a length nobody can tell where the next frame starts, so the socket is
    // closed instead of skipping ahead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SocketPeer peer;
        got.clear();
        Connect(kLocal, peer.Port());
        auto conn = peer.Accept();
        ASSERT_NE(conn, nullptr);
        // All three parts go out in one write: the frame ahead of the bad length must still be
        // delivered, the one behind it must not.
        ASSERT_TRUE(conn->Write(Cat({Frame(1, Text("before")), c.length, Frame(2, Text("after"))})));
        ASSERT_TRUE(WaitFor(1));
        EXPECT_TRUE(conn->WaitClosed());
        ASSERT_TRUE(w.StepUntil([&] { return ctr->GetConnStat(kLocal, peer.Port()) == 0; }));
        w.Steps(3);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(AsText(got[0].payload), "before");
        EXPECT_TRUE(Logged("ProcessReceive bad frame length:"));
        ctr->DisposeTcp(kLocal, peer.Port());
    }
}

TEST_F(TcpClient, AServerThatClosesShowsAsMinusTwoAndTheClientCanConnectAgain) {
    test::SocketPeer peer;
    auto client = Connect(kLocal, peer.Port());
    auto first = peer.Accept();
    ASSERT_NE(first, nullptr);
    first->Close();
    // -2 tells a connection ended by the other side from one that was never made or was closed
    // here, which both report 0.
    ASSERT_TRUE(w.StepUntil([&] { return ctr->GetConnStat(kLocal, peer.Port()) == -2; }));
    EXPECT_TRUE(Logged("ProcessReceive ResetSocket e.BytesTransferred:0  e.SocketError :Success"));

    // Closing turns -2 into 0 and keeps the entry, so the ConnectTcp below finds the same client
    // along with its queue.
    ctr->CloseTcp(kLocal, peer.Port());
    EXPECT_EQ(ctr->GetConnStat(kLocal, peer.Port()), 0);
    EXPECT_EQ(ctr->serverTcpList.size(), 1u);

    // Frames handed to the client while it is down go out, in order, once it is connected again.
    for (int i = 0; i < 3; ++i) client->Send(ctr->HostToNetwork(static_cast<std::uint16_t>(i), TextPtr("q")));
    // The three frames were queued through the client itself, since the controller's SendTcp
    // refuses while there is no connection. The null receive callback leaves the earlier one in
    // place.
    EXPECT_EQ(ctr->ConnectTcp(kLocal, peer.Port(), Answer(), nullptr), client);
    ASSERT_TRUE(w.StepUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], 1);
    auto second = peer.Accept();
    ASSERT_NE(second, nullptr);
    for (int i = 0; i < 3; ++i) {
        std::uint16_t id = 99;
        Bytes payload;
        ASSERT_TRUE(second->ReadFrame(id, payload));
        EXPECT_EQ(id, i);
    }
}

TEST_F(TcpClient, TheSendQueueIsBoundedAndRefusesWithOneLogLinePerStretch) {
    test::SocketPeer peer;
    auto client = Connect(kLocal, peer.Port());
    ASSERT_NE(peer.Accept(), nullptr);
    // With the connection closed nothing drains the queue, so the counts below are exact.
    ctr->CloseTcp(kLocal, peer.Port());
    test::ScopedLimits limits({{"socketSendBytes", std::int64_t{10000}}});
    auto frame = [&](std::uint16_t id) { return ctr->HostToNetwork(id, base::MakeBytes(Bytes(4000, 7))); };
    std::vector<bool> queued;
    for (std::uint16_t i = 0; i < 4; ++i) queued.push_back(client->Send(frame(i)));
    // Each frame is 4 + 3 + 4000 = 4007 bytes. Two make 8014, and a third would bring the total to
    // 12021, over the limit of 10000, so the new frame counts towards the check. The two refusals
    // in a row share one log line.
    EXPECT_EQ(queued, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(client->Queued(), 2u);
    EXPECT_EQ(CountLogged("SocketClientTCP.Send refused: 8014 bytes already wait"), 1);

    // Once they are sent, there is room again.
    ctr->ConnectTcp(kLocal, peer.Port(), Answer(), nullptr);
    ASSERT_TRUE(w.StepUntil([&] { return answers.size() == 2; }));
    auto second = peer.Accept();
    ASSERT_NE(second, nullptr);
    for (std::uint16_t i = 0; i < 2; ++i) {
        std::uint16_t id = 99;
        Bytes payload;
        ASSERT_TRUE(second->ReadFrame(id, payload));
        EXPECT_EQ(id, i);
    }
    // Reading both frames at the peer isn't proof that the client has updated its own count, hence
    // the wait before the next send.
    ASSERT_TRUE(w.StepUntil([&] { return client->QueuedBytes() == 0; }));
    EXPECT_TRUE(ctr->SendTcp(kLocal, peer.Port(), 5, base::MakeBytes(Bytes(4000, 7))));
}

TEST_F(TcpClient, AResetDropsAPartlyReceivedFrame) {
    test::SocketPeer peer;
    Connect(kLocal, peer.Port());
    auto first = peer.Accept();
    ASSERT_NE(first, nullptr);
    // A whole frame and the start of the next in one write: once the whole one is here, the
    // start of the next has been read too.
    const Bytes partial = Frame(1, Text("never whole"));
    ASSERT_TRUE(first->Write(Cat({Frame(2, Text("whole")), Bytes(partial.begin(), partial.begin() + 8)})));
    ASSERT_TRUE(WaitFor(1));
    // Replaces the socket while 8 bytes of frame 1 are held: its length field, which announces 14,
    // and 4 bytes of the body. If they were kept, the 10 missing bytes would be taken from frame 3
    // on the new socket, and every later boundary would be wrong.
    ctr->ConnectTcp(kLocal, peer.Port(), Answer(), nullptr);
    ASSERT_TRUE(w.StepUntil([&] { return answers.size() == 2; }));
    auto second = peer.Accept();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->Write(Frame(3, Text("fresh"))));
    ASSERT_TRUE(WaitFor(2));
    w.Steps(3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].id, 3);
    EXPECT_EQ(AsText(got[1].payload), "fresh");
}

// On Linux, writing to a socket whose peer has gone raises SIGPIPE, which ends the process by
// default. The client has to turn that into an ordinary send error that the callback can report.
TEST_F(TcpClient, AFailedSendReachesTheCallbackAsMinusTwoAndThePeerGoneDoesNotEndTheProcess) {
    test::SocketPeer peer(NotReading());
    Connect(kLocal, peer.Port());
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    ExpectFailedSendReported(*conn);
}

TEST_F(TcpClient, TwoWorkersPerClientStartOnceAndDisposalEndsThemWhileBlocked) {
    test::SocketPeer peer(NotReading());
    // A worker left over from an earlier test would spoil the counts below.
    ASSERT_EQ(ThreadsNamed(SocketClientTCP::kSendWorkerName), 0);
    Connect(kLocal, peer.Port());
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    for (int round = 0; round < 2; ++round) {
        ctr->ConnectTcp(kLocal, peer.Port(), Answer(), nullptr);
        ASSERT_TRUE(w.StepUntil([&] { return answers.size() == 2u + round; }));
    }
    // Three connects in all, still one worker of each kind: workers belong to the client and not
    // to a socket.
    EXPECT_EQ(ThreadsNamed(SocketClientTCP::kSendWorkerName), 1);
    EXPECT_EQ(ThreadsNamed(SocketClientTCP::kReceiveWorkerName), 1);
    // The peer reads nothing, so the send worker blocks on this frame.
    ASSERT_TRUE(ctr->SendTcp(kLocal, peer.Port(), 7, std::make_shared<Bytes>(12 << 20, 0x33)));
    // An empty queue means that the worker has taken the 12 MiB frame and is now busy writing it;
    // disposing earlier might catch it idle.
    ASSERT_TRUE(w.StepUntil([&] { return ctr->serverTcpRct->Queued() == 0; }));
    ctr->DisposeTcp(kLocal, peer.Port());
    // Checked with no step in between, so DisposeTcp has to wake the blocked workers and see them
    // end before it returns.
    EXPECT_EQ(ThreadsNamed(SocketClientTCP::kSendWorkerName), 0);
    EXPECT_EQ(ThreadsNamed(SocketClientTCP::kReceiveWorkerName), 0);
    EXPECT_EQ(ThreadsNamed(SocketClientTCP::kIoThreadName), 0);
}

TEST_F(TcpClient, OfflineDevicesReportMinusOneWhateverTheSocket) {
    FramedGameServer server;
    Connect(kLocal, server.Port());
    // The device state overrides the socket's: sends are refused as well, yet the socket is left
    // alone and reports 1 again, without a new connect, as soon as the network is back.
    w.Engine().Device().reachability = 0;
    EXPECT_EQ(ctr->GetConnStat(kLocal, server.Port()), -1);
    EXPECT_EQ(ctr->GetConnStatRct(), -1);
    EXPECT_FALSE(ctr->SendTcpRct(1, TextPtr("x")));
    w.Engine().Device().reachability = 1;
    EXPECT_EQ(ctr->GetConnStat(kLocal, server.Port()), 1);
}

TEST_F(TcpClient, BodiesWaitingForTheMainThreadAreBoundedAndReadingResumes) {
    base::ApplyLimits(base::MakeDict({{"socketPendingBytes", std::int64_t{8192}}}));
    test::SocketPeer peer;
    auto client = Connect(kLocal, peer.Port());
    // The limits are reset as soon as the client is connected, so the client must have taken over
    // the bound of 8192 by then.
    base::ApplyLimits(nullptr);
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    Bytes burst;
    for (int i = 0; i < 64; ++i) burst = Cat({burst, Frame(static_cast<std::uint16_t>(i), Bytes(1000, 1))});
    ASSERT_TRUE(conn->Write(burst));
    // Without frames the bodies pile up to the bound and no further.
    const auto bound = 8192 + 2 * 1024;
    bool reached = false;
    // Yields instead of stepping: a step would let the main thread take bodies and lower the
    // count.
    for (int spin = 0; spin < 2000000 && !reached; ++spin) {
        reached = client->PendingBytes() >= 8192;
        std::this_thread::yield();
    }
    ASSERT_TRUE(reached);
    for (int spin = 0; spin < 20000; ++spin) {
        ASSERT_LE(client->PendingBytes(), bound);
        std::this_thread::yield();
    }
    // Holding back reads is no failure, so the connection still counts as up.
    EXPECT_EQ(ctr->GetConnStat(kLocal, peer.Port()), 1);
    // Now the frames run: each delivery frees room, reading resumes, and all 64 bodies arrive in
    // order with nothing lost to the pause.
    ASSERT_TRUE(WaitFor(64));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(got[i].id, i);
    EXPECT_EQ(client->PendingBytes(), 0);
}

// A listener whose accept queue is full lets a connect wait as long as a slow network would.
struct FullListener {
    int fd = -1, port = 0;
    std::vector<int> fillers;
    FullListener() {
        // Binding to port 0 lets the system choose a free port, which getsockname then reports.
        // The listener is made non-blocking so that the accept4 in the last test returns at once
        // when nobody is waiting.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 0);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // On Linux a backlog of 0 still admits one connection, so the first filler takes the place
        // and the second finds none. They are non-blocking because the second connect would
        // otherwise hang the constructor.
        for (int i = 0; i < 2; ++i) {
            int f = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers.push_back(f);
        }
    }
    ~FullListener() {
        for (int f : fillers) ::close(f);
        ::close(fd);
    }
};

TEST_F(TcpClient, DisposalDuringAConnectAnswersZeroOnce) {
    FullListener full;
    auto client = ctr->ConnectTcp(kLocal, full.port, Answer(), Recorder());
    w.Steps(3);
    // Guards the setup: if the connect had already finished, the rest would test a plain disposal.
    ASSERT_EQ(client->GetConnStat(), -3);
    ctr->DisposeTcp(kLocal, full.port);
    EXPECT_TRUE(client->IsDisposed());
    // The answer still arrives after the client is disposed, on a later frame, and the steps that
    // follow show that it comes only once.
    ASSERT_TRUE(w.StepUntil([&] { return !answers.empty(); }));
    w.Steps(3);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_TRUE(Logged("OnConnect:OperationAborted"));
}

TEST_F(TcpClient, ConnectingAgainDuringAnAttemptAnswersTheOldOneZeroAndStartsANewOne) {
    FullListener full;
    std::vector<int> first, second;
    // Separate vectors for the two callers show which attempt each answer belongs to.
    auto client = ctr->ConnectTcp(
        kLocal, full.port, [&](int v) { first.push_back(v); }, Recorder());
    w.Steps(3);
    ctr->ConnectTcp(
        kLocal, full.port, [&](int v) { second.push_back(v); }, nullptr);
    // Still -3, now on account of the second attempt; the first one's answer of 0 must not
    // overwrite the state.
    EXPECT_EQ(client->GetConnStat(), -3);
    ASSERT_TRUE(w.StepUntil([&] { return !first.empty(); }));
    EXPECT_EQ(first, std::vector<int>{0});
    EXPECT_TRUE(second.empty());
    // Room in the accept queue lets the new attempt through when it tries again.
    ASSERT_TRUE(w.StepUntil([&] {
        // Each poll takes one waiting connection out of the queue. The kernel repeats an
        // unanswered connect request after a delay, so it can take many frames before the new
        // attempt gets in. Accepted sockets join the fillers, which keeps them open until the
        // listener's destructor closes them.
        const int f = ::accept4(full.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (f >= 0) full.fillers.push_back(f);
        return !second.empty();
    }));
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_EQ(first, std::vector<int>{0});
}

}  // namespace
