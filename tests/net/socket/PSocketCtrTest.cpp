/*
 * Checks the socket controller itself: how it frames and decodes bodies, which callback they
 * reach, how its table of TCP clients is keyed and emptied, how host names are resolved, and how
 * scripts call all of this through the type registry. The fixture's Connect, Answer and Recorder
 * helpers fill answers with connect results and got with received bodies. Tests that need a server
 * step the world until those vectors change, while the framing and callback tests call the
 * controller directly and see the result at once.
 */
#include "FramedGameServer.h"
#include "SocketTestSupport.h"
#include "base/TypeRegistry.h"
#include "net/NetTypes.h"
#include "net/socket/SocketError.h"
#include "res/codec/CodecError.h"

namespace {

using namespace nettest;
using PModule::PSocketCtr;
using servers::FramedGameServer;

const std::string kLocal = "127.0.0.1";

struct SocketCtr : SocketFixture {};

TEST_F(SocketCtr, FramesFollowTheCompressionSwitch) {
    const auto five = TextPtr("ABCDE");
    EXPECT_TRUE(ctr->zipSupport);
    // The length is big-endian and leaves out its own 4 bytes: 2 for the id 0x0102, 1 for flags
    // and 5 for the text make 8. A null payload, as in the next check, still gives a whole frame,
    // of length 3.
    EXPECT_EQ(*ctr->HostToNetwork(0x0102, five), Cat({Bytes{0, 0, 0, 8, 1, 2, 0}, Text("ABCDE")}));
    EXPECT_EQ(*ctr->HostToNetwork(7, nullptr), (Bytes{0, 0, 0, 3, 0, 7, 0}));
    std::uint16_t id = 99;
    // A null body is no error: the result is null and the id is overwritten with 0, so the 99 set
    // above doesn't survive.
    EXPECT_EQ(ctr->NetworkToHost(nullptr, id), nullptr);
    EXPECT_EQ(id, 0);
    // Two bytes hold an id but no flags byte, which is too short while compression support is on.
    EXPECT_THROW(ctr->NetworkToHost(std::make_shared<Bytes>(Bytes{0, 42}), id), PModule::CodecError);

    ctr->SetZipSupport(false);
    // With the switch off there is no flags byte, so the same payload gives length 7 and, on the
    // way in, the payload starts right after the id. Both ends must therefore agree on the switch.
    EXPECT_EQ(*ctr->HostToNetwork(0x0102, five), Cat({Bytes{0, 0, 0, 7, 1, 2}, Text("ABCDE")}));
    EXPECT_EQ(*ctr->NetworkToHost(std::make_shared<Bytes>(Bytes{0x00, 0x2A, 0x41, 0x42}), id), Text("AB"));
    EXPECT_EQ(id, 42);
}

TEST_F(SocketCtr, TheReceiveCallbackGetsDecodedBodiesAndCommittedFlags) {
    const auto body = std::make_shared<Bytes>(Cat({Bytes{0xFF, 0xFF, 0}, Text("hi")}));
    ctr->ReceiveMessage(body);  // no callback yet: nothing happens, nothing fails
    // Too short to decode, yet harmless here.
    ctr->ReceiveMessage(std::make_shared<Bytes>(Bytes{1}));
    ctr->SetCallback(Recorder());
    ctr->SetCallback(nullptr);  // ignored
    ctr->ReceiveMessage(body);
    // A committed flag is passed on as it is. Without a body the callback gets id 0 and no
    // payload; with one, as in the next call, the id is decoded from it, here 0xFFFF or 65535.
    ctr->CommitCallback(-2, nullptr);
    ctr->CommitCallback(5, body);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].flag, 1);
    EXPECT_EQ(got[0].id, 65535);
    EXPECT_EQ(AsText(got[0].payload), "hi");
    EXPECT_EQ(got[1].flag, -2);
    EXPECT_FALSE(got[1].hasPayload);
    EXPECT_EQ(got[1].id, 0);
    EXPECT_EQ(got[2].flag, 5);
    EXPECT_EQ(got[2].id, 65535);
}

