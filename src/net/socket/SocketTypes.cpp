/*
 * Describes the socket classes to the type registry by name, so that their members can be reached
 * through it. RegisterSocketTypes is the single entry point and runs two steps once: the token and
 * client classes, then the controller with its enum and constants. Each description is a chain in
 * which a Params list follows the method it belongs to and names its arguments in order. Nothing
 * here opens a connection; the lambdas only forward to the real members when called.
 */
#include "net/socket/SocketTypes.h"

#include "base/Bind.h"
#include "net/socket/AsyncUserToken.h"
#include "net/socket/PSocketCtr.h"
#include "net/socket/SocketClientTCP_Ssl.h"

namespace PModule {

namespace {

using base::BytesPtr;
using std::string;
using Client = SocketClientTCP;
using ClientPtr = PSocketCtr::ClientPtr;
using ConnectCallback = PSocketCtr::ConnectCallback;
using ReceiveCallback = PSocketCtr::ReceiveCallback;

// Registers the token and both client classes. SocketClientTCP is described before
// SocketClientTCP_Ssl, which names it as its base. When a method's signature changes, its Params
// list must change with it, since the names are plain strings that the compiler cannot compare
// with the arguments.
void RegisterClients() {
    // The socket is shown as its descriptor number, or -1 when the token has none. A number does
    // not keep the descriptor open, unlike the handle it came from. The remaining values are bound
    // directly to the token's members.
    base::ClassBuilder<AsyncUserToken>("PModule.AsyncUserToken", base::TypeKind::Record)
        .Base<base::Object>()
        .Property("Socket", [](AsyncUserToken& t) { return t.Socket ? t.Socket->Fd() : -1; })
        .Field("MsgSizeCur", &AsyncUserToken::MsgSizeCur)
        .Field("MsgSizeMax", &AsyncUserToken::MsgSizeMax)
        .Field("BufferStart", &AsyncUserToken::BufferStart)
        .Field("BufferCur", &AsyncUserToken::BufferCur)
        .Field("Result", &AsyncUserToken::Result)
        .Method("Dispose", &AsyncUserToken::Dispose)
        .Params({});

    // The properties have getters and no setters. Connect and Send go through lambdas that take
    // their argument by value and move it on, so the callback or message is handed over without
    // another copy.
    base::ClassBuilder<Client>("PModule.SocketClientTCP", base::TypeKind::Plain)
        .Base<base::Object>()
        .Property("isDisposed", &Client::IsDisposed)
        .Property("serverIp", [](Client& c) { return c.ServerIp(); })
        .Property("serverPort", &Client::ServerPort)
        .Property("remoteEndPoint", &Client::RemoteEndPoint)
        .Property("connectingCount", &Client::ConnectingCount)
        .Method("Connect", [](Client& c, ConnectCallback callback) { c.Connect(std::move(callback)); })
        .Params({"callback"})
        .Method("Send", [](Client& c, BytesPtr message) { c.Send(std::move(message)); })
        .Params({"message"})
        .Method("GetConnStat", &Client::GetConnStat)
        .Params({})
        .Method("IsConnecting", &Client::IsConnecting)
        .Params({})
        .Method("GetSocket", &Client::GetSocket)
        .Params({})
        .Method("CloseSocket", &Client::CloseSocket)
        .Params({})
        .Method("ResetSocket", &Client::ResetSocket)
        .Params({})
        .Method("Dispose", &Client::Dispose)
        .Params({});

    // Adds only the server name methods; the rest of the client's members are described on the
    // base named here.
    base::ClassBuilder<SocketClientTCP_Ssl>("PModule.SocketClientTCP_Ssl", base::TypeKind::Plain)
        .Base<Client>()
        .Method("SetServerName", &SocketClientTCP_Ssl::SetServerName)
        .Params({"name"})
        .Method("GetServerName", &SocketClientTCP_Ssl::GetServerName)
        .Params({});
}

// Registers the connection result enum first, then the controller class itself.
void RegisterController() {
    using C = PSocketCtr;
    // The numbers are written out by hand, so a change to the C++ enum must be repeated here.
    // Success is the only positive value and HostErr is 0: a test for nonzero would take NetErr,
    // which is -1, for a success.
    base::RegisterEnum<C::ConnType>(
        "PModule.PSocketCtr.ConnType",
        {{"Connecting", -3}, {"ServerErr", -2}, {"NetErr", -1}, {"HostErr", 0}, {"Success", 1}});

    // StaticField below is given the addresses of these three. Static storage keeps the addresses
    // valid after this function returns, which ordinary locals would not.
    static const int headerSize = C::MessageHeaderSize;
    static const int protoIdSize = C::MessageProtoIdSize;
    static const int cfgSize = C::MessageCfgSize;
    // CloseTcp and DisposeTcp are each registered twice, once for an address and port and once for
    // a client; the lambdas' argument types pick the C++ overload. The lambda getters return by
    // value, so a caller receives a copy of serverTcpList and not a reference into the controller.
    // Of the lambda properties, only receiveCallback has a setter. NetworkToHost and
    // ResolveHostNameToIP take protoId and af by reference, so those arguments can carry a result
    // back.
    base::ClassBuilder<C>("PModule.PSocketCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Property("serverTcpList", [](C& c) { return c.serverTcpList; })
        .Property("serverTcpRct", [](C& c) { return c.serverTcpRct; })
        .Field("kcpUpdateId", &C::kcpUpdateId)
        .Property(
            "receiveCallback", [](C& c) { return c.receiveCallback; },
            [](C& c, ReceiveCallback cb) { c.receiveCallback = std::move(cb); })
        .StaticField("MessageHeaderSize", &headerSize)
        .StaticField("MessageProtoIdSize", &protoIdSize)
        .StaticField("MessageCfgSize", &cfgSize)
        .Field("zipSupport", &C::zipSupport)
        .Method("ConnectTcp",
                [](C& c, string ip, int port, ConnectCallback connCb, ReceiveCallback callback) {
                    // The callbacks arrive by value and are moved on; ip is passed from the
                    // lambda's own copy.
                    return c.ConnectTcp(ip, port, std::move(connCb), std::move(callback));
                })
        .Params({"ip", "port", "connCb", "callback"})
        .Method("ConnectTcpSsl",
                [](C& c, string ip, int port, string serverName, ConnectCallback connCb,
                   ReceiveCallback callback) {
                    // serverName stands between the port and the callbacks, and the Params list
                    // below keeps the same order.
                    return c.ConnectTcpSsl(ip, port, serverName, std::move(connCb), std::move(callback));
                })
        .Params({"ip", "port", "serverName", "connCb", "callback"})
        .Method("SendTcp", [](C& c, string ip, int port, std::uint16_t protoId,
                              BytesPtr msg) { return c.SendTcp(ip, port, protoId, msg); })
        .Params({"ip", "port", "protoId", "msg"})
        .Method("SendTcpRct",
                [](C& c, std::uint16_t protoId, BytesPtr msg) { return c.SendTcpRct(protoId, msg); })
        .Params({"protoId", "msg"})
        .Method("GetConnStat", [](C& c, string ip, int port) { return c.GetConnStat(ip, port); })
        .Params({"ip", "port"})
        .Method("GetConnStatRct", &C::GetConnStatRct)
        .Params({})
        .Method("CloseTcp", [](C& c, string ip, int port) { c.CloseTcp(ip, port); })
        .Params({"ip", "port"})
        .Method("CloseTcp", [](C& c, ClientPtr bdl) { c.CloseTcp(bdl); })
        .Params({"bdl"})
        .Method("CloseTcpRct", &C::CloseTcpRct)
        .Params({})
        .Method("DisposeTcp", [](C& c, string ip, int port) { c.DisposeTcp(ip, port); })
        .Params({"ip", "port"})
        .Method("DisposeTcp", [](C& c, ClientPtr bdl) { c.DisposeTcp(bdl); })
        .Params({"bdl"})
        .Method("DisposeTcpRct", &C::DisposeTcpRct)
        .Params({})
        .Method("DisposeTcpAll", &C::DisposeTcpAll)
        .Params({})
        .Method("SetCallback", [](C& c, ReceiveCallback callback) { c.SetCallback(std::move(callback)); })
        .Params({"callback"})
        .Method("ReceiveMessage", [](C& c, BytesPtr message) { c.ReceiveMessage(message); })
        .Params({"message"})
        .Method("CommitCallback", [](C& c, int flag, BytesPtr msg) { c.CommitCallback(flag, msg); })
        .Params({"flag", "msg"})
        .Method("SetZipSupport", &C::SetZipSupport)
        .Params({"isSupport"})
        .Method("HostToNetwork",
                [](C& c, std::uint16_t protoId, BytesPtr msg) { return c.HostToNetwork(protoId, msg); })
        .Params({"protoId", "msg"})
        .Method("NetworkToHost", [](C& c, BytesPtr message,
                                    std::uint16_t& protoId) { return c.NetworkToHost(message, protoId); })
        .Params({"message", "protoId"})
        .Method("DisposeUdp", &C::DisposeUdp)
        .Params({})
        .Method("DisposeKcp", &C::DisposeKcp)
        .Params({})
        .Method("Dispose", &C::Dispose)
        .Params({})
        .Method("OnDestroySlt", &C::OnDestroySlt)
        .Params({})
        .Static("ResolveHostNameToIP", [](string host, int& af) { return C::ResolveHostNameToIP(host, af); })
        .Params({"host", "af"})
        .Static("Dns2Ip", [](string host, int type, int isLocal) { return C::Dns2Ip(host, type, isLocal); })
        .Params({"host", "type", "isLocal"})
        .Method("ReadSocketData", [](C& c, string ip, int port,
                                     string requestData) { c.ReadSocketData(ip, port, requestData); })
        .Params({"ip", "port", "requestData"});
}

}  // namespace

// Safe to call repeatedly in sequence: later calls return without registering again. The flag is a
// plain bool without a lock, so calls must not overlap on different threads.
void RegisterSocketTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made during registration returns at once. If a registration
    // throws, the flag stays set and a later call does not try again.
    done = true;
    // The client classes come before the controller, whose methods take and return clients.
    RegisterClients();
    RegisterController();
}

}  // namespace PModule
