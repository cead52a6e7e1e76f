#include "FramedGameServer.h"
#include "LoopbackCerts.h"
#include "SocketTestSupport.h"
#include "net/socket/SocketClientTCP_Ssl.h"
#include "net/socket/SocketError.h"

namespace {

using namespace nettest;
using PModule::SocketClientTCP_Ssl;
using servers::CertAndKey;
using servers::FramedGameServer;
using servers::LoopbackCerts;

const std::string kLocal = "127.0.0.1";

// A CA and the leaves it signs, made once: one for 127.0.0.1 and "localhost", one for another
// name, one that has expired; and a leaf of a CA nobody trusts.
struct Pki {
    CertAndKey ca = LoopbackCerts::MakeCa("PModule Test CA");
    CertAndKey good = LoopbackCerts::MakeLeaf(ca, "localhost", {"localhost"}, {"127.0.0.1"});
    CertAndKey otherName = LoopbackCerts::MakeLeaf(ca, "other.example", {"other.example"}, {});
    CertAndKey expired = LoopbackCerts::MakeLeaf(ca, "localhost", {"localhost"}, {"127.0.0.1"}, -30, -1);
    CertAndKey stranger = LoopbackCerts::MakeLeaf(LoopbackCerts::MakeCa("Unknown CA"), "localhost",
                                                  {"localhost"}, {"127.0.0.1"});
};
const Pki& Certs() {
    static const Pki pki;
    return pki;
}

FramedGameServer::Options Tls(const CertAndKey& leaf) {
    FramedGameServer::Options o;
    o.certPem = leaf.certPem;
    o.keyPem = leaf.keyPem;
    return o;
}
test::SocketPeer::Options PeerTls(const CertAndKey& leaf) {
    test::SocketPeer::Options o;
    o.certPem = leaf.certPem;
    o.keyPem = leaf.keyPem;
    return o;
}

struct TlsClient : SocketFixture {
    test::TempDir dir;
    TlsClient() {
        test::WriteFile(dir / "ca.pem", Certs().ca.certPem);
        TrustTestCa(true);
    }
    void TrustTestCa(bool trust) {
        w.Engine().SetSettings(trust ? base::MakeDict({{"tlsCAFile", dir / "ca.pem"}}) : base::MakeDict());
    }
    PModule::PSocketCtr::ClientPtr ConnectTls(int port, const std::string& serverName) {
        const std::size_t before = answers.size();
        auto c = ctr->ConnectTcpSsl(kLocal, port, serverName, Answer(), Recorder());
        EXPECT_TRUE(w.StepUntil([&] { return answers.size() > before; }));
        return c;
    }
};

TEST_F(TlsClient, ConnectsWhenTheCertificateCarriesTheServerNameOrTheAddress) {
    FramedGameServer server(Tls(Certs().good));
    for (const char* name : {"localhost", "", "127.0.0.1"}) {
        SCOPED_TRACE(std::string("server name '") + name + "'");
        got.clear();
        auto client = ConnectTls(server.Port(), name);
        ASSERT_EQ(answers.back(), 1);
        EXPECT_NE(dynamic_cast<SocketClientTCP_Ssl*>(client.get()), nullptr);
        EXPECT_EQ(ctr->GetConnStat(kLocal, server.Port()), 1);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(ctr->SendTcpRct(static_cast<std::uint16_t>(i), TextPtr("secret")));
        ASSERT_TRUE(WaitFor(3));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].id, i);
            EXPECT_EQ(AsText(got[i].payload), "secret");
        }
        ctr->DisposeTcpAll();
    }
}

TEST_F(TlsClient, CertificatesThatFailTheChecksAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        const CertAndKey& leaf;
        const char* serverName;
        bool trusted;
        const char* reason;
    } cases[] = {
        {"another name", Certs().otherName, "localhost", true, "Certificate error: hostname mismatch"},
        {"another address", Certs().otherName, "", true, "Certificate error: IP address mismatch"},
        {"expired", Certs().expired, "localhost", true, "Certificate error: certificate has expired"},
        {"unknown CA", Certs().stranger, "localhost", true, "Certificate error: unable to get local issuer"},
        {"no CA setting", Certs().good, "localhost", false, "Certificate error: unable to get local issuer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrustTestCa(c.trusted);
        console.Clear();
        FramedGameServer server(Tls(c.leaf));
        ConnectTls(server.Port(), c.serverName);
        EXPECT_EQ(answers.back(), 0);
        const auto lines = console.Lines();
        auto at = [&](const std::string& start) {
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
            return -1;
        };
        const int cert = at(c.reason), exception = at("Exception: "),
                  failed = at("Authentication failed - closing the connection.");
        EXPECT_GE(cert, 0) << console.Text();
        EXPECT_GT(exception, cert);
        EXPECT_GT(failed, exception);
        EXPECT_EQ(ctr->GetConnStat(kLocal, server.Port()), 0);
        EXPECT_EQ(ctr->serverTcpRct->GetSocket(), -1);
        ctr->DisposeTcpAll();
    }
}

