#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/Value.h"

struct ssl_st;
struct ssl_ctx_st;

namespace test {

// One connection a SocketPeer accepted, driven by the test thread: it writes exactly the bytes
// a case needs (split, coalesced, hostile), reads what the client sent, and ends the
// connection the way a case needs. Waits end at a generous deadline.
class PeerConnection {
public:
    PeerConnection(int fd, ssl_st* ssl) : fd_(fd), ssl_(ssl) {}
    ~PeerConnection();

    bool Write(const base::Bytes& bytes);
    // Exactly `n` bytes, or fewer when the client ended the stream or the deadline passed.
    base::Bytes Read(std::size_t n);
    // One frame from the client: its id and payload (the flags byte skipped while `zip`).
    bool ReadFrame(std::uint16_t& id, base::Bytes& payload, bool zip = true);
    // True once the client has ended the stream.
    bool WaitClosed();
    // An orderly end (TLS close notice, then FIN).
    void Close();
    // A reset: the client's next read or write fails.
    void Abort();

private:
    int fd_;
    ssl_st* ssl_;
};

// A scripted loopback peer on 127.0.0.1 (a port the system picks): a thread accepts
// connections (and, for the TLS twin, negotiates them) until the peer goes away.
class SocketPeer {
public:
    struct Options {
        std::string certPem, keyPem;  // the TLS twin when both are set
        int receiveBuffer = 0;        // a small buffer makes a peer that does not read block its client
    };
    SocketPeer() : SocketPeer(Options{}) {}
    explicit SocketPeer(Options options);
    ~SocketPeer();

    int Port() const { return port_; }
    // The next accepted connection, or null at the deadline (or when its negotiation failed).
    std::shared_ptr<PeerConnection> Accept();
    // Connections whose TLS negotiation failed.
    int FailedNegotiations() const;

    // A port on 127.0.0.1 where nothing listens.
    static int RefusedPort();

private:
    void Run();

    int listenFd_ = -1, wakeFd_ = -1, port_ = 0;
    ssl_ctx_st* ctx_ = nullptr;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::shared_ptr<PeerConnection>> accepted_;
    int failed_ = 0;
    std::thread thread_;
};

// The deadline of every wait in the socket tests: far longer than anything takes on loopback.
constexpr int kPeerDeadlineMs = 20000;

}  // namespace test
