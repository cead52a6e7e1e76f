// The controller's datagram transports: the UDP client and the KCP connection.

#include <deque>
#include <exception>

#include "base/Text.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "net/socket/PSocketCtr.h"

namespace PModule {

namespace {

// Game traffic may carry session tokens: the data line shows only the start of a message.
constexpr std::size_t kHexShown = 64;

// Writes at most 64 bytes as hex pairs joined by dashes, and adds the full size only when
// something was cut. A message of 100 bytes gives 64 pairs and then "-... (100 bytes)"; one of
// exactly 64 bytes has no suffix, and an empty one gives an empty string.
std::string HexCapped(std::span<const std::uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    std::size_t shown = std::min(bytes.size(), kHexShown);
    out.reserve(shown * 3 + 16);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i) out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    if (shown < bytes.size()) out += "-... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

void ErrorLine(const char* code, const std::string& reason) {
    engine::Console::Write(base::Format("KCP: OnClientError({0}, {1}", code, reason));
}

}  // namespace

std::shared_ptr<SocketAsyncClient::SocketClientUDP> PSocketCtr::SendUdp(const std::string& ip, int port,
                                                                        std::uint16_t protoId,
                                                                        const base::BytesPtr& msg,
                                                                        ReceiveCallback callback) {
    if (!serverUdp) {
        serverUdp = std::make_shared<SocketAsyncClient::SocketClientUDP>();
        // The same delivery as every transport's: one bad body is lost alone.
        serverUdp->SetReceiver([](const base::BytesPtr& datagram) {
            // The closure captures nothing: DeliverBodies is static and finds the controller
            // itself, so the client holds no reference back to its owner. The queue here is one
            // datagram long.
            std::deque<base::BytesPtr> bodies{datagram};
            DeliverBodies(bodies);
        });
    }
    // Stored before the send, so an answer to this very frame already finds the new callback. An
    // empty callback leaves the earlier one in place.
    if (callback) receiveCallback = std::move(callback);
    serverUdp->Send(ip, port, HostToNetwork(protoId, msg));
    return serverUdp;
}

void PSocketCtr::DisposeUdp() {
    if (!serverUdp) return;
    // The member is emptied before Dispose runs, so a nested call returns at the first line, while
    // the local keeps the client alive until the end.
    std::shared_ptr<SocketAsyncClient::SocketClientUDP> udp = std::move(serverUdp);
    serverUdp = nullptr;
    udp->Dispose();
}

// Overwrites kcpUpdateId without looking at it, so callers must make sure it is 0 first; otherwise
// the earlier registration would go on with its id lost.
void PSocketCtr::StartKcpTick() {
    std::shared_ptr<PCoroutineCtr> co = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!co) return;
    // A weak reference, so the scheduled tick does not keep the controller alive; once the
    // controller is gone the tick does nothing.
    std::weak_ptr<base::Object> weak = weak_from_this();
    kcpUpdateId = co->ScheduleUpdate(
        [weak](float, std::uint32_t) {
            auto self = std::static_pointer_cast<PSocketCtr>(weak.lock());
            if (self && self->serverKcp) self->serverKcp->Tick();
        },
        2);
}

void PSocketCtr::StopKcpTick() {
    if (kcpUpdateId == 0) return;
    if (std::shared_ptr<PCoroutineCtr> co = PSltCtr::Slt<PCoroutineCtr>(false))
        co->UnscheduleUpdate(kcpUpdateId, 2);
    // Cleared even when there is no coroutine controller to ask, because 0 is what lets ConnectKcp
    // start a tick again.
    kcpUpdateId = 0;
}

