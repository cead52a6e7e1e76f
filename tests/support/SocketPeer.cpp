/*
 * Plays the server end of socket tests with real loopback connections. A background thread accepts
 * clients, negotiates TLS when a certificate was given, and queues each finished connection under
 * mu_; the test thread takes it with Accept and drives it directly. The reading calls compute one
 * end time at the start and share it between all their waits, so slow progress does not extend the
 * deadline.
 */
#include "support/SocketPeer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "Loopback.h"
#include "net/socket/TlsSocketBio.h"

namespace test {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because a negative timeout would make poll wait forever.
int MsLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// An interrupted poll is restarted with only the time that remains. True means that poll reported
// something, which may be a hang-up or an error; the caller's next read or write finds out which.
bool WaitFd(int fd, short events, Clock::time_point end) {
    pollfd p{fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, MsLeft(end));
        if (r < 0 && errno == EINTR) continue;
        return r > 0;
    }
}

}  // namespace

PeerConnection::~PeerConnection() {
    if (ssl_) SSL_free(ssl_);
    ::close(fd_);
}

bool PeerConnection::Write(const base::Bytes& bytes) {
    std::size_t at = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(kPeerDeadlineMs);
    while (at < bytes.size()) {
        int n;
        if (ssl_) {
            // After a WANT result `at` is unchanged, so the retry passes the same data and length,
            // as OpenSSL requires.
            n = SSL_write(ssl_, bytes.data() + at, static_cast<int>(bytes.size() - at));
            if (n <= 0) {
                int e = SSL_get_error(ssl_, n);
                // TLS may need to read before it can write, so the wait follows the direction
                // OpenSSL asks for, not the direction of the call.
                if ((e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ) &&
                    WaitFd(fd_, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, end))
                    continue;
                return false;
            }
        } else {
            // MSG_NOSIGNAL turns a write to a departed client into an error return; without it
            // SIGPIPE would end the test process.
            n = static_cast<int>(::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL));
            if (n < 0 && (errno == EAGAIN || errno == EINTR) && WaitFd(fd_, POLLOUT, end)) continue;
            if (n <= 0) return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

base::Bytes PeerConnection::Read(std::size_t n) {
    base::Bytes out(n);
    std::size_t at = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(kPeerDeadlineMs);
    while (at < n) {
        // Bytes already decrypted sit inside the SSL object where poll cannot see them. Without
        // the SSL_pending check, the rest of a partly read record would look like silence until
        // the deadline.
        if (!(ssl_ && SSL_pending(ssl_) > 0) && !WaitFd(fd_, POLLIN, end)) break;
        int r;
        if (ssl_) {
            r = SSL_read(ssl_, out.data() + at, static_cast<int>(n - at));
            if (r <= 0) {
                int e = SSL_get_error(ssl_, r);
                // The socket was readable but held no complete record of data yet, so the loop
                // waits again.
                if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) continue;
                break;
            }
        } else {
            r = static_cast<int>(::recv(fd_, out.data() + at, n - at, MSG_DONTWAIT));
            if (r < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (r <= 0) break;
        }
        at += static_cast<std::size_t>(r);
    }
    out.resize(at);
    return out;
}

// The length is big-endian and counts everything after itself: a two-byte id, the flags byte while
// `zip`, then the payload. With zip, 00 00 00 05 01 02 00 41 42 gives id 258 and the payload 41
// 42. A false return may already have consumed bytes from the stream.
bool PeerConnection::ReadFrame(std::uint16_t& id, base::Bytes& payload, bool zip) {
    base::Bytes len = Read(4);
    if (len.size() != 4) return false;
    const std::uint32_t n = (std::uint32_t{len[0]} << 24) | (len[1] << 16) | (len[2] << 8) | len[3];
    const std::size_t header = zip ? 3 : 2;
    // The lower bound keeps the payload's start inside the body; the upper one, 64 MiB, stops a
    // bad length from causing a huge allocation in Read.
    if (n < header || n > (64u << 20)) return false;
    base::Bytes body = Read(n);
    if (body.size() != n) return false;
    id = static_cast<std::uint16_t>((body[0] << 8) | body[1]);
    payload.assign(body.begin() + static_cast<long>(header), body.end());
    return true;
}

// Whatever the client still sends is read and thrown away. A reset counts as an end too, just like
// an orderly close.
bool PeerConnection::WaitClosed() {
    const auto end = Clock::now() + std::chrono::milliseconds(kPeerDeadlineMs);
    std::uint8_t buf[4096];
    for (;;) {
        if (!(ssl_ && SSL_pending(ssl_) > 0) && !WaitFd(fd_, POLLIN, end)) return false;
        int r;
        if (ssl_) {
            r = SSL_read(ssl_, buf, sizeof buf);
            if (r <= 0) {
                int e = SSL_get_error(ssl_, r);
                if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) continue;
                // OpenSSL's error queue belongs to the thread, so a leftover entry could distort
                // SSL_get_error for another connection.
                ERR_clear_error();
                return true;
            }
        } else {
            r = static_cast<int>(::recv(fd_, buf, sizeof buf, MSG_DONTWAIT));
            if (r < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (r <= 0) return true;
        }
    }
}

// Ends just the sending direction; the descriptor stays open for Read and WaitClosed until the
// destructor closes it.
void PeerConnection::Close() {
    if (ssl_) SSL_shutdown(ssl_);
    ::shutdown(fd_, SHUT_WR);
}

// Because dup2 leaves fd_ a valid number, the destructor later closes the dummy and not some
// unrelated descriptor that was given the same number.
void PeerConnection::Abort() {
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    // Closing with a zero linger sends the reset; the descriptor is taken over by a dummy.
    const int dummy = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::dup2(dummy, fd_);
    ::close(dummy);
}

SocketPeer::SocketPeer(Options options) {
    if (!options.certPem.empty()) ctx_ = servers::NewServerTlsContext(options.certPem, options.keyPem);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    listenFd_ = servers::ListenOnLoopback(16, port_, options.receiveBuffer);
    // Started last, since Run uses the context and both descriptors at once.
    thread_ = std::thread([this] { Run(); });
}

SocketPeer::~SocketPeer() {
    // The write makes wakeFd_ readable, which ends the thread's unlimited poll. The join has to
    // come before the cleanup, as Run uses the descriptors, the queue and the context.
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
    accepted_.clear();
    ::close(listenFd_);
    ::close(wakeFd_);
    if (ctx_) SSL_CTX_free(ctx_);
}

void SocketPeer::Run() {
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        // Checked before the listener, so shutdown wins over a client that is waiting to be
        // accepted.
        if (p[1].revents & POLLIN) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        SSL* ssl = nullptr;
        if (ctx_) {
            // A client that never negotiates must not hold this thread past the deadline.
            timeval deadline{kPeerDeadlineMs / 1000, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &deadline, sizeof deadline);
            ssl = SSL_new(ctx_);
            BIO* bio = PModule::NewTlsSocketBio(fd);
            SSL_set_bio(ssl, bio, bio);
            if (SSL_accept(ssl) != 1) {
                ERR_clear_error();
                SSL_free(ssl);
                ::close(fd);
                std::lock_guard lock(mu_);
                ++failed_;
                cv_.notify_all();
                continue;
            }
        }
        std::lock_guard lock(mu_);
        accepted_.push_back(std::make_shared<PeerConnection>(fd, ssl));
        cv_.notify_all();
    }
}

std::shared_ptr<PeerConnection> SocketPeer::Accept() {
    std::unique_lock lock(mu_);
    cv_.wait_for(lock, std::chrono::milliseconds(kPeerDeadlineMs), [this] { return !accepted_.empty(); });
    if (accepted_.empty()) return nullptr;
    auto c = accepted_.front();
    accepted_.pop_front();
    return c;
}

int SocketPeer::FailedNegotiations() const {
    std::lock_guard lock(mu_);
    return failed_;
}

int SocketPeer::RefusedPort() {
    // The listener exists just long enough for the system to pick a port number.
    int port = 0;
    ::close(servers::ListenOnLoopback(1, port));
    return port;
}

}  // namespace test