TEST_F(TlsClient, APeerThatDoesNotSpeakTlsIsRefused) {
    test::SocketPeer peer;
    auto client = ctr->ConnectTcpSsl(kLocal, peer.Port(), "localhost", Answer(), Recorder());
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    ASSERT_TRUE(conn->Write(Frame(1, Text("plain frame, no TLS here"))));
    ASSERT_TRUE(w.StepUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_TRUE(Logged("Exception: "));
    EXPECT_TRUE(Logged("Authentication failed - closing the connection."));
    EXPECT_TRUE(conn->WaitClosed());
    EXPECT_TRUE(got.empty());
}

TEST_F(TlsClient, DisposalDuringTheNegotiationAnswersZeroOnce) {
    test::SocketPeer peer;  // accepts, then never answers the client's greeting
    auto client = ctr->ConnectTcpSsl(kLocal, peer.Port(), "localhost", Answer(), Recorder());
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    ASSERT_EQ(conn->Read(5).size(), 5u);  // the greeting has begun
    EXPECT_EQ(client->GetConnStat(), -3);
    ctr->DisposeTcp(client);
    EXPECT_TRUE(client->IsDisposed());
    ASSERT_TRUE(w.StepUntil([&] { return !answers.empty(); }));
    w.Steps(3);
    EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(TlsClient, TheEndOfTheStreamGoesToTheConsoleAndClosingWorksInEveryState) {
    test::SocketPeer peer(PeerTls(Certs().good));
    auto client = ConnectTls(peer.Port(), "localhost");
    ASSERT_EQ(answers.back(), 1);
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    ASSERT_TRUE(conn->Write(Frame(4, Text("bye"))));
    ASSERT_TRUE(WaitFor(1));
    conn->Close();
    ASSERT_TRUE(w.StepUntil([&] { return client->GetConnStat() == -2; }));
    // Straight to the console: no time stamp in front.
    EXPECT_EQ(CountLogged("ProcessReceive ResetSocket e.BytesTransferred:0  e.SocketError :Success"), 1);
    bool bare = false;
    for (const auto& l : console.Lines()) bare |= l.rfind("ProcessReceive ResetSocket", 0) == 0;
    EXPECT_TRUE(bare);
    // The server closed its side: closing still releases the socket.
    client->CloseSocket();
    EXPECT_EQ(client->GetConnStat(), 0);
    EXPECT_EQ(client->GetSocket(), -1);
    client->CloseSocket();
    EXPECT_EQ(client->GetConnStat(), 0);
}

TEST_F(TlsClient, AFailedWriteIsReportedAsMinusTwo) {
    auto options = PeerTls(Certs().good);
    options.receiveBuffer = 4096;
    test::SocketPeer peer(options);
    auto client = ConnectTls(peer.Port(), "localhost");
    ASSERT_EQ(answers.back(), 1);
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    ExpectFailedSendReported(*conn);
}

TEST_F(TlsClient, EveryThousandthBodyOfTheProcessWritesOneStatisticsLine) {
    test::SocketPeer peer(PeerTls(Certs().good));
    ConnectTls(peer.Port(), "localhost");
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    const std::int64_t before = SocketClientTCP_Ssl::ReceivedCount();
    const std::int64_t next = (before / 1000 + 1) * 1000;
    const Bytes ping = Frame(1, Text("ping"));
    Bytes burst;
    for (std::int64_t i = before; i < next - 1; ++i) burst.insert(burst.end(), ping.begin(), ping.end());
    ASSERT_TRUE(conn->Write(burst));
    ASSERT_TRUE(WaitFor(static_cast<std::size_t>(next - 1 - before)));
    w.Steps(3);
    EXPECT_FALSE(Logged("received reply message")) << console.Text();
    ASSERT_TRUE(conn->Write(Cat({ping, ping})));
    ASSERT_TRUE(WaitFor(static_cast<std::size_t>(next + 1 - before)));
    ASSERT_TRUE(w.StepUntil([&] { return SocketClientTCP_Ssl::ReceivedCount() == next + 1; }));
    EXPECT_EQ(CountLogged("received reply message"), 1);
    EXPECT_TRUE(Logged("received reply message, length:7, count:" + std::to_string(next) + ", timeSpent:"));
}

TEST_F(TlsClient, PlainAndTlsClientsDoNotShareAKey) {
    FramedGameServer server;
    Connect(kLocal, server.Port());
    EXPECT_THROW(ctr->ConnectTcpSsl(kLocal, server.Port(), "", Answer(), Recorder()), PModule::SocketError);
    FramedGameServer tls(Tls(Certs().good));
    ConnectTls(tls.Port(), "localhost");
    EXPECT_THROW(ctr->ConnectTcp(kLocal, tls.Port(), Answer(), Recorder()), PModule::SocketError);
    EXPECT_EQ(ctr->serverTcpList.size(), 2u);
    // A TLS client takes addresses only.
    EXPECT_THROW(ctr->ConnectTcpSsl("localhost", tls.Port(), "localhost", Answer(), Recorder()),
                 PModule::SocketError);
}

}  // namespace
