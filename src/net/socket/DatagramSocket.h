#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/socket/SocketError.h"
#include "net/socket/SocketHandle.h"

namespace PModule {

// One UDP socket, closed with its owner. Dual: an IPv6 socket that also exchanges datagrams with
// IPv4 addresses; an IPv4 socket when the host has no IPv6 (or when not dual).
class DatagramSocket {
public:
    DatagramSocket() = default;
    ~DatagramSocket() { Close(); }
    DatagramSocket(DatagramSocket&& o) noexcept : fd_(o.fd_), family_(o.family_) { o.fd_ = -1; }
    DatagramSocket& operator=(DatagramSocket&& o) noexcept;
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Throws SocketError when no socket can be made.
    static DatagramSocket Open(bool dual = true);

    int Fd() const { return fd_; }
    int Family() const { return family_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Asks for buffers of this many bytes; the system may grant less.
    void SetBuffers(int receiveBytes, int sendBytes);
    void SetNonBlocking();

private:
    int fd_ = -1;
    int family_ = AF_INET6;
};

// The text of the calling thread's last system error.
std::string SystemErrorText(int error);

}  // namespace PModule
