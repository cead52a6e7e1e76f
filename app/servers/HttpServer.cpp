#include "HttpServer.h"

#include <sys/socket.h>

namespace servers {

HttpServer::HttpServer() : HttpServer(Options{}) {}

HttpServer::HttpServer(Options options) {
    if (!options.certFile.empty() && !options.keyFile.empty()) {
        server_ = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
        tls_ = true;
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    const int threads = options.threads > 0 ? options.threads : 1;
    server_->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    // Headers and body leave in separate writes; without this every answer waits for an ACK.
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_timeout(options.keepAliveSeconds);
    server_->set_keep_alive_max_count(static_cast<std::size_t>(options.keepAliveRequests));
    server_->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listener_ = sock;
    });
}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Start() {
    if (thread_.joinable()) return true;
    if (!server_->is_valid()) return false;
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
    server_->stop();
    thread_.join();
}

std::string HttpServer::BaseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

}  // namespace servers
