/*
 * Carries the TCP client's byte stream over OpenSSL by giving the base class a transport that does
 * the handshake, the reads and the writes. For a connect, the main thread stores the CA file path
 * in the transport, and the I/O thread then copies that path and the server name, builds a session
 * on a context cached per CA file and attaches it to the socket. Reads, writes and the closing
 * notice share that one session, so each OpenSSL call on it runs under the socket's `tlsMu`, while
 * waits for readiness happen with the lock released. Counters at file scope total the received
 * bodies across all TLS clients.
 */
#include "net/socket/SocketClientTCP_Ssl.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>

#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "net/socket/SocketError.h"
#include "net/socket/TlsSocketBio.h"

namespace PModule::SocketAsyncClient {

namespace {

// The lines of one negotiation, reached from the certificate check through the session.
struct NegotiationLog {
    // Borrowed from the caller of the negotiation; the log must not outlive it.
    std::vector<std::string>* lines = nullptr;
    bool certificateReported = false;
};

// The function-local static registers the slot once, even when several threads arrive together.
// The certificate callback uses the same index to find the log of its own session.
int LogIndex() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Returns the earliest queued error and empties the rest of this thread's queue, since a leftover
// entry could make a later SSL_get_error misjudge an unrelated call. Empty when nothing was
// queued.
std::string LastTlsError() {
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0) return {};
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}

// One client context per CA file, shared by every connection that uses it.
std::shared_ptr<SSL_CTX> ClientContext(const std::string& caFile, std::string& error) {
    // Held through the whole build, so two clients with the same new path create one context.
    // Failures return before the insert and are tried again next time; a success stays cached, so
    // later changes to that CA file are not picked up.
    static std::mutex mu;
    static std::map<std::string, std::shared_ptr<SSL_CTX>> contexts;
    std::lock_guard lock(mu);
    if (auto it = contexts.find(caFile); it != contexts.end()) return it->second;
    std::shared_ptr<SSL_CTX> ctx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!ctx) {
        error = "cannot make a TLS context: " + LastTlsError();
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    // Partial writes let SSL_write return after one record, which is why Write loops. The
    // moving-buffer mode allows a retry to pass the same bytes from a different address.
    SSL_CTX_set_mode(ctx.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set_default_verify_paths(ctx.get());
    if (!caFile.empty() && SSL_CTX_load_verify_locations(ctx.get(), caFile.c_str(), nullptr) != 1) {
        error = "cannot read the CA file " + caFile + ": " + LastTlsError();
        return nullptr;
    }
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, &SocketClientTCP_Ssl::ValidateServerCertificate);
    contexts.emplace(caFile, ctx);
    return ctx;
}

std::atomic<std::int64_t> g_received{0};
std::atomic<std::int64_t> g_firstAtNs{0};

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Settings cross from the main thread to the I/O thread under `mu_`; the session itself belongs to
// the socket and is guarded by `tlsMu`. The two locks are never held together here.
class SocketClientTCP_Ssl::Tls : public SocketTransport {
public:
    explicit Tls(std::string ip) : ip_(std::move(ip)) {}

    void Prepare(std::string caFile) {
        std::lock_guard lock(mu_);
        caFile_ = std::move(caFile);
    }
    void SetServerName(std::string name) {
        std::lock_guard lock(mu_);
        serverName_ = std::move(name);
    }
    std::string ServerName() const {
        std::lock_guard lock(mu_);
        return serverName_;
    }

