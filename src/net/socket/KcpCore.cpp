/*
 * Runs one end of a KCP conversation purely on the times and datagrams handed to it. Send cuts
 * messages into segments on sendQueue_; Flush moves them into sendBuf_ as the window allows, and
 * they stay there until Input sees them acknowledged. In the other direction Input sorts pushed
 * segments into receiveBuf_, MoveReady passes the gapless run on to receiveQueue_, and Receive
 * joins fragments back into messages. Input and Receive only note what is owed to the peer, in
 * acks_ and probe_; nothing goes out until a flush, which Update runs once per interval.
 */
#include "net/socket/KcpCore.h"

#include <algorithm>
#include <cstring>

namespace PModule {

namespace {

// Signed distance from b to a on the 32-bit circle: how times and sequence numbers compare.
inline std::int32_t Diff(std::uint32_t a, std::uint32_t b) {
    // Unsigned subtraction wraps, so the sign stays right across the overflow as long as the two
    // values are less than 2^31 apart: Diff(5, 0xFFFFFFFE) is 7, so 5 counts as later.
    return static_cast<std::int32_t>(a - b);
}

inline std::uint32_t Get32(const std::uint8_t* p) {
    // Built byte by byte, so neither the host's byte order nor the alignment of p matters; the
    // bytes 01 02 00 00 read as 513.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace

// With an MTU of 1200, mss_ is 1176 bytes of data per segment. Until the peer's first segment
// reports its real window, it is taken to be as large as our own.
KcpCore::KcpCore(const Settings& settings, Output output)
    : settings_(settings),
      output_(std::move(output)),
      mss_(settings.mtu - static_cast<std::uint32_t>(kHeaderSize)),
      sndUna_(settings.firstSn),
      sndNxt_(settings.firstSn),
      rcvNxt_(settings.firstSn),
      remoteWindow_(settings.receiveWindow) {
    buffer_.reserve(settings_.mtu);
}

std::size_t KcpCore::MaxSendFragments() const {
    // Stays one below the window, which is assumed to be the same size at the peer. The defaults
    // give min(127, 127) = 127 fragments, so a message may hold up to 127 * 1176 = 149352 bytes.
    return std::min<std::size_t>(settings_.maxFragments, settings_.receiveWindow - 1);
}

std::uint16_t KcpCore::FreeWindow() const {
    // Segments held behind a gap in receiveBuf_ are not counted, only those ready for Receive. A
    // full queue yields 0 rather than a wrapped difference.
    std::size_t used = receiveQueue_.size();
    return used < settings_.receiveWindow ? static_cast<std::uint16_t>(settings_.receiveWindow - used) : 0;
}

KcpCore::SendResult KcpCore::Send(std::span<const std::uint8_t> message) {
    // An empty message still takes one segment, so the peer receives it as a message. 3000 bytes
    // take (3000 + 1175) / 1176 = 3 segments of 1176, 1176 and 648 bytes.
    std::size_t count = message.empty() ? 1 : (message.size() + mss_ - 1) / mss_;
    if (count > MaxSendFragments()) return SendResult::TooLarge;
    // Both limits are tested before anything is queued, so a refused message never leaves some of
    // its fragments behind.
    if (Waiting() + count > settings_.maxSendSegments) return SendResult::QueueFull;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = std::min<std::size_t>(mss_, message.size() - offset);
        Segment seg;
        // Counts down to 0 at the last fragment: three fragments carry 2, 1, 0. The receiver
        // learns the message's length from the first one.
        seg.frg = static_cast<std::uint8_t>(count - i - 1);
        seg.data.assign(message.begin() + static_cast<std::ptrdiff_t>(offset),
                        message.begin() + static_cast<std::ptrdiff_t>(offset + n));
        offset += n;
        sendQueue_.push_back(std::move(seg));
    }
    return SendResult::Queued;
}

KcpCore::Header KcpCore::ReadHeader(const std::uint8_t* p) {
    Header h;
    h.conv = Get32(p);
    h.cmd = p[4];
    h.frg = p[5];
    h.wnd = static_cast<std::uint16_t>(p[6] | p[7] << 8);
    h.ts = Get32(p + 8);
    h.sn = Get32(p + 12);
    h.una = Get32(p + 16);
    h.len = Get32(p + 20);
    return h;
}

KcpCore::InputResult KcpCore::Input(std::span<const std::uint8_t> datagram, std::uint32_t now) {
    // Checked whole first, so that a bad datagram changes nothing.
    if (datagram.size() < kHeaderSize) return InputResult::Short;
    for (std::size_t at = 0; at < datagram.size();) {
        if (datagram.size() - at < kHeaderSize) return InputResult::Short;
        Header h = ReadHeader(datagram.data() + at);
        if (h.conv != settings_.conv) return InputResult::ForeignConv;
        if (h.cmd < Push || h.cmd > WindowTell) return InputResult::BadCommand;
        at += kHeaderSize;
        // Compared with what remains rather than added to `at`, so a huge length cannot overflow
        // the sum. The second pass relies on this check when it reads the data.
        if (h.len > datagram.size() - at) return InputResult::BadLength;
        at += h.len;
    }
    for (std::size_t at = 0; at < datagram.size();) {
        Header h = ReadHeader(datagram.data() + at);
        const std::uint8_t* data = datagram.data() + at + kHeaderSize;
        at += kHeaderSize + h.len;
        remoteWindow_ = h.wnd;
        switch (h.cmd) {
            case Ack:
                // Runs before TakeUna below: the same segment's una may already cover sn, and
                // dropping it first would lose the round-trip sample.
                TakeAck(h.sn, h.ts, now);
                break;
            case Push:
                TakePush(h, data);
                break;
            case WindowAsk:
                probe_ |= kAskTell;
                break;
            default:
                break;
        }
        TakeUna(h.una);
    }
    return InputResult::Ok;
}

void KcpCore::UpdateRtt(std::int32_t rtt) {
    // The first sample sets the estimate directly, later ones are blended in. A sample of 100
    // gives srtt 100, variation 50 and a time-out of 100 + 4 * 50 = 300; a following 60 gives
    // variation (150 + 40) / 4 = 47, srtt (700 + 60) / 8 = 95 and a time-out of 283.
    if (rxSrtt_ == 0) {
        rxSrtt_ = static_cast<std::uint32_t>(rtt);
        rxRttval_ = static_cast<std::uint32_t>(rtt / 2);
    } else {
        std::int64_t delta = std::int64_t(rtt) - rxSrtt_;
        if (delta < 0) delta = -delta;
        rxRttval_ = static_cast<std::uint32_t>((3 * std::int64_t(rxRttval_) + delta) / 4);
        // Computed in 64 bits because both the products and the signed difference could leave the
        // 32-bit range.
        rxSrtt_ = static_cast<std::uint32_t>((7 * std::int64_t(rxSrtt_) + rtt) / 8);
        if (rxSrtt_ < 1) rxSrtt_ = 1;
    }
    std::uint64_t rto =
        std::uint64_t(rxSrtt_) + std::max<std::uint64_t>(settings_.interval, 4ull * rxRttval_);
    rxRto_ = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(rto, settings_.minRto, kRtoMax));
}

bool KcpCore::TakeAck(std::uint32_t sn, std::uint32_t ts, std::uint32_t now) {
    // Only an acknowledgement of a segment in flight counts, for the segment and for the
    // round-trip estimate: one for a segment never sent, or long acknowledged, is ignored.
    if (Diff(sn, sndUna_) < 0 || Diff(sn, sndNxt_) >= 0) return false;
    // Acknowledgements may come in any order, so the segment can sit anywhere in sendBuf_, and
    // gaps may remain after it is erased.
    auto it = std::find_if(sendBuf_.begin(), sendBuf_.end(), [sn](const Segment& s) { return s.sn == sn; });
    if (it == sendBuf_.end()) return false;
    if (Diff(now, ts) >= 0) UpdateRtt(Diff(now, ts));
    sendBuf_.erase(it);
    // The oldest segment still in flight starts the send window; with none left, the window starts
    // at the next number to be given out.
    sndUna_ = sendBuf_.empty() ? sndNxt_ : sendBuf_.front().sn;
    return true;
}

void KcpCore::TakeUna(std::uint32_t una) {
    // A peer cannot have received what was never sent.
    if (Diff(una, sndNxt_) > 0) return;
    while (!sendBuf_.empty() && Diff(sendBuf_.front().sn, una) < 0) sendBuf_.pop_front();
    // una acknowledges everything before it but not una itself: with 4, 5, 6 in flight, una 6
    // leaves only 6.
    sndUna_ = sendBuf_.empty() ? sndNxt_ : sendBuf_.front().sn;
}

void KcpCore::TakePush(const Header& h, const std::uint8_t* data) {
    // Beyond the window a segment is dropped without an acknowledgement, so the peer sends it
    // again. With rcvNxt_ 10 and a window of 128, 137 is the last number taken.
    if (Diff(h.sn, rcvNxt_ + settings_.receiveWindow) >= 0) return;
    bool fresh = Diff(h.sn, rcvNxt_) >= 0;
    auto pos = receiveBuf_.end();
    if (fresh) {
        // The buffer is in sequence order; new segments usually belong at its end.
        while (pos != receiveBuf_.begin() && Diff(std::prev(pos)->sn, h.sn) > 0) --pos;
        if (pos != receiveBuf_.begin() && std::prev(pos)->sn == h.sn) fresh = false;
    }
    if (fresh && receiveBytes_ + h.len > settings_.maxReceiveBytes) return;  // unacknowledged: resent later
    // Duplicates are acknowledged too: the earlier acknowledgement may have been lost, and the
    // peer would otherwise keep resending.
    acks_.emplace_back(h.sn, h.ts);
    if (!fresh) return;
    Segment seg;
    seg.sn = h.sn;
    seg.ts = h.ts;
    seg.frg = h.frg;
    seg.data.assign(data, data + h.len);
    receiveBytes_ += h.len;
    receiveBuf_.insert(pos, std::move(seg));
    MoveReady();
}

void KcpCore::MoveReady() {
    // Stops at the first gap: while 5 is awaited, a held 6 stays put, and the arrival of 5 moves
    // both. Only here does rcvNxt_ advance, so the una we send covers just what reached
    // receiveQueue_.
    while (!receiveBuf_.empty() && receiveBuf_.front().sn == rcvNxt_ &&
           receiveQueue_.size() < settings_.receiveWindow) {
        receiveQueue_.push_back(std::move(receiveBuf_.front()));
        receiveBuf_.pop_front();
        ++rcvNxt_;
    }
}

KcpCore::ReceiveResult KcpCore::Receive(std::vector<std::uint8_t>& message) {
    if (receiveQueue_.empty()) return ReceiveResult::Nothing;
    std::size_t count = std::size_t(receiveQueue_.front().frg) + 1;
    if (count > std::min<std::size_t>(settings_.maxFragments, settings_.receiveWindow))
        return ReceiveResult::Broken;
    // The fragments already here are checked even when the message is incomplete, so a wrong
    // countdown is reported without waiting for the rest.
    std::size_t have = std::min(count, receiveQueue_.size());
    std::size_t size = 0;
    for (std::size_t i = 0; i < have; ++i) {
        if (receiveQueue_[i].frg != count - 1 - i) return ReceiveResult::Broken;
        size += receiveQueue_[i].data.size();
    }
    if (have < count) return ReceiveResult::Nothing;

    bool wasFull = receiveQueue_.size() >= settings_.receiveWindow;
    message.clear();
    message.reserve(size);
    for (std::size_t i = 0; i < count; ++i) {
        const Segment& s = receiveQueue_.front();
        message.insert(message.end(), s.data.begin(), s.data.end());
        receiveBytes_ -= s.data.size();
        receiveQueue_.pop_front();
    }
    // The freed places may be taken at once by segments waiting in receiveBuf_, so the test for an
    // opened window must come after this.
    MoveReady();
    // The peer saw a closed window: tell it at once that it opened.
    if (wasFull && receiveQueue_.size() < settings_.receiveWindow) probe_ |= kAskTell;
    return ReceiveResult::Message;
}

void KcpCore::Emit(std::uint8_t cmd, std::uint8_t frg, std::uint32_t ts, std::uint32_t sn,
                   std::span<const std::uint8_t> data) {
    // Segments share a datagram while they fit: fifty bare 24-byte acknowledgements fill 1200
    // bytes, while a full data segment takes a datagram alone.
    if (buffer_.size() + kHeaderSize + data.size() > settings_.mtu) FlushBuffer();
    std::size_t at = buffer_.size();
    buffer_.resize(at + kHeaderSize + data.size());
    // Taken after the resize, which may move the buffer.
    std::uint8_t* p = buffer_.data() + at;
    Put32(p, settings_.conv);
    p[4] = cmd;
    p[5] = frg;
    p[6] = static_cast<std::uint8_t>(flushWnd_);
    p[7] = static_cast<std::uint8_t>(flushWnd_ >> 8);
    Put32(p + 8, ts);
    Put32(p + 12, sn);
    Put32(p + 16, rcvNxt_);
    Put32(p + 20, static_cast<std::uint32_t>(data.size()));
    if (!data.empty()) std::memcpy(p + kHeaderSize, data.data(), data.size());
}

void KcpCore::FlushBuffer() {
    if (buffer_.empty()) return;
    // The callback can run while Flush is walking sendBuf_, so it must not call back into the
    // core; Input, for one, could erase segments under that loop. The span is valid only during
    // the call.
    output_(std::span<const std::uint8_t>(buffer_.data(), buffer_.size()));
    buffer_.clear();
}

void KcpCore::Flush(std::uint32_t now) {
    // Fixed once, so every segment of this flush reports the same window.
    flushWnd_ = FreeWindow();
    for (auto [sn, ts] : acks_) Emit(Ack, 0, ts, sn);
    acks_.clear();

    // While the peer's window is closed, ask for it now and then.
    if (remoteWindow_ == 0) {
        // The first flush that sees the window closed only starts the timer. The first ask follows
        // 7000 ms later, and the waits then grow by half, 10500, 15750 and so on, up to 120000.
        if (probeWait_ == 0) {
            probeWait_ = kProbeInit;
            tsProbe_ = now + probeWait_;
        } else if (Diff(now, tsProbe_) >= 0) {
            probeWait_ = std::max(probeWait_, kProbeInit);
            probeWait_ = std::min(probeWait_ + probeWait_ / 2, kProbeLimit);
            tsProbe_ = now + probeWait_;
            probe_ |= kAskSend;
        }
    } else {
        tsProbe_ = 0;
        probeWait_ = 0;
    }
    if (probe_ & kAskSend) Emit(WindowAsk, 0, now, 0);
    if (probe_ & kAskTell) Emit(WindowTell, 0, now, 0);
    probe_ = 0;

    // A closed peer window holds back new segments only; those already in flight are still resent
    // below.
    std::uint32_t window = std::min(settings_.sendWindow, remoteWindow_);
    while (!sendQueue_.empty() && Diff(sndNxt_, sndUna_ + window) < 0) {
        Segment seg = std::move(sendQueue_.front());
        sendQueue_.pop_front();
        seg.sn = sndNxt_++;
        seg.xmit = 0;
        sendBuf_.push_back(std::move(seg));
    }

    for (Segment& seg : sendBuf_) {
        if (seg.xmit == 0) {
            // The time-out is copied into the segment, so its growth on each resend (200, 300,
            // 450) leaves the shared estimate alone.
            seg.rto = rxRto_;
            seg.resendAt = now + seg.rto;
        } else if (Diff(now, seg.resendAt) >= 0) {
            seg.rto += seg.rto / 2;
            seg.resendAt = now + seg.rto;
            ++retransmissions_;
        } else {
            continue;
        }
        ++seg.xmit;
        seg.ts = now;
        Emit(Push, seg.frg, seg.ts, seg.sn, seg.data);
        if (seg.xmit >= settings_.deadLink) dead_ = true;
    }
    FlushBuffer();
}

void KcpCore::Update(std::uint32_t now) {
    // The first call makes the flush due at once.
    if (!updated_) {
        updated_ = true;
        tsFlush_ = now;
    }
    std::int32_t slap = Diff(now, tsFlush_);
    // A clock that jumped ten seconds or more either way restarts the schedule instead of stalling
    // it.
    if (slap >= 10000 || slap < -10000) {
        tsFlush_ = now;
        slap = 0;
    }
    if (slap >= 0) {
        tsFlush_ += settings_.interval;
        // Missed intervals are skipped, not made up: due at 100 with interval 10, a call at 103
        // sets the next flush to 110, a call at 125 sets it to 135.
        if (Diff(now, tsFlush_) >= 0) tsFlush_ = now + settings_.interval;
        Flush(now);
    }
}

std::uint32_t KcpCore::Check(std::uint32_t now) const {
    if (!updated_) return now;
    std::uint32_t flushAt = tsFlush_;
    if (Diff(now, flushAt) >= 10000 || Diff(now, flushAt) < -10000) flushAt = now;
    if (Diff(now, flushAt) >= 0) return now;
    // From here the answer is the earliest of the next flush, the nearest resend and one interval
    // from now.
    std::int32_t wait = Diff(flushAt, now);
    for (const Segment& seg : sendBuf_) {
        std::int32_t d = Diff(seg.resendAt, now);
        if (d <= 0) return now;
        wait = std::min(wait, d);
    }
    return now + static_cast<std::uint32_t>(
                     std::min<std::int32_t>(wait, static_cast<std::int32_t>(settings_.interval)));
}

}  // namespace PModule
