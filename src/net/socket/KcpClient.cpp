/*
 * Runs the client end of a KCP connection over one UDP socket, driven by Tick, which must be
 * called regularly because receiving, resending and timeouts happen there. Connect either opens
 * the socket at once or sends a name to the task pool, whose answer Tick picks up. Open sends a
 * window request, and the first datagram the core accepts makes the connection established. Every
 * ending goes through Close, which bumps generation_ and destroys the core; code that goes on
 * after calling a handler therefore checks the generation before it touches the core again.
 */
#include "net/socket/KcpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <mutex>

#include "base/Limits.h"
#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "engine/object/TaskPool.h"
#include "net/socket/DatagramSettings.h"

namespace PModule {

namespace {

// The signed difference stays right when the 32-bit clock wraps: now 5 and then 4294967290 give
// 11. It holds for times less than 2^31 ms apart, about 24 days.
std::int32_t Since(std::uint32_t now, std::uint32_t then) {
    return static_cast<std::int32_t>(now - then);
}

// Going through a 64-bit integer makes the value wrap every 2^32 ms; converting a larger double
// directly would be undefined.
std::uint32_t Milliseconds(double seconds) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(seconds * 1000.0)));
}

const char* InputText(KcpCore::InputResult r) {
    switch (r) {
        case KcpCore::InputResult::Short:
            return "shorter than a segment header";
        case KcpCore::InputResult::BadLength:
            return "a segment runs past the datagram";
        case KcpCore::InputResult::BadCommand:
            return "unknown command";
        case KcpCore::InputResult::ForeignConv:
            return "another conversation";
        default:
            return "";
    }
}

std::size_t Bound(std::int64_t v, std::size_t max) {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(v, 1, static_cast<std::int64_t>(max)));
}

}  // namespace

const char* KcpChannelName(KcpChannel channel) {
    return channel == KcpChannel::Unreliable ? "Unreliable" : "Reliable";
}

const char* KcpErrorName(KcpError error) {
    static const char* const names[] = {"DnsResolve",  "Timeout",          "Congestion", "InvalidReceive",
                                        "InvalidSend", "ConnectionClosed", "Unexpected"};
    int i = static_cast<int>(error);
    return i >= 0 && i < 7 ? names[i] : "Unexpected";
}

// Shared by the client and the lookup task, each with its own reference, so the client may close
// or be destroyed while the lookup runs. host is set before the task is posted and needs no lock;
// the other fields are guarded by mu.
struct KcpClient::Resolution {
    std::mutex mu;
    bool done = false;
    std::vector<SocketAddress> addresses;
    std::string error;
    std::string host;
};

KcpClient::Options KcpClient::Options::Standard() {
    Options o;
    o.kcp.conv = DatagramSettings::Current().kcpConv;
    const base::Limits& limits = base::GetLimits();
    o.kcp.maxFragments = Bound(limits.kcpFragments, o.kcp.receiveWindow - 1);
    o.kcp.maxSendSegments = Bound(limits.kcpSendSegments, SIZE_MAX);
    o.kcp.maxReceiveBytes = Bound(limits.kcpReceiveBytes, SIZE_MAX);
    o.datagramsPerTick = Bound(limits.kcpDatagramsPerTick, SIZE_MAX);
    return o;
}

// The buffer is larger than any UDP payload, so recv never cuts a datagram short.
KcpClient::KcpClient(Options options, Handlers handlers)
    : options_(std::move(options)), handlers_(std::move(handlers)), buffer_(65536) {}

KcpClient::~KcpClient() {
    Close();
}

