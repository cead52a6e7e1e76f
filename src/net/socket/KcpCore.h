#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace PModule {

// The reliable-datagram protocol spoken by the KCP connection, without socket or clock: datagrams
// go in with the current time in milliseconds, datagrams come out through a callback, messages
// go in and out whole. Segments are the protocol's standard ones (24 bytes little-endian: conv,
// cmd, frg, wnd, ts, sn, una, len, then the data), several to a datagram up to the MTU. This core
// runs the configuration the framework uses: message mode, no-delay retransmission time-outs,
// no fast resend, no congestion window. Times and sequence numbers wrap at 32 bits; every
// comparison is a signed difference.
class KcpCore {
public:
    enum Command : std::uint8_t { Push = 81, Ack = 82, WindowAsk = 83, WindowTell = 84 };
    static constexpr std::size_t kHeaderSize = 24;

    struct Settings {
        std::uint32_t conv = 0;
        std::uint32_t mtu = 1200;
        std::uint32_t interval = 10;  // milliseconds between flushes
        std::uint32_t sendWindow = 32;
        std::uint32_t receiveWindow = 128;
        std::uint32_t deadLink = 20;  // transmissions of one segment that make the link dead
        std::uint32_t minRto = 30;    // the no-delay floor of the retransmission time-out
        std::uint32_t firstSn = 0;    // where both sides start counting (standard peers: 0)
        std::size_t maxFragments = 127;
        std::size_t maxSendSegments = 4096;         // queued and unacknowledged
        std::size_t maxReceiveBytes = 1024 * 1024;  // held for reassembly
    };

    enum class SendResult { Queued, TooLarge, QueueFull };
    enum class InputResult { Ok, Short, BadLength, BadCommand, ForeignConv };
    enum class ReceiveResult { Message, Nothing, Broken };

    using Output = std::function<void(std::span<const std::uint8_t>)>;

    KcpCore(const Settings& settings, Output output);

    // Queues one message, cut into fragments of MTU - 24 bytes.
    SendResult Send(std::span<const std::uint8_t> message);
    // One datagram from the peer. A malformed or foreign datagram has no effect at all.
    InputResult Input(std::span<const std::uint8_t> datagram, std::uint32_t now);
    // The next whole message in order. Broken: the message at the head can never be completed
    // (its fragments do not count down to 0, or it has more than a window can hold).
    ReceiveResult Receive(std::vector<std::uint8_t>& message);
    // Flushes when the interval has passed since the last flush.
    void Update(std::uint32_t now);
    // Sends acknowledgements, window asks and tells, new and due segments now.
    void Flush(std::uint32_t now);
    // The time at which Update next has work, at most one interval ahead.
    std::uint32_t Check(std::uint32_t now) const;
    // A window ask goes out with the next flush (the handshake and the keep-alive).
    void AskWindow() { probe_ |= kAskSend; }

    bool Dead() const { return dead_; }
    // Segments queued or in flight.
    std::size_t Waiting() const { return sendQueue_.size() + sendBuf_.size(); }
    // Segments sent and not yet acknowledged.
    std::size_t InFlight() const { return sendBuf_.size(); }
    std::size_t MaxMessageSize() const { return MaxSendFragments() * mss_; }
    std::uint32_t Rto() const { return rxRto_; }
    std::uint32_t Srtt() const { return rxSrtt_; }
    std::uint32_t RemoteWindow() const { return remoteWindow_; }
    std::uint64_t Retransmissions() const { return retransmissions_; }
    const Settings& Config() const { return settings_; }

private:
    struct Segment {
        std::uint32_t sn = 0;
        std::uint32_t ts = 0;
        std::uint8_t frg = 0;
        std::uint32_t resendAt = 0;
        std::uint32_t rto = 0;
        std::uint32_t xmit = 0;
        std::vector<std::uint8_t> data;
    };
    struct Header {
        std::uint32_t conv, ts, sn, una, len;
        std::uint8_t cmd, frg;
        std::uint16_t wnd;
    };

    static constexpr int kAskSend = 1;
    static constexpr int kAskTell = 2;
    static constexpr std::uint32_t kRtoDefault = 200;
    static constexpr std::uint32_t kRtoMax = 60000;
    static constexpr std::uint32_t kProbeInit = 7000;
    static constexpr std::uint32_t kProbeLimit = 120000;

    static Header ReadHeader(const std::uint8_t* p);
    std::size_t MaxSendFragments() const;
    std::uint16_t FreeWindow() const;
    void UpdateRtt(std::int32_t rtt);
    bool TakeAck(std::uint32_t sn, std::uint32_t ts, std::uint32_t now);
    void TakeUna(std::uint32_t una);
    void TakePush(const Header& h, const std::uint8_t* data);
    void MoveReady();
    void Emit(std::uint8_t cmd, std::uint8_t frg, std::uint32_t ts, std::uint32_t sn,
              std::span<const std::uint8_t> data = {});
    void FlushBuffer();

    Settings settings_;
    Output output_;
    std::uint32_t mss_;

    std::uint32_t sndUna_, sndNxt_, rcvNxt_;
    std::uint32_t remoteWindow_;
    std::uint32_t rxSrtt_ = 0, rxRttval_ = 0, rxRto_ = kRtoDefault;
    std::uint32_t tsFlush_ = 0;
    bool updated_ = false;
    std::uint32_t tsProbe_ = 0, probeWait_ = 0;
    int probe_ = 0;
    bool dead_ = false;
    std::uint64_t retransmissions_ = 0;
    std::size_t receiveBytes_ = 0;

    std::deque<Segment> sendQueue_, sendBuf_, receiveBuf_, receiveQueue_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> acks_;  // (sn, ts)
    std::vector<std::uint8_t> buffer_;
    // Segment fields of the flush being built.
    std::uint16_t flushWnd_ = 0;
};

}  // namespace PModule
