/*
 * Answers length-prefixed frames over loopback TCP or TLS, with one thread that accepts and one
 * more for each connection. AcceptLoop() waits on the listening socket and an eventfd together,
 * then hands every accepted socket to Serve(), which does the TLS handshake if there is a context
 * and then loops: length, body, decode, handler, flush. The Conn list, guarded by mu_, keeps
 * sockets and threads until Stop() ends accepting, wakes the blocked connections, joins them and
 * closes the descriptors, in that order.
 */
#include "FramedGameServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "Loopback.h"
#include "net/socket/SocketFrame.h"
#include "net/socket/TlsSocketBio.h"
#include "res/codec/GZipCompress.h"

namespace servers {

namespace {

// Checked before the body buffer is sized, so a peer's length field cannot ask for more:
// 16,777,216 passes, one more ends the connection.
constexpr std::uint32_t kMaxBody = 16 * 1024 * 1024;

}  // namespace

// The list in conns_ holds each Conn until Stop() has joined its thread, so the descriptor is
// still open when Stop() calls shutdown() on it.
struct FramedGameServer::Conn {
    int fd = -1;
    SSL* ssl = nullptr;
    std::thread thread;
    ~Conn() {
        if (ssl) SSL_free(ssl);
        if (fd >= 0) ::close(fd);
    }
    // Blocking reads and writes of exactly the given bytes.
    bool ReadAll(std::uint8_t* p, std::size_t n) {
        while (n > 0) {
            // One call may deliver less than asked: of 10 bytes, a read of 4 moves p on by four
            // and leaves n at 6. A close by the peer gives 0 and fails the whole read.
            const int r = ssl ? SSL_read(ssl, p, static_cast<int>(n)) : static_cast<int>(::recv(fd, p, n, 0));
            if (r < 0 && !ssl && errno == EINTR) continue;
            if (r <= 0) return false;
            p += r;
            n -= static_cast<std::size_t>(r);
        }
        return true;
    }
    bool WriteAll(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
            // SIGPIPE.
            const int w = ssl ? SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()))
                              : static_cast<int>(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
            if (w < 0 && !ssl && errno == EINTR) continue;
            if (w <= 0) return false;
            bytes = bytes.subspan(static_cast<std::size_t>(w));
        }
        return true;
    }
};

void FramedGameServer::Replies::Send(std::uint16_t id, std::span<const std::uint8_t> payload) {
    // Declared outside the branch because payload becomes a view into it and is read until the
    // frame is written.
    base::BytesPtr zipped;
    if (options_->gzipReplies) {
        zipped = PModule::GZipCompress::Compress(payload);
        payload = *zipped;
    }
    const std::size_t at = buffer_.size();
    buffer_.resize(at + PModule::SocketFrame::FrameSize(payload.size(), options_->zipSupport));
    PModule::SocketFrame::Write(id, payload, options_->zipSupport, std::span(buffer_).subspan(at));
    // Set after Write() has laid out the frame; the flags byte sits at offset 6 and is there only
    // with zipSupport.
    if (options_->gzipReplies && options_->zipSupport) buffer_[at + 6] = PModule::SocketFrame::kGzipFlag;
    if (buffer_.size() >= 64 * 1024) Flush();
}

void FramedGameServer::Replies::Flush() {
    // The first failed write is remembered: later replies are dropped unsent, and Serve() ends the
    // connection when it sees failed_.
    if (!buffer_.empty() && !failed_) failed_ = !write_(buffer_);
    buffer_.clear();
}

void FramedGameServer::Echo(std::uint16_t id, const base::Bytes& payload, Replies& out) {
    out.Send(id, payload);
}

FramedGameServer::FramedGameServer(Options options, Handler handler)
    : options_(std::move(options)), handler_(handler ? std::move(handler) : Handler(&Echo)) {
    if (!options_.certPem.empty() && !options_.keyPem.empty())
        tlsContext_ = NewServerTlsContext(options_.certPem, options_.keyPem);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    try {
        if (wakeFd_ < 0) throw std::runtime_error("FramedGameServer: cannot make an event");
        listenFd_ = ListenOnLoopback(64, port_);
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was opened so far, the TLS
        // context included, is released here.
        Stop();
        throw;
    }
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

FramedGameServer::~FramedGameServer() {
    Stop();
}

void FramedGameServer::Stop() {
    if (stopping_.exchange(true)) return;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(wakeFd_, &one, sizeof one);
    }
    // Joined before the list is taken: after this no new connection can be added behind the swap.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::shared_ptr<Conn>> conns;
    {
        std::lock_guard lock(mu_);
        conns.swap(conns_);
    }
    // Wakes threads blocked in a read or write, which would otherwise keep the joins below
    // waiting.
    for (auto& c : conns) ::shutdown(c->fd, SHUT_RDWR);
    for (auto& c : conns)
        if (c->thread.joinable()) c->thread.join();
    conns.clear();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
    if (tlsContext_) SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
    tlsContext_ = nullptr;
}

void FramedGameServer::AcceptLoop() {
    for (;;) {
        // The eventfd is never read, so once Stop() writes to it, it stays readable and ends the
        // endless wait.
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno == EINTR) continue;
        if (stopping_ || (p[1].revents & POLLIN)) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto conn = std::make_shared<Conn>();
        conn->fd = fd;
        ++accepted_;
        std::lock_guard lock(mu_);
        conns_.push_back(conn);
        conn->thread = std::thread([this, conn] { Serve(conn); });
    }
}

void FramedGameServer::Serve(const std::shared_ptr<Conn>& conn) {
    if (tlsContext_) {
        conn->ssl = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
        BIO* bio = PModule::NewTlsSocketBio(conn->fd);
        // The SSL takes over the one BIO for both directions and frees it in SSL_free().
        SSL_set_bio(conn->ssl, bio, bio);
        if (SSL_accept(conn->ssl) != 1) {
            ERR_clear_error();
            ::shutdown(conn->fd, SHUT_RDWR);
            return;
        }
    }
    Replies out;
    out.options_ = &options_;
    out.write_ = [&conn](std::span<const std::uint8_t> bytes) { return conn->WriteAll(bytes); };
    base::Bytes body;
    for (;;) {
        std::uint8_t len[4];
        if (!conn->ReadAll(len, 4)) break;
        const std::uint32_t n = PModule::SocketFrame::ReadLength(len);
        if (n > kMaxBody) break;
        body.resize(n);
        if (!conn->ReadAll(body.data(), n)) break;
        std::uint16_t id = 0;
        base::BytesPtr payload;
        try {
            payload = PModule::SocketFrame::Decode(body, options_.zipSupport, id);
        } catch (const std::exception&) {
            break;  // not a frame this server understands
        }
        handler_(id, *payload, out);
        out.Flush();
        if (out.failed_) break;
    }
    if (conn->ssl) SSL_shutdown(conn->ssl);
    ::shutdown(conn->fd, SHUT_RDWR);
}

}  // namespace servers
