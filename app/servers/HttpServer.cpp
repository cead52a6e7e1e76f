/*
 * Serves scripted answers, folders and the caller's own routes over HTTP or HTTPS, and can spoil
 * file answers on purpose. Every request passes the pre-routing handler, where Answer() tries the
 * scripted paths, then ServeFile() for GET, and leaves the rest to the routes; the logger then
 * records it. Settings that change while the server runs are guarded by mu_, shared with the
 * worker threads. Start() binds and launches the accept thread, and Stop() frees held answers
 * before it joins that thread.
 */
#include "HttpServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace servers {

namespace {

// A relative path whose segments are all plain names.
bool PlainRelative(const std::string& rel) {
    // A NUL byte would cut the name short once it is passed on as a C string.
    if (rel.empty() || rel.find('\0') != std::string::npos) return false;
    std::size_t i = 0;
    // The bound is inclusive so that a trailing slash yields one last, empty segment: for "a/" the
    // second round starts at 2, finds "" and refuses the path.
    while (i <= rel.size()) {
        std::size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        const std::string seg = rel.substr(i, j - i);
        if (seg.empty() || seg == "." || seg == "..") return false;
        i = j + 1;
    }
    return true;
}

std::string TypeOf(const std::string& path) {
    auto ends = [&](const char* e) {
        const std::string x(e);
        return path.size() >= x.size() && path.compare(path.size() - x.size(), x.size(), x) == 0;
    };
    if (ends(".json") || ends(".hash") || ends(".txt")) return "text/plain";
    return "application/octet-stream";
}

// Shared through a shared_ptr and not copied, since each copy would close the same descriptor.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

HttpServer::HttpServer() : HttpServer(Options{}) {}

HttpServer::HttpServer(Options options) {
    if (!options.certFile.empty() && !options.keyFile.empty()) {
        server_ = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
        tls_ = true;
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // At least one worker, as a pool without threads would answer nothing.
    const int threads = options.threads > 0 ? options.threads : 1;
    server_->new_task_queue = [threads] {
        // The library takes ownership of the returned pool.
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    // Headers and body leave in separate writes; without this every answer waits for an ACK.
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_timeout(options.keepAliveSeconds);
    server_->set_keep_alive_max_count(static_cast<std::size_t>(options.keepAliveRequests));
    server_->set_socket_options([this](socket_t sock) {
        // Setting a callback replaces the library's default, so the default is called here first.
        // The socket is kept for the second listen() in Start().
        httplib::default_socket_options(sock);
        listener_ = sock;
    });
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (arrival_) arrival_(req);
        // Handled stops the library from trying the routes.
        return Answer(req, res) ? httplib::Server::HandlerResponse::Handled
                                : httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard lock(mu_);
        served_.push_back({req.method, req.path, req.target, res.status});
    });
}

void HttpServer::ServeFolder(std::string prefix, std::string folder) {
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    std::error_code ec;
    // Links are resolved once here because ServeFile() compares this string with the resolved path
    // of each file. If that fails, the folder is kept as given.
    auto canonical = std::filesystem::weakly_canonical(folder, ec);
    std::lock_guard lock(mu_);
    folders_.emplace_back(std::move(prefix), ec ? folder : canonical.string());
}

void HttpServer::Script(const std::string& path, int status, std::string body, std::string type) {
    std::lock_guard lock(mu_);
    scripted_[path] = {status, std::move(body), std::move(type)};
}

void HttpServer::SetKnob(const std::string& path, Knob knob) {
    std::lock_guard lock(mu_);
    // The key is the full request path, prefix included. None removes the entry, so the map holds
    // only paths with a special answer.
    if (knob == Knob::None)
        knobs_.erase(path);
    else
        knobs_[path] = knob;
}

void HttpServer::ClearKnobs() {
    std::lock_guard lock(mu_);
    knobs_.clear();
}

void HttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(mu_);
        // Each file answer notes the epoch it began in and is held only while that is still
        // current. An answer begun in epoch 3 is let go when this makes it 4, even if it has not
        // reached its halfway point yet; one begun later stalls again.
        ++stallEpoch_;
    }
    stallCv_.notify_all();
}

int HttpServer::StallsHeld() const {
    std::lock_guard lock(mu_);
    return stallsHeld_;
}

std::vector<HttpServer::Served> HttpServer::Requests() const {
    std::lock_guard lock(mu_);
    return served_;
}

int HttpServer::Count(const std::string& path) const {
    std::lock_guard lock(mu_);
    return static_cast<int>(
        std::count_if(served_.begin(), served_.end(), [&](const Served& s) { return s.path == path; }));
}

void HttpServer::OnArrival(std::function<void(const httplib::Request&)> f) {
    arrival_ = std::move(f);
}

