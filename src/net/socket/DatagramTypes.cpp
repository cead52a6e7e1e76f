/*
 * Describes the datagram classes and enumerations to the type registry, under the names by which
 * they are looked up there. Small lambdas adapt members where a plain pointer would not do: they
 * move callbacks on, put an empty body in place of a null one or turn a result into a bool. The
 * socket controller gets its datagram members here too.
 */
#include "net/socket/DatagramTypes.h"

#include "base/Bind.h"
#include "net/socket/KcpClient.h"
#include "net/socket/PSocketCtr.h"
#include "net/socket/SocketClientUDP.h"

namespace PModule {

void RegisterDatagramTypes() {
    // Set before the work starts, so a second call returns at once and nothing is registered
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<KcpChannel>("PModule.KcpChannel", {{"Reliable", 1}, {"Unreliable", 2}});
    // These numbers follow the order of KcpErrorName's table, which is indexed by value: 2 is
    // Congestion in both. Change the two together.
    base::RegisterEnum<KcpError>("PModule.KcpError", {{"DnsResolve", 0},
                                                      {"Timeout", 1},
                                                      {"Congestion", 2},
                                                      {"InvalidReceive", 3},
                                                      {"InvalidSend", 4},
                                                      {"ConnectionClosed", 5},
                                                      {"Unexpected", 6}});

    using SocketAsyncClient::SocketClientUDP;
    // Params names a method's arguments in order, leaving out the object the lambda takes first; a
    // changed signature needs its list changed too.
    base::ClassBuilder<SocketClientUDP>("PModule.SocketClientUDP", base::TypeKind::Plain)
        .Base<base::Object>()
        .Property("isDisposed", [](SocketClientUDP& c) { return c.IsDisposed(); })
        .Method("Send", [](SocketClientUDP& c, std::string ip, int port,
                           base::BytesPtr message) { c.Send(ip, port, message); })
        .Params({"ip", "port", "message"})
        .Method("Dispose", &SocketClientUDP::Dispose)
        .Params({});

    // What a ConnectKcp caller holds: the connection it may tick before it is established.
    base::ClassBuilder<KcpClient>("PModule.KcpClient", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Property("Connected", &KcpClient::Connected)
        .Method("Connect", &KcpClient::Connect)
        .Params({"host", "port"})
        .Method("Send",
                [](KcpClient& c, base::BytesPtr message, KcpChannel channel) {
                    // Stands in for a null message, which is then sent with no bytes.
                    base::Bytes none;
                    // False covers three outcomes: not connected, too large, and congestion, of
                    // which only the last also ends the connection.
                    return c.Send(message ? *message : none, channel) == KcpClient::SendResult::Sent;
                })
        .Params({"message", "channel"})
        .Method("Tick", &KcpClient::Tick)
        .Params({})
        .Method("Disconnect", &KcpClient::Disconnect)
        .Params({});

    // The controller's datagram operations, added to its registration.
    using C = PSocketCtr;
    using std::string;
    base::ClassBuilder<C>("PModule.PSocketCtr", base::TypeKind::Singleton)
        .Property("serverUdp", [](C& c) { return c.serverUdp; })
        .Property("serverKcp", [](C& c) { return c.serverKcp; })
        .Method("SendUdp",
                [](C& c, string ip, int port, std::uint16_t protoId, base::BytesPtr msg,
                   C::ReceiveCallback callback) {
                    // A null msg goes through as it is, unlike in KcpClient's Send above.
                    return c.SendUdp(ip, port, protoId, msg, std::move(callback));
                })
        .Params({"ip", "port", "protoId", "msg", "callback"})
        .Method(
            "ConnectKcp",
            [](C& c, string ip, std::uint16_t port, C::ConnectCallback connCb, C::ReceiveCallback callback) {
                return c.ConnectKcp(ip, port, std::move(connCb), std::move(callback));
            })
        .Params({"ip", "port", "connCb", "callback"})
        .Method("SendKcp", [](C& c, std::uint16_t protoId, base::BytesPtr msg,
                              KcpChannel channel) { return c.SendKcp(protoId, msg, channel); })
        .Params({"protoId", "msg", "channel"})
        .Method("IsConnectedKcp", &C::IsConnectedKcp)
        .Params({});
}

}  // namespace PModule
