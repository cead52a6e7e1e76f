/*
 * Runs HTTP peers on the loopback address and keeps what they receive for the test to inspect.
 * Get, Post and Put pass through Route, which wraps the handler so that the request is recorded
 * first; a separate hook counts arrivals. One mutex guards the records, the counts and the release
 * flag, since handlers run on other threads than the test. RawHttpPeer serves a single connection
 * on its own thread and hands the request over under its own mutex.
 */
#include "support/HttpFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include <stb_image_write.h>

namespace test {

namespace {

// Bounds the waits in Hold and Request, so a forgotten release or a client that never connects
// delays a test by 20 seconds but does not hang it.
constexpr auto kDeadline = std::chrono::seconds(20);

bool IEquals(const std::string& a, const std::string& b) {
    // Header names ignore case. The sizes are compared first because std::equal reads as many
    // characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

// Returns the first match. A missing header and an empty one look the same here; HasHeader tells
// them apart.
std::string SeenRequest::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (IEquals(k, name)) return v;
    return "";
}

bool SeenRequest::HasHeader(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (IEquals(k, name)) return true;
    return false;
}

HttpFixture::HttpFixture(bool tls) {
    servers::HttpServer::Options options;
    if (tls) {
        // Exists only with tls, so CaFile() and Tls() may be called only on a fixture made that
        // way.
        tls_ = std::make_unique<TestTls>();
        options.certFile = tls_->CertFile();
        options.keyFile = tls_->KeyFile();
    }
    server_ = std::make_unique<servers::HttpServer>(options);
    // Arrivals are counted before the body is read, so a held request counts at once.
    server_->OnArrival([this](const httplib::Request& req) {
        std::lock_guard lock(mu_);
        ++arrivals_[req.path];
    });
    if (!server_->Start()) throw std::runtime_error("the test HTTP server does not start");
}

HttpFixture::~HttpFixture() {
    // Held handlers are let go first; otherwise they could sit in their wait until the deadline
    // while the server is being stopped.
    Release();
    server_->Stop();
}

void HttpFixture::Route(const std::string& method, const std::string& path, Handler inner) {
    // Recorded before the answer is written, so a client that has its answer finds the record.
    Handler h = [this, inner = std::move(inner)](const httplib::Request& req, httplib::Response& res) {
        SeenRequest s;
        s.method = req.method;
        s.path = req.path;
        s.target = req.target;
        for (const auto& [k, v] : req.headers) s.headers.emplace_back(k, v);
        s.body = req.body;
        for (const auto& [name, f] : req.files)
            s.parts.push_back({name, f.filename, f.content_type, f.content});
        {
            // The lock covers only the record. The handler must run outside it, because the one
            // made by Hold locks the same mutex and would block on itself.
            std::lock_guard lock(mu_);
            seen_.push_back(std::move(s));
        }
        inner(req, res);
    };
    auto& r = server_->Routes();
    // Route patterns are regular expressions; paths are matched as written.
    std::string pattern;
    // Escaping turns "/a.b" into "/a\.b", which no longer matches "/axb".
    for (char c : path) {
        if (std::strchr(".^$|()[]{}*+?\\", c)) pattern += '\\';
        pattern += c;
    }
    // Any other method name registers nothing.
    if (method == "GET")
        r.Get(pattern, std::move(h));
    else if (method == "POST")
        r.Post(pattern, std::move(h));
    else if (method == "PUT")
        r.Put(pattern, std::move(h));
}

void HttpFixture::Get(const std::string& path, Handler h) {
    Route("GET", path, std::move(h));
}
void HttpFixture::Post(const std::string& path, Handler h) {
    Route("POST", path, std::move(h));
}
void HttpFixture::Put(const std::string& path, Handler h) {
    Route("PUT", path, std::move(h));
}

void HttpFixture::Answer(const std::string& path, int status, std::string body, std::string type) {
    // Body and type are captured by value, as the handler outlives this call and is copied into
    // three routes.
    Handler h = [status, body, type](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, type.c_str());
    };
    Get(path, h);
    Post(path, h);
    Put(path, h);
}

void HttpFixture::Redirect(const std::string& path, const std::string& location, int status) {
    // Only GET is redirected, and the location is sent as given, with no base URL added.
    Get(path, [location, status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_header("Location", location);
    });
}

void HttpFixture::Hold(const std::string& path, std::string body) {
    Handler h = [this, body](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mu_);
        // The wait gives up the mutex, so other requests are still recorded meanwhile. The answer
        // goes out after the deadline too, even without a release.
        cv_.wait_for(lock, kDeadline, [this] { return released_; });
        res.set_content(body, "text/plain");
    };
    Get(path, h);
    Post(path, h);
    Put(path, h);
}