bool HttpServer::Answer(const httplib::Request& req, httplib::Response& res) {
    {
        // The lock is held while the body is copied into the response, since Script() may replace
        // the entry at any time.
        std::lock_guard lock(mu_);
        if (auto it = scripted_.find(req.path); it != scripted_.end()) {
            res.status = it->second.status;
            res.set_content(it->second.body, it->second.type.c_str());
            return true;
        }
    }
    return req.method == "GET" && ServeFile(req.path, res);
}

bool HttpServer::ServeFile(const std::string& path, httplib::Response& res) {
    std::vector<std::pair<std::string, std::string>> folders;
    {
        std::lock_guard lock(mu_);
        // Copied so that the file system work below runs without the lock.
        folders = folders_;
    }
    for (const auto& [prefix, folder] : folders) {
        // With the prefix "/content", "/content/a" matches and leaves "a"; "/content/" is too
        // short and "/contents/a" has no slash at index 8. The first matching folder decides: a
        // file missing there is a 404, and later folders and the routes are not tried.
        if (path.size() <= prefix.size() + 1 || path.compare(0, prefix.size(), prefix) != 0 ||
            path[prefix.size()] != '/')
            continue;
        const std::string rel = path.substr(prefix.size() + 1);
        auto missing = [&res] {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return true;
        };
        if (!PlainRelative(rel)) return missing();
        std::error_code ec;
        const auto real = std::filesystem::weakly_canonical(folder + "/" + rel, ec).string();
        // The resolved path must continue with a slash after the folder, so for "/srv/www" a link
        // that leads to "/srv/www2/x" is refused although the text begins alike.
        if (ec || real.size() <= folder.size() || real.compare(0, folder.size(), folder) != 0 ||
            real[folder.size()] != '/')
            return missing();
        auto file = std::make_shared<OpenFile>();
        file->fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // Checked on the open descriptor, so type, size and the bytes sent later belong to the
        // same file even if the name is replaced meanwhile.
        if (file->fd < 0 || ::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) return missing();
        Knob knob = Knob::None;
        std::uint64_t epoch = 0;
        {
            std::lock_guard lock(mu_);
            // Read once per request; a knob changed later leaves answers under way as they are.
            if (auto it = knobs_.find(path); it != knobs_.end()) knob = it->second;
            epoch = stallEpoch_;
        }
        if (knob == Knob::NotFound) return missing();
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        const std::size_t half = size / 2;
        // The library calls this again and again with the next offset until the announced size is
        // sent. The captured shared_ptr keeps the descriptor open for that long, after ServeFile()
        // has returned.
        res.set_content_provider(
            size, TypeOf(rel),
            [this, file, knob, size, half, epoch](std::size_t offset, std::size_t length,
                                                  httplib::DataSink& sink) {
                // Stopping at the halfway point also keeps half - offset below from wrapping
                // around. For 10 bytes, the first call sends 5 and the second, at offset 5, ends
                // here.
                if ((knob == Knob::Partial || knob == Knob::Stall) && offset >= half) {
                    if (knob == Knob::Stall) {
                        std::unique_lock lock(mu_);
                        ++stallsHeld_;
                        // The wait gives up mu_, so other requests go on while this worker thread
                        // is held.
                        stallCv_.wait(lock, [&] { return stopping_ || stallEpoch_ != epoch; });
                        --stallsHeld_;
                    }
                    return false;  // the connection closes short of the announced length
                }
                std::size_t want = std::min<std::size_t>(length, 256 * 1024);
                if (knob == Knob::Partial || knob == Knob::Stall) want = std::min(want, half - offset);
                std::vector<char> buf(want);
                const ssize_t n = ::pread(file->fd, buf.data(), want, static_cast<off_t>(offset));
                if (n <= 0) return false;
                // Only the piece that contains the middle byte is altered: for 10 bytes sent at
                // once, that is index 5. XOR with a nonzero value is sure to change it, and the
                // length stays the same.
                if (knob == Knob::WrongHash && size > 0 && offset <= size / 2 &&
                    size / 2 < offset + static_cast<std::size_t>(n))
                    buf[size / 2 - offset] = static_cast<char>(buf[size / 2 - offset] ^ 0x5a);
                return sink.write(buf.data(), static_cast<std::size_t>(n));
            });
        return true;
    }
    return false;
}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Start() {
    if (thread_.joinable()) return true;
    if (!server_->is_valid()) return false;
    // Binding runs the socket options callback, which fills in listener_ for the step below.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // The library listens with a backlog of 5: a burst of connections would lose SYNs and wait
    // a second for their retransmission.
    if (listener_ >= 0) ::listen(listener_, SOMAXCONN);
    // Bound and listening already; the thread only accepts.
    thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
    // A stop before the accept loop runs would be lost; wait for it.
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

void HttpServer::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mu_);
        // Set under the lock so that a stalled answer cannot check the condition and then miss the
        // notification. This must come before the join, which would otherwise wait for the held
        // workers.
        stopping_ = true;
    }
    stallCv_.notify_all();
    server_->stop();
    thread_.join();
}

std::string HttpServer::BaseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

}  // namespace servers
