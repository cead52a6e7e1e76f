/*
 * Sends UDP datagrams on the caller's thread and receives them on a worker thread of its own. The
 * worker checks each sender against the recorded destinations, puts accepted datagrams in a
 * bounded queue and posts one dispatcher action, which empties the queue into the receiver. One
 * mutex covers the destinations, another the queue and its posted flag. Disposal signals an
 * eventfd, joins the worker and only then closes the descriptors.
 */
#include "net/socket/SocketClientUDP.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/Limits.h"
#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "engine/device/Console.h"
#include "net/socket/DatagramSettings.h"

namespace PModule::SocketAsyncClient {

SocketClientUDP::SocketClientUDP()
    : socket(DatagramSocket::Open()), anyPort_(DatagramSettings::Current().udpAnyPort) {
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) throw SocketError("cannot make the UDP client's wake-up: " + SystemErrorText(errno));
    // Started last, once the socket and the wake-up exist, because the worker reads both at once.
    receiveWorker = std::thread([this] { ReceiveLoop(); });
}

SocketClientUDP::~SocketClientUDP() {
    Release();
}

void SocketClientUDP::SetReceiver(Receiver receiver) {
    receiver_ = std::move(receiver);
}

int SocketClientUDP::LocalPort() const {
    if (isDisposed) return 0;
    sockaddr_storage local{};
    socklen_t len = sizeof local;
    if (::getsockname(socket.Fd(), reinterpret_cast<sockaddr*>(&local), &len) != 0) return 0;
    auto a = SocketAddress::From(reinterpret_cast<sockaddr*>(&local), len);
    return a ? a->Port() : 0;
}

void SocketClientUDP::Send(const std::string& ip, int port, const base::BytesPtr& message) {
    if (isDisposed) throw SocketError("the UDP client is disposed");
    std::optional<SocketAddress> to = SocketAddress::Parse(ip, port, socket.Family());
    if (!to) throw SocketError("not an IP address and port: " + ip + " " + std::to_string(port));
    {
        // Recorded before the send, so a reply that arrives immediately already passes Accepts.
        // The entry stays even if the send then fails.
        std::lock_guard lock(mu_);
        peers_.emplace(to->Host(), to->Port());
    }
    // A null message goes out as a datagram with no payload.
    const std::uint8_t* data = message ? message->data() : nullptr;
    std::size_t size = message ? message->size() : 0;
    if (::sendto(socket.Fd(), data, size, MSG_NOSIGNAL, to->Get(), to->length) < 0)
        throw SocketError("UDP send to " + to->Endpoint() + " failed: " + SystemErrorText(errno));
}

bool SocketClientUDP::Accepts(const SocketAddress& from) const {
    std::lock_guard lock(mu_);
    if (!anyPort_) return peers_.count({from.Host(), from.Port()}) > 0;
    // The set is ordered by address, then port, so the search from port 0 lands on the first entry
    // of that address if there is one. With (A, 7001) and (A, 9000) stored, it finds (A, 7001),
    // and a datagram from A is accepted whatever its port.
    auto it = peers_.lower_bound({from.Host(), 0});
    return it != peers_.end() && it->first == from.Host();
}

void SocketClientUDP::ReceiveLoop() {
    // Larger than a UDP datagram can be, so recvfrom does not cut one short.
    std::vector<std::uint8_t> buffer(65536);
    pollfd fds[2] = {{socket.Fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            PDebug::Log("ProcessReceivedMessage Error:{0}", SystemErrorText(errno));
            return;
        }
        if (fds[1].revents != 0) return;  // disposal
        if (fds[0].revents == 0) continue;
        sockaddr_storage from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(socket.Fd(), buffer.data(), buffer.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) {
            // An unreachable port reported for an earlier send ends nothing.
            if (errno == EINTR || errno == EAGAIN || errno == ECONNREFUSED) continue;
            PDebug::Log("ProcessReceivedMessage Error:{0}", SystemErrorText(errno));
            return;
        }
        if (n == 0) continue;
        std::optional<SocketAddress> sender = SocketAddress::From(reinterpret_cast<sockaddr*>(&from), len);
        if (!sender || !Accepts(*sender)) {
            PDebug::Log("SocketClientUDP drops a datagram from {0}",
                        sender ? sender->Endpoint() : std::string("?"));
            continue;
        }
        Queue(std::make_shared<base::Bytes>(buffer.begin(), buffer.begin() + n));
    }
}