void HttpFixture::Release() {
    {
        std::lock_guard lock(mu_);
        // Set under the lock so that a handler about to sleep cannot miss the wake-up. The flag is
        // never cleared: one call frees every held path, and later requests to them are answered
        // at once.
        released_ = true;
    }
    cv_.notify_all();
}

int HttpFixture::Attempts(const std::string& path) const {
    std::lock_guard lock(mu_);
    auto it = arrivals_.find(path);
    return it == arrivals_.end() ? 0 : it->second;
}

std::vector<SeenRequest> HttpFixture::Seen() const {
    std::lock_guard lock(mu_);
    // A copy, because server threads may go on appending while the test reads.
    return seen_;
}

SeenRequest HttpFixture::Last(const std::string& path) const {
    std::lock_guard lock(mu_);
    // Searches from the newest; a path with no recorded request gives an empty SeenRequest.
    for (auto it = seen_.rbegin(); it != seen_.rend(); ++it)
        if (it->path == path) return *it;
    return {};
}

std::string PngBytes(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4));
    // The bytes step by 7 and wrap at 256, so byte 40 is 280 - 256 = 24. Pixels therefore differ
    // from their neighbours.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 7);
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("PNG encoding failed");
    return out;
}

// ---- raw peer ----

RawHttpPeer::RawHttpPeer(std::string reply) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one, and getsockname reads it back into the
    // same address.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("the raw test peer does not start");
    port_ = ntohs(addr.sin_port);
    // Started after listen has succeeded, so a client can connect as soon as the constructor
    // returns and waits in the backlog until accept.
    thread_ = std::thread([this, reply = std::move(reply)] {
        int c = ::accept(listener_, nullptr, nullptr);
        std::string got;
        if (c >= 0) {
            // Limits each recv to 20 seconds. A silent client then ends the loop, and the bytes
            // received so far are kept.
            timeval tv{20, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            char buf[4096];
            // npos is the largest size, so reading goes on until the blank line is found and the
            // real length is known. With the headers ending at 100 and a Content-Length of 20,
            // need becomes 124.
            std::size_t need = std::string::npos;
            while (got.size() < need) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                got.append(buf, static_cast<std::size_t>(n));
                std::size_t end = got.find("\r\n\r\n");
                if (end != std::string::npos && need == std::string::npos) {
                    std::size_t body = 0;
                    std::string head = got.substr(0, end);
                    // The leading line break ties the match to the start of a header line, and
                    // stoul skips the space after the colon. With neither spelling present the
                    // body counts as empty.
                    for (std::string key : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
                        std::size_t at = head.find(key);
                        if (at != std::string::npos) body = std::stoul(head.substr(at + key.size()));
                    }
                    need = end + 4 + body;
                }
            }
            ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
        std::lock_guard lock(mu_);
        request_ = std::move(got);
        // Set even when accept fails, so Request returns empty text without waiting for the
        // deadline.
        done_ = true;
        cv_.notify_all();
    });
}

// On Linux, shutting the listener down wakes an accept that is still blocked. Without that, the
// join would never return when no client had connected.
RawHttpPeer::~RawHttpPeer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable()) thread_.join();
}

std::string RawHttpPeer::Request() {
    std::unique_lock lock(mu_);
    cv_.wait_for(lock, kDeadline, [this] { return done_; });
    // The text is copied and left in place, so repeated calls give the same request.
    return request_;
}

// Binding to port 0 makes the kernel choose a free port. The socket never listens, and its number
// is read before it is closed.
int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

}  // namespace test