std::shared_ptr<KcpClient> PSocketCtr::ConnectKcp(const std::string& ip, std::uint16_t port,
                                                  ConnectCallback connCb, ReceiveCallback callback) {
    if (!serverKcp) {
        std::weak_ptr<base::Object> weak = weak_from_this();
        // The controller owns the client and the client owns these handlers; a strong reference
        // here would close a cycle and neither would be freed.
        auto self = [weak] { return std::static_pointer_cast<PSocketCtr>(weak.lock()); };
        KcpClient::Handlers h;
        h.connected = [self, connCb] {
            if (connCb) connCb(1);
            if (auto c = self()) {
                // The tick started by ConnectKcp is normally still registered, so it is removed
                // before a new one replaces its id.
                c->StopKcpTick();
                c->StartKcpTick();
            }
        };
        h.data = [self, callback](std::span<const std::uint8_t> message, KcpChannel channel) {
            auto c = self();
            // KCP messages go to the callback captured here, not to receiveCallback. Without a
            // callback or a controller nothing is decoded, but the log line below is still
            // written.
            if (callback && c) {
                // Covers the decoding and the callback alike, so an exception from either ends
                // here and does not reach the client's tick.
                try {
                    std::uint16_t id = 0;
                    base::BytesPtr payload =
                        c->NetworkToHost(base::MakeBytes({message.begin(), message.end()}), id);
                    callback(1, std::move(payload), id);
                } catch (const std::exception& e) {
                    // One message is lost; the rest of the tick's messages go on.
                    PDebug::LogError(base::Format("KCP: a message could not be read: {0}", e.what()));
                }
            }
            PDebug::Log(base::Format("KCP: OnClientDataReceived({0} @ {1})", HexCapped(message),
                                     KcpChannelName(channel)));
        };
        h.disconnected = [self, connCb] {
            // The tick stops before connCb runs, so a callback that reconnects at once finds id 0
            // and can register a new tick. In the other order, the tick it relies on would be
            // stopped right after.
            if (auto c = self()) c->StopKcpTick();
            if (connCb) connCb(0);
        };
        h.error = [self, connCb](KcpError error, const std::string& reason) {
            if (auto c = self()) c->StopKcpTick();
            if (connCb) connCb(-1);
            ErrorLine(KcpErrorName(error), reason);
        };
        serverKcp = std::make_shared<KcpClient>(KcpClient::Options::Standard(), std::move(h));
    }
    // The client raises connected from a tick, so it is ticked from the start.
    std::shared_ptr<KcpClient> client = serverKcp;
    // A tick already registered is kept, not doubled. After a disconnect or an error the id is 0,
    // so connecting again registers a new one.
    if (kcpUpdateId == 0 && !client->Connected() && !client->Connecting()) StartKcpTick();
    client->Connect(ip, port);
    return client;
}

// Only a result of Sent gives true; a missing or unconnected client gives false without a log
// line. The size limit applies to the whole frame built by HostToNetwork, not to `msg` alone.
bool PSocketCtr::SendKcp(std::uint16_t protoId, const base::BytesPtr& msg, KcpChannel channel) {
    if (!serverKcp || !serverKcp->Connected()) return false;
    base::BytesPtr frame = HostToNetwork(protoId, msg);
    KcpClient::SendResult r = serverKcp->Send(*frame, channel);
    if (r == KcpClient::SendResult::TooLarge)
        ErrorLine(KcpErrorName(KcpError::InvalidSend),
                  "a frame of " + std::to_string(frame->size()) +
                      " bytes is more than one message carries (" +
                      std::to_string(serverKcp->Core() ? serverKcp->Core()->MaxMessageSize() : 0) + ")");
    return r == KcpClient::SendResult::Sent;
}

bool PSocketCtr::IsConnectedKcp() const {
    return serverKcp && serverKcp->Connected();
}

void PSocketCtr::DisposeKcp() {
    if (!serverKcp) return;
    // Disconnect can run the handlers while the member is still set; the local copy keeps the
    // client alive whatever they do to it. If the disconnected handler has already stopped the
    // tick, the second stop returns at once.
    std::shared_ptr<KcpClient> client = serverKcp;
    client->Disconnect();
    StopKcpTick();
    serverKcp = nullptr;
}

}  // namespace PModule
