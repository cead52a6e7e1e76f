#include "net/DatagramSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PModule {

namespace {

DatagramAddress Mapped(const sockaddr_in& v4) {
    DatagramAddress a;
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = v4.sin_port;
    v6->sin6_addr.s6_addr[10] = 0xFF;
    v6->sin6_addr.s6_addr[11] = 0xFF;
    std::memcpy(&v6->sin6_addr.s6_addr[12], &v4.sin_addr, 4);
    a.length = sizeof(sockaddr_in6);
    return a;
}

}  // namespace

std::uint16_t DatagramAddress::Port() const {
    if (Family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
    if (Family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    return 0;
}

std::string DatagramAddress::Host() const {
    if (Family() == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&storage);
        return std::string(reinterpret_cast<const char*>(&v4->sin_addr), 4);
    }
    if (Family() == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&storage);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            return std::string(reinterpret_cast<const char*>(&v6->sin6_addr) + 12, 4);
        return std::string(reinterpret_cast<const char*>(&v6->sin6_addr), 16);
    }
    return {};
}

std::string DatagramAddress::Text() const {
    char buf[INET6_ADDRSTRLEN] = {};
    std::string host = Host();
    if (host.size() == 4) {
        inet_ntop(AF_INET, host.data(), buf, sizeof buf);
        return std::string(buf) + ":" + std::to_string(Port());
    }
    if (host.size() == 16) {
        inet_ntop(AF_INET6, host.data(), buf, sizeof buf);
        return "[" + std::string(buf) + "]:" + std::to_string(Port());
    }
    return "?";
}

std::optional<DatagramAddress> DatagramAddress::Parse(std::string_view ip, int port, int family) {
    if (port < 0 || port > 65535) return std::nullopt;
    std::string text(ip);
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1)
        return From(reinterpret_cast<const sockaddr*>(&v4), sizeof v4, family);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1)
        return From(reinterpret_cast<const sockaddr*>(&v6), sizeof v6, family);
    return std::nullopt;
}

std::optional<DatagramAddress> DatagramAddress::From(const sockaddr* addr, socklen_t length, int family) {
    if (addr->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
        const auto& v4 = *reinterpret_cast<const sockaddr_in*>(addr);
        if (family == AF_INET6) return Mapped(v4);
        DatagramAddress a;
        std::memcpy(&a.storage, &v4, sizeof v4);
        a.length = sizeof v4;
        return a;
    }
    if (addr->sa_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
        const auto& v6 = *reinterpret_cast<const sockaddr_in6*>(addr);
        if (family == AF_INET6) {
            DatagramAddress a;
            std::memcpy(&a.storage, &v6, sizeof v6);
            a.length = sizeof v6;
            return a;
        }
        // An IPv4 socket reaches only the IPv4 addresses hidden in mapped ones.
        if (!IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) return std::nullopt;
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        v4.sin_port = v6.sin6_port;
        std::memcpy(&v4.sin_addr, &v6.sin6_addr.s6_addr[12], 4);
        return From(reinterpret_cast<const sockaddr*>(&v4), sizeof v4, family);
    }
    return std::nullopt;
}

DatagramSocket& DatagramSocket::operator=(DatagramSocket&& o) noexcept {
    if (this != &o) {
        Close();
        fd_ = o.fd_;
        family_ = o.family_;
        o.fd_ = -1;
    }
    return *this;
}

DatagramSocket DatagramSocket::Open(bool dual) {
    DatagramSocket s;
    if (dual) {
        s.fd_ = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s.fd_ >= 0) {
            int off = 0;
            ::setsockopt(s.fd_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
            s.family_ = AF_INET6;
            return s;
        }
    }
    s.fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s.fd_ < 0) throw SocketError("cannot make a UDP socket: " + SystemErrorText(errno));
    s.family_ = AF_INET;
    return s;
}

void DatagramSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void DatagramSocket::SetBuffers(int receiveBytes, int sendBytes) {
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof sendBytes);
}

void DatagramSocket::SetNonBlocking() {
    int flags = ::fcntl(fd_, F_GETFL, 0);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

std::string SystemErrorText(int error) {
    char buf[256];
    return std::string(strerror_r(error, buf, sizeof buf));
}

}  // namespace PModule