std::uint32_t KcpClient::Now() const {
    if (options_.clock) return options_.clock();
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return Milliseconds(e->IoClock().Now());
    return Milliseconds(
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// True means only that an attempt began. With a literal address, a failure to open reaches the
// error handler before Connect returns; with a name, it comes from a later Tick.
bool KcpClient::Connect(const std::string& host, std::uint16_t port) {
    if (state_ != State::Idle) return false;
    ++generation_;
    port_ = port;
    if (std::optional<SocketAddress> literal = SocketAddress::Parse(host, port)) {
        Open({*literal});
        return true;
    }
    state_ = State::Resolving;
    auto r = std::make_shared<Resolution>();
    r->host = host;
    resolution_ = r;
    engine::TaskPool::Shared().Post([r, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        // The lookup may block for long, so it runs before the lock is taken; Tick, which takes
        // the same lock, is not held up.
        int rc = ::getaddrinfo(r->host.c_str(), std::to_string(port).c_str(), &hints, &found);
        std::lock_guard lock(r->mu);
        if (rc != 0) {
            r->error = ::gai_strerror(rc);
        } else {
            for (addrinfo* a = found; a; a = a->ai_next)
                if (auto addr = SocketAddress::From(a->ai_addr, a->ai_addrlen)) r->addresses.push_back(*addr);
            ::freeaddrinfo(found);
            // IPv4 addresses are tried first; within each family the resolver's order stands.
            std::stable_partition(r->addresses.begin(), r->addresses.end(),
                                  [](const SocketAddress& a) { return a.Host().size() == 4; });
            if (r->addresses.empty()) r->error = "no IPv4 or IPv6 address";
        }
        r->done = true;
    });
    return true;
}

void KcpClient::Open(const std::vector<SocketAddress>& candidates) {
    try {
        socket_ = DatagramSocket::Open(options_.dualMode);
    } catch (const SocketError& e) {
        End(KcpError::Unexpected, e.what());
        return;
    }
    socket_.SetBuffers(options_.receiveBuffer, options_.sendBuffer);
    socket_.SetNonBlocking();
    // Connected, the socket takes datagrams from the server only.
    int error = EAFNOSUPPORT;
    bool connected = false;
    for (const SocketAddress& c : candidates) {
        std::optional<SocketAddress> a = c.For(socket_.Family());
        if (!a) continue;
        // Connecting a UDP socket sends nothing, so the first address the system accepts wins,
        // even if no server answers there.
        if (::connect(socket_.Fd(), a->Get(), a->length) == 0) {
            connected = true;
            break;
        }
        error = errno;
    }
    if (!connected) {
        End(KcpError::Unexpected, "cannot open a socket to the server: " + SystemErrorText(error));
        return;
    }
    // An error is only noted here, because End would destroy the core while its Update is still
    // running; Flush acts on it afterwards.
    core_ = std::make_unique<KcpCore>(options_.kcp, [this](std::span<const std::uint8_t> d) {
        if (::send(socket_.Fd(), d.data(), d.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) {
            lastSend_ = lastFlush_;
            ++sent_;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS && errno != EINTR &&
                   sendError_ == 0) {
            sendError_ = errno;  // a full buffer loses the datagram, as the network may
        }
    });
    state_ = State::Connecting;
    std::uint32_t now = Now();
    lastReceive_ = lastSend_ = lastAsk_ = now;
    core_->AskWindow();
    Flush(now);
}

void KcpClient::Flush(std::uint32_t now) {
    lastFlush_ = now;
    core_->Update(now);
    if (int e = sendError_) {
        sendError_ = 0;
        if (e == ECONNREFUSED)
            End(KcpError::ConnectionClosed, "the server's port is closed");
        else
            End(KcpError::Unexpected, "send failed: " + SystemErrorText(e));
    }
}

void KcpClient::Close() {
    ++generation_;
    state_ = State::Idle;
    resolution_.reset();
    core_.reset();
    socket_.Close();
    sendError_ = 0;
}

void KcpClient::End(KcpError error, const std::string& reason) {
    // Closing first leaves the client idle, so the handler may call Connect again; callers must
    // return without using core_ or socket_.
    Close();
    if (handlers_.error) handlers_.error(error, reason);
}

// The disconnected handler runs only for an established connection; giving up a lookup or
// handshake is silent.
void KcpClient::Disconnect() {
    bool established = state_ == State::Connected;
    if (state_ == State::Idle) return;
    Close();
    if (established && handlers_.disconnected) handlers_.disconnected();
}

// Both channels take the same path through the core, as the channel argument is not used. A
// message that is too large leaves the connection up, but a full queue ends it.
KcpClient::SendResult KcpClient::Send(std::span<const std::uint8_t> message, KcpChannel) {
    if (state_ != State::Connected) return SendResult::NotConnected;
    switch (core_->Send(message)) {
        case KcpCore::SendResult::Queued:
            return SendResult::Sent;
        case KcpCore::SendResult::TooLarge:
            return SendResult::TooLarge;
        case KcpCore::SendResult::QueueFull:
            break;
    }
    End(KcpError::Congestion, std::to_string(core_->Waiting()) + " segments wait to be sent");
    return SendResult::Congestion;
}

void KcpClient::ReadDatagrams(std::uint32_t now, std::uint64_t generation) {
    // The cap keeps a flood from holding up the tick; what is left waits in the socket for the
    // next one.
    for (std::size_t i = 0; i < options_.datagramsPerTick; ++i) {
        ssize_t n = ::recv(socket_.Fd(), buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == ECONNREFUSED)
                End(KcpError::ConnectionClosed, "the server's port is closed");
            else
                End(KcpError::Unexpected, "receive failed: " + SystemErrorText(errno));
            return;
        }
        KcpCore::InputResult r =
            core_->Input(std::span<const std::uint8_t>(buffer_.data(), static_cast<std::size_t>(n)), now);
        if (r != KcpCore::InputResult::Ok) {
            ++dropped_;
            PDebug::Log("KCP drops a datagram of {0} bytes: {1}", static_cast<int>(n), InputText(r));
            continue;
        }
        // Only accepted datagrams count as a sign of life; malformed or foreign ones do not hold
        // off the timeout.
        lastReceive_ = now;
        if (state_ == State::Connecting) {
            state_ = State::Connected;
            if (handlers_.connected) handlers_.connected();
            // The handler may have closed the client, which leaves core_ null for the next Input.
            if (!Same(generation)) return;
        }
    }
}

void KcpClient::Tick() {
    // Handlers may drop the last reference to this client.
    std::shared_ptr<base::Object> keep = weak_from_this().lock();
    const std::uint64_t generation = generation_;
    if (state_ == State::Resolving) {
        std::shared_ptr<Resolution> r = resolution_;
        std::vector<SocketAddress> addresses;
        std::string error;
        {
            std::lock_guard lock(r->mu);
            if (!r->done) return;
            addresses = std::move(r->addresses);
            error = r->error;
        }
        resolution_.reset();
        if (addresses.empty()) {
            End(KcpError::DnsResolve, "cannot resolve " + r->host + ": " + error);
            return;
        }
        Open(addresses);
        // Open may have failed, and its error handler may already have started a new attempt, so
        // both are checked.
        if (!Same(generation) || state_ != State::Connecting) return;
    }
    if (state_ != State::Connecting && state_ != State::Connected) return;

    std::uint32_t now = Now();
    // Reading comes before the timeout test, so after a long pause between ticks the datagrams
    // already waiting still count and the link survives.
    ReadDatagrams(now, generation);
    if (!Same(generation)) return;

    if (state_ == State::Connected) {
        std::vector<std::uint8_t> message;
        for (;;) {
            KcpCore::ReceiveResult r = core_->Receive(message);
            if (r == KcpCore::ReceiveResult::Nothing) break;
            if (r == KcpCore::ReceiveResult::Broken) {
                End(KcpError::InvalidReceive, "a message's fragments do not count down to its end");
                return;
            }
            if (handlers_.data) handlers_.data(message, KcpChannel::Reliable);
            // The data handler can end the connection too, by Disconnect or by a Send that meets a
            // full queue.
            if (!Same(generation)) return;
        }
    }

    if (core_->Dead()) {
        End(KcpError::Timeout, "a segment went unanswered " + std::to_string(options_.kcp.deadLink) +
                                   " times; the link is dead");
        return;
    }
    if (Since(now, lastReceive_) >= static_cast<std::int32_t>(options_.timeoutMs)) {
        End(KcpError::Timeout,
            "nothing heard from the server for " + std::to_string(options_.timeoutMs) + " ms");
        return;
    }
    if (state_ == State::Connecting) {
        if (Since(now, lastAsk_) >= static_cast<std::int32_t>(options_.handshakeAskMs)) {
            core_->AskWindow();
            lastAsk_ = now;
        }
    } else if (Since(now, lastSend_) >= static_cast<std::int32_t>(options_.keepAliveMs)) {
        // lastSend_ moves with each datagram that goes out, so only a quiet link is asked: with
        // keepAliveMs at 1000, a datagram sent 300 ms ago is enough to skip this.
        core_->AskWindow();
    }
    Flush(now);
}

// Blocks for up to timeoutMs, or without limit if it is negative. A pending socket error also
// gives true, and before a socket is open the answer is false at once.
bool KcpClient::WaitForDatagram(int timeoutMs) const {
    if (!socket_.IsOpen()) return false;
    pollfd p{socket_.Fd(), POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

}  // namespace PModule
