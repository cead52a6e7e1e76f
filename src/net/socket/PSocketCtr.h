#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/Value.h"
#include "core/PSlt.h"
#include "net/socket/KcpClient.h"
#include "net/socket/SocketClientTCP.h"
#include "net/socket/SocketClientUDP.h"

namespace PModule {

// The scripts' door to socket connections: TCP and TLS clients in a table keyed "ip:port", the
// frame codec, and the shared receive callback, which runs on the main thread with (1, payload,
// id) per incoming body and (-2, null, 0) per failed send. No timers, heartbeats or automatic
// reconnection: when to connect again is the scripts' choice. Main thread only.
class PSocketCtr : public PSlt {
public:
    using ReceiveCallback = std::function<void(int flag, base::BytesPtr payload, std::uint16_t protoId)>;
    using ConnectCallback = std::function<void(int)>;
    using ClientPtr = std::shared_ptr<SocketClientTCP>;

    enum class ConnType : int { Connecting = -3, ServerErr = -2, NetErr = -1, HostErr = 0, Success = 1 };

    static constexpr int MessageHeaderSize = 4;
    static constexpr int MessageProtoIdSize = 2;
    static constexpr int MessageCfgSize = 1;

    // An existing client under the key gets a fresh socket; a new one is entered, `callback`
    // (when set) becomes the receive callback and the client becomes serverTcpRct. Then the
    // client connects. A bad address raises SocketError and adds nothing.
    ClientPtr ConnectTcp(const std::string& ip, int port, ConnectCallback connCb, ReceiveCallback callback);
    // The same for a TLS client into the same table, verified against `serverName` (the IP
    // address when empty). A key held by a client of the other kind raises SocketError.
    ClientPtr ConnectTcpSsl(const std::string& ip, int port, const std::string& serverName,
                            ConnectCallback connCb, ReceiveCallback callback);
    // Queues the frame when the client under the key is connected (state 1).
    bool SendTcp(const std::string& ip, int port, std::uint16_t protoId, const base::BytesPtr& msg);
    bool SendTcpRct(std::uint16_t protoId, const base::BytesPtr& msg);
    // The client's state, 0 without a client.
    int GetConnStat(const std::string& ip, int port);
    int GetConnStatRct();
    // Closes the socket; the client stays and can connect again.
    void CloseTcp(const std::string& ip, int port);
    void CloseTcp(const ClientPtr& bdl);
    void CloseTcpRct();
    // Removes the client from the table (and from serverTcpRct) and disposes it.
    void DisposeTcp(const std::string& ip, int port);
    void DisposeTcp(const ClientPtr& bdl);
    void DisposeTcpRct();
    void DisposeTcpAll();

    // Null is ignored.
    void SetCallback(ReceiveCallback callback);
    // Decodes one body and hands it to the receive callback; nothing without a callback.
    // Decoding errors reach the caller.
    void ReceiveMessage(const base::BytesPtr& message);
    void CommitCallback(int flag, const base::BytesPtr& msg);
    // ReceiveMessage for a body that only the caller holds; the body's array becomes the payload.
    void ReceiveOwnedMessage(base::BytesPtr message);
    void ReceiveOwnedMessage(FrameBody body);
    // Main thread, for bodies a transport's thread received: hands each to the registry's
    // controller (none while the registry creates nothing: the bodies are dropped). A body that
    // fails is logged on its own, so it does not hold back the ones behind it. Gives the bytes
    // the bodies held.
    static std::int64_t DeliverBodies(std::deque<base::BytesPtr>& bodies);
    static std::int64_t DeliverBodies(std::vector<base::BytesPtr>& bodies);
    static std::int64_t DeliverBodies(std::vector<FrameBody>& bodies);
    void SetZipSupport(bool isSupport) { zipSupport = isSupport; }
    base::BytesPtr HostToNetwork(std::uint16_t protoId, const base::BytesPtr& msg) const;
    // A null body gives id 0 and null.
    base::BytesPtr NetworkToHost(const base::BytesPtr& message, std::uint16_t& protoId) const;

    // UDP: one client, made by the first call; a callback given (on any call) becomes the
    // receive callback. The frame goes out as one datagram to the IP address `ip`; a text that
    // is no IP address, or a failed system send, raises SocketError.
    std::shared_ptr<SocketAsyncClient::SocketClientUDP> SendUdp(const std::string& ip, int port,
                                                                std::uint16_t protoId,
                                                                const base::BytesPtr& msg,
                                                                ReceiveCallback callback);
    void DisposeUdp();

    // KCP: one client, made by the first call with that call's handlers, which it keeps; a call
    // on an ended client connects it again. `connCb` gets 1 when connected, 0 when an established
    // connection ends, -1 on an error (and nothing more for that connection); `callback` gets
    // (1, payload, id) per message. The client is ticked once per frame after the updates, from
    // this call on.
    std::shared_ptr<KcpClient> ConnectKcp(const std::string& ip, std::uint16_t port, ConnectCallback connCb,
                                          ReceiveCallback callback);
    // True when the frame was handed to a connected client. A frame too large for one message is
    // refused with an InvalidSend line.
    bool SendKcp(std::uint16_t protoId, const base::BytesPtr& msg, KcpChannel channel);
    bool IsConnectedKcp() const;
    // Ends the connection (connCb(0) when it was established), stops the tick, forgets the client.
    void DisposeKcp();

    // Every client: KCP, then UDP, then the TCP table.
    void Dispose();
    void OnDestroySlt() override;

    // The first IPv4 address (dotted) or, when an IPv6 one comes first, that one as eight
    // groups of four hex digits; `af` the family number (2 IPv4, 23 IPv6). "" and -1 for none.
    static std::string ResolveHostNameToIP(const std::string& host, int& af);
    // Type bit 1 (2): the first IPv6 address; bit 0 (1): the first IPv4 address; else the host
    // text. `isLocal` 1 resolves this device's own name. A resolver failure raises SocketError.
    static std::string Dns2Ip(const std::string& host, int type, int isLocal);
    // A one-shot diagnostic exchange outside the frame format: a little-endian length and the
    // UTF-8 text, and the first answer written to the console.
    void ReadSocketData(const std::string& ip, int port, const std::string& requestData);

    static std::string Key(const std::string& ip, int port) { return ip + ":" + std::to_string(port); }

    std::map<std::string, ClientPtr> serverTcpList;
    ClientPtr serverTcpRct;
    std::shared_ptr<SocketAsyncClient::SocketClientUDP> serverUdp;
    std::shared_ptr<KcpClient> serverKcp;
    std::uint32_t kcpUpdateId = 0;
    ReceiveCallback receiveCallback;
    bool zipSupport = true;

private:
    void StartKcpTick();
    void StopKcpTick();
    ClientPtr Find(const std::string& ip, int port) const;
    ClientPtr Connect(const std::string& ip, int port, const std::function<ClientPtr()>& make,
                      const std::function<bool(const ClientPtr&)>& sameKind, ConnectCallback connCb,
                      ReceiveCallback callback);
};

}  // namespace PModule