void SocketClientUDP::Queue(base::BytesPtr datagram) {
    // At least one place, even when the limit is zero or negative.
    const auto cap =
        static_cast<std::size_t>(std::max<std::int64_t>(1, base::GetLimits().udpPendingDatagrams));
    bool post = false;
    {
        std::lock_guard lock(pendingMu_);
        // With a cap of 3 and a, b, c waiting, the arrival of d leaves b, c, d and adds one to the
        // count.
        if (pending_.size() >= cap) {
            pending_.pop_front();
            dropped_.fetch_add(1);
        }
        pending_.push_back(std::move(datagram));
        // Only the call that turns the flag on posts an action; later datagrams join the batch
        // already on its way.
        post = !deliveryPosted_;
        deliveryPosted_ = true;
    }
    if (!post) return;
    // A weak pointer, so an action still waiting in the dispatcher does not keep the client alive.
    std::weak_ptr<base::Object> weak = weak_from_this();
    const bool posted = PMTDispatcher::Enqueue([weak] {
        if (auto self = std::static_pointer_cast<SocketClientUDP>(weak.lock())) self->DeliverPending();
    });
    if (!posted) {
        // The next datagram asks again; until then they wait here, bounded.
        std::lock_guard lock(pendingMu_);
        deliveryPosted_ = false;
    }
}

void SocketClientUDP::DeliverPending() {
    std::deque<base::BytesPtr> batch;
    {
        // Taking the batch and clearing the flag under one lock means a datagram queued afterwards
        // posts a new action. The receivers then run without the lock, so the worker can go on
        // queueing.
        std::lock_guard lock(pendingMu_);
        batch.swap(pending_);
        deliveryPosted_ = false;
    }
    // Logs just the increase: with 7 dropped in total and 5 reported before, the line says 2.
    if (const std::uint64_t dropped = dropped_.load(); dropped != droppedReported_) {
        PDebug::Log("SocketClientUDP dropped {0} datagrams the main thread had not taken",
                    static_cast<std::int64_t>(dropped - droppedReported_));
        droppedReported_ = dropped;
    }
    for (const base::BytesPtr& datagram : batch) {
        // A receiver may dispose of the client or replace itself.
        if (isDisposed || !receiver_) return;
        // Called through a copy, because assigning receiver_ during the call would destroy the
        // function that is running.
        Receiver receiver = receiver_;
        receiver(datagram);
    }
}

std::size_t SocketClientUDP::Pending() const {
    std::lock_guard lock(pendingMu_);
    return pending_.size();
}

void SocketClientUDP::Dispose() {
    engine::Console::Write("SocketClientUDP Dispose");
    Release();
}

void SocketClientUDP::Release() {
    // The exchange lets one caller through; Dispose followed by the destructor releases once.
    if (isDisposed.exchange(true)) return;
    std::uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) {
        // Without the wake-up the worker would wait forever: shutting the socket down ends it.
        ::shutdown(socket.Fd(), SHUT_RDWR);
    }
    // The worker polls both descriptors, so it must have ended before either number is closed and
    // can be reused by the system.
    if (receiveWorker.joinable()) receiveWorker.join();
    socket.Close();
    ::close(wake_);
    wake_ = -1;
    std::lock_guard lock(pendingMu_);
    pending_.clear();
}

}  // namespace PModule::SocketAsyncClient
