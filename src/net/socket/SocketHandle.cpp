/*
 * Converts IP addresses between text, system structures and comparable bytes, and owns stream
 * socket descriptors. Addresses pass through Parse or From, then For fits them to a socket's
 * family, using the IPv4-mapped IPv6 form where needed. A SocketHandle separates closing from
 * releasing: Close shuts the connection down, and the destructor gives the descriptor back.
 */
#include "net/socket/SocketHandle.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "net/socket/SocketError.h"

namespace PModule {

std::optional<SocketAddress> SocketAddress::Parse(std::string_view ip, int port) {
    if (port < 0 || port > 65535) return std::nullopt;
    std::string text(ip);
    SocketAddress a;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        a.length = sizeof(sockaddr_in);
        return a;
    }
    // Starts again from zeroed storage, so the IPv6 fields not set below, such as the scope id,
    // are 0 whatever the IPv4 attempt left.
    a = SocketAddress{};
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        a.length = sizeof(sockaddr_in6);
        return a;
    }
    return std::nullopt;
}

SocketAddress SocketAddress::MappedToV6() const {
    if (Family() != AF_INET) return *this;
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&storage);
    SocketAddress m;
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&m.storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = v4->sin_port;
    v6->sin6_addr.s6_addr[10] = 0xff;
    v6->sin6_addr.s6_addr[11] = 0xff;
    std::memcpy(&v6->sin6_addr.s6_addr[12], &v4->sin_addr, 4);
    m.length = sizeof(sockaddr_in6);
    return m;
}

std::string SocketAddress::Text() const {
    char buf[INET6_ADDRSTRLEN] = {};
    if (Family() == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr, buf, sizeof buf);
    else if (Family() == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr, buf, sizeof buf);
    return buf;
}

std::uint16_t SocketAddress::Port() const {
    if (Family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
    if (Family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    return 0;
}

// The result is raw bytes, not text: 4 for IPv4 and mapped addresses, 16 for other IPv6 ones, and
// empty for another family. It may contain zero bytes, so use its size and not a C string length.
std::string SocketAddress::Host() const {
    if (Family() == AF_INET)
        return std::string(
            reinterpret_cast<const char*>(&reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr), 4);
    if (Family() != AF_INET6) return {};
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&storage);
    const char* bytes = reinterpret_cast<const char*>(&v6->sin6_addr);
    return IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) ? std::string(bytes + 12, 4) : std::string(bytes, 16);
}

std::string SocketAddress::Endpoint() const {
    std::string host = Host();
    char buf[INET6_ADDRSTRLEN] = {};
    if (host.size() == 4) {
        inet_ntop(AF_INET, host.data(), buf, sizeof buf);
        return std::string(buf) + ":" + std::to_string(Port());
    }
    inet_ntop(AF_INET6, host.data(), buf, sizeof buf);
    return "[" + std::string(buf) + "]:" + std::to_string(Port());
}

std::optional<SocketAddress> SocketAddress::For(int family) const {
    if (Family() == family) return *this;
    if (family == AF_INET6 && Family() == AF_INET) return MappedToV6();
    if (family != AF_INET || Family() != AF_INET6) return std::nullopt;
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&storage);
    // Only a mapped address has an IPv4 equivalent; ::1, for one, gives nothing for an IPv4
    // socket.
    if (!IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) return std::nullopt;
    SocketAddress a;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.storage);
    v4->sin_family = AF_INET;
    v4->sin_port = v6->sin6_port;
    std::memcpy(&v4->sin_addr, &v6->sin6_addr.s6_addr[12], 4);
    a.length = sizeof(sockaddr_in);
    return a;
}

std::optional<SocketAddress> SocketAddress::Parse(std::string_view ip, int port, int family) {
    std::optional<SocketAddress> a = Parse(ip, port);
    return a ? a->For(family) : std::nullopt;
}

std::optional<SocketAddress> SocketAddress::From(const sockaddr* addr, socklen_t length) {
    // The family decides how many bytes are needed. An unknown family or a length too short for
    // its structure gives nothing, and bytes beyond the structure are not copied.
    std::size_t need = addr->sa_family == AF_INET    ? sizeof(sockaddr_in)
                       : addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6)
                                                     : 0;
    if (need == 0 || static_cast<std::size_t>(length) < need) return std::nullopt;
    SocketAddress a;
    std::memcpy(&a.storage, addr, need);
    a.length = static_cast<socklen_t>(need);
    return a;
}

SocketHandle::~SocketHandle() {
    // The TLS session is freed while its descriptor is still open.
    if (tls) SSL_free(tls);
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<SocketHandle> SocketHandle::OpenStream(int family) {
    int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw SocketError(std::string("cannot make a socket: ") + SocketErrorName(errno));
    // Turned off explicitly because the system default may limit an IPv6 socket to IPv6 peers,
    // which would make mapped addresses unreachable.
    if (family == AF_INET6) {
        int off = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    }
    return std::make_shared<SocketHandle>(fd, family);
}

void SocketHandle::Close() {
    // The first caller shuts the socket down and later ones return. The descriptor stays open
    // here, because other threads may still be using its number.
    if (closed_.exchange(true, std::memory_order_acq_rel)) return;
    ::shutdown(fd_, SHUT_RDWR);
}

void SocketHandle::ShutdownSend() {
    ::shutdown(fd_, SHUT_WR);
}

short SocketHandle::Wait(short events, int wakeFd, int timeoutMs) const {
    pollfd p[2] = {{fd_, events, 0}, {wakeFd, POLLIN, 0}};
    // Without a wake descriptor only the socket's entry is polled.
    const nfds_t n = wakeFd >= 0 ? 2 : 1;
    for (;;) {
        int r = ::poll(p, n, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;
        // If only wakeFd fired, this is 0, the same as a timeout. It can also hold POLLERR or
        // POLLHUP, which poll reports unasked. The wake descriptor is not read here, so it stays
        // signalled for the next wait.
        return p[0].revents;
    }
}

}  // namespace PModule