TEST_F(SocketCtr, BodiesFromTransportsReachTheRegistrysControllerOrAreDropped) {
    ctr->SetCallback(Recorder());
    std::deque<BytesPtr> bodies = {std::make_shared<Bytes>(Bytes{0, 1, 0, 'a'}),
                                   std::make_shared<Bytes>(Bytes{9}),
                                   std::make_shared<Bytes>(Bytes{0, 2, 0, 'b'})};
    // The result is the total size of the bodies taken, 4 + 1 + 4 = 9, so the one-byte body counts
    // although it fails to decode. Its failure is logged and doesn't stop the body behind it.
    EXPECT_EQ(PSocketCtr::DeliverBodies(bodies), 9);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].id, 2);
    EXPECT_EQ(CountLogged("PSocketCtr.ReceiveMessage error:"), 1);

    // While the registry makes no controllers (the game is quitting) there is nobody to tell.
    PModule::PSltCtr::DestroySltAll();
    std::deque<BytesPtr> late = {std::make_shared<Bytes>(Bytes{0, 3, 0})};
    // The size is still reported when nobody receives the body.
    EXPECT_EQ(PSocketCtr::DeliverBodies(late), 3);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(SocketCtr, TheTableKeysClientsByAddressAndPortAndKeepsTheFirstCallback) {
    FramedGameServer a, b;
    std::vector<int> secondCallback;
    auto first = Connect(kLocal, a.Port());
    EXPECT_EQ(ctr->serverTcpRct, first);
    // The key is the host as the caller wrote it, a colon and the port.
    EXPECT_EQ(ctr->serverTcpList.count(kLocal + ":" + std::to_string(a.Port())), 1u);
    auto toB = Connect(kLocal, b.Port());
    // Connecting A again reuses its client with a new socket; neither the newest client nor
    // the receive callback changes.
    auto again = ctr->ConnectTcp(kLocal, a.Port(), Answer(),
                                 [&](int f, BytesPtr, std::uint16_t) { secondCallback.push_back(f); });
    EXPECT_EQ(again, first);
    ASSERT_TRUE(w.StepUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(ctr->serverTcpList.size(), 2u);
    EXPECT_EQ(ctr->serverTcpRct, toB);
    // A second accepted connection proves that the reused client really opened a new socket.
    EXPECT_TRUE(w.StepUntil([&] { return a.Accepted() == 2; }));
    ASSERT_TRUE(ctr->SendTcp(kLocal, a.Port(), 3, TextPtr("to a")));
    ASSERT_TRUE(WaitFor(1));
    // The body arrives through the recorder given with the first connect; the callback passed with
    // the second one stays unused.
    EXPECT_EQ(AsText(got[0].payload), "to a");
    EXPECT_TRUE(secondCallback.empty());
}

TEST_F(SocketCtr, SendsGoOnlyToConnectedClientsWhicheverIsNewest) {
    FramedGameServer server;
    // A refused connect still makes its client the newest one, which is what sets the two send
    // calls below apart.
    const int refused = test::SocketPeer::RefusedPort();
    Connect(kLocal, server.Port());
    Connect(kLocal, refused);  // the newest client, never connected
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_TRUE(ctr->SendTcp(kLocal, server.Port(), 1, TextPtr("x")));
    // There is no fallback to an older client that is connected: this call fails while the
    // addressed send above succeeds.
    EXPECT_FALSE(ctr->SendTcpRct(1, TextPtr("x")));
    // Nothing was ever connected at port 1, so the send finds no client. An unknown address
    // likewise reports state 0, the same value as a client that isn't connected.
    EXPECT_FALSE(ctr->SendTcp(kLocal, 1, 1, TextPtr("x")));
    EXPECT_EQ(ctr->GetConnStat("10.0.0.5", 7001), 0);
    EXPECT_EQ(ctr->GetConnStatRct(), 0);
}

TEST_F(SocketCtr, DisposingRemovesClientsAndForgetsTheNewest) {
    FramedGameServer server, other;
    auto a = Connect(kLocal, server.Port());
    auto b = Connect(kLocal, other.Port());
    ctr->DisposeTcpRct();
    EXPECT_TRUE(b->IsDisposed());
    EXPECT_EQ(ctr->serverTcpRct, nullptr);
    EXPECT_EQ(ctr->GetConnStatRct(), 0);
    EXPECT_FALSE(ctr->SendTcpRct(1, TextPtr("x")));
    // Only the newest client's entry is gone. The older client isn't promoted in its place, so the
    // calls without an address have no target until the next connect.
    EXPECT_EQ(ctr->serverTcpList.size(), 1u);

    // A client that no entry holds is left alone; the entry's own client is disposed.
    auto stranger = std::make_shared<PModule::SocketClientTCP>(kLocal, server.Port());
    // The stranger has the same address and port as a, so a match by key would hit the wrong
    // client; the object itself has to match.
    ctr->DisposeTcp(stranger);
    EXPECT_FALSE(stranger->IsDisposed());
    // Closing ends the connection but leaves the client undisposed; disposing then also removes
    // the entry.
    ctr->CloseTcp(a);
    EXPECT_EQ(ctr->GetConnStat(kLocal, server.Port()), 0);
    ctr->DisposeTcp(a);
    EXPECT_TRUE(a->IsDisposed());
    EXPECT_TRUE(ctr->serverTcpList.empty());
    // With no newest client left, and for a null client, these calls do nothing.
    ctr->CloseTcpRct();
    ctr->DisposeTcpRct();
    ctr->CloseTcp(nullptr);
}

TEST_F(SocketCtr, TheControllersReleaseDisposesEveryClient) {
    FramedGameServer server;
    auto a = Connect(kLocal, server.Port());
    // Same server but another spelling of the host, hence a second key and a second client to
    // release.
    auto b = Connect("localhost", server.Port());
    ctr->OnDestroySlt();
    EXPECT_TRUE(a->IsDisposed());
    EXPECT_TRUE(b->IsDisposed());
    EXPECT_TRUE(ctr->serverTcpList.empty());
    EXPECT_EQ(ctr->serverTcpRct, nullptr);
}

TEST_F(SocketCtr, HostNamesResolveWithTheScriptsFamilyNumbers) {
    int af = 0;
    EXPECT_EQ(PSocketCtr::ResolveHostNameToIP("127.0.0.1", af), "127.0.0.1");
    // The family numbers are fixed values, 2 for IPv4 and 23 for IPv6 as in .NET, and not the
    // platform's own constants: on Linux AF_INET6 is 10. A name that doesn't resolve gives an
    // empty string and -1 instead of an exception.
    EXPECT_EQ(af, 2);
    EXPECT_EQ(PSocketCtr::ResolveHostNameToIP("localhost", af), "127.0.0.1");
    EXPECT_EQ(af, 2);
    EXPECT_EQ(PSocketCtr::ResolveHostNameToIP("2001:db8::1", af), "2001:0db8:0000:0000:0000:0000:0000:0001");
    EXPECT_EQ(af, 23);
    EXPECT_EQ(PSocketCtr::ResolveHostNameToIP("no-such-host.invalid", af), "");
    EXPECT_EQ(af, -1);

    struct Case {
        const char* host;
        int type;
        const char* want;
    } cases[] = {
        {"localhost", 1, "127.0.0.1"},     {"localhost", 0, "localhost"},
        {"2001:db8::1", 2, "2001:db8::1"}, {"2001:db8::1", 3, "2001:db8::1"},
        {"2001:db8::1", 1, "2001:db8::1"}, {"10.0.0.5", 3, "10.0.0.5"},
    };
    // Only type 1 turns localhost into an address here, and type 0 returns the name. Literal
    // addresses come back as written for the types listed, so the IPv6 one isn't expanded as
    // ResolveHostNameToIP does.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " type " + std::to_string(c.type));
        EXPECT_EQ(PSocketCtr::Dns2Ip(c.host, c.type, 0), c.want);
    }
    // Type 0 would return the name unchanged, yet a name that cannot be resolved still throws.
    EXPECT_THROW(PSocketCtr::Dns2Ip("no-such-host.invalid", 0, 0), PModule::SocketError);
}