    bool Negotiate(SocketHandle& socket, const WaitFor& waitFor, std::vector<std::string>& lines) override {
        // Copied once, so a name or CA path set during the handshake cannot change what this
        // attempt checks.
        std::string caFile, name;
        {
            std::lock_guard lock(mu_);
            caFile = caFile_;
            name = serverName_;
        }
        auto failed = [&lines](const std::string& what, const std::string& inner) {
            lines.push_back("Exception: " + what);
            if (!inner.empty()) lines.push_back("Inner exception: " + inner);
            lines.push_back("Authentication failed - closing the connection.");
            return false;
        };
        std::string error;
        std::shared_ptr<SSL_CTX> ctx = ClientContext(caFile, error);
        if (!ctx) return failed("The TLS negotiation could not start.", error);
        SSL* ssl = SSL_new(ctx.get());
        if (!ssl) return failed("The TLS negotiation could not start.", LastTlsError());
        {
            std::lock_guard lock(socket.tlsMu);
            // From here the socket owns the session, so the failure paths below return without
            // freeing it.
            socket.tls = ssl;  // freed with the socket
        }
        BIO* bio = NewTlsSocketBio(socket.Fd());
        // With the same BIO for both directions, the session takes over a single reference.
        SSL_set_bio(ssl, bio, bio);
        // A name that is itself an IP address takes the other branch: it is matched against the
        // certificate's IP entries and is not sent as a host name. With no name set, the address
        // given at construction is checked.
        if (!name.empty() && !SocketAddress::Parse(name, 0)) {
            SSL_set_tlsext_host_name(ssl, name.c_str());
            SSL_set1_host(ssl, name.c_str());
            X509_VERIFY_PARAM_set_hostflags(SSL_get0_param(ssl), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        } else {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), name.empty() ? ip_.c_str() : name.c_str());
        }
        NegotiationLog log{&lines};
        // The log lives on this stack while the session outlives the call, so every exit after
        // this point resets the slot to null first.
        SSL_set_ex_data(ssl, LogIndex(), &log);
        for (;;) {
            int r, e;
            {
                std::lock_guard lock(socket.tlsMu);
                ERR_clear_error();
                errno = 0;
                r = SSL_connect(ssl);
                // Must directly follow SSL_connect on the same thread, because it also consults
                // that thread's error queue and errno.
                e = SSL_get_error(ssl, r);
            }
            if (r == 1) break;
            if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
                // The wait was cut short, so the attempt ends without adding a failure line of its
                // own.
                if (!waitFor(e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT)) {
                    SSL_set_ex_data(ssl, LogIndex(), nullptr);
                    return false;
                }
                continue;
            }
            SSL_set_ex_data(ssl, LogIndex(), nullptr);
            const long verify = SSL_get_verify_result(ssl);
            const std::string tls = LastTlsError();
            std::string inner = verify != X509_V_OK ? X509_verify_cert_error_string(verify) : "";
            if (e == SSL_ERROR_SYSCALL)
                return failed("The connection ended during the TLS negotiation.",
                              errno ? SocketErrorName(errno) : inner);
            return failed(
                "The TLS negotiation failed: " + (tls.empty() ? std::string("no reason given") : tls), inner);
        }
        SSL_set_ex_data(ssl, LogIndex(), nullptr);
        return true;
    }

    ReadResult Read(SocketHandle& socket, std::span<std::uint8_t> into) override {
        for (;;) {
            int r, e;
            std::string what;
            {
                std::lock_guard lock(socket.tlsMu);
                if (!socket.tls) return {-1, ENOTCONN, {}};
                ERR_clear_error();
                errno = 0;
                r = SSL_read(socket.tls, into.data(), static_cast<int>(into.size()));
                e = SSL_get_error(socket.tls, r);
                if (r <= 0 && e == SSL_ERROR_SSL) {
                    const unsigned long code = ERR_peek_error();
                    // A peer that drops the connection without a TLS closing notice is reported as
                    // a normal end of stream, 0 bytes with no error. The code is only peeked at
                    // because LastTlsError below empties the queue.
                    if (ERR_GET_REASON(code) == SSL_R_UNEXPECTED_EOF_WHILE_READING) e = SSL_ERROR_ZERO_RETURN;
                    what = LastTlsError();
                }
            }
            if (r > 0) return {r, 0, {}};
            switch (e) {
                case SSL_ERROR_WANT_READ:
                    // Nothing to deliver yet; EAGAIN hands the waiting back to the caller.
                    return {-1, EAGAIN, {}};
                case SSL_ERROR_WANT_WRITE:
                    socket.Wait(POLLOUT, -1);
                    continue;
                case SSL_ERROR_ZERO_RETURN:
                    return {0, 0, {}};
                case SSL_ERROR_SYSCALL:
                    if (errno == 0) return {0, 0, {}};
                    return {-1, errno, {}};
                default:
                    return {-1, EPROTO, what};
            }
        }
    }

    // Bytes already decrypted inside the session no longer show up when polling the descriptor, so
    // a reader that relied on poll alone could stall with data at hand.
    bool HasBuffered(SocketHandle& socket) override {
        std::lock_guard lock(socket.tlsMu);
        return socket.tls && SSL_pending(socket.tls) > 0;
    }

    // Returns true only once all bytes are accepted. For example, 40000 bytes sent in records of
    // up to 16384 take three passes: 16384, 16384 and 7232. On failure, an earlier part may
    // already have gone out.
    bool Write(SocketHandle& socket, std::span<const std::uint8_t> bytes, int& err) override {
        while (!bytes.empty()) {
            int r, e;
            {
                std::lock_guard lock(socket.tlsMu);
                if (!socket.tls) {
                    err = ENOTCONN;
                    return false;
                }
                ERR_clear_error();
                errno = 0;
                r = SSL_write(socket.tls, bytes.data(), static_cast<int>(bytes.size()));
                e = SSL_get_error(socket.tls, r);
                if (r <= 0 && e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) ERR_clear_error();
            }
            if (r > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(r));
                continue;
            }
            if (e == SSL_ERROR_WANT_WRITE) {
                socket.Wait(POLLOUT, -1);
                continue;
            }
            if (e == SSL_ERROR_WANT_READ) {
                // The session needs bytes the I/O thread may read first, so look again soon.
                socket.Wait(POLLIN, -1, 50);
                continue;
            }
            err = errno ? errno : EPIPE;
            return false;
        }
        return true;
    }

    void Closing(SocketHandle& socket) override {
        std::lock_guard lock(socket.tlsMu);
        // Sends the closing notice without waiting for the peer's. It is skipped before the
        // handshake has finished, when OpenSSL treats a shutdown as an error.
        if (socket.tls && SSL_is_init_finished(socket.tls)) SSL_shutdown(socket.tls);
    }

