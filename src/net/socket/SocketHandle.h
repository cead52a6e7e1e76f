#pragma once

#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct ssl_st;

namespace PModule {

// An IP address and port as the system takes it.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    int Family() const { return storage.ss_family; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    // An IPv4 or IPv6 address text (no host names); nothing when the text is no address.
    static std::optional<SocketAddress> Parse(std::string_view ip, int port);
    // The IPv6 form of an IPv4 address (::ffff:a.b.c.d), for a dual-stack socket.
    SocketAddress MappedToV6() const;
    // The address without the port, in the system's standard text form.
    std::string Text() const;

    std::uint16_t Port() const;
    // The address bytes without the port, an IPv4-mapped address as its IPv4 form: the same host
    // compares equal whichever family carried it.
    std::string Host() const;
    // "127.0.0.1:7001", "[::1]:7001".
    std::string Endpoint() const;
    // For a socket of `family`: IPv4 as a mapped address on IPv6; an IPv6 address on an IPv4
    // socket only when it is a mapped one. Nothing when the family cannot carry it.
    std::optional<SocketAddress> For(int family) const;
    static std::optional<SocketAddress> Parse(std::string_view ip, int port, int family);
    // What the system gave (a resolver answer, a receive).
    static std::optional<SocketAddress> From(const sockaddr* addr, socklen_t length);
};

// One socket descriptor shared by the threads that use it. Closing shuts both directions, which
// wakes every thread blocked on it; the descriptor itself is released with the last holder, so
// no thread ever acts on a number the system has handed out again.
class SocketHandle {
public:
    SocketHandle(int fd, int family) : fd_(fd), family_(family) {}
    ~SocketHandle();
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    // A non-blocking stream socket of the family; an IPv6 one also reaches IPv4 addresses.
    // Raises SocketError when the system refuses.
    static std::shared_ptr<SocketHandle> OpenStream(int family);

    int Fd() const { return fd_; }
    int Family() const { return family_; }
    void Close();
    bool IsClosed() const { return closed_.load(std::memory_order_acquire); }
    // Ends the sending side only; failures are ignored.
    void ShutdownSend();

    // Waits until the socket is readable or writable (`events` as for poll) or `wakeFd` (when not
    // negative) is signalled; -1 waits for ever. Returns the socket's poll events, 0 when woken
    // or timed out.
    short Wait(short events, int wakeFd, int timeoutMs = -1) const;

    // The TLS session of the connection on this socket, used under `tlsMu`.
    ssl_st* tls = nullptr;
    std::mutex tlsMu;

private:
    int fd_;
    int family_;
    std::atomic<bool> closed_{false};
};

using SocketPtr = std::shared_ptr<SocketHandle>;

}  // namespace PModule
