#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/socket/DatagramSocket.h"
#include "net/socket/KcpCore.h"

namespace PModule {

// The two channels of the KCP connection. Both travel reliably: the standard segments carry no
// channel, so everything arrives as Reliable.
enum class KcpChannel : std::uint8_t { Reliable = 1, Unreliable = 2 };

enum class KcpError : int {
    DnsResolve = 0,
    Timeout = 1,
    Congestion = 2,
    InvalidReceive = 3,
    InvalidSend = 4,
    ConnectionClosed = 5,
    Unexpected = 6,
};

const char* KcpChannelName(KcpChannel channel);
const char* KcpErrorName(KcpError error);

// One KCP connection to a server over a connected UDP socket, run entirely on the calling
// thread: Connect, Send, Tick and Disconnect raise its events and nothing else does. Host names
// are resolved on a worker; the tick picks the answer up. Connecting sends window asks until the
// peer's first valid segment, which raises connected; an idle connection sends a window ask as
// keep-alive; a time without any datagram from the peer, or a segment sent too often
// unanswered, ends it with Timeout.
class KcpClient : public base::Object {
public:
    struct Handlers {
        std::function<void()> connected;
        std::function<void(std::span<const std::uint8_t> message, KcpChannel channel)> data;
        std::function<void()> disconnected;
        std::function<void(KcpError error, const std::string& reason)> error;
    };

    struct Options {
        bool dualMode = true;
        int receiveBuffer = 7340032;
        int sendBuffer = 7340032;
        std::uint32_t timeoutMs = 10000;
        std::uint32_t handshakeAskMs = 100;  // between window asks while connecting
        std::uint32_t keepAliveMs = 1000;    // idle time before a keep-alive ask
        std::size_t datagramsPerTick = 1024;
        KcpCore::Settings kcp;
        // The 32-bit millisecond clock; by default the engine's real time.
        std::function<std::uint32_t()> clock;

        // The framework's settings: MTU 1200, interval 10 ms, windows 32 and 128, dead after
        // 20 transmissions, the conversation id of the settings file, the bounds of the limits.
        static Options Standard();
    };

    enum class SendResult { Sent, NotConnected, TooLarge, Congestion };

    KcpClient(Options options, Handlers handlers);
    ~KcpClient() override;
    KcpClient(const KcpClient&) = delete;
    KcpClient& operator=(const KcpClient&) = delete;

    // Starts connecting to `host` (an IP address, or a name resolved off this thread, its IPv4
    // addresses tried first). False, and nothing happens, while connected or connecting.
    bool Connect(const std::string& host, std::uint16_t port);
    // Queues one message. TooLarge leaves the connection as it was; Congestion (the send queue
    // is over its bound) ends it with that error.
    SendResult Send(std::span<const std::uint8_t> message, KcpChannel channel);
    // Takes what arrived, raises the events, sends what is due.
    void Tick();
    // Ends the connection; an established one raises disconnected.
    void Disconnect();

    bool Connected() const { return state_ == State::Connected; }
    bool Connecting() const { return state_ == State::Resolving || state_ == State::Connecting; }
    // Waits at most `timeoutMs` for a datagram to be waiting on the socket (tools and tests that
    // pace ticks by the peer).
    bool WaitForDatagram(int timeoutMs) const;
    const KcpCore* Core() const { return core_.get(); }
    std::uint64_t DroppedDatagrams() const { return dropped_; }
    std::uint64_t SentDatagrams() const { return sent_; }

private:
    enum class State { Idle, Resolving, Connecting, Connected };
    struct Resolution;

    std::uint32_t Now() const;
    void Open(const std::vector<SocketAddress>& candidates);
    // Updates the core; a send failure seen meanwhile ends the connection.
    void Flush(std::uint32_t now);
    void End(KcpError error, const std::string& reason);
    void Close();
    // False when an event handler ended or replaced this connection.
    bool Same(std::uint64_t generation) const { return generation_ == generation; }
    void ReadDatagrams(std::uint32_t now, std::uint64_t generation);

    Options options_;
    Handlers handlers_;
    State state_ = State::Idle;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Resolution> resolution_;
    std::uint16_t port_ = 0;
    DatagramSocket socket_;
    std::unique_ptr<KcpCore> core_;
    std::uint32_t lastReceive_ = 0, lastSend_ = 0, lastAsk_ = 0, lastFlush_ = 0;
    int sendError_ = 0;  // a send failure seen inside a flush, handled after it
    std::uint64_t dropped_ = 0, sent_ = 0;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace PModule
