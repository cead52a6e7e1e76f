/*
 * Keeps the TCP connections in serverTcpList, one per address and port, with serverTcpRct pointing
 * at the one created last until it is disposed. Outgoing messages are framed with their protocol
 * id and handed to a client only while its state is Success. Incoming bodies are decoded and
 * passed to receiveCallback, which all connections share; DeliverAll does this for whole batches.
 * Closing a connection keeps its entry for a later Connect, while disposing removes it.
 */
#include "net/socket/PSocketCtr.h"

#include <vector>

#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "net/socket/SocketClientTCP_Ssl.h"
#include "net/socket/SocketError.h"
#include "net/socket/SocketFrame.h"

namespace PModule {

PSocketCtr::ClientPtr PSocketCtr::Find(const std::string& ip, int port) const {
    auto it = serverTcpList.find(Key(ip, port));
    return it == serverTcpList.end() ? nullptr : it->second;
}

PSocketCtr::ClientPtr PSocketCtr::Connect(const std::string& ip, int port,
                                          const std::function<ClientPtr()>& make,
                                          const std::function<bool(const ClientPtr&)>& sameKind,
                                          ConnectCallback connCb, ReceiveCallback callback) {
    // An address already in the list keeps its client, which is reset and connected again; the
    // callback passed in is then not installed, and serverTcpRct stays as it was. Only a new
    // client becomes the current one.
    const std::string key = Key(ip, port);
    ClientPtr client;
    if (auto it = serverTcpList.find(key); it != serverTcpList.end()) {
        client = it->second;
        // Tested before the reset, so a request for the wrong kind throws without disturbing the
        // existing connection.
        if (!sameKind(client))
            throw SocketError("PSocketCtr: " + key + " is held by a connection of the other kind");
        client->ResetSocket();
    } else {
        client = make();
        serverTcpList.emplace(key, client);
        // Replaces the callback for all connections, not just this one; an empty one leaves the
        // earlier in place.
        if (callback) receiveCallback = std::move(callback);
        serverTcpRct = client;
    }
    // The entry is in the list by now, so a lookup made during the call finds it, and the local
    // pointer keeps the client alive should the entry be removed meanwhile.
    client->Connect(std::move(connCb));
    return client;
}

PSocketCtr::ClientPtr PSocketCtr::ConnectTcp(const std::string& ip, int port, ConnectCallback connCb,
                                             ReceiveCallback callback) {
    // The lambdas may capture by reference because Connect calls them before it returns and does
    // not keep them. A client counts as plain when the cast to the TLS type fails.
    return Connect(
        ip, port, [&] { return std::make_shared<SocketClientTCP>(ip, port); },
        [](const ClientPtr& c) { return dynamic_cast<SocketClientTCP_Ssl*>(c.get()) == nullptr; },
        std::move(connCb), std::move(callback));
}

PSocketCtr::ClientPtr PSocketCtr::ConnectTcpSsl(const std::string& ip, int port,
                                                const std::string& serverName, ConnectCallback connCb,
                                                ReceiveCallback callback) {
    return Connect(
        ip, port,
        [&] {
            auto c = std::make_shared<SocketClientTCP_Ssl>(ip, port);
            c->SetServerName(serverName);
            return c;
        },
        [&](const ClientPtr& c) {
            auto* tls = dynamic_cast<SocketClientTCP_Ssl*>(c.get());
            // The check also updates the name on a reused client, and does so before Connect
            // resets and reconnects it.
            if (tls) tls->SetServerName(serverName);
            return tls != nullptr;
        },
        std::move(connCb), std::move(callback));
}

bool PSocketCtr::SendTcp(const std::string& ip, int port, std::uint16_t protoId, const base::BytesPtr& msg) {
    ClientPtr c = Find(ip, port);
    // An unknown address and a connection that is not established both give false, before any
    // frame is built.
    if (!c || c->GetConnStat() != static_cast<int>(ConnType::Success)) return false;
    return c->Send(HostToNetwork(protoId, msg));
}

bool PSocketCtr::SendTcpRct(std::uint16_t protoId, const base::BytesPtr& msg) {
    if (!serverTcpRct || serverTcpRct->GetConnStat() != static_cast<int>(ConnType::Success)) return false;
    return serverTcpRct->Send(HostToNetwork(protoId, msg));
}

int PSocketCtr::GetConnStat(const std::string& ip, int port) {
    ClientPtr c = Find(ip, port);
    // An address without an entry reports HostErr, so callers need no separate test for existence.
    return c ? c->GetConnStat() : static_cast<int>(ConnType::HostErr);
}

int PSocketCtr::GetConnStatRct() {
    return serverTcpRct ? serverTcpRct->GetConnStat() : static_cast<int>(ConnType::HostErr);
}

void PSocketCtr::CloseTcp(const std::string& ip, int port) {
    if (ClientPtr c = Find(ip, port)) c->CloseSocket();
}

void PSocketCtr::CloseTcp(const ClientPtr& bdl) {
    if (bdl) bdl->CloseSocket();
}

void PSocketCtr::CloseTcpRct() {
    CloseTcp(serverTcpRct);
}

void PSocketCtr::DisposeTcp(const std::string& ip, int port) {
    auto it = serverTcpList.find(Key(ip, port));
    if (it == serverTcpList.end()) return;
    // The copy keeps the client alive once the list lets go of it. The entry and the current
    // pointer are cleared before Dispose, so code reached from there no longer finds this client.
    ClientPtr c = it->second;
    serverTcpList.erase(it);
    if (serverTcpRct == c) serverTcpRct = nullptr;
    c->Dispose();
}

void PSocketCtr::DisposeTcp(const ClientPtr& bdl) {
    if (!bdl) return;
    // Searched by pointer, as the caller gives no address; a client that is not in the list is
    // left alone.
    for (auto it = serverTcpList.begin(); it != serverTcpList.end(); ++it) {
        if (it->second != bdl) continue;
        // bdl may refer to the very pointer held in the list, which the erase destroys, so only
        // the copy is used afterwards.
        ClientPtr c = it->second;
        serverTcpList.erase(it);
        if (serverTcpRct == c) serverTcpRct = nullptr;
        c->Dispose();
        return;
    }
}

void PSocketCtr::DisposeTcpRct() {
    // A copy is passed because DisposeTcp takes a reference and clears serverTcpRct while it
    // works.
    if (serverTcpRct) DisposeTcp(ClientPtr(serverTcpRct));
}

void PSocketCtr::DisposeTcpAll() {
    // DisposeTcp erases from the list, so the loop walks a snapshot. A client removed meanwhile is
    // simply not found again.
    const std::vector<std::pair<std::string, ClientPtr>> entries(serverTcpList.begin(), serverTcpList.end());
    for (const auto& entry : entries) DisposeTcp(entry.second);
}

void PSocketCtr::SetCallback(ReceiveCallback callback) {
    // An empty callback is ignored, so this cannot be used to clear the current one.
    if (callback) receiveCallback = std::move(callback);
}

void PSocketCtr::ReceiveMessage(const base::BytesPtr& message) {
    if (!receiveCallback) return;
    std::uint16_t id = 0;
    // Decoding is a statement of its own because it fills id; inside the call's argument list, the
    // order of the two would not be fixed. A null message still reaches the callback, with a null
    // payload and id 0.
    base::BytesPtr payload = NetworkToHost(message, id);
    receiveCallback(1, std::move(payload), id);
}

void PSocketCtr::ReceiveOwnedMessage(base::BytesPtr message) {
    if (!receiveCallback || !message) return;
    std::uint16_t id = 0;
    // The body is handed over to the decoder, so the caller must not use it afterwards. Unlike in
    // ReceiveMessage, a null one is dropped above.
    base::BytesPtr payload = SocketFrame::DecodeOwned(std::move(message), zipSupport, id);
    receiveCallback(1, std::move(payload), id);
}

void PSocketCtr::ReceiveOwnedMessage(FrameBody body) {
    if (!receiveCallback || !body.rest) return;
    std::uint16_t id = 0;
    base::BytesPtr payload = SocketFrame::DecodeBody(std::move(body), zipSupport, id);
    receiveCallback(1, std::move(payload), id);
}

namespace {

// These overloads give both kinds of body the same three operations, so that one template can
// deliver either.
bool Present(const base::BytesPtr& body) {
    return body != nullptr;
}
bool Present(const FrameBody& body) {
    return body.rest != nullptr;
}
std::size_t SizeOf(const base::BytesPtr& body) {
    return body->size();
}
std::size_t SizeOf(const FrameBody& body) {
    return body.Size();
}
const void* ArrayOf(const base::BytesPtr& body) {
    return body.get();
}
const void* ArrayOf(const FrameBody& body) {
    return body.rest.get();
}

// Returns the bytes of all bodies present, including those whose delivery threw or that had no
// controller to go to. The container must not be changed by the callback, since the loop holds
// iterators into it.
template <class Bodies>
std::int64_t DeliverAll(Bodies& bodies) {
    auto ctr = PSltCtr::Slt<PSocketCtr>(true);
    std::int64_t bytes = 0;
    const auto end = bodies.end();
    for (auto it = bodies.begin(); it != end; ++it) {
        auto& body = *it;
        // The arrays were last written on another thread: fetch the next ones' while this one
        // is delivered.
        if (end - it > 2) __builtin_prefetch(ArrayOf(*(it + 2)));
        if (!Present(body)) continue;
        // Read before the body is moved away below.
        bytes += static_cast<std::int64_t>(SizeOf(body));
        if (!ctr) continue;
        // Caught per body, so one that fails to decode, or whose callback throws, does not keep
        // the rest from being delivered.
        try {
            ctr->ReceiveOwnedMessage(std::move(body));
        } catch (const std::exception& e) {
            PDebug::LogError(std::string("PSocketCtr.ReceiveMessage error: ") + e.what());
        } catch (...) {
            PDebug::LogError("PSocketCtr.ReceiveMessage error: unknown");
        }
    }
    // Only moved-from or skipped bodies remain, and the caller gets the container back empty for
    // reuse.
    bodies.clear();
    return bytes;
}

}  // namespace

std::int64_t PSocketCtr::DeliverBodies(std::deque<base::BytesPtr>& bodies) {
    return DeliverAll(bodies);
}
std::int64_t PSocketCtr::DeliverBodies(std::vector<base::BytesPtr>& bodies) {
    return DeliverAll(bodies);
}
std::int64_t PSocketCtr::DeliverBodies(std::vector<FrameBody>& bodies) {
    return DeliverAll(bodies);
}

void PSocketCtr::CommitCallback(int flag, const base::BytesPtr& msg) {
    if (!receiveCallback) return;
    std::uint16_t id = 0;
    base::BytesPtr payload = NetworkToHost(msg, id);
    // Works like ReceiveMessage, except that the caller chooses the flag where the receive paths
    // pass 1.
    receiveCallback(flag, std::move(payload), id);
}

base::BytesPtr PSocketCtr::HostToNetwork(std::uint16_t protoId, const base::BytesPtr& msg) const {
    // A null message is framed as an empty payload, so an id can be sent without data.
    return msg ? SocketFrame::Build(protoId, *msg, zipSupport) : SocketFrame::Build(protoId, {}, zipSupport);
}

base::BytesPtr PSocketCtr::NetworkToHost(const base::BytesPtr& message, std::uint16_t& protoId) const {
    // Set first, so that the caller reads 0 and not an old value when there is no message.
    protoId = 0;
    if (!message) return nullptr;
    return SocketFrame::Decode(*message, zipSupport, protoId);
}

void PSocketCtr::Dispose() {
    DisposeKcp();
    DisposeUdp();
    DisposeTcpAll();
}

void PSocketCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    Dispose();
}

}  // namespace PModule
