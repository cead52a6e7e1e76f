/*
 * Wraps a UDP socket's descriptor so that one object owns and closes it, and picks between IPv6
 * and IPv4 when it is opened.
 */
#include "net/socket/DatagramSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PModule {

DatagramSocket& DatagramSocket::operator=(DatagramSocket&& o) noexcept {
    if (this != &o) {
        // Overwriting the descriptor held until now would leak it; o is left with -1 so that its
        // destructor closes nothing.
        Close();
        fd_ = o.fd_;
        family_ = o.family_;
        o.fd_ = -1;
    }
    return *this;
}

// An IPv6 socket that cannot be made, for whatever reason, is retried as IPv4, so callers must
// take the address family from Family() and not from dual.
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