private:
    const std::string ip_;
    mutable std::mutex mu_;
    std::string caFile_, serverName_;
};

SocketClientTCP_Ssl::SocketClientTCP_Ssl(const std::string& ip, int port)
    : SocketClientTCP(ip, port, std::make_unique<Tls>(ip)) {}

SocketClientTCP_Ssl::~SocketClientTCP_Ssl() {
    // The threads call this class's overrides, so they end before it goes.
    Dispose();
}

SocketClientTCP_Ssl::Tls& SocketClientTCP_Ssl::TlsTransport() {
    // The unchecked cast holds because the constructor always installs a Tls transport.
    return static_cast<Tls&>(Transport());
}

void SocketClientTCP_Ssl::SetServerName(const std::string& name) {
    TlsTransport().SetServerName(name);
}

std::string SocketClientTCP_Ssl::GetServerName() const {
    return static_cast<const Tls&>(Transport()).ServerName();
}

// Reads the setting again at each attempt, so a changed path applies from the next connect.
// Without an engine, settings or a string value the path stays empty and only the default trust
// paths are used.
void SocketClientTCP_Ssl::PrepareConnect() {
    std::string caFile;
    if (auto* e = engine::Engine::CurrentOrNull(); e && e->Settings())
        if (const base::Value* v = e->Settings()->Find("tlsCAFile"); v && v->IsString())
            caFile = v->AsString();
    TlsTransport().Prepare(std::move(caFile));
}

// OpenSSL may call this several times per chain; returning 0 makes the handshake fail. The flag in
// the log keeps it to one line per negotiation, and a session without a log is still refused, just
// silently.
int SocketClientTCP_Ssl::ValidateServerCertificate(int preverifyOk, x509_store_ctx_st* store) {
    if (preverifyOk == 1) return 1;
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* log = ssl ? static_cast<NegotiationLog*>(SSL_get_ex_data(ssl, LogIndex())) : nullptr;
    if (log && log->lines && !log->certificateReported) {
        log->certificateReported = true;
        log->lines->push_back(std::string("Certificate error: ") +
                              X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
    }
    return 0;
}

std::int64_t SocketClientTCP_Ssl::ReceivedCount() {
    return g_received.load(std::memory_order_acquire);
}

void SocketClientTCP_Ssl::ReportReceiveEnd(const std::string& line) {
    engine::Console::Write(line);
}

void SocketClientTCP_Ssl::AfterBodyPosted(std::size_t bodySize) {
    // fetch_add gives each body its own number even with several receive workers. Body 1 starts
    // the clock, and bodies 1000, 2000 and so on write a line. If body 1000 comes 2500000000 ns
    // after the first, timeSpent is 2500 ms.
    const std::int64_t n = g_received.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (n == 1) g_firstAtNs.store(NowNs(), std::memory_order_release);
    if (n % 1000 != 0) return;
    const std::int64_t spentMs = (NowNs() - g_firstAtNs.load(std::memory_order_acquire)) / 1000000;
    engine::Console::Write("received reply message, length:" + std::to_string(bodySize) +
                           ", count:" + std::to_string(n) + ", timeSpent:" + std::to_string(spentMs));
}

}  // namespace PModule::SocketAsyncClient
