#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/Value.h"

namespace servers {

// A game server on 127.0.0.1 (a port the system picks) that speaks the socket frame, over plain
// TCP or TLS. Each connection is served on a thread of its own: every frame that comes in goes
// to the handler, which answers through Replies; the default handler echoes the frame.
// Stopping (or destroying) the server closes every connection and joins its threads.
class FramedGameServer {
public:
    struct Options {
        bool zipSupport = true;    // both sides must agree on the flags byte
        bool gzipReplies = false;  // replies are flagged and compressed
        std::string certPem;       // TLS when both are set
        std::string keyPem;
    };

    // The frames one incoming frame is answered with; written when the handler returns (or
    // sooner, when much is buffered).
    class Replies {
    public:
        void Send(std::uint16_t id, std::span<const std::uint8_t> payload);
        void Flush();

    private:
        friend class FramedGameServer;
        std::function<bool(std::span<const std::uint8_t>)> write_;
        const Options* options_ = nullptr;
        std::vector<std::uint8_t> buffer_;
        bool failed_ = false;
    };

    using Handler = std::function<void(std::uint16_t id, const base::Bytes& payload, Replies& out)>;

    FramedGameServer() : FramedGameServer(Options{}) {}
    explicit FramedGameServer(Options options, Handler handler = {});
    ~FramedGameServer();
    FramedGameServer(const FramedGameServer&) = delete;
    FramedGameServer& operator=(const FramedGameServer&) = delete;

    int Port() const { return port_; }
    // Connections accepted so far.
    std::size_t Accepted() const { return accepted_.load(); }
    void Stop();

    static void Echo(std::uint16_t id, const base::Bytes& payload, Replies& out);

private:
    struct Conn;
    void AcceptLoop();
    void Serve(const std::shared_ptr<Conn>& conn);

    Options options_;
    Handler handler_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    void* tlsContext_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> accepted_{0};
    std::mutex mu_;
    std::vector<std::shared_ptr<Conn>> conns_;
    std::thread acceptThread_;
};

}  // namespace servers
