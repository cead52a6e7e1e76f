/*
 * Runs a loopback UDP server on one thread, which sleeps in poll until a datagram, a deadline or
 * the wake-up eventfd ends the wait. Each round drains the socket into OnDatagram, then asks
 * OnIdle how long to sleep. The counters are guarded by mu_, and cv_ announces their changes to
 * waiting threads.
 */
#include "servers/DatagramServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "net/socket/SocketFrame.h"

namespace servers {

DatagramServer::DatagramServer() : socket_(PModule::DatagramSocket::Open(false)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
    if (::bind(socket_.Fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(socket_.Fd(), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw PModule::SocketError("cannot bind a UDP server on 127.0.0.1: " +
                                   PModule::SystemErrorText(errno));
    port_ = ntohs(addr.sin_port);
    // The drain loop in Run ends when recvfrom fails on an empty queue, so the socket must not
    // block.
    socket_.SetNonBlocking();
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) throw PModule::SocketError("cannot make the server's wake-up");
}

// A subclass must already have called Stop, since its overrides are gone by now. This call then
// returns at once, as the thread is no longer joinable.
DatagramServer::~DatagramServer() {
    Stop();
    if (wake_ >= 0) ::close(wake_);
}

void DatagramServer::Start() {
    thread_ = std::thread([this] { Run(); });
}

void DatagramServer::Stop() {
    if (!thread_.joinable()) return;
    std::uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) return;  // cannot happen with a fresh eventfd
    thread_.join();
}

// The cast keeps the low 32 bits, so the value wraps to 0 after about 49.7 days.
std::uint32_t DatagramServer::NowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void DatagramServer::SendTo(std::span<const std::uint8_t> datagram, const PModule::SocketAddress& to) {
    if (silent_) return;
    if (::sendto(socket_.Fd(), datagram.data(), datagram.size(), MSG_NOSIGNAL, to.Get(), to.length) < 0)
        return;
    // Only datagrams the system accepted are counted.
    std::lock_guard lock(mu_);
    ++sent_;
    cv_.notify_all();
}

bool DatagramServer::IsWholeFrame(std::span<const std::uint8_t> frame) {
    // The size test comes first, so a short frame is neither read nor makes the subtraction wrap.
    return frame.size() >= PModule::SocketFrame::kLengthSize &&
           PModule::SocketFrame::ReadLength(frame.data()) == frame.size() - PModule::SocketFrame::kLengthSize;
}

void DatagramServer::Run() {
    // Larger than any UDP payload over IPv4 (65507 bytes), so nothing is cut off.
    std::vector<std::uint8_t> buffer(65536);
    // The first poll returns at once, so OnIdle can set the first deadline.
    int wait = 0;
    for (;;) {
        pollfd fds[2] = {{socket_.Fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(fds, 2, wait) < 0 && errno != EINTR) return;
        if (fds[1].revents != 0) return;
        std::uint32_t now = NowMs();
        for (;;) {
            sockaddr_storage from{};
            socklen_t len = sizeof from;
            ssize_t n = ::recvfrom(socket_.Fd(), buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) break;
            auto sender = PModule::SocketAddress::From(reinterpret_cast<sockaddr*>(&from), len);
            {
                // The lock ends before OnDatagram, which may call SendTo and lock mu_ again.
                // Counting comes first, so WaitReceived can return before the datagram is handled.
                std::lock_guard lock(mu_);
                ++received_;
                cv_.notify_all();
            }
            if (!silent_ && sender)
                OnDatagram(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), *sender,
                           now);
        }
        wait = OnIdle(now);
    }
}

std::uint64_t DatagramServer::DatagramsReceived() const {
    std::lock_guard lock(mu_);
    return received_;
}

std::uint64_t DatagramServer::DatagramsSent() const {
    std::lock_guard lock(mu_);
    return sent_;
}

bool DatagramServer::Wait(const std::uint64_t& counter, std::uint64_t count,
                          std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mu_);
    // Counts run from construction: after three sends, WaitSent(3) returns true immediately.
    return cv_.wait_for(lock, deadline, [&] { return counter >= count; });
}

bool DatagramServer::WaitSent(std::uint64_t count, std::chrono::milliseconds deadline) const {
    return Wait(sent_, count, deadline);
}

bool DatagramServer::WaitReceived(std::uint64_t count, std::chrono::milliseconds deadline) const {
    return Wait(received_, count, deadline);
}

}  // namespace servers