TEST_F(SocketCtr, ReadSocketDataSendsALittleEndianLengthAndPrintsTheAnswer) {
    test::SocketPeer peer;
    ctr->ReadSocketData(kLocal, peer.Port(), "h\xC3\xA9llo");
    auto conn = peer.Accept();
    ASSERT_NE(conn, nullptr);
    // The prefix counts UTF-8 bytes, not characters: the accented letter takes two, so five
    // characters give 6. Its byte order is the reverse of the one HostToNetwork uses.
    EXPECT_EQ(conn->Read(10), Cat({Bytes{6, 0, 0, 0}, Text("h\xC3\xA9llo")}));
    EXPECT_TRUE(Logged("haha no equal 222 6     6"));
    ASSERT_TRUE(conn->Write(Text("pong")));
    ASSERT_TRUE(w.StepUntil([&] { return Logged("response:pong"); }));
    // The exchange closes its socket once the answer is in.
    EXPECT_TRUE(conn->WaitClosed());

    ctr->ReadSocketData(kLocal, test::SocketPeer::RefusedPort(), "x");
    // Checked without stepping: a refused connect must be logged by the time the call returns.
    EXPECT_TRUE(Logged("Socket connect fail.\r\nConnection refused"));
}

TEST_F(SocketCtr, ScriptsReachTheControllerAndItsClientsThroughTheRegistry) {
    PModule::RegisterNetTypes();
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* t = reg.FindByFullName("PModule.PSocketCtr");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, base::TypeKind::Singleton);
    for (const char* name : {"PModule.SocketClientTCP", "PModule.SocketClientTCP_Ssl",
                             "PModule.AsyncUserToken", "PModule.PSocketCtr.ConnType"})
        EXPECT_TRUE(reg.FindByFullName(name)) << name;
    // Every parameter of the registered methods must carry a name.
    for (const auto& m : t->methods)
        for (const auto& p : m->params) EXPECT_FALSE(p.name.empty()) << m->name;

    const base::Value self(std::static_pointer_cast<base::Object>(ctr));
    // Calls a method the way a script would: the overload is picked by the arguments, and a static
    // method gets an empty self. The arguments are taken by value and returned with the result,
    // because out parameters are written back into them; a name with no match throws and so fails
    // the test.
    auto call = [&](const char* name, std::vector<base::Value> args) {
        auto m = base::SelectOverload(
            t->FindMethods(name, base::Bind::Instance | base::Bind::Static | base::Bind::Public), args);
        if (!m) throw std::runtime_error(std::string("no overload of ") + name);
        base::Value r = m->Invoke(m->isStatic ? base::Value() : self, std::span<base::Value>(args));
        return std::make_pair(r, args);
    };
    auto [payload, out] = call("NetworkToHost", {std::make_shared<Bytes>(Bytes{0, 9, 0, 0x41}), 0});
    EXPECT_EQ(payload.AsBytes()->size(), 1u);
    // The 0 passed in second place has been replaced by the decoded id.
    EXPECT_EQ(out[1].AsInt(), 9);
    auto [ip, outAf] = call("ResolveHostNameToIP", {"127.0.0.1", 0});
    EXPECT_EQ(ip.AsString(), "127.0.0.1");
    EXPECT_EQ(outAf[1].AsInt(), 2);

    // A script callback receives (flag, payload, id) as values.
    std::vector<base::Value> seen;
    // The arguments are copied out because the span is only lent for the duration of the call.
    call("SetCallback", {base::Value(base::MakeFunction([&](std::span<const base::Value> a) {
             seen.assign(a.begin(), a.end());
             return base::Value();
         }))});
    ctr->CommitCallback(-2, nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].AsInt(), -2);
    EXPECT_TRUE(seen[1].IsNull());
    EXPECT_EQ(seen[2].AsInt(), 0);

    FramedGameServer server;
    // Empty values stand for both callbacks, so the test learns of the connection by polling the
    // state.
    auto [client, none] = call("ConnectTcp", {kLocal, server.Port(), base::Value(), base::Value()});
    EXPECT_TRUE(client.As<PModule::SocketClientTCP>());
    ASSERT_TRUE(w.StepUntil([&] { return call("GetConnStatRct", {}).first.AsInt() == 1; }));
    EXPECT_EQ(call("GetConnStat", {kLocal, server.Port()}).first.AsInt(), 1);
    // The single client argument selects the overload that takes a client, not the one that takes
    // a host and port.
    call("DisposeTcp", {client});
    EXPECT_TRUE(ctr->serverTcpList.empty());
}

}  // namespace
